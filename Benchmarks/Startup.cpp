// From the start of the process to a connected, painted window with the default desktops, less the time that the
// window waited for the splash's second after the load, against a bare frame.

#include "Bench.h"
#include "Platform/Clock.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/Display.h"

namespace
{
constexpr double patienceSeconds = 30;
constexpr int runs = 5;

// Less what the client says its window waited for the splash after its load.
double bestSecondsUntilOutput(const eSandbox& sandbox, const char* program, const std::string& awaited)
{
    const std::string waited = "waited for the splash ";
    double best = patienceSeconds;
    for (int run = 0; run < runs; ++run)
    {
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
        best = std::min(best, seconds);
    }
    return best;
}

double measureStartup()
{
    const eSandbox sandbox;
    const eModelObjects model;
    loadShippedDescription();
    const eTestBus bus;
    startDisplay();
    setenv("VELLIX_TRACE", "1", true);

    const double ours = bestSecondsUntilOutput(sandbox, "vellix", "painted: Halvorn VELLIX Client. Device name: Car");
    return ours / bestSecondsUntilOutput(sandbox, "bare-frame", "painted");
}

const eBenchmark benchmark{"startup", 4.0, measureStartup};
}
