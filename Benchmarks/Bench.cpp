/*
 * Runs the benchmarks that static eBenchmark objects register by name before main: all of them, or
 * the one named on the command line. Each is measured in a forked child, which prints its figure,
 * limit and verdict and passes the verdict back as its exit code, so a crash or an exception in
 * one leaves the others to run. main folds these verdicts into its own exit code.
 */
#include "Bench.h"

#include "Common/Text.h"
#include "Platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::map<std::string, const eBenchmark*>& benchmarks()
{
    // Built on the first call, since the registering constructors of other source files may run
    // before this file's own statics are set up.
    static std::map<std::string, const eBenchmark*> all;
    return all;
}

bool runInOwnProcess(const eBenchmark& benchmark)
{
    const pid_t child = fork();
    if (child == 0)
    {
        double figure = 0;
        try
        {
            figure = benchmark.measure();
        }
        catch (const std::exception& error)
        {
            std::fprintf(stderr, "%s failed: %s\n", benchmark.name, error.what());
            std::_Exit(EXIT_FAILURE);
        }
        // A figure equal to the limit passes; NaN compares false and so fails.
        const bool ok = figure <= benchmark.limit;
        std::printf("%s %.2f %.2f %s\n", benchmark.name, figure, benchmark.limit, ok ? "ok" : "SHORT");
        // _Exit does not flush stdio, so without this the line would be lost when stdout is a pipe
        // or a file.
        std::fflush(stdout);
        std::_Exit(ok ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status))
        return WEXITSTATUS(status) == EXIT_SUCCESS;
    std::fprintf(stderr, "%s crashed\n", benchmark.name);
    return false;
}
}

eBenchmark::eBenchmark(const char* name, double limit, std::function<double()> measure)
    : name(name), limit(limit), measure(std::move(measure))
{
    // Keeps the address, so the object must live until main is done; a second benchmark of the
    // same name replaces the first.
    benchmarks()[name] = this;
}

double bestSeconds(const std::function<void()>& work, int runs)
{
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run)
    {
        const uint64_t start = getPerfCounter();
        work();
        best = std::min(best, getElapsedSeconds(start));
    }
    return best;
}

eBestPair bestSecondsInTurn(const std::function<void()>& ours, const std::function<void()>& yardstick, int runs)
{
    ours();
    yardstick();
    eBestPair best{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    for (int run = 0; run < runs; ++run)
    {
        best.ours = std::min(best.ours, bestSeconds(ours, 1));
        best.yardstick = std::min(best.yardstick, bestSeconds(yardstick, 1));
    }
    return best;
}

int main(int argc, char** argv)
{
    useUtf8Everywhere();
    wxLog::SetLogLevel(wxLOG_Warning);
    if (argc > 2 || (argc == 2 && !benchmarks().contains(argv[1])))
    {
        std::fprintf(stderr, "Unknown benchmark. The benchmarks are:\n");
        for (const auto& [name, benchmark] : benchmarks())
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }

    bool allOk = true;
    for (const auto& [name, benchmark] : benchmarks())
    {
        // argc is tested first because argv[1] is null without an argument; &= lets the rest run
        // after a failure.
        if (argc == 1 || name == argv[1])
            allOk &= runInOwnProcess(*benchmark);
    }
    return allOk ? EXIT_SUCCESS : EXIT_FAILURE;
}
