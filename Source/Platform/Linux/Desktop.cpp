#include "Platform/Desktop.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A shell starts the desktop's opener in the background and ends at once: the opener is then nobody's child, so it
// leaves no zombie and no thread has to wait for it. The target is the shell's argument, never part of its script.
bool openWithDesktop(const wxString& target)
{
    std::string shell = "/bin/sh", option = "-c", name = "sh", argument = target.utf8_string();
    std::string script = "command -v xdg-open >/dev/null || exit 127; xdg-open \"$1\" &";
    char* arguments[] = {shell.data(), option.data(), script.data(), name.data(), argument.data(), nullptr};
    pid_t child = 0;
    if (argument.starts_with('-') || posix_spawn(&child, shell.c_str(), nullptr, nullptr, arguments, environ) != 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
