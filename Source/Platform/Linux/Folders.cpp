/*
 * Works out where the program's files lie: an environment variable decides first, then the user's
 * configuration or the place of the executable. Nothing is cached, so each call reads the
 * environment again. With VELLIX_HOME set, documents and settings share that one folder.
 */
#include "Platform/Folders.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/filename.h>
#include <wx/textfile.h>
#include <wx/utils.h>

namespace
{
std::optional<wxString> folderFromEnvironment(const char* variable)
{
    wxString value;
    if (!wxGetEnv(variable, &value) || value.empty())
        return std::nullopt;
    // DirName takes the last part as a folder too, so GetPath keeps it: "/tmp/home" stays whole
    // instead of becoming "/tmp".
    wxFileName folder = wxFileName::DirName(value);
    folder.MakeAbsolute();
    return folder.GetPath();
}

wxString configurationFolder()
{
    return folderFromEnvironment("XDG_CONFIG_HOME").value_or(wxGetHomeDir() + "/.config");
}

// The desktop names the documents folder in the user's language: XDG_DOCUMENTS_DIR="$HOME/Dokumente".
wxString desktopDocumentsFolder()
{
    wxTextFile list(configurationFolder() + "/user-dirs.dirs");
    if (list.Exists() && list.Open())
    {
        for (size_t i = 0; i < list.GetLineCount(); ++i)
        {
            wxString value;
            if (!list[i].StartsWith("XDG_DOCUMENTS_DIR=\"", &value))
                continue;
            // StartsWith left $HOME/Dokumente" with its closing quote, which goes here. An entry
            // whose folder does not exist is passed over, and the fallback below is returned
            // unchecked.
            value = value.BeforeLast('"');
            value.Replace("$HOME", wxGetHomeDir());
            if (wxDirExists(value))
                return wxFileName::DirName(value).GetPath();
        }
    }
    return wxGetHomeDir() + "/Documents";
}
}

wxString getDocumentsFolder()
{
    const auto home = folderFromEnvironment("VELLIX_HOME");
    return home ? *home : desktopDocumentsFolder();
}

wxString getSettingsFolder()
{
    return folderFromEnvironment("VELLIX_HOME").value_or(configurationFolder() + "/vellix");
}

wxString getProgramFolder()
{
    return wxString::FromUTF8(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

wxString getLibraryFolder()
{
    // A program in /opt/vellix/bin has its libraries in /opt/vellix/lib/vellix.
    return getProgramFolder().BeforeLast('/') + "/lib/vellix";
}

wxString systemLibraryName(const wxString& name, int interfaceVersion)
{
    return wxString::Format("lib%s.so.%d", name, interfaceVersion);
}

wxString getDataFolder()
{
    return folderFromEnvironment("VELLIX_DATA").value_or(getProgramFolder().BeforeLast('/') + "/share/vellix");
}

bool isWritableFolder(const wxString& folder)
{
    struct stat status = {};
    const std::string path = folder.utf8_string();
    // Making a file in a folder takes search permission as well as write permission. AT_EACCESS
    // asks for the effective user, as opening a file would.
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           faccessat(AT_FDCWD, path.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}
