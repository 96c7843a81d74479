/*
 * Checks packets and turns them into samples, bookmarks and blobs. Base buffers, name buffers and
 * requests set the layout, remap and request from which planFor() builds one plan per profile;
 * data frames are then read by that plan, while self-describing frames carry their own table.
 * Frames of a loaded file may be gathered and decoded together. Either way a frame ends in
 * finishFrame(), which moves the store's end on by one frame, so its samples have to be placed
 * before that.
 */
#include "Model/Log/LogDecoder.h"

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"

#include <algorithm>
#include <cstring>

namespace
{
// Set in the second byte of a data frame, it selects the plan at index 1 instead of 0.
constexpr uint8_t secondProfileFlag = 0x20;

// A frame is counted in CAN frames of eight bytes. This is what each adds to "cl.kilobytesPerSecond".
constexpr int bytesPerSecondPerCanFrame = 350;

// addressOf(i) is where sample i lies in the packet.
template <class AddressOf>
void appendSamples(eLogBuffer& run, uint8_t spaceClass, int count, AddressOf addressOf)
{
    // Only the width matters for storing, so unsigned types serve signed channels as well; the
    // run's own sample type says how the bits are read.
    switch (spaceClass)
    {
    case channelClass::bits8: return run.appendSamples<uint8_t>(count, [=](int i) { return *addressOf(i); });
    case channelClass::bits16: return run.appendSamples<uint16_t>(count, [=](int i) { return loadU16(addressOf(i)); });
    case channelClass::bits32: return run.appendSamples<uint32_t>(count, [=](int i) { return loadU32(addressOf(i)); });
    default:
        return run.appendSamples<eLogRecord>(count, [=](int i) {
            eLogRecord record;
            std::memcpy(record.data(), addressOf(i), record.size());
            return record;
        });
    }
}
}

const eChannelLayout& eLogDecoder::logLayout() const
{
    // A base map without groups cannot describe the log, so the client's own layout serves in its
    // place.
    return m_fileBaseMap && !m_fileBaseMap->groups.empty() ? m_fileBaseMap->layout : theLogMap->layout();
}

void eLogDecoder::reset()
{
    // setRemap() would decode the held frames too, but only after the base map and the request
    // were gone.
    decodeHeldFrames();
    m_fileBaseMap.reset();
    m_boundRequest.reset();
    setRemap(makeIdentityRemap());
}

void eLogDecoder::setRemap(const eLogRemap& remap)
{
    decodeHeldFrames();
    m_remap = remap;
    // The plans were built with the old remap, so planFor() has to build them anew. The held plans
    // must go with them, because their slow samples point into the steps and offsets of those
    // plans. Both are cleared only after the held frames are decoded, which still needs the old
    // plan.
    m_plans = {};
    m_heldPlans = {};
}

void eLogDecoder::bindLogRequest(const eLogRequest& request)
{
    decodeHeldFrames();
    // The profiles in the request decide where samples lie in a frame, so a new request makes the
    // plans stale just as a new remap does. Frames held under the old request are decoded before
    // it is replaced.
    m_boundRequest = request;
    m_plans = {};
    m_heldPlans = {};
}

void eLogDecoder::report(const wxString& problem)
{
    debugTrace("WARNING: %s\n", problem);
    // The first problem is kept until takeProblem() collects it; later ones appear only in the
    // trace.
    if (m_problem.empty())
        m_problem = problem;
}

bool eLogDecoder::passesCheck(eByteSpan packet, bool crcChecked)
{
    // Cleared for each packet, so that one which is rejected or is no data frame does not inherit
    // the mark of an earlier frame.
    m_lastFrameCutShort = false;
    const auto requestCrc = m_boundRequest ? std::optional{m_boundRequest->crc()} : std::nullopt;
    if (const eLogProblem problem = checkLogPacket(packet, logLayout(), requestCrc, crcChecked))
    {
        report(*problem);
        return false;
    }
    return true;
}

bool eLogDecoder::processPacket(eByteSpan packet, bool crcChecked)
{
    if (!passesCheck(packet, crcChecked))
        return false;

    // The branches dereference parsed results without a test of their own, so they may run only
    // after the check has passed.
    switch (packet[0])
    {
    case logPacket::dataFrame: decodeLogDataPacket(withoutPadding(packet)); return true;
    case logPacket::selfDescribingFrame: decodeSelfDescribingPacket(packet); return true;
    case logPacket::nameBuffer:
        // Without a base map the names are applied to an empty one. The problem is reported, but
        // the packet still counts as processed.
        setRemap(makeLogRemap(m_fileBaseMap.value_or(eLogBaseMap{}), *parseLogNamePacket(packet)));
        if (!m_fileBaseMap)
            report("namebuffer E9: the log does not describe its channels");
        return true;
    case logPacket::bookmark: applyLogBookmarkPacket(withoutPadding(packet)); return true;
    case logPacket::request: bindLogRequest(*eLogRequest::fromPacket(withoutPadding(packet))); return true;
    // The first base buffer decides: once there is a map, even one left by a failed read, later
    // packets of this kind are accepted and ignored.
    default: return m_fileBaseMap || applyBaseBufferPacket(packet);
    }
}

