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
