/*
 * Lists the folders where removable media are mounted, judged by mount point or by the device's
 * place in sysfs. VELLIX_DRIVES replaces the mount table entirely, even if none of its folders
 * exists.
 */
#include "Platform/RemovableDrives.h"

#include <filesystem>
#include <mntent.h>
#include <wx/utils.h>

namespace
{
// Desktops mount removable media under /media or /run/media; a stick mounted by hand is known by its USB parent.
bool isRemovable(std::string_view device, std::string_view mountPoint)
{
    if (!device.starts_with("/dev/"))
        return false;
    if (mountPoint.starts_with("/media/") || mountPoint.starts_with("/run/media/"))
        return true;
    std::error_code error;
    // The sysfs entry is a link whose real path runs through the parent devices. If it cannot be
    // resolved, the path is empty and the answer is no.
    const auto node = std::filesystem::canonical("/sys/class/block" / std::filesystem::path{device}.filename(), error);
    // A system that runs from a USB stick does not list its own root.
    return mountPoint != "/" && node.string().find("/usb") != std::string::npos;
}
}

std::vector<wxString> getRemovableDrives()
{
    std::vector<wxString> roots;
    if (wxString list; wxGetEnv("VELLIX_DRIVES", &list))
    {
        // The '\0' turns off wxSplit's escape character, so backslashes in folder names survive.
        for (const wxString& folder : wxSplit(list, ':', '\0'))
        {
            if (wxDirExists(folder))
                roots.push_back(folder);
        }
        return roots;
    }

    if (FILE* mounts = setmntent("/proc/self/mounts", "r"))
    {
        while (const mntent* mount = getmntent(mounts))
        {
            if (isRemovable(mount->mnt_fsname, mount->mnt_dir))
                roots.push_back(wxString::FromUTF8(mount->mnt_dir));
        }
        endmntent(mounts);
    }
    return roots;
}
