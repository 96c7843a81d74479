#include "Support/Windows/ProgramTest.h"

#include "Support/KnownLeaks.h"
#include "Support/Windows/Display.h"

eProgramTest::eProgramTest()
{
    startDisplay();
    const wxString suppressions = writeFile("leaks", __lsan_default_suppressions());
    setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + suppressions).utf8_str(), true);
}

bool eProgramTest::xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return eChildProcess{arguments}.wait(30) == 0;
}

bool eProgramTest::activate(const std::string& title)
{
    // The search fails when a window, such as the splash, goes away under it.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (xdotool({"search", "--sync", "--onlyvisible", "--name", title, "windowactivate", "--sync"}))
            return true;
    }
    return false;
}
