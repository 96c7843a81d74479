// The desktop's theme in its dark variant, and the environment that the programs we start are given.
#include "Common/Paths.h"
#include "Platform/NativeLook.h"
#include "Support/Windows/WindowTest.h"

#include <wx/settings.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{
constexpr const char* configFolders = "XDG_CONFIG_DIRS";

// Keeps an unset variable apart from one set to an empty text, so that either can be put back
// exactly.
std::optional<std::string> configFoldersNow()
{
    const char* value = std::getenv(configFolders);
    return value ? std::optional<std::string>{value} : std::nullopt;
}

class NativeTheme : public eWindowTest
{
protected:
    ~NativeTheme() override
    {
        if (m_given)
            setenv(configFolders, m_given->c_str(), 1);
        else
            unsetenv(configFolders);
    }

private:
    // Read when the fixture is built, before the test's body changes the variable; the destructor
    // puts it back even when a check fails.
    std::optional<std::string> m_given = configFoldersNow();
};
}

TEST_F(NativeTheme, IsDarkAndTheFoldersThatItsDefaultsCameFromArePutBack)
{
    const std::string defaults = resourcePath("Gtk").utf8_string();
    const std::optional<std::string> cases[] = {std::nullopt, "/opt/desktop/xdg"};
    for (const std::optional<std::string>& given : cases)
    {
        if (given)
            setenv(configFolders, given->c_str(), 1);
        else
            unsetenv(configFolders);

        // The program's folder goes in front of the given ones. With none given, /etc/xdg follows,
        // the standard's default, which would otherwise be lost once the variable is set.
        addNativeDefaultsFolder(resourcePath("Gtk"));
        EXPECT_EQ(configFoldersNow(), defaults + ":" + given.value_or("/etc/xdg"));
        // Once the theme is loaded the variable is as before, and unset again in the first case.
        useDarkNativeTheme(true);
        EXPECT_EQ(configFoldersNow(), given);
        EXPECT_TRUE(wxSystemSettings::GetAppearance().IsDark());
    }
}
