#include "Platform/Desktop.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// How long the opener may take to fail. One that runs longer has started its program, which may stay for hours.
constexpr const char* failureWaitSeconds = "2";

// A shell starts the desktop's opener and waits a little for it, so that an opener that finds no program to start is
// reported. One that is still running then, such as a browser started in its place, is left behind: it is then
// nobody's child, so it leaves no zombie and no thread has to wait for it. The target is the shell's argument, never
// part of its script.
bool openWithDesktop(const wxString& target)
{
    std::string shell = "/bin/sh", option = "-c", name = "sh", argument = target.utf8_string();
    std::string seconds = failureWaitSeconds;
    std::string script = "command -v xdg-open >/dev/null || exit 127\n"
                         "xdg-open \"$1\" </dev/null >/dev/null 2>&1 &\n"
                         "opener=$!\n"
                         "trap 'exit 0' USR1\n"
                         "(sleep \"$2\"; kill -USR1 $$) >/dev/null 2>&1 &\n"
                         "timer=$!\n"
                         "wait $opener\n"
                         "status=$?\n"
                         "kill $timer 2>/dev/null\n"
                         "exit $status\n";
    char* arguments[] = {shell.data(),    option.data(),  script.data(), name.data(),
                         argument.data(), seconds.data(), nullptr};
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

namespace
{
bool isOnPath(std::string_view program)
{
    const char* path = std::getenv("PATH");
    std::string_view folders = path ? path : "";
    while (!folders.empty())
    {
        const size_t end = std::min(folders.find(':'), folders.size());
        const std::string folder{folders.substr(0, end)};
        folders.remove_prefix(std::min(end + 1, folders.size()));
        if (!folder.empty() && access((folder + "/" + std::string{program}).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

bool sessionHasBus()
{
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    // The user's bus at its usual place, which the bus library finds without the variable.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime && access((std::string{runtime} + "/bus").c_str(), F_OK) == 0)
        return true;
    // Or one that it starts for the display.
    return isOnPath("dbus-launch");
}
} // namespace

void keepDesktopSettingsWithoutSessionBus()
{
    if (const char* chosen = std::getenv("GSETTINGS_BACKEND"); chosen && *chosen)
        return;
    if (!sessionHasBus())
        setenv("GSETTINGS_BACKEND", "memory", 1);
}
