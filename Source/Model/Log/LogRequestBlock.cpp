/*
 * Turns the frequency tables of a log settings block into the request the device reads, and back.
 * A build groups channels of equal frequency into parts, spreads the slower parts over the frames
 * of a second, and measures the fullest frame against the limits before the profiles are written
 * and the header is sealed. Checking and building share one remembered plan per thread, keyed by
 * layout and frequencies. Sending replaces three regions of the uberBuffer, then stores the block
 * in the working image and records the request in the running log, all under the adapter lock. A
 * block has to be built before it is sent, since sending takes its request as it stands.
 */
#include "Model/Log/LogRequestBlock.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogPackets.h"
#include "Model/Log/LogProfile.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <memory>

namespace
{
constexpr uint8_t dataVersion = 0x16;
constexpr size_t numProfilesOffset = 7;
constexpr int frameOverhead = 13; // The header and the terminator.
constexpr int fullPartSpan = 240; // A part's span is one byte, and its last channel may take eight ids.

using eBucketLoads = std::array<int, framesPerSecond>;

// Walks each id range from channel to channel and joins neighbours of equal frequency into one
// part. A part ends where the frequency changes, the range ends or the span has reached 240 ids.
eLogProfile collectParts(const eLogRequestBlock& block, int profileIndex)
{
    const eChannelLayout& layout = theLogMap->layout();
    // The position in this array is the group number that is stored in the part and later indexes
    // unitBytes and unitIds, so the order here has to match widthGroup.
    const std::pair<int, int> idRanges[widthGroup::count] = {
        {layout.firstU8x16Id, layout.first16BitId}, {layout.first16BitId, layout.endId}, {0, layout.eightBitCount}};

    eLogProfile profile;
    for (uint8_t group = 0; group < widthGroup::count; ++group)
    {
        const auto [first, end] = idRanges[group];
        for (int id = first; id < end;)
        {
            const int partStart = id;
            const eLogFrequency frequency = block.channelFrequencies[id][profileIndex];
            // The span is tested before a channel is added, so it can pass 240 by one channel: 239
            // ids plus one of eight make 247, which still fits the byte. Stepping with
            // nextChannelId keeps a channel of several ids whole.
            do
                id = layout.nextChannelId(id);
            while (id < end && id - partStart < fullPartSpan &&
                   block.channelFrequencies[id][profileIndex] == frequency);

            // Faster frequencies have lower values and `off` lies above them, so a run of channels
            // that are not logged yields no part.
            if (frequency < eLogFrequency::off)
                profile.parts[logRate::of(frequency)].push_back(
                    {static_cast<uint16_t>(partStart), static_cast<uint8_t>(id - partStart), frequency, group});
        }
    }
    return profile;
}

// Fills the rate's buckets one after the other with at most `target` bytes each. False when that leaves ids over.
bool tryBuckets(eLogProfile& profile, int rate, int target, eBucketLoads& loads)
{
    // Every attempt starts afresh, because a failed one with a smaller target leaves its buckets
    // partly filled.
    loads = {};
    profile.buckets[rate] = {};
    int bucket = 0;
    for (const eLogPart& part : profile.parts[rate])
    {
        const int unitBytes = widthGroup::unitBytes[part.group];
        const int unitIds = widthGroup::unitIds[part.group];
        // A part may be split between buckets, but only between whole units. `loads` counts bytes
        // for the frame limit, while the profile's buckets count ids.
        for (int units = part.span / unitIds; units > 0;)
        {
            // Tested only while units are left, so filling the last bucket exactly with the last
            // unit is still a success.
            if (bucket == logRate::bucketCounts[rate])
                return false;
            // Rounds down to whole units: with a target of 10, a load of 7 and units of 2 bytes
            // there is room for one, the load becomes 9 and the next bucket is begun. Room for
            // none also moves on to the next bucket.
            const int room = (target - loads[bucket]) / unitBytes;
            const int placed = std::min(room, units);
            loads[bucket] += placed * unitBytes;
            profile.buckets[rate][bucket] += placed * unitIds;
            units -= placed;
            if (placed == room)
                ++bucket;
        }
    }
    return true;
}

// Finds the smallest target, from the average upwards, at which all parts fit, which keeps the
// fullest bucket low. The profile keeps the buckets of the successful attempt.
eBucketLoads distributeBuckets(eLogProfile& profile, int rate)
{
    int bytes = 0;
    for (const eLogPart& part : profile.parts[rate])
        bytes += part.bytes();

    const int bucketCount = logRate::bucketCounts[rate];
    eBucketLoads loads;
    // The average is rounded up: 101 bytes in 10 buckets start at 11. Whole units may not fill
    // every bucket to the target, so it is raised byte by byte. The search ends at the latest when
    // one bucket can hold everything. Without parts the target is 0 and the first attempt
    // succeeds.
    for (int target = (bytes + bucketCount - 1) / bucketCount; !tryBuckets(profile, rate, target, loads);)
        ++target;
    return loads;
}

// Plans the buckets, and returns the bytes of the fullest frame.
int planFrames(eLogProfile& profile)
{
    int everyFrame = frameOverhead;
    for (const eLogPart& part : profile.parts[logRate::everyFrame])
        everyFrame += part.bytes() * getSamplesPerFrame(part.frequency);

    const eBucketLoads hz10 = distributeBuckets(profile, logRate::hz10);
    const eBucketLoads hz5 = distributeBuckets(profile, logRate::hz5);
    const eBucketLoads hz1 = distributeBuckets(profile, logRate::hz1);
    constexpr int cycle = logRate::bucketCounts[logRate::hz5];
    int slow = 0;
    // A 1 Hz bucket has its own frame in the second, and a 5 Hz bucket has one in each cycle. A 10
    // Hz bucket counts in two frames of the cycle: bucket 1 in frames 0 and 1, bucket 0 in frame 0
    // and the last. The loads do not peak together, so the maximum is taken of the sums, frame by
    // frame.
    for (int frame = 0; frame < framesPerSecond; ++frame)
        slow = std::max(slow, hz1[frame] + hz5[frame % cycle] + hz10[frame % cycle] + hz10[(frame + 1) % cycle]);
    return everyFrame + slow;
}

// `usage` gathers the larger values of both profiles, so it must start at zero and be handed on
// from one profile to the next.
eLogProfile buildProfile(const eLogRequestBlock& block, int profileIndex, eLogRequestUsage& usage)
{
    eLogProfile profile = collectParts(block, profileIndex);
    usage.profileBytesPerFrame[profileIndex] = planFrames(profile);
    usage.bytesPerFrame = std::max(usage.bytesPerFrame, usage.profileBytesPerFrame[profileIndex]);
    usage.parts = std::max(usage.parts, profile.partCount());
    return profile;
}

// Both profiles with their usage, and what they were built of: an edit checks the limits of the rates it sets and then
// builds the request of the same rates, which need not be planned twice.
struct eBuiltProfiles
{
    eChannelLayout layout;
    std::array<eLogFrequencyPair, maxChannels> frequencies{};
    std::array<eLogProfile, logProfileCount> profiles;
    eLogRequestUsage usage;
};

// The reference holds until the next call on the same thread with other frequencies or another
// layout, which replaces the remembered result.
const eBuiltProfiles& builtProfiles(const eLogRequestBlock& block)
{
    thread_local std::unique_ptr<eBuiltProfiles> last;
    const eChannelLayout& layout = theLogMap->layout();
    // The layout is compared too, because the same table gives other parts once channel ids are
    // divided differently.
    if (last && last->layout == layout && last->frequencies == block.channelFrequencies)
        return *last;
    auto built = std::make_unique<eBuiltProfiles>();
    built->layout = layout;
    built->frequencies = block.channelFrequencies;
    for (int profile = 0; profile < logProfileCount; ++profile)
        built->profiles[profile] = buildProfile(block, profile, built->usage);
    last = std::move(built);
    return *last;
}

// The spans point into `request`, which must outlive them.
std::array<std::pair<uint8_t, eByteSpan>, 3> regionsOf(const eLogRequest& request)
{
    return {
        {{L_RequestHeader, request.header}, {L_ProfileOne, request.profile(0)}, {L_ProfileTwo, request.profile(1)}}};
}

// Must run after the profiles are written, because the sealed packet includes their used bytes.
// Only the header is copied back from that packet, and crc() reads the checksum from it.
void writeHeader(eLogRequest& request)
{
    request.header = {logPacket::request, dataVersion};
    request.header[numProfilesOffset] = logProfileCount;
    eBytes packet = request.toPacket();
    sealLogPacket(packet);
    std::copy_n(packet.begin(), request.header.size(), request.header.begin());
}
}