bool eLogDecoder::processLoadedPacket(eByteSpan packet, bool crcChecked)
{
    if (packet.empty() || packet[0] != logPacket::dataFrame)
    {
        decodeHeldFrames();
        return processPacket(packet, crcChecked);
    }

    // A frame that fails its check changes nothing, so the frames held before it may wait on.
    if (!passesCheck(packet, crcChecked))
        return false;
    const eByteSpan frame = withoutPadding(packet);
    const int profile = frame[1] & secondProfileFlag ? 1 : 0;
    if (!mayHold(frame, profile))
    {
        // Samples are placed at the store's end, so the earlier frames have to be in the store
        // before this one.
        decodeHeldFrames();
        decodeLogDataPacket(frame);
        return true;
    }
    const int sequence = sequenceOf(frame[1]);
    // After the last sequence of a second comes 0, which is not one higher, so a group never runs
    // across the turn of a second. A lost frame or a change of profile ends the group as well.
    if (!m_heldEnds.empty() && (profile != m_heldProfile || sequence != m_lastHeldSequence + 1))
        decodeHeldFrames();
    m_heldProfile = profile;
    m_lastHeldSequence = sequence;
    m_held.insert(m_held.end(), frame.begin(), frame.end());
    m_heldEnds.push_back(m_held.size());
    // With sequences from 0 to framesPerSecond - 1, a group of this size starts at 0 and holds
    // each sequence once, so a frame's sequence is also its index in m_heldEnds.
    // decodeHeldFrames() relies on that.
    if (m_heldEnds.size() == framesPerSecond)
        decodeHeldFrames();
    return true;
}

// A frame is held only whole: one cut short loses samples at its end, in frame order.
bool eLogDecoder::mayHold(eByteSpan frame, int profile)
{
    // The plan has to exist first, since the slow samples gathered below point into it. They are
    // worked out once per plan, not per frame.
    const eFramePlan& plan = planFor(profile);
    eHeldPlan& held = m_heldPlans[profile];
    if (!held.standsAlone)
    {
        held.standsAlone = channelsStandAlone(plan);
        held.slowSamples = slowSamplesOfASecond(plan);
    }
    // The comparison is strict because the terminator follows the slow section: if that ends at
    // 100, a frame needs at least 101 bytes to be held.
    return *held.standsAlone && frame.size() > plan.slowSection(sequenceOf(frame[1])).end;
}

// Whether the frames held can be decoded channel by channel: each channel of a fast section takes samples nowhere else
// in a frame, and no channel of a slow section takes samples in a fast one or from the frame's statistics.
bool eLogDecoder::channelsStandAlone(const eFramePlan& plan)
{
    // Held decoding writes a fast channel's samples of all frames before anything else. Were the
    // same channel also filled elsewhere in the frame, the samples of later frames would go in
    // before those of earlier ones. So the uses of each target are counted first, over the fast
    // section and the slow sections of all sequences, and then judged.
    std::vector<int> fastUses(maxChannels), slowUses(maxChannels);
    std::vector<bool> statistic(maxChannels);
    for (const eChannelStep& step : plan.fastSection().steps)
        ++fastUses[step.target];
    for (int sequence = 0; sequence < framesPerSecond; ++sequence)
    {
        for (const eChannelStep& step : plan.slowSection(sequence).steps)
            ++slowUses[step.target];
    }
    const eLogMap& map = *theLogMap;
    for (const uint16_t id : {map.packetsPerFrameId, map.bytesPerFrameId, map.kilobytesPerSecondId, map.sequenceId,
                              map.conditionId, map.sampleId})
    {
        // An id outside the channel range has no place in the vector and can be no step's target.
        if (id < maxChannels)
            statistic[id] = true;
    }
    const auto fastAlone = [&](const eChannelStep& step) {
        return fastUses[step.target] == 1 && slowUses[step.target] == 0 && !statistic[step.target];
    };
    // A slow channel may occur several times among the slow sections, since those samples are
    // still decoded in frame order.
    const auto slowAlone = [&](const eChannelStep& step) {
        return fastUses[step.target] == 0 && !statistic[step.target];
    };
    bool alone = std::ranges::all_of(plan.fastSection().steps, fastAlone);
    for (int sequence = 0; alone && sequence < framesPerSecond; ++sequence)
        alone = std::ranges::all_of(plan.slowSection(sequence).steps, slowAlone);
    return alone;
}

