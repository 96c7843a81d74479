// The client loading the description and the help at its start, as it says in its trace (the splash shows meanwhile,
// and its wait is no part of it), against the floor of what that load does: expat parsing the two description files
// with no handler, and the help files' bytes read, which the load keeps unparsed until a help page is first shown.
// Both are timed in fresh processes, so that each meets a process whose memory is not yet in use. The client parses the
// description on threads that it starts before the load's timer, so its figure leaves out part of the parse that the
// floor counts whole.

#include "Bench.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Help/HelpDatabase.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"

#include <cstring>
#include <filesystem>

namespace
{
constexpr int starts = 7;

// The files that the load reads: the two of the description, which it parses, then "--read" and the help's
// enumerations and the document of each scope, whose bytes it keeps.
std::vector<std::string> loadedFiles()
{
    std::vector<std::string> files;
    for (const auto pathOf : {projectDescriptionPath, logDescriptionPath})
        files.push_back(pathOf(getDataFolder(), newestFirmwareConfiguration).utf8_string());
    files.push_back("--read");
    std::vector<wxString> help{theHelpDatabase->channelEnumPath(), theHelpDatabase->variableEnumPath()};
    for (const auto& scope : theProjectStructure->root.children)
        help.push_back(scope->helpFile);
    for (const wxString& path : help)
        if (std::filesystem::file_size(path.utf8_string()) > 0)
            files.push_back(path.utf8_string());
    if (files.size() < 6)
        throw std::runtime_error{"The help content is missing."};
    return files;
}

// Runs the program until its output holds the mark, and gives that output.
std::string outputOf(const eSandbox& sandbox, std::vector<std::string> arguments, const std::string& mark)
{
    constexpr double patienceSeconds = 30;
    const wxString output = sandbox.writeFile("output", "");
    const std::string program = arguments.front();
    const uint64_t start = getPerfCounter();
    const eChildProcess process{std::move(arguments), output.utf8_string()};
    std::string text;
    while ((text = eSandbox::readFile(output)).find(mark) == std::string::npos)
    {
        if (getElapsedSeconds(start) > patienceSeconds)
            throw std::runtime_error(program + " never said " + mark);
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return text;
}

// The seconds that follow the text in the output.
double secondsAfter(const std::string& text, const std::string& said)
{
    const size_t at = text.find(said);
    if (at == std::string::npos)
        throw std::runtime_error("the output does not say how long it took");
    return std::stod(text.substr(at + said.size()));
}

// The seconds that a start of the client took to load the description and the help.
double loadSeconds(const eSandbox& sandbox)
{
    const std::string text = outputOf(sandbox, {builtProgram("vellix")}, "painted: ");
    const size_t at = text.find("description and help ");
    if (at == std::string::npos)
        throw std::runtime_error("vellix did not say how long its load took");
    return secondsAfter(text.substr(at), " loaded in ");
}

double floorSeconds(const eSandbox& sandbox, const std::vector<std::string>& files)
{
    std::vector<std::string> arguments{builtProgram("expat-floor")};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return secondsAfter(outputOf(sandbox, arguments, "parsed in "), "parsed in ");
}

double measureHelpLoad()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();
    const std::vector<std::string> files = loadedFiles();
    const eTestBus bus;
    startDisplay();
    setenv("VELLIX_TRACE", "1", true);
    // The quickest of each, started in turn, so that both meet the rest of the machine alike.
    double floor = 1e9;
    double ours = 1e9;
    for (int run = 0; run < starts; ++run)
    {
        floor = std::min(floor, floorSeconds(sandbox, files));
        ours = std::min(ours, loadSeconds(sandbox));
    }
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "loaded after %.4f s, expat %.4f s over %zu files\n", ours, floor, files.size());
    return ours / floor;
}

const eBenchmark benchmark{"help-load", 4.0, measureHelpLoad};
}
