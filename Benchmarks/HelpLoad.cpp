// A start with the shipped help content, against the same start without any: reading every scope's document and
// giving each setting its help text, at each description load.

#include "Bench.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Platform/Clock.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"

#include <filesystem>

namespace
{
constexpr double splashSeconds = 1;
constexpr double patienceSeconds = 30;
constexpr int runs = 5;

// An installation folder of the program's data, with or without the help content.
wxString makeDataFolder(const eSandbox& sandbox, const wxString& name, bool withHelp)
{
    namespace fs = std::filesystem;
    const fs::path installed = fs::path{resourcePath().utf8_string()}.parent_path();
    const fs::path folder = sandbox.tempPath(name).utf8_string();
    fs::create_directories(folder / "Resources");
    fs::create_directory_symlink(installed / "Xml", folder / "Xml");
    for (const fs::directory_entry& entry : fs::directory_iterator{installed / "Resources"})
    {
        if (withHelp || entry.path().filename() != "Help")
            fs::create_symlink(entry.path(), folder / "Resources" / entry.path().filename());
    }
    return wxString::FromUTF8(folder.string());
}

double bestStartSeconds(const eSandbox& sandbox, const wxString& dataFolder)
{
    setenv("VELLIX_DATA", dataFolder.utf8_str(), true);
    double best = patienceSeconds;
    for (int run = 0; run < runs; ++run)
    {
        const wxString output = sandbox.writeFile("output", "");
        const uint64_t start = getPerfCounter();
        const eChildProcess process{{builtProgram("vellix")}, output.utf8_string()};
        while (eSandbox::readFile(output).find("painted: Halvorn VELLIX Client. Device name: Car") == std::string::npos)
        {
            if (getElapsedSeconds(start) > patienceSeconds)
                throw std::runtime_error("vellix never painted its window");
            std::this_thread::sleep_for(std::chrono::milliseconds{2});
        }
        best = std::min(best, getElapsedSeconds(start));
    }
    unsetenv("VELLIX_DATA");
    return best - splashSeconds;
}

double measureHelpLoad()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();
    const wxString withHelp = makeDataFolder(sandbox, "withHelp", true);
    const wxString withoutHelp = makeDataFolder(sandbox, "withoutHelp", false);
    const eTestBus bus;
    startDisplay();
    setenv("VELLIX_TRACE", "1", true);
    return bestStartSeconds(sandbox, withHelp) / bestStartSeconds(sandbox, withoutHelp);
}

const eBenchmark benchmark{"help-load", 1.2, measureHelpLoad};
}