// The slow channels' samples of the frames of a second, channel by channel and each channel's in the order of time.
std::vector<eLogDecoder::eSlowSample> eLogDecoder::slowSamplesOfASecond(const eFramePlan& plan)
{
    std::vector<eSlowSample> samples;
    for (int sequence = 0; sequence < framesPerSecond; ++sequence)
    {
        for (const eChannelStep& step : plan.slowSection(sequence).steps)
            samples.push_back({&step, &plan.slowSection(sequence).offsets[step.firstOffset], sequence});
    }
    // Stability keeps each channel's samples in the order of the sequences they were added in.
    // Channel 7 in sequences 3 and 13 and channel 5 in sequence 4 become 5 at 4, 7 at 3, 7 at 13.
    std::ranges::stable_sort(samples, {}, [](const eSlowSample& sample) { return sample.step->target; });
    return samples;
}

void eLogDecoder::decodeHeldFrames()
{
    // Callers may thus call this at any time; with nothing held there may be no plan to
    // dereference below.
    if (m_heldEnds.empty())
        return;
    const eFramePlan& plan = *m_plans[m_heldProfile];
    // Taken before the loop over the frames, because finishDataFrame() moves the store's end with
    // each of them.
    const int firstTick = m_store.endTick();
    decodeFastSectionOfHeld(plan.fastSection(), firstTick);
    // A whole second holds each slow channel several times; channel by channel, each is fetched from memory once.
    const bool isWholeSecond = m_heldEnds.size() == framesPerSecond;
    if (isWholeSecond)
    {
        for (const eSlowSample& sample : m_heldPlans[m_heldProfile].slowSamples)
        {
            const eChannelStep& step = *sample.step;
            // A frame begins where the one before it ends: with ends of 100 and 190, sequence 0
            // starts at byte 0, sequence 1 at 100 and sequence 2 at 190. The tick is worked out
            // from the sequence too, as the store's end still stands at the first frame.
            const size_t start = sample.sequence == 0 ? 0 : m_heldEnds[sample.sequence - 1];
            appendSamples(
                m_store.getBufferFor(step.target, step.frequency, firstTick + sample.sequence * ticksPerFrame),
                step.spaceClass, step.sampleCount,
                [offsets = sample.offsets, bytes = m_held.data() + start](int n) { return bytes + offsets[n]; });
        }
    }
    size_t start = 0;
    for (const size_t end : m_heldEnds)
    {
        const eByteSpan frame = eByteSpan{m_held}.subspan(start, end - start);
        const eFramePlan::eSection& slow = plan.slowSection(sequenceOf(frame[1]));
        // In a shorter group the slow samples are decoded here, frame by frame, before
        // finishDataFrame() moves the end. That call is needed for whole seconds as well, since it
        // adds the statistics and reads the custom data.
        if (!isWholeSecond)
            decodeSection(slow, frame);
        finishDataFrame(slow, frame);
        start = end;
    }
    m_held.clear();
    m_heldEnds.clear();
}

// Channel by channel, each through the held frames, which all reach beyond the section: the frame at index n begins
// at firstTick + n * ticksPerFrame.
void eLogDecoder::decodeFastSectionOfHeld(const eFramePlan::eSection& section, int firstTick)
{
    // The channel is fetched two steps ahead and its last run one step ahead, because the run is
    // found through the channel. The distances are shorter than in decodeSection(), as each step
    // here works through all held frames.
    constexpr size_t channelAhead = 2, runAhead = 1;
    const std::span<const eChannelStep> steps = section.steps;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (i + channelAhead < steps.size())
            m_store.prefetchChannel(steps[i + channelAhead].target);
        if (i + runAhead < steps.size())
            m_store.prefetchLastRun(steps[i + runAhead].target);
        const eChannelStep& step = steps[i];
        const uint16_t* offsets = &section.offsets[step.firstOffset];
        size_t start = 0;
        int tick = firstTick;
        for (const size_t end : m_heldEnds)
        {
            appendSamples(m_store.getBufferFor(step.target, step.frequency, tick), step.spaceClass, step.sampleCount,
                          [offsets, bytes = m_held.data() + start](int sample) { return bytes + offsets[sample]; });
            start = end;
            tick += ticksPerFrame;
        }
    }
}

