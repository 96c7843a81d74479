#include "Simulator/SmallDeviceStream.h"

#include "Protocol/SmallDeviceLayout.h"

#include <array>
#include <optional>

using namespace SmallDevice;

namespace
{
// A descriptor's fields in the device's byte order; every read is bounded.
class eDeviceBytes
{
public:
    eDeviceBytes(eByteSpan bytes, bool little) : m_bytes(bytes), m_little(little) {}

    bool has(size_t at, size_t width) const { return at + width <= m_bytes.size(); }
    uint8_t u8(size_t at) const { return has(at, 1) ? m_bytes[at] : 0; }
    uint32_t read(size_t at, size_t width) const
    {
        uint32_t value = 0;
        for (size_t i = 0; i < width; ++i)
        {
            const uint32_t byte = u8(at + (m_little ? width - 1 - i : i));
            value = value << 8 | byte;
        }
        return value;
    }

private:
    eByteSpan m_bytes;
    bool m_little;
};

int32_t signedValue(uint8_t plainType, uint32_t raw)
{
    switch (plainType)
    {
    case s8Type: return static_cast<int8_t>(raw);
    case s16Type: return static_cast<int16_t>(raw);
    default: return static_cast<int32_t>(raw);
    }
}

struct eSlot
{
    std::optional<uint32_t> baseId;
    uint32_t idOffset = 0;
};

// Puts the value at its place in the frame: whole bytes in the item's order, or a bit field inside them.
void place(std::array<uint8_t, 8>& data, size_t byte, size_t width, bool little, uint8_t bitCount, uint8_t bitPosition,
           int32_t value)
{
    uint32_t field = static_cast<uint32_t>(value);
    if (bitCount != 0 && bitCount < 32)
    {
        uint32_t old = 0;
        for (size_t i = 0; i < width && byte + i < data.size(); ++i)
            old |= uint32_t{data[byte + i]} << (8 * (little ? i : width - 1 - i));
        const uint32_t mask = ((uint32_t{1} << bitCount) - 1) << bitPosition;
        field = (old & ~mask) | ((field << bitPosition) & mask);
    }
    for (size_t i = 0; i < width && byte + i < data.size(); ++i)
        data[byte + i] = static_cast<uint8_t>(field >> (8 * (little ? i : width - 1 - i)));
}
} // namespace

std::vector<eCanFrame> simStreamFrames(eByteSpan descriptor, eByteSpan variables,
                                       const std::map<size_t, int32_t>& values)
{
    if (descriptor.size() < headerSize || descriptor[magicAt] != descriptorMagic ||
        (descriptor[flagsAt] & bootloaderFlag))
        return {};
    const bool little = descriptor[flagsAt] & littleEndianFlag;
    const eDeviceBytes in{descriptor, little};
    const eDeviceBytes held{variables, little};
    const size_t entries = in.read(entryCountAt, 2), rules = in.read(ruleCountAt, 2), enums = in.read(enumCountAt, 2);
    const size_t streams = in.read(streamCountAt, 2);

    // The variables say which bank applies and where each slot's frames go.
    int bank = 0;
    std::array<eSlot, streamSlotCount> slots;
    for (size_t n = 0; n < entries; ++n)
    {
        const size_t at = headerSize + n * entrySize;
        const uint8_t type = in.u8(at + entryTypeAt);
        const size_t width = valueTypeWidth(type & valueTypeMask);
        const size_t offset = in.read(at + entryOffsetAt, 2);
        if (type == sectionHeaderType || width == 0 || !held.has(offset, width))
            continue;
        const uint32_t raw = held.read(offset, width);
        const uint8_t semantic = in.u8(at + entrySemanticAt);
        eSlot& slot = slots[semantic & 0x0F];
        switch (semantic >> 4)
        {
        case bankSelectorSemantic: bank = signedValue(type & valueTypeMask, raw); break;
        case outCanIdSemantic:
        case inOutCanIdSemantic:
            if (static_cast<int32_t>(raw) >= 0)
                slot.baseId = raw;
            break;
        case canIdOffsetSemantic: slot.idOffset = raw; break;
        default: break;
        }
    }

    std::map<std::pair<size_t, uint32_t>, std::array<uint8_t, 8>> frames; // (slot, frame number) -> bytes
    const size_t first = headerSize + entries * entrySize + rules * ruleSize + enums * enumSize;
    int itemBank = 0;
    for (size_t n = 0; n < streams; ++n)
    {
        const size_t at = first + n * streamSize;
        if (!in.has(at, streamSize))
            break;
        if (in.u8(at) == 0)
        {
            ++itemBank;
            continue;
        }
        const uint8_t type = in.u8(at + streamTypeAt);
        const uint8_t slotByte = in.u8(at + streamSlotAt);
        const eSlot& slot = slots[slotByte & streamSlotMask];
        if (type == streamNoValueType || itemBank != bank || !slot.baseId || (slotByte & streamCompoundBit))
            continue;
        const uint32_t position = in.read(at + streamPositionAt, 2);
        const auto found = values.find(n);
        std::array<uint8_t, 8>& data = frames[{slotByte & streamSlotMask, (position >> 3) & 0xFF}];
        place(data, position & 7, valueTypeWidth(type & valueTypeMask), (slotByte & streamLittleEndianBit) != 0,
              in.u8(at + streamBitCountAt), in.u8(at + streamBitPositionAt), found == values.end() ? 0 : found->second);
    }

    std::vector<eCanFrame> out;
    for (const auto& [where, data] : frames)
    {
        const eSlot& slot = slots[where.first];
        const uint32_t base = *slot.baseId;
        const uint32_t id = ((base & eCanFrame::idMask) + slot.idOffset + where.second) & eCanFrame::idMask;
        out.push_back(eCanFrame::withData(id | (base & eCanFrame::extendedFlag), data));
    }
    return out;
}
