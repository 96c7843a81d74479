/*
 * Works out at which byte offsets of a data frame the samples of each client channel lie. The fast
 * section is planned first, because its end is where the slow section of every sequence number
 * starts. Both walk the profile's parts in the order of the packet and split them into channels,
 * and the remap then names the client channel that takes each. Bytes whose channel is dropped get
 * no step but still count towards the offsets after them.
 */
#include "Model/Log/FramePlan.h"

#include "Model/Channels/LogMap.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogPackets.h"

#include <numeric>

namespace
{
class ePlanner
{
public:
    ePlanner(const eLogProfile& profile, const eChannelLayout& logLayout, const eLogRemap& remap)
        : m_profile{profile}, m_layout{logLayout}, m_remap{remap}
    {
    }

    // The 20 ticks of a frame follow each other, each with the parts that are due in it.
    eFramePlan::eSection planFast() const
    {
        const std::vector<eLogPart>& parts = m_profile.parts[logRate::everyFrame];
        eFramePlan::eSection section;
        section.end = dataFrame::headerSize;
        // The parts interleave by tick, so a first pass collects the offsets of each part's sample
        // sets and a second makes the steps. A part with a period of 4 is due in ticks 0, 4, 8, 12
        // and 16 and gets five offsets.
        std::vector<std::vector<size_t>> starts(parts.size());
        for (int tick = 0; tick < ticksPerFrame; ++tick)
        {
            for (size_t i = 0; i < parts.size(); ++i)
            {
                if (tick % getLogPeriod(parts[i].frequency) != 0)
                    continue;
                starts[i].push_back(section.end);
                section.end += sizeOf(parts[i]);
            }
        }

        for (size_t i = 0; i < parts.size(); ++i)
            addPart(section, parts[i], starts[i]);
        return section;
    }

    eFramePlan::eSection planSlow(int sequence, size_t start) const
    {
        constexpr int cycle = logRate::bucketCounts[logRate::hz5];
        eFramePlan::eSection section;
        section.end = start;
        // With five buckets at both rates, sequence 2 takes the 10 Hz buckets 4 and 0 and the 5 Hz
        // bucket 2. The sequence number is itself the 1 Hz bucket, so that rate needs a bucket for
        // every frame of the second.
        addBuckets(section, logRate::hz10, eLogFrequency::hz10, 2 * sequence % cycle, 2);
        addBuckets(section, logRate::hz5, eLogFrequency::hz5, sequence % cycle, 1);
        addBuckets(section, logRate::hz1, eLogFrequency::hz1, sequence, 1);
        return section;
    }

private:
    static size_t sizeOf(const eLogPart& part) { return roundUp(part.bytes(), widthGroup::unitBytes[part.group]); }

    // Two buckets can wrap from the last part to the first.
    void addBuckets(eFramePlan::eSection& section, int rate, eLogFrequency frequency, int first, int count) const
    {
        const std::vector<eLogPart>& parts = m_profile.parts[rate];
        const auto& sizes = m_profile.buckets[rate];
        // Bucket sizes count ids, not parts, so a bucket may begin or end inside a part. For parts
        // of 3 and 4 ids and buckets of 4 and 3, bucket 1 skips the first part and one id of the
        // second, then takes the last three.
        int skip = std::reduce(sizes.begin(), sizes.begin() + first, 0);
        int wanted = 0;
        for (int i = 0; i < count; ++i)
            wanted += sizes[(first + i) % logRate::bucketCounts[rate]];

        for (size_t i = 0; wanted > 0 && i < count * parts.size(); ++i)
        {
            eLogPart piece = parts[i % parts.size()];
            const int skipped = std::min<int>(skip, piece.span);
            skip -= skipped;
            piece.firstId += skipped;
            piece.span = static_cast<uint8_t>(std::min(piece.span - skipped, wanted));
            piece.frequency = frequency;
            wanted -= piece.span;

            // The span looks at section.end itself, so the end may move only after the part is
            // placed.
            addPart(section, piece, {&section.end, 1});
            section.end += sizeOf(piece);
        }
    }

    // `starts` are the offsets of the part's sample sets.
    void addPart(eFramePlan::eSection& section, const eLogPart& part, std::span<const size_t> starts) const
    {
        const int end = part.firstId + part.span;
        size_t offset = 0;
        for (int id = part.firstId; id < end;)
        {
            uint8_t spaceClass = part.group == widthGroup::bits8 ? channelClass::bits8 : channelClass::bits16;
            if (part.group == widthGroup::bits32)
                spaceClass = isWholeRecord(id, end) ? channelClass::bytes16 : channelClass::bits32;

            // The pieces of a record that a bucket cuts find no channel of their width.
            if (const uint16_t target = findTargetChannel(m_remap, id, spaceClass); target != droppedChannel)
                addStep(section, {target, 0, 0, spaceClass, part.frequency}, starts, offset);
            id += idsPerChannel(spaceClass);
            offset += sampleSizeOfClass(spaceClass);
        }
    }

    bool isWholeRecord(int id, int end) const
    {
        // A record that the part cuts off at its end fails the last test and is walked in 32-bit
        // steps.
        return m_layout.classOf(id) == channelClass::bytes16 && m_layout.startsChannel(id) &&
               id + idsPerChannel(channelClass::bytes16) <= end;
    }

    // No frame reaches further than its greatest size, whatever the request asks for.
    static void addStep(eFramePlan::eSection& section, eChannelStep step, std::span<const size_t> starts, size_t offset)
    {
        step.firstOffset = static_cast<uint16_t>(section.offsets.size());
        for (const size_t start : starts)
        {
            // The starts ascend, so once one lies beyond the limit the later ones do too.
            if (start + offset >= logPacket::maxFrameSize)
                break;
            section.offsets.push_back(static_cast<uint16_t>(start + offset));
            ++step.sampleCount;
        }
        if (step.sampleCount > 0)
            section.steps.push_back(step);
    }

    const eLogProfile& m_profile;
    const eChannelLayout& m_layout;
    const eLogRemap& m_remap;
};
}

eFramePlan::eFramePlan(const eLogProfile& profile, const eChannelLayout& logLayout, const eLogRemap& remap)
{
    const ePlanner planner{profile, logLayout, remap};
    m_fast = planner.planFast();
    for (int sequence = 0; sequence < framesPerSecond; ++sequence)
        m_slow[sequence] = planner.planSlow(sequence, m_fast.end);
}

uint16_t findTargetChannel(const eLogRemap& remap, unsigned logId, uint8_t spaceClass)
{
    const uint16_t target = logId < remap.size() ? remap[logId] : droppedChannel;

    // The client's own channels, which the base map leaves out, take nothing from a device.
    const eChannelLayout& client = theLogMap->baseMap.layout;
    // The bound comes first because it guards the two lookups. An id in the middle of a wider
    // channel is refused as well.
    const bool fits = target < client.endId && client.classOf(target) == spaceClass && client.startsChannel(target);
    return fits ? target : droppedChannel;
}