bool eLogDecoder::applyBaseBufferPacket(eByteSpan packet)
{
    wxString problem;
    // The map stays in place even when reading fails; logLayout() then falls back to the client's
    // layout if it has no groups. A problem can be reported for a readable buffer too, so the two
    // results are handled apart.
    const bool readable = m_fileBaseMap.emplace().readBaseBuffer(packet, problem);
    if (!problem.empty())
        report(problem);
    setRemap(makeLogRemapWithoutNames(*m_fileBaseMap));
    return readable;
}

void eLogDecoder::applyLogBookmarkPacket(eByteSpan packet)
{
    eByteReader in{packet};
    in.skip(1);
    const uint8_t kind = in.u8();
    in.skip(5);
    // The byte at offset 7 delays the start by some milliseconds, and the 32-bit number after it
    // is the length. Both are divided down to whole ticks. The end is summed in 64 bits and then
    // saturated, so a huge length cannot wrap around to before the start.
    const int start = m_store.endTick() + in.u8() / millisecondsPerTick;
    const int end = saturate<int>(int64_t{start} + in.u32() / millisecondsPerTick);
    in.skip(4);
    // The text begins at offset 16. Other kinds add nothing to the store.
    if (kind == 0)
        m_store.addBookmark(start, end, in.utf8ToEnd());
}

void eLogDecoder::decodeSelfDescribingPacket(eByteSpan packet)
{
    const eChannelLayout& layout = logLayout();
    const int entryCount = packet[describedFrame::entryCountOffset];
    eByteReader entries{packet.subspan(describedFrame::headerSize)};
    // Two readers go over the same packet: one through the table of entries, the other through the
    // samples, which begin right after the last entry.
    eByteReader data = entries;
    data.skip(entryCount * describedFrame::entrySize);

    for (int i = 0; i < entryCount; ++i)
    {
        const eFrameEntry entry = eFrameEntry::read(entries, layout);
        const uint8_t* sets = data.bytes(entry.dataSize()).data();
        for (int id = entry.firstId; id < entry.firstId + entry.count; id = layout.nextChannelId(id))
        {
            const uint8_t spaceClass = layout.classOf(id);
            const uint16_t target = findTargetChannel(m_remap, id, spaceClass);
            // The data reader has already passed the whole entry, so leaving out a channel does
            // not shift the entries that follow.
            if (target == droppedChannel)
                continue;
            // Samples are stored set by set, each set holding one sample of every id. With a first
            // id of 10, 4 bytes per id and sets of 16 bytes, id 12 has its samples at 8, 24 and
            // 40.
            const uint8_t* first = sets + (id - entry.firstId) * entry.bytesPerId;
            appendSamples(m_store.getBufferFor(target, entry.frequency), spaceClass,
                          getSamplesPerFrame(entry.frequency),
                          [first, stride = entry.setSize()](int sample) { return first + sample * stride; });
        }
    }
    finishFrame(packet.size(), packet[describedFrame::statusOffset], data);
}

const eFramePlan& eLogDecoder::planFor(int profile)
{
    std::optional<eFramePlan>& plan = m_plans[profile];
    // Built with the first frame that needs it, and only with a request bound. A profile that
    // cannot be read gives the plan of an empty one. The reference returned holds until setRemap()
    // or bindLogRequest() drops the plans.
    if (!plan)
        plan.emplace(eLogProfile::read(m_boundRequest->profile(profile)).value_or(eLogProfile{}), logLayout(), m_remap);
    return *plan;
}

void eLogDecoder::decodeLogDataPacket(eByteSpan packet)
{
    const uint8_t status = packet[1];
    const eFramePlan& plan = planFor(status & secondProfileFlag ? 1 : 0);
    const eFramePlan::eSection& slow = plan.slowSection(sequenceOf(status));
    decodeSection(plan.fastSection(), packet);
    decodeSection(slow, packet);
    finishDataFrame(slow, packet);
}

// After its samples: its terminator, custom data and statistics.
void eLogDecoder::finishDataFrame(const eFramePlan::eSection& slow, eByteSpan packet)
{
    const uint8_t status = packet[1];
    eByteReader rest{packet};
    rest.skip(slow.end);
    // A wrong terminator is only traced and the rest is still read. A missing one is left to the
    // overrun message below.
    if (const uint8_t terminator = rest.u8(); terminator != dataFrame::terminator && !rest.overran())
        debugTrace("WARNING: Wrong terminator=0x%02X at the end (expected 0x%02X).\n", terminator,
                   dataFrame::terminator);
    finishFrame(packet.size(), status, rest);
    // Asked only after finishFrame(), which reads the custom data through the same reader and can
    // overrun it as well.
    m_lastFrameCutShort = rest.overran();
    if (rest.overran())
        debugTrace("WARNING: Total size of the packet is %i, but %i provided from header.\n",
                   static_cast<int>(std::max(slow.end, packet.size()) + 1), static_cast<int>(packet.size()));
}

