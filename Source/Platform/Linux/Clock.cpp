/*
 * Counts nanoseconds on the steady clock, so setting the system time disturbs no measurement.
 */
#include "Platform/Clock.h"

uint64_t getPerfCounter()
{
    return std::chrono::nanoseconds{std::chrono::steady_clock::now().time_since_epoch()}.count();
}

double getElapsedSeconds(uint64_t start)
{
    return static_cast<double>(getPerfCounter() - start) * 1e-9;
}
