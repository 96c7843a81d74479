/*
 * Checks which settings backend keepDesktopSettingsWithoutSessionBus leaves in the environment for
 * different desktop sessions. Each row of a table gives four environment variables and the backend
 * expected afterwards; a guard object sets them, the function runs, and GSETTINGS_BACKEND is read
 * back. The guard then restores the process environment, which the rows share, before the next row
 * starts.
 */
#include "Platform/Desktop.h"
#include "Support/Test.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
// Sets the variables for one case and puts them back after it.
class eEnvironment
{
public:
    void set(const char* name, std::optional<std::string> value)
    {
        const char* before = std::getenv(name);
        // Recorded before the change, and also when the variable is absent, so that the destructor
        // can tell an empty value from none.
        m_before.emplace_back(name, before ? std::optional<std::string>{before} : std::nullopt);
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    ~eEnvironment()
    {
        // Newest first: a name that was set twice gets its oldest value back last.
        for (auto each = m_before.rbegin(); each != m_before.rend(); ++each)
        {
            if (each->second)
                setenv(each->first.c_str(), each->second->c_str(), 1);
            else
                unsetenv(each->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> m_before;
};

std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>{value} : std::nullopt;
}
} // namespace

using DesktopSettings = eTest;

// The settings store is kept in memory only where the session has no bus that the toolkit could reach.
TEST_F(DesktopSettings, AreKeptInMemoryOnlyWhereTheSessionHasNoBus)
{
    const std::string runtime = tempPath("runtime").utf8_string();
    const std::string withBus = tempPath("with-bus").utf8_string();
    const std::string tools = tempPath("tools").utf8_string();
    for (const std::string& folder : {runtime, withBus, tools})
        mkdir(folder.c_str(), 0700);
    // An empty ordinary file, not a socket: the case that uses it expects the presence of the file
    // to count as a bus.
    std::ofstream{withBus + "/bus"} << "";
    const std::string launcher = tools + "/dbus-launch";
    std::ofstream{launcher} << "#!/bin/sh\n";
    chmod(launcher.c_str(), 0755);

    struct eCase
    {
        const char* what;
        std::optional<std::string> backend, address, runtimeFolder, path;
        std::optional<std::string> expected;
    };
    const eCase cases[] = {
        {"no bus at all", {}, {}, runtime, "/nonexistent", "memory"},
        {"no runtime folder either", {}, {}, {}, "/nonexistent", "memory"},
        {"a bus address", {}, "unix:path=/run/user/1000/bus", runtime, "/nonexistent", {}},
        {"the user's bus at its usual place", {}, {}, withBus, "/nonexistent", {}},
        {"a launcher that starts one", {}, {}, runtime, "/nonexistent:" + tools, {}},
        {"a store chosen by the user", "keyfile", {}, runtime, "/nonexistent", "keyfile"},
    };
    for (const eCase& each : cases)
    {
        // Lives for one row. Setting GSETTINGS_BACKEND through it, even to nothing, also makes it
        // undo what the function under test writes there.
        eEnvironment environment;
        environment.set("GSETTINGS_BACKEND", each.backend);
        environment.set("DBUS_SESSION_BUS_ADDRESS", each.address);
        environment.set("XDG_RUNTIME_DIR", each.runtimeFolder);
        environment.set("PATH", each.path);
        keepDesktopSettingsWithoutSessionBus();
        EXPECT_EQ(variable("GSETTINGS_BACKEND"), each.expected) << each.what;
    }
}
