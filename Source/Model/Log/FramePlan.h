#pragma once

#include "Model/Channels/ChannelLayout.h"
#include "Model/Log/LogProfile.h"
#include "Model/Log/LogRemap.h"

#include <array>
#include <vector>

// The samples of one channel in a frame.
struct eChannelStep
{
    uint16_t target;      // The client's channel.
    uint16_t firstOffset; // Index of its first sample in eFramePlan::offsets.
    uint8_t sampleCount;
    uint8_t spaceClass;
    eLogFrequency frequency;
};

// Where each sample lies in the data frames of one profile. It is worked out once for a request, so that decoding a
// frame only copies samples.
class eFramePlan
{
public:
    struct eSection
    {
        std::vector<eChannelStep> steps;
        std::vector<uint16_t> offsets; // From the start of the packet, ascending for each channel.
        size_t end = 0;                // Offset of the byte after the section.
    };

    eFramePlan(const eLogProfile& profile, const eChannelLayout& logLayout, const eLogRemap& remap);

    // The channels of every frame come first, then the slow ones whose turn it is.
    const eSection& fastSection() const { return m_fast; }
    const eSection& slowSection(int sequence) const { return m_slow[sequence]; }

private:
    eSection m_fast;
    std::array<eSection, framesPerSecond> m_slow;
};

// The client's channel for a log's channel of that class; droppedChannel when it has none, or one of another width.
uint16_t findTargetChannel(const eLogRemap& remap, unsigned logId, uint8_t spaceClass);

constexpr size_t sampleSizeOfClass(uint8_t spaceClass)
{
    return spaceClass == channelClass::bits8 ? 1 : 2 * idsPerChannel(spaceClass);
}
