#pragma once

// One profile of a log request: which channels are in the frames, and in which order.

#include "Common/Bytes.h"
#include "Model/Channels/LogFrequency.h"

#include <array>
#include <optional>
#include <vector>

// How often a part is in a frame: in each, or spread over the frames in buckets.
namespace logRate
{
constexpr int everyFrame = 0; // 25 Hz and faster.
constexpr int hz10 = 1;
constexpr int hz5 = 2;
constexpr int hz1 = 3;
constexpr int count = 4;

constexpr int of(eLogFrequency frequency)
{
    return frequency <= eLogFrequency::hz25 ? everyFrame
                                            : logFrequencyCode(frequency) - logFrequencyCode(eLogFrequency::hz25);
}

constexpr int bucketCounts[count] = {0, 5, 5, 25};
}

// The order of the parts within one rate. The first group also holds the u8x16 channels.
namespace widthGroup
{
constexpr int bits32 = 0;
constexpr int bits16 = 1;
constexpr int bits8 = 2;
constexpr int count = 3;

// The smallest piece of a part that a bucket can take.
constexpr int unitBytes[count] = {4, 2, 1};
constexpr int unitIds[count] = {2, 1, 1};
}

// Consecutive channels of one width group that are logged at the same frequency.
struct eLogPart
{
    uint16_t firstId = 0;
    uint8_t span = 0; // In channel ids.
    eLogFrequency frequency = eLogFrequency::off;
    uint8_t group = 0;

    int bytes() const { return span * (group == widthGroup::bits8 ? 1 : 2); }
};

struct eLogProfile
{
    std::array<std::vector<eLogPart>, logRate::count> parts;                     // By rate, in the order of the groups.
    std::array<std::array<uint16_t, framesPerSecond>, logRate::count> buckets{}; // The channel ids in each.

    int partCount() const;

    // `slot` must have room for every part.
    void write(eMutableByteSpan slot) const;

    // Nothing when the parts do not lie inside the bytes, or when a part of every frame has a slow frequency.
    static std::optional<eLogProfile> read(eByteSpan bytes);
};
