// The client loading the description and the help at its start, as it says in its trace (the splash shows meanwhile,
// and its wait is no part of it), against the floor of that: expat reading the same description and help files, with
// no handler.

#include "Bench.h"
#include "Common/Paths.h"
#include "Model/Description/DescriptionLoader.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"

#include <expat.h>

#include <cstring>
#include <filesystem>

namespace
{
std::vector<std::string> loadedFiles()
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto pathOf : {projectDescriptionPath, logDescriptionPath})
        files.push_back(pathOf(getDataFolder(), newestFirmwareConfiguration).utf8_string());
    const fs::path help = fs::path{resourcePath().utf8_string()} / "Help" / "Content";
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator{help})
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    if (files.size() < 3)
        throw std::runtime_error{"The help content is missing."};
    return files;
}

void parseWithExpat(const std::vector<std::string>& files)
{
    for (const std::string& path : files)
    {
        const std::string text = eSandbox::readFile(path);
        XML_Parser parser = XML_ParserCreate(nullptr);
        const bool parsed = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE) == XML_STATUS_OK;
        XML_ParserFree(parser);
        if (!parsed)
            throw std::runtime_error{"expat could not read " + path};
    }
}

// The quickest of several starts: the seconds that the first load of the description and the help took.
double bestLoadSeconds(const eSandbox& sandbox)
{
    constexpr double patienceSeconds = 30;
    const std::string said = "description and help ";
    double best = patienceSeconds;
    for (int run = 0; run < 5; ++run)
    {
        const wxString output = sandbox.writeFile("output", "");
        const uint64_t start = getPerfCounter();
        const eChildProcess process{{builtProgram("vellix")}, output.utf8_string()};
        std::string text;
        while ((text = eSandbox::readFile(output)).find("painted: ") == std::string::npos)
        {
            if (getElapsedSeconds(start) > patienceSeconds)
                throw std::runtime_error("vellix never painted its window");
            std::this_thread::sleep_for(std::chrono::milliseconds{10});
        }
        const size_t at = text.find(said);
        const size_t in = text.find(" loaded in ", at);
        if (at == std::string::npos || in == std::string::npos)
            throw std::runtime_error("vellix did not say how long its load took");
        best = std::min(best, std::stod(text.substr(in + std::strlen(" loaded in "))));
    }
    return best;
}

double measureHelpLoad()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();
    const std::vector<std::string> files = loadedFiles();
    const double floor = bestSeconds([&] { parseWithExpat(files); }, 20);
    const eTestBus bus;
    startDisplay();
    setenv("VELLIX_TRACE", "1", true);
    const double ours = bestLoadSeconds(sandbox);
    if (std::getenv("VELLIX_BENCH_VERBOSE"))
        std::fprintf(stderr, "loaded after %.3f s, expat %.3f s over %zu files\n", ours, floor, files.size());
    return ours / floor;
}

const eBenchmark benchmark{"help-load", 4.0, measureHelpLoad};
}
