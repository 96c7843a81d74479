#pragma once

// The rates at which a channel can be logged, and the log's unit of time.

#include <array>
#include <cstdint>

class wxString;

// Log time is counted in ticks of 2 ms. The device sends one log frame every 40 ms.
constexpr int ticksPerSecond = 500;
constexpr int millisecondsPerTick = 2;
constexpr int ticksPerFrame = 20;
constexpr int framesPerSecond = ticksPerSecond / ticksPerFrame;

// The device's one-byte code. A smaller code is a faster rate.
enum class eLogFrequency : uint8_t
{
    hz500,
    hz250,
    hz100,
    hz50,
    hz25,
    hz10,
    hz5,
    hz1,
    off
};

// Any code above 8 is off.
constexpr eLogFrequency logFrequencyFromCode(unsigned code)
{
    return code < static_cast<unsigned>(eLogFrequency::off) ? static_cast<eLogFrequency>(code) : eLogFrequency::off;
}

constexpr uint8_t logFrequencyCode(eLogFrequency frequency)
{
    return static_cast<uint8_t>(frequency);
}

inline constexpr std::array<int, 9> logPeriods{1, 2, 5, 10, 20, 50, 100, 500, 0};
inline constexpr std::array<int, 9> logSamplesPerFrame{20, 10, 4, 2, 1, 1, 1, 1, 0};

// Ticks from one sample to the next; 0 for off.
constexpr int getLogPeriod(eLogFrequency frequency)
{
    return logPeriods[logFrequencyCode(frequency)];
}

// Samples in a frame that carries the channel.
constexpr int getSamplesPerFrame(eLogFrequency frequency)
{
    return logSamplesPerFrame[logFrequencyCode(frequency)];
}

// "500" to "1"; empty for off.
wxString getLogFrequencyText(eLogFrequency frequency);

// Off unless the text begins with one of the eight rates.
eLogFrequency parseLogFrequencyText(const wxString& text);
