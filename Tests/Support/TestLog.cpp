/*
 * Turns short descriptions into logs: channel names into numbers, channel lists into requests, and
 * samples into data frames or straight into the global log store. A frame carries the CRC of its
 * request, which ties makeDataFrame to the result of makeLogRequest. appendLogSamples needs no
 * packets, and loggedValueAt and loggedSamples read the store back.
 */
#include "Support/TestLog.h"

#include "Model/Channels/ChannelRef.h"
#include "Model/Elements/ChannelRefText.h"

uint16_t channelNamed(const wxString& name)
{
    const uint32_t reference = parseChannelRef(name);
    // Checked before the cast to 16 bits, which would turn a reference such as 0x10005 into
    // channel 5.
    if (reference >= maxChannels)
        throw std::invalid_argument("No channel " + name.utf8_string());
    return static_cast<uint16_t>(reference);
}

eLogRequest makeLogRequest(const std::vector<std::pair<uint16_t, eLogFrequency>>& channels)
{
    eLogRequestBlock block;
    block.channelFrequencies.fill(notLogged);
    for (const auto& [channel, frequency] : channels)
        block.channelFrequencies.at(channel).fill(frequency);
    if (!prepareLogRequestsToQARNO(block))
        throw std::invalid_argument("The request is too large.");
    return block.request;
}

eBytes makeDataFrame(const eLogRequest& request, int sequence, eByteSpan samples, eByteSpan customData)
{
    eBytes packet;
    eByteWriter out{packet};
    out.u8(0xED).u8(static_cast<uint8_t>(sequence)).fill(4).u16(request.crc()).fill(4);
    out.bytes(samples).u8(0x40).bytes(customData);
    sealLogPacket(packet);
    return packet;
}

void appendLogSamples(uint16_t channel, eLogFrequency frequency, const std::vector<int32_t>& values)
{
    eLogBuffer& run = theLogStore->getBufferFor(channel, frequency);
    for (const int32_t value : values)
        run.append(value);
    // Time moves by the samples' whole length: 10 samples with a period of 5 ticks move the end by
    // 50.
    theLogStore->advanceEnd(static_cast<int>(values.size()) * getLogPeriod(frequency));
    theLogStore->updateVisibleEnd();
}

std::optional<int64_t> loggedValueAt(uint16_t channel, int tick)
{
    const eLogChannel* data = theLogStore->channel(channel);
    if (!data || tick >= theLogStore->endTick())
        return theLogStore->getLatestRawValue(channel);
    // A tick before the channel's first run is raised to the start of that run.
    return eChannelRef{channel}.getValueAt(std::max(tick, data->buffers().front().startTick()));
}

std::vector<int32_t> loggedSamples(uint16_t channel)
{
    std::vector<int32_t> samples;
    const eLogChannel* data = theLogStore->channel(channel);
    for (size_t index = 0; data && index < data->buffers().size(); ++index)
    {
        const eLogBuffer& run = data->buffers()[index];
        for (int i = 0; i < run.sampleCount(); ++i)
            samples.push_back(static_cast<int32_t>(run.getSample(i)));
    }
    return samples;
}
