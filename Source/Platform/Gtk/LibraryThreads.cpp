#include "Platform/LibraryThreads.h"

#include "Platform/Process.h"

#include <glib.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace
{
using namespace std::chrono_literals;
constexpr auto longestWait = 500ms;
constexpr auto step = 2ms;

// GLib's pool threads are called "pool-" and the program's name; the one that starts them lasts.
bool isPoolWorker(const std::string& name)
{
    return name.starts_with("pool-") && name != "pool-spawner";
}

bool hasPoolWorkers()
{
    return std::ranges::any_of(getOtherThreadNames(), isPoolWorker);
}
}

void endIdleLibraryThreads()
{
    g_thread_pool_set_max_unused_threads(0);
    g_thread_pool_stop_unused_threads();
    for (auto waited = 0ms; hasPoolWorkers() && waited < longestWait; waited += step)
        std::this_thread::sleep_for(step);
}
