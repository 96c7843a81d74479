/*
 * Converts a log profile to and from its bytes in a request. The order is a size word, part counts
 * by rate and width group, bucket sizes, unused bytes and then the parts. A part's group is not
 * stored with it: read() recovers it from the counts, so each list must be sorted by group before
 * write().
 */
#include "Model/Log/LogProfile.h"

#include "Model/Log/LogRequestBlock.h"

#include <algorithm>

namespace
{
constexpr size_t partSize = 3;
constexpr size_t unusedGroupBytes = 8;
constexpr int idShift = 4;
constexpr unsigned frequencyMask = 7;
}

int eLogProfile::partCount() const
{
    size_t count = 0;
    for (const std::vector<eLogPart>& list : parts)
        count += list.size();
    return static_cast<int>(count);
}

void eLogProfile::write(eMutableByteSpan slot) const
{
    eBytes bytes;
    eByteWriter out{bytes};
    // The parts follow 104 bytes of fixed content: 2 for the size, 24 for the counts, 70 for the
    // buckets and 8 unused. Each part adds 3 bytes, and the size is rounded up to an even number.
    out.u16(static_cast<uint16_t>(roundUp(eLogRequest::minProfileSize + partSize * partCount(), 2)));
    for (const std::vector<eLogPart>& list : parts)
    {
        for (int group = 0; group < widthGroup::count; ++group)
            out.u16(static_cast<uint16_t>(std::ranges::count(list, group, &eLogPart::group)));
    }
    for (int rate = 0; rate < logRate::count; ++rate)
    {
        for (int bucket = 0; bucket < logRate::bucketCounts[rate]; ++bucket)
            out.u16(buckets[rate][bucket]);
    }
    out.fill(unusedGroupBytes);
    for (const std::vector<eLogPart>& list : parts)
    {
        // The id sits above four low bits, of which the frequency code uses three: id 5 with code
        // 3 becomes 0x53. The span follows as one byte.
        for (const eLogPart& part : list)
            out.u16(static_cast<uint16_t>(part.firstId << idShift | logFrequencyCode(part.frequency))).u8(part.span);
    }
    std::ranges::copy(bytes, slot.begin());
}

std::optional<eLogProfile> eLogProfile::read(eByteSpan bytes)
{
    eByteReader in{bytes};
    in.skip(2);
    std::array<std::array<int, widthGroup::count>, logRate::count> counts;
    for (auto& ofRate : counts)
        std::ranges::generate(ofRate, [&] { return in.u16(); });

    eLogProfile profile;
    for (int rate = 0; rate < logRate::count; ++rate)
        std::generate_n(profile.buckets[rate].begin(), logRate::bucketCounts[rate], [&] { return in.u16(); });
    in.skip(unusedGroupBytes);

    for (int rate = 0; rate < logRate::count; ++rate)
    {
        for (uint8_t group = 0; group < widthGroup::count; ++group)
        {
            // A count can be as high as 65535, so the loop also stops once the bytes run out.
            for (int i = 0; i < counts[rate][group] && !in.overran(); ++i)
            {
                const uint16_t word = in.u16();
                const eLogFrequency frequency = logFrequencyFromCode(word & frequencyMask);
                if (rate == logRate::everyFrame && logRate::of(frequency) != rate)
                    return std::nullopt;
                // The braces fix the order of evaluation, so the span is read after its word.
                profile.parts[rate].push_back({static_cast<uint16_t>(word >> idShift), in.u8(), frequency, group});
            }
        }
    }
    // Overruns are judged once, here, and a partly filled profile is dropped.
    if (in.overran())
        return std::nullopt;
    return profile;
}
