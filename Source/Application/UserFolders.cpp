#include "Application/UserFolders.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Platform/Folders.h"
#include "Platform/ReplacementFile.h"

#include <filesystem>
#include <functional>
#include <wx/dir.h>
#include <wx/filename.h>

namespace
{
constexpr const char* workingLayoutFolder = "DEFAULT";
constexpr const char* firmwareFolder = "FIRMWARE";
constexpr const char* factoryLayoutName = "programDefault.vellixlayout";

bool copyFile(const wxString& source, const wxString& destination)
{
    const std::optional<eBytes> bytes = tryReadFile(source);
    // A copy that holds them already is left alone: writing a file whole waits for the disk, at every start.
    if (bytes && (tryReadFile(destination, bytes->size()) == bytes || tryWriteFile(destination, *bytes)))
        return true;
    debugTrace("WARNING: could not copy '%s' to '%s'\n", source, destination);
    return false;
}

void copyChangedFirmwareFiles(const wxString& destinationFolder, const wxString& sourceFolder)
{
    if (!wxDir::Exists(sourceFolder))
        return;

    wxArrayString paths;
    wxDir::GetAllFiles(sourceFolder, &paths, "vellix*", wxDIR_FILES);
    for (const wxFileName source : paths)
    {
        const wxFileName copy{destinationFolder, source.GetFullName()};
        const wxDateTime modified = source.GetModificationTime();
        if (copy.FileExists() && copy.GetSize() == source.GetSize() && copy.GetModificationTime() == modified)
            continue;
        // The copy keeps the time, which is how the next start knows it.
        if (copyFile(source.GetFullPath(), copy.GetFullPath()))
            copy.SetTimes(nullptr, &modified, nullptr);
    }
}
}

wxString workingLayoutPath()
{
    return layoutPathIn(userPath(workingLayoutFolder));
}

wxString layoutPathIn(const wxString& folder)
{
    return joinPath(folder, "desktops.vellixlayout");
}

wxString userDefaultLayoutPath()
{
    return userPath("userDefault.vellixlayout");
}

wxString programDefaultLayoutPath()
{
    return userPath(factoryLayoutName);
}

wxString installedLayoutPath()
{
    return xmlDataPath(factoryLayoutName);
}

void createUserFolders()
{
    createFolders(userPath(workingLayoutFolder));
    createFolders(userPath(firmwareFolder));
}

void installDefaultFiles()
{
    copyChangedFirmwareFiles(userPath(firmwareFolder), joinPath(resourcePath("Firmware"), theProductName));
    copyFile(installedLayoutPath(), programDefaultLayoutPath());
    if (!wxFileExists(userDefaultLayoutPath()))
        copyFile(installedLayoutPath(), userDefaultLayoutPath());
}

void reportUnwritableUserFolder()
{
    const wxString own = userPath();
    if (isWritableFolder(own))
        return;
    // A folder that could not be made is named by its nearest parent, whose fault it is.
    wxFileName folder = wxFileName::DirName(own);
    while (!folder.DirExists() && folder.GetDirCount() > 0)
        folder.RemoveLastDir();
    const bool parentRefuses = !wxDirExists(own) && !isWritableFolder(folder.GetPath());
    const wxString text = wxDirExists(own) || parentRefuses ? "The folder '%s' is not writable."
                                                            : "The folder '%s' could not be created.";
    showMessageBox(wxString::Format(text + " Settings, desktops and the list of devices will not be kept.",
                                    parentRefuses ? folder.GetPath() : own),
                   wxOK | wxICON_WARNING);
}

void removeAbandonedSaves()
{
    // The folders that the program writes into by itself lie in the user's folder, at most two levels down: a device's
    // "QuickSave", "CANX/USER", a small device kind's projects, the default folder of exports.
    constexpr int deepestFolder = 2;
    namespace fs = std::filesystem;
    const std::function<void(const fs::path&, int)> removeBelow = [&](const fs::path& folder, int depth) {
        removeAbandonedReplacements(wxString::FromUTF8(folder.string()));
        std::error_code error;
        for (fs::directory_iterator each{folder, error}, end; !error && each != end; each.increment(error))
        {
            std::error_code kind;
            if (depth < deepestFolder && each->is_directory(kind) && !each->is_symlink(kind))
                removeBelow(each->path(), depth + 1);
        }
    };
    removeBelow(fs::path{userPath().utf8_string()}, 0);
    removeAbandonedReplacements(getSettingsFolder());
}
