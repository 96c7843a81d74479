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

// The toolkit and the libraries under it are not built for the race detector, which sees their threads only through
// the allocator and the string functions they call: races with one of them on the stack are not ours to read.
// Lock-order reports stay, since they can name our own mutexes too, but for the one between GLib's own type locks
// that registering a widget's interfaces reports.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libgtk-3.so\n"
           "race:libgdk-3.so\n"
           "race:libglib-2.0.so\n"
           "race:libgobject-2.0.so\n"
           "race:libgio-2.0.so\n"
           "race:libfontconfig.so\n"
           "race:libpango-1.0.so\n"
           "race:libpangoft2-1.0.so\n"
           "race:libcairo.so\n"
           "race:libharfbuzz.so\n"
           "race:libfreetype.so\n"
           "race:libatk-bridge-2.0.so\n"
           "race:libatspi.so\n"
           "race:libdbus-1.so\n"
           "deadlock:g_type_add_interface_static\n";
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
