// A stopwatch that setting the computer's clock does not disturb.
#pragma once

#include <cstdint>

// Nanoseconds since an arbitrary moment.
uint64_t getPerfCounter();

double getElapsedSeconds(uint64_t start);
