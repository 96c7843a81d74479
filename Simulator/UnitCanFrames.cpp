#include "Simulator/UnitCanFrames.h"

#include <bit>
#include <cmath>

namespace
{
constexpr uint64_t lowBits(int count)
{
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

constexpr double floatScale = 1000;
}

uint64_t unitFrameNumber(const std::array<uint8_t, 8>& data, bool littleEndian)
{
    uint64_t number = 0;
    for (int k = 0; k < 8; ++k)
        number |= uint64_t{data[static_cast<size_t>(k)]} << (littleEndian ? 8 * k : 56 - 8 * k);
    return number;
}

void setUnitFrameNumber(std::array<uint8_t, 8>& data, bool littleEndian, uint64_t number)
{
    for (int k = 0; k < 8; ++k)
        data[static_cast<size_t>(k)] = static_cast<uint8_t>(number >> (littleEndian ? 8 * k : 56 - 8 * k));
}

int32_t decodeUnitChannel(const eUnitCanChannel& channel, const std::array<uint8_t, 8>& data)
{
    const uint64_t shifted = unitFrameNumber(data, channel.littleEndian) >> (channel.startBit & 63);
    if (channel.isFloat)
    {
        const double value = std::bit_cast<float>(static_cast<uint32_t>(shifted)) * floatScale;
        return std::isfinite(value) ? static_cast<int32_t>(std::lround(std::clamp(value, -2147483648.0, 2147483647.0)))
                                    : 0;
    }
    const int count = std::clamp(channel.bitCount, 1, 32);
    const auto raw = static_cast<uint32_t>(shifted & lowBits(count));
    if (!channel.isSigned || count == 32)
        return static_cast<int32_t>(raw);
    const uint32_t sign = uint32_t{1} << (count - 1);
    return static_cast<int32_t>((raw ^ sign) - sign);
}

void decodeReceivedFrame(const eUnitReceiveFrame& frame, const eCanFrame& received, eChannelValues& values)
{
    std::optional<int32_t> mux;
    for (size_t j = 0; j < frame.subFrames.size(); ++j)
    {
        const eUnitCanSubFrame& subFrame = frame.subFrames[j];
        if (j > 0 && (!frame.compound || !mux || *mux != subFrame.index))
            continue;
        for (const eUnitCanChannel& channel : subFrame.channels)
        {
            const int32_t value = decodeUnitChannel(channel, received.data);
            if (!mux)
                mux = value;
            if (channel.channel && *channel.channel < values.size())
                values[*channel.channel] = value;
        }
    }
}

eCanFrame encodeTransmitFrame(const eUnitTransmitFrame& frame, const eChannelValues& values)
{
    const int dataBits = std::clamp(frame.dlc, 0, 8) * 8;
    uint64_t number = 0;
    int first = 0;
    for (const eUnitTransmitSlot& slot : frame.slots)
    {
        const int count = (slot.format & 0x1F) + 1;
        if (first + count <= dataBits && slot.value)
        {
            const uint64_t raw = static_cast<uint32_t>(slot.value(values)) & lowBits(count);
            const int shift = frame.bigEndian ? 64 - first - count : first;
            number |= raw << shift;
        }
        first += count;
    }
    eCanFrame sent;
    sent.id = frame.id;
    sent.dlc = static_cast<uint8_t>(dataBits / 8);
    setUnitFrameNumber(sent.data, !frame.bigEndian, number);
    for (size_t k = sent.dlc; k < sent.data.size(); ++k)
        sent.data[k] = 0;
    return sent;
}
