#include "Support/KnownLeaks.h"

// The font library keeps its caches until the process ends, and GLib drops its table of interned names each time it
// grows. GLib's stacks cannot be followed past its allocator, which our own code never calls.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:^g_malloc$\n";
}