void eLogDecoder::decodeSection(const eFramePlan::eSection& section, eByteSpan packet)
{
    // A frame's channels each go to runs of their own, far apart in memory.
    constexpr size_t channelAhead = 12, runAhead = 8, runEndAhead = 4;
    const bool isCutShort = section.end > packet.size();
    const std::span<const eChannelStep> steps = section.steps;
    for (size_t i = 0; i < steps.size(); ++i)
    {
        if (i + channelAhead < steps.size())
            m_store.prefetchChannel(steps[i + channelAhead].target);
        if (i + runAhead < steps.size())
            m_store.prefetchLastRun(steps[i + runAhead].target);
        if (i + runEndAhead < steps.size())
            m_store.prefetchLastRunEnd(steps[i + runEndAhead].target);
        const eChannelStep& step = steps[i];
        const uint16_t* offsets = &section.offsets[step.firstOffset];
        int count = step.sampleCount;
        if (isCutShort)
        {
            // Samples are dropped from the end until the last one fits whole. In a packet of 64
            // bytes, two-byte samples at 30, 62 and 94 leave a count of 2, since 62 + 2 just fits.
            while (count > 0 && offsets[count - 1] + sampleSizeOfClass(step.spaceClass) > packet.size())
                --count;
            // Skipped before getBufferFor() is called, which could start a new run and leave it
            // empty.
            if (count == 0)
                continue;
        }
        appendSamples(m_store.getBufferFor(step.target, step.frequency), step.spaceClass, count,
                      [offsets, bytes = packet.data()](int sample) { return bytes + offsets[sample]; });
    }
}

void eLogDecoder::finishFrame(size_t size, uint8_t status, eByteReader& customData)
{
    m_lastSequence = static_cast<uint8_t>(sequenceOf(status));
    // The statistics belong to the tick at which the frame began, so they go in before the end
    // moves.
    addFrameStatistics(size, status);
    m_store.advanceEnd(ticksPerFrame);

    while (!customData.atEnd())
    {
        const eCustomDataItem item = eCustomDataItem::read(customData);
        // The first byte is the blob's id and the rest its data, hence the test for an empty item.
        // Items are read even when no blobs are wanted, so that an overrun is still noticed.
        if (m_blobsWanted && item.customId == eCustomDataItem::blob && !item.bytes.empty())
            m_blobs.push_back({item.bytes[0], {item.bytes.begin() + 1, item.bytes.end()}});
    }
}

void eLogDecoder::addFrameStatistics(size_t size, uint8_t status)
{
    const eLogMap& map = *theLogMap;
    // This one id stands for all: without it, none of the statistics are added.
    if (map.sampleId == noChannel)
        return;

    // The size may come without padding, so it is rounded up first. A padded size of 64 bytes
    // makes 8 CAN frames, and 8 * 350 = 2800 for the kilobytes channel.
    const int canFrames = static_cast<int>(paddedLogPacketSize(size) / logPacket::alignment);
    const std::pair<uint16_t, int> values[] = {{map.packetsPerFrameId, canFrames},
                                               {map.bytesPerFrameId, canFrames * int{logPacket::alignment}},
                                               {map.kilobytesPerSecondId, canFrames * bytesPerSecondPerCanFrame},
                                               {map.sequenceId, sequenceOf(status)},
                                               {map.conditionId, conditionOf(status) + 1}};
    for (const auto& [id, value] : values)
        m_store.getBufferFor(id, eLogFrequency::hz25).append(value);
    // One sample per tick, counting from 1 to ticksPerFrame and starting over with each frame.
    m_store.getBufferFor(map.sampleId, eLogFrequency::hz500).appendSamples<uint16_t>(ticksPerFrame, [](int tick) {
        return tick + 1;
    });
}

void eLogDecoder::setBlobsWanted(bool wanted)
{
    m_blobsWanted = wanted;
    m_blobs.clear();
}

std::optional<eLogBlob> eLogDecoder::takeBlob()
{
    if (m_blobs.empty())
        return std::nullopt;
    eLogBlob blob = std::move(m_blobs.front());
    m_blobs.pop_front();
    return blob;
}