uint16_t eLogRequest::crc() const
{
    return loadU16(&header[logPacket::crcOffset]);
}

eByteSpan eLogRequest::profile(int index) const
{
    // A slot begins with its own used size, and that count includes the two size bytes. A cleared
    // slot therefore gives an empty span, and a size beyond the slot is cut to 6248.
    return eByteSpan{profiles[index]}.first(std::min<size_t>(loadU16(profiles[index].data()), maxProfileSize));
}

eBytes eLogRequest::toPacket() const
{
    eBytes packet;
    eByteWriter{packet}.bytes(header).bytes(profile(0)).bytes(profile(1));
    return packet;
}

std::optional<eLogRequest> eLogRequest::fromPacket(eByteSpan packet)
{
    eLogRequest request;
    eByteReader in{packet};
    std::ranges::copy(in.bytes(headerSize), request.header.begin());
    for (auto& slot : request.profiles)
    {
        // Read through a copy of the reader, so that `in` stays before the size field and the
        // profile's bytes include it.
        const size_t size = eByteReader{in}.u16();
        const eByteSpan bytes = in.bytes(size);
        if (size > maxProfileSize || !eLogProfile::read(bytes))
            return std::nullopt;
        std::ranges::copy(bytes, slot.begin());
    }
    return request;
}

