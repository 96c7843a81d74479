#include "Platform/Desktop.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
bool openWithDesktop(const wxString& target)
{
    std::string program = "xdg-open";
    std::string argument = target.utf8_string();
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (argument.starts_with('-') || posix_spawnp(&child, arguments[0], nullptr, nullptr, arguments, environ) != 0)
        return false;
    std::thread{[child] { waitpid(child, nullptr, 0); }}.detach();
    return true;
}
}

bool openInBrowser(const wxString& url)
{
    return openWithDesktop(url);
}

bool showInFolder(const wxString& path)
{
    wxFileName file(path);
    file.MakeAbsolute();
    return openWithDesktop(file.GetPath());
}
