/*
 * Builds the user's CAN frames from their configuration records, then converts between frame bytes
 * and channel values. readReceiveFrames and readTransmitFrames come first; decoding, defaults and
 * encoding work on the structures they return and keep no state between calls. Both directions
 * pass through one 64-bit number, which settles the byte order and leaves only shifts and masks.
 * Received values land raw in the channel array, while a transmit slot carries a function that
 * reads, and if asked scales, its value at the moment of sending.
 */
#include "Simulator/UnitCanFrames.h"

#include "Simulator/UnitReference.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <memory>

namespace
{
constexpr uint64_t lowBits(int count)
{
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

constexpr double floatScale = 1000;
// A float that its channel cannot carry (NaN, infinite, or beyond the 32 bits) is logged as the channel's lowest
// value, which stands for no value; a value that the channel carries stays above it.
constexpr int32_t floatNoValue = INT32_MIN;

int32_t floatChannelRaw(float number)
{
    const double value = number * floatScale;
    // The range is checked before rounding, since lround has no defined result for a number
    // outside its range. 0.0625 becomes 62.5 and is logged as 63, as halves round away from zero.
    if (!std::isfinite(value) || value < INT32_MIN - 0.5 || value >= INT32_MAX + 0.5)
        return floatNoValue;
    // The lower bound is one above the marker, so a real -2147483648 is logged as -2147483647 and
    // not taken for no value.
    return static_cast<int32_t>(std::clamp<long>(std::lround(value), floatNoValue + 1, INT32_MAX));
}
}

uint64_t unitFrameNumber(const std::array<uint8_t, 8>& data, bool littleEndian)
{
    uint64_t number = 0;
    // The bytes 0x12 0x34 followed by zeros give 0x3412 little-endian and 0x1234000000000000
    // big-endian.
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
    // startBit counts from the number's lowest bit, so in a big-endian frame byte 0 starts at bit
    // 56. A 16-bit value in bytes 0 and 1 has startBit 48: 0x03 0xDE there shifts down to 0x3DE,
    // which is 990.
    const uint64_t shifted = unitFrameNumber(data, channel.littleEndian) >> (channel.startBit & 63);
    if (channel.isFloat)
    {
        return floatChannelRaw(std::bit_cast<float>(static_cast<uint32_t>(shifted)));
    }
    const int count = std::clamp(channel.bitCount, 1, 32);
    const auto raw = static_cast<uint32_t>(shifted & lowBits(count));
    if (!channel.isSigned || count == 32)
        return static_cast<int32_t>(raw);
    // Flipping the sign bit and then subtracting it extends the sign: of 8 bits, 0xFE becomes 0x7E
    // and then -2, while 0x05 becomes 0x85 and then 5 again.
    const uint32_t sign = uint32_t{1} << (count - 1);
    return static_cast<int32_t>((raw ^ sign) - sign);
}

void decodeReceivedFrame(const eUnitReceiveFrame& frame, const eCanFrame& received, eChannelValues& values)
{
    // The caller has to match id and bus beforehand, as neither is compared here. The multiplexer
    // is the first channel decoded; if sub-frame 0 has no channels, mux stays empty and the
    // further sub-frames are skipped.
    std::optional<int32_t> mux;
    for (size_t j = 0; j < frame.subFrames.size(); ++j)
    {
        const eUnitCanSubFrame& subFrame = frame.subFrames[j];
        if (j > 0 && (!frame.compound || !mux || *mux != subFrame.index))
            continue;
        for (const eUnitCanChannel& channel : subFrame.channels)
        {
            const int32_t value = decodeUnitChannel(channel, received.data);
            // Set before the slot is looked at, so a multiplexer without a slot in its pool still
            // selects sub-frames.
            if (!mux)
                mux = value;
            if (channel.channel && *channel.channel < values.size())
                values[*channel.channel] = value;
        }
    }
}

void setReceivedDefaults(const eUnitReceiveFrame& frame, bool timedOut, eChannelValues& values)
{
    for (const eUnitCanSubFrame& subFrame : frame.subFrames)
        for (const eUnitCanChannel& channel : subFrame.channels)
            if (channel.channel && *channel.channel < values.size() && !(timedOut && channel.keepOnTimeout))
                values[*channel.channel] = timedOut ? channel.timeoutRaw : channel.defaultRaw;
}

eCanFrame encodeTransmitFrame(const eUnitTransmitFrame& frame, const eChannelValues& values)
{
    const int dataBits = std::clamp(frame.dlc, 0, 8) * 8;
    uint64_t number = 0;
    int first = 0;
    for (const eUnitTransmitSlot& slot : frame.slots)
    {
        const int count = (slot.format & 0x1F) + 1;
        // A slot that does not fit whole within the data length, or has no value, leaves its bits
        // zero. The fit also keeps the shift below within 0 to 63.
        if (first + count <= dataBits && slot.value)
        {
            // Going through uint32_t, a negative value gets no ones above bit 31, and the mask
            // cuts it to the slot: -2 in 8 bits is 0xFE.
            const uint64_t raw = static_cast<uint32_t>(slot.value(values)) & lowBits(count);
            // Big-endian slots fill the number from the top: with first 8 and count 16 the shift
            // is 40, which is bytes 1 and 2.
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

namespace
{
// The records of the user's CAN elements, big-endian.
namespace frameRecord
{
constexpr size_t canId = 0, timeout = 4, numSubFrames = 7, type = 8, bus = 9;
}
namespace subFrameRecord
{
constexpr size_t index = 0, numChannels = 2;
}
namespace channelRecord
{
constexpr size_t defaultValue = 0, timeoutValue = 4, isFloat = 9, bitCountMinus1 = 10, isLittleEndian = 11,
                 keepOnTimeout = 12, startBit = 13;
}
namespace transmitRecord
{
constexpr size_t canId = 0, trigger = 4, channels = 6, multipliers = 22, dlc = 39, frequency = 40, bus = 41, edge = 42,
                 bigEndian = 43, formats = 44;
}

eByteReader at(eByteSpan record, size_t offset)
{
    eByteReader in{record};
    in.skip(offset);
    return in;
}
}

std::vector<eUnitReceiveFrame> readReceiveFrames(const eUnitElementImage& image)
{
    const auto& frames = image.items("CanbusReceiveFrames");
    const auto& subFrames = image.items("CanbusReceiveSubFrames");
    const auto& channels = image.items("CanbusReceiveChannels");
    std::vector<eUnitReceiveFrame> result;
    // The sub-frames and channels of all frames lie in two flat arrays, and only the counts tell
    // whose they are. So both cursors run on across frames: after a first frame with 2 sub-frames,
    // the next one starts at record 2.
    size_t nextSubFrame = 0;
    size_t nextChannel = 0;
    for (const eUnitElementItem& item : frames)
    {
        eUnitReceiveFrame frame;
        frame.id = at(item.settings, frameRecord::canId).u32();
        frame.timeoutMs = at(item.settings, frameRecord::timeout).u16() * 10;
        frame.compound = at(item.settings, frameRecord::type).u8() == 1;
        frame.bus = at(item.settings, frameRecord::bus).u8() == 0 ? 0 : 1;
        const int count = at(item.settings, frameRecord::numSubFrames).u8();
        for (int j = 0; j < count && nextSubFrame < subFrames.size(); ++j)
        {
            const eByteSpan record = subFrames[nextSubFrame++].settings;
            eUnitCanSubFrame& subFrame = frame.subFrames.emplace_back();
            subFrame.index = at(record, subFrameRecord::index).u16();
            const int channelCount = at(record, subFrameRecord::numChannels).u8();
            for (int k = 0; k < channelCount && nextChannel < channels.size(); ++k)
            {
                const eUnitElementItem& channel = channels[nextChannel++];
                const eByteSpan bytes = channel.settings;
                subFrame.channels.push_back({
                    .startBit = at(bytes, channelRecord::startBit).u8() & 63,
                    .bitCount = (at(bytes, channelRecord::bitCountMinus1).u8() & 31) + 1,
                    .littleEndian = at(bytes, channelRecord::isLittleEndian).u8() != 0,
                    .isFloat = at(bytes, channelRecord::isFloat).u8() != 0,
                    .isSigned = channel.isSigned,
                    .keepOnTimeout = at(bytes, channelRecord::keepOnTimeout).u8() != 0,
                    .defaultRaw = at(bytes, channelRecord::defaultValue).s32(),
                    .timeoutRaw = at(bytes, channelRecord::timeoutValue).s32(),
                    .channel = channel.channel,
                });
            }
        }
        result.push_back(std::move(frame));
    }
    return result;
}

std::vector<eUnitTransmitFrame> readTransmitFrames(const eUnitDescription& description, const eUnitElementImage& image)
{
    // The scale of every channel, by id: the firmware's, then the elements'.
    auto scales = std::make_shared<std::vector<eUnitChannelScale>>(maxChannels);
    // rawPerUnit is inverted to a multiplier, 10 giving 0.1; a channel with 0 keeps multiplier 1
    // and offset 0, which avoids a division by zero.
    for (const auto& [name, channel] : description.channels)
        if (channel.id < scales->size() && channel.rawPerUnit != 0)
            (*scales)[channel.id] = {1 / channel.rawPerUnit, channel.offset};
    for (const auto& [array, items] : image.arrays)
        for (const eUnitElementItem& item : items)
            if (item.channel && *item.channel < scales->size())
                (*scales)[*item.channel] = item.scale;

    std::vector<eUnitTransmitFrame> frames;
    for (const eUnitElementItem& item : image.items("CanbusTransmitFrames"))
    {
        const eByteSpan record = item.settings;
        eUnitTransmitFrame frame;
        const eUnitReference trigger = eUnitReference::decode(description, at(record, transmitRecord::trigger).u16());
        if (!trigger.isNone())
        {
            frame.trigger = [trigger](const eChannelValues& values) { return trigger.read(values); };
            frame.risingEdge = at(record, transmitRecord::edge).u8() == 1;
        }
        frame.id = at(record, transmitRecord::canId).u32();
        frame.dlc = std::min<int>(at(record, transmitRecord::dlc).u8(), 8);
        frame.frequency = at(record, transmitRecord::frequency).u8();
        frame.bus = at(record, transmitRecord::bus).u8() == 0 ? 0 : 1;
        frame.bigEndian = at(record, transmitRecord::bigEndian).u8() != 0;
        for (size_t i = 0; i < frame.slots.size(); ++i)
        {
            eUnitTransmitSlot& slot = frame.slots[i];
            // Read even for a slot without a channel, as encodeTransmitFrame passes over that many
            // bits to place the next slot.
            slot.format = at(record, transmitRecord::formats + i).u8();
            const eUnitReference reference =
                eUnitReference::decode(description, at(record, transmitRecord::channels + 2 * i).u16());
            if (reference.isNone())
                continue;
            const int multiplier = at(record, transmitRecord::multipliers + 2 * i).u16();
            // Shares ownership of the scale table, so the function still works after this call
            // returns, and copies of the frame do not copy the table.
            slot.value = [reference, multiplier, scales](const eChannelValues& values) {
                const int32_t raw = reference.read(values);
                // Only a channel has a scale; other references are multiplied raw.
                if (multiplier == 0 || reference.kind != eUnitReference::eKind::channel)
                    return multiplier == 0 ? raw : raw * multiplier;
                const eUnitChannelScale& scale = (*scales)[static_cast<size_t>(reference.number)];
                // Raw 650 with scale multiplier 0.1 and offset -40 is 25, and a frame multiplier
                // of 2 sends 50. The clamp comes before the rounding so that the result fits an
                // int32_t.
                const double value = (scale.offset + raw * scale.multiplier) * multiplier;
                return static_cast<int32_t>(std::llround(std::clamp(value, -2147483648.0, 2147483647.0)));
            };
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}