void eLogRequestBlock::setChannelFrequency(unsigned channel, eLogFrequency frequency)
{
    for (int profile = 0; profile < logProfileCount; ++profile)
        setChannelProfileFrequency(channel, profile, frequency);
}

void eLogRequestBlock::setChannelProfileFrequency(unsigned channel, int profile, eLogFrequency frequency)
{
    // The lower value is the faster frequency, so min() raises a request that is too slow: `off`
    // on a channel with a minimum of 1 Hz gives 1 Hz. An unknown channel is ignored, while a
    // profile out of range throws.
    if (channel < channelFrequencies.size())
        channelFrequencies[channel].at(profile) = std::min(frequency, theLogMap->getChannelDef(channel).minFreq);
}

void eLogRequestBlock::setGroupFrequency(unsigned groupSlot, eLogFrequency frequency)
{
    groupFrequencies.at(groupSlot).fill(frequency);
}

void eLogRequestBlock::setGroupProfileFrequency(unsigned groupSlot, int profile, eLogFrequency frequency)
{
    groupFrequencies.at(groupSlot).at(profile) = frequency;
}

void eLogRequestBlock::resetFrequencies()
{
    // Goes through the setter instead of filling the table, so that the minimum frequencies are
    // kept.
    for (unsigned channel = 0; channel < channelFrequencies.size(); ++channel)
        setChannelFrequency(channel, eLogFrequency::off);
    groupFrequencies.fill(notLogged);
}

void eLogRequestBlock::loadDefaultFrequencies()
{
    // Ids that do not start a channel of the description stay at not logged.
    channelFrequencies.fill(notLogged);
    for (const eChannelDef& channel : theLogMap->channels)
        channelFrequencies[channel.channelId].fill(channel.freq);

    groupFrequencies.fill(notLogged);
    for (const eLogGroupDef& group : theLogMap->logGroups)
    {
        // A negative slot marks a group that has no place in the table.
        if (group.groupSlot >= 0)
            setGroupFrequency(group.groupSlot, group.defaultFrequency);
    }
}

bool eLogRequestBlock::readFrequenciesFromRequest()
{
    if (request.header[0] != logPacket::request)
        return false;

    for (int index = 0; index < logProfileCount; ++index)
    {
        // A profile that cannot be read counts as empty and leaves its column of the table as it
        // was.
        const eLogProfile profile = eLogProfile::read(request.profile(index)).value_or(eLogProfile{});
        for (const std::vector<eLogPart>& parts : profile.parts)
        {
            for (const eLogPart& part : parts)
            {
                if (part.firstId == channelRef::zero)
                    continue;
                // Only the first id of each channel gets the frequency, the same entries that
                // collectParts() reads.
                for (int id = part.firstId; id < part.firstId + part.span; id = theLogMap->nextChannelId(id))
                    setChannelProfileFrequency(id, index, part.frequency);
            }
        }
    }
    groupFrequencies.fill(notLogged);
    // Planned from the tables and not taken from the request, because the minimum frequencies may
    // have raised some channels above what it asks for.
    usage = builtProfiles(*this).usage;
    return true;
}

const eLogRequestBlock& logSettingsOf(const eConfigImage& image)
{
    // The cast below reads the image's bytes in place, so the block must fill its area exactly and
    // start at a multiple of its alignment.
    static_assert(imageLayout::logSettingsSize == sizeof(eLogRequestBlock) &&
                  imageLayout::logSettings % alignof(eLogRequestBlock) == 0);
    return *reinterpret_cast<const eLogRequestBlock*>(image.logSettings().data());
}

