// A benchmark measures our code and a yardstick in the same run, so that its figure holds on any machine:
//
//   const eBenchmark benchmark{"project-open", 5.0, [] { return bestSeconds(ours) / bestSeconds(yardstick); }};
//
// Each runs in a process of its own. Tests/Support has what it needs to set the scene (eSandbox, startToolkit).
#pragma once

#include <functional>

struct eBenchmark
{
    eBenchmark(const char* name, double limit, std::function<double()> measure);

    const char* name;
    double limit;
    std::function<double()> measure;
};

// The time of the quickest of several runs: the one that the rest of the machine disturbed least.
double bestSeconds(const std::function<void()>& work, int runs = 5);

// The quickest runs of our work and of its yardstick, taken in turn after one untimed run of each, so that both
// meet the allocator and the caches in the same state: a large block freed by one side changes where the next
// large block of the other comes from, and whether its pages must be faulted in anew.
struct eBestPair
{
    double ours;
    double yardstick;
    double ratio() const { return ours / yardstick; }
};
eBestPair bestSecondsInTurn(const std::function<void()>& ours, const std::function<void()>& yardstick, int runs = 10);
