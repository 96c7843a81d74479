// From the start of the process to a connected, painted window with the default desktops, less the time that the
// window waited idle for the splash's second after the load and the drawing ahead, against a bare frame.

#include "Bench.h"
#include "Platform/Clock.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"

namespace
{
constexpr double patienceSeconds = 30;
constexpr int runs = 7;

// The seconds from a program's start until it says `awaited`, less what the client says its window waited for the
// splash after its load.
double secondsUntilOutput(const eSandbox& sandbox, const char* program, const std::string& awaited)
{
    const std::string waited = "waited for the splash ";
    const wxString output = sandbox.writeFile("output", "");
    const uint64_t start = getPerfCounter();
    const eChildProcess process{{builtProgram(program)}, output.utf8_string()};
    std::string text;
    while ((text = eSandbox::readFile(output)).find(awaited) == std::string::npos)
    {
        if (getElapsedSeconds(start) > patienceSeconds)
            throw std::runtime_error(std::string{program} + " never said " + awaited);
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    double seconds = getElapsedSeconds(start);
    if (const size_t at = text.find(waited); at != std::string::npos)
        seconds -= std::stod(text.substr(at + waited.size()));
    return seconds;
}

// One start of each in turn, so that both meet the same moments of the machine's load; the quickest of each.
double measureStartup()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();
    const eTestBus bus;
    startDisplay();
    setenv("VELLIX_TRACE", "1", true);

    double ours = patienceSeconds;
    double bare = patienceSeconds;
    const bool verbose = std::getenv("VELLIX_BENCH_VERBOSE") != nullptr;
    for (int run = 0; run < runs; ++run)
    {
        const double client = secondsUntilOutput(sandbox, "vellix", "painted: Halvorn VELLIX Client. Device name: Car");
        const double frame = secondsUntilOutput(sandbox, "bare-frame", "painted");
        if (verbose)
            std::fprintf(stderr, "client %.1f ms, bare frame %.1f ms\n", client * 1e3, frame * 1e3);
        ours = std::min(ours, client);
        bare = std::min(bare, frame);
    }
    return ours / bare;
}

const eBenchmark benchmark{"startup", 4.0, measureStartup};
}