eLogRequestBlock& logSettingsOf(eConfigImage& image)
{
    // as_const selects the const overload; without it this function would call itself. Casting the
    // const away is allowed because the caller's image is not const.
    return const_cast<eLogRequestBlock&>(logSettingsOf(std::as_const(image)));
}

eLogRequestBlock& workingLogSettings()
{
    return logSettingsOf(theMemoryMap->workingImage);
}

wxString describeExceededLogLimit(const eLogRequestUsage& usage)
{
    // When both limits are exceeded, the number of parts is the one reported.
    if (usage.parts > maxLogParts)
        return wxString::Format("Too many parts requested (%i, max %i).", usage.parts, maxLogParts);
    if (usage.bytesPerFrame > maxLogFrameBytes)
        return wxString::Format("Too much data per log frame (%i bytes, max %i bytes).", usage.bytesPerFrame,
                                maxLogFrameBytes);
    return {};
}

bool prepareLogRequestsToQARNO(eLogRequestBlock& block, const wxString& messagePrefix)
{
    debugTrace("prepareLogRequestsToQARNO()\n");
    const bool fits = buildLogRequest(block);
    if (!fits)
        showMessageBox(messagePrefix + describeExceededLogLimit(block.usage), wxOK | wxICON_WARNING);
    return fits;
}

bool buildLogRequest(eLogRequestBlock& block)
{
    const eBuiltProfiles& built = builtProfiles(block);
    const std::array<eLogProfile, logProfileCount>& profiles = built.profiles;
    // Set even when a limit is exceeded, since the message to the user takes its numbers from
    // here.
    block.usage = built.usage;

    // Clears the tail that a longer earlier profile would leave in its slot; comparing two
    // requests covers the whole slots, not just their used bytes.
    block.request = {};
    const bool fits = block.usage.fits();
    for (int index = 0; fits && index < logProfileCount; ++index)
        profiles[index].write(block.request.profiles[index]);
    // Over a limit the header is sealed as well, around two empty profiles.
    writeHeader(block.request);
    return fits;
}

bool checkLogRequestLimits(const eLogRequestBlock& block)
{
    return builtProfiles(block).usage.fits();
}

bool hasRoomForLogRequest(const eLogRequest& request)
{
    // Signed, because a region may shrink and make room for another: 60 bytes more in one profile
    // and 20 fewer in the other are a growth of 40.
    ptrdiff_t growth = 0;
    for (const auto& [region, bytes] : regionsOf(request))
        growth += std::ssize(bytes) - static_cast<ptrdiff_t>(theUberBuffer->regionSize(region));
    return theUberBuffer->canGrow(L_ProfileOne, growth);
}

bool writeLogRequestRegions(const eLogRequest& request, ePacketBuilder& builder)
{
    if (!hasRoomForLogRequest(request))
        return false;

    // What shrinks goes first, so that the buffer is never fuller on the way than at the end.
    const auto grows = [](const auto& entry) { return entry.second.size() > theUberBuffer->regionSize(entry.first); };
    // If profile one grows and profile two shrinks, profile two is replaced before profile one.
    // The sizes are compared here, before any region is replaced.
    auto ordered = regionsOf(request);
    std::ranges::stable_partition(ordered, std::not_fn(grows));
    // Stops at the first region that cannot be replaced.
    return std::ranges::all_of(
        ordered, [&](const auto& entry) { return theUberBuffer->replaceRegion(entry.first, entry.second, builder); });
}

bool sendLogRequestsToQARNO(const eLogRequestBlock& block)
{
    ePacketBuilder builder;
    return sendLogRequestsInPacket(block, builder);
}

bool sendLogRequestsInPacket(const eLogRequestBlock& block, ePacketBuilder& builder)
{
    // No frame may be read between the last of the old request and the first of the new.
    const eAdapterLock lock;
    deviceLink().drainLogQueue();

    const bool stored = writeLogRequestRegions(block.request, builder);
    if (stored)
    {
        // Only a request that went into the buffer becomes the working one, so image and buffer
        // stay in step.
        workingLogSettings() = block;
        deviceLink().addRequestBufferToLogPackets();
    }
    // The packet is sent even when the request was not stored, because it may carry earlier items
    // of the caller. The result is then still false. The lock is already held here, hence the
    // variant without one.
    return deviceLink().sendPacketNoLock(builder) && stored;
}
