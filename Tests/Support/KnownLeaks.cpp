#include "Support/KnownLeaks.h"

#include <chrono>
#include <filesystem>
#include <iterator>
#include <thread>
#include <vector>

// The font library keeps its caches until the process ends, and GLib drops its table of interned names each time it
// grows. GLib's stacks cannot be followed past its allocator, which our own code never calls.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:^g_malloc$\n";
}

namespace
{
std::vector<void (*)()>& quieteners()
{
    static std::vector<void (*)()> registered;
    return registered;
}

std::ptrdiff_t threadCount()
{
    return std::distance(std::filesystem::directory_iterator{"/proc/self/task"}, {});
}
}

void beforeLeakCheck(void (*quieten)())
{
    quieteners().push_back(quieten);
}

void quietenThreads()
{
    using namespace std::chrono_literals;
    for (auto* quieten : quieteners())
        quieten();
    constexpr auto settled = 200ms, step = 10ms, longest = 3000ms;
    auto unchangedFor = 0ms;
    for (auto waited = 0ms; unchangedFor < settled && waited < longest; waited += step)
    {
        const auto before = threadCount();
        std::this_thread::sleep_for(step);
        unchangedFor = threadCount() == before ? unchangedFor + step : 0ms;
    }
}
