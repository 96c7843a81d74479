#pragma once

#include "Simulator/UnitDescription.h"

class eUnitMemory;

// A log frame spans 20 of the unit's 2 ms ticks.
constexpr int ticksPerLogFrame = 20;
constexpr int logFrameMs = 40;

// Builds one 0xED frame by the log request in a unit's memory.
class eLogEncoder
{
public:
    // Nothing while the memory holds no whole request. `frameNumber` counts the unit's frames.
    static std::optional<eLogEncoder> begin(const eUnitMemory& memory, int profile, uint64_t frameNumber);

    // Once for each tick of the frame. Slow channels are sampled at the first.
    void addTick(const eChannelValues& values);

    // `customData` follows the samples.
    eBytes finish(eByteSpan customData);

private:
    // A run of channel ids that are logged alike.
    struct ePart
    {
        unsigned firstId;
        unsigned idCount;
        unsigned frequencyCode;
        unsigned valueSize;
    };

    struct eSlowRate
    {
        std::vector<ePart> parts;
        std::vector<unsigned> slotSizes; // In ids.
    };

    bool readProfile(eByteSpan profile);
    static void writeIds(eBytes& out, const ePart& part, unsigned skip, unsigned count, const eChannelValues& values);
    void writeSlot(const eSlowRate& rate, size_t slot, const eChannelValues& values);

    std::vector<ePart> m_fast;
    std::array<eSlowRate, 3> m_slow; // 10 Hz, 5 Hz and 1 Hz.
    unsigned m_counter = 0;
    int m_tick = 0;
    eBytes m_frame;
    eBytes m_slowSamples;
};
