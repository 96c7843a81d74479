/*
 * Cuts the regions of the unit's uberBuffer into the items of each element array. Each region has
 * a read position that only moves forward, and names, channel records and pool slots are shared by
 * the arrays, so these must be walked in the description's order. An item takes its settings, its
 * state, its name if the array has names, and a channel record if the name defines a channel. If a
 * piece is missing or state is left over, the whole read gives nothing. The settings are spans,
 * not copies, so they hold only as long as the bytes they view.
 */
#include "Simulator/UnitElementImage.h"

#include "Model/Image/UberRegions.h"
#include "Simulator/UnitMemory.h"

#include <bit>

namespace
{
// A name entry: kind in bits 5-7 and length in bits 0-4 of its first byte; a length of 31 is in the next byte. Kinds 1
// to 3 define a channel of 8, 16 or 32 bits, and kind 7 has one byte more.
constexpr int nameKindShift = 5;
constexpr uint8_t nameLengthMask = 0x1F;
constexpr uint8_t nameKindWithExtraByte = 7;
constexpr size_t channelRecordSize = 12;
constexpr uint8_t channelRecordSignedFlag = 0x80;
constexpr size_t channelRecordMultiplier = 4;
constexpr size_t channelRecordOffset = 8;
constexpr size_t recordHeaderSize = 6;

struct eNameEntry
{
    uint8_t kind;
    size_t length;
};

// The length returned is that of the whole entry, so that the caller can step over it. 0x25 is
// kind 1 with 5 bytes of text, 6 in all; 0x3F followed by 40 is kind 1 with 40 bytes of text, 42
// in all.
std::optional<eNameEntry> readNameEntry(eByteSpan names)
{
    eByteReader in{names};
    const uint8_t header = in.u8();
    const uint8_t kind = header >> nameKindShift;
    size_t textLength = header & nameLengthMask;
    if (textLength == nameLengthMask)
        textLength = in.u8();
    if (kind == nameKindWithExtraByte)
        in.u8();
    in.skip(textLength);
    if (in.overran())
        return std::nullopt;
    return eNameEntry{kind, in.position()};
}

eUnitChannelScale readScale(eByteSpan record)
{
    return {std::bit_cast<float>(loadU32(&record[channelRecordMultiplier])),
            std::bit_cast<float>(loadU32(&record[channelRecordOffset]))};
}

// Walks the regions as the items take them, in the order of the arrays.
class eReader
{
public:
    eReader(const eUnitDescription& description, const eUnitMemory& memory)
        : m_description{description}, m_memory{memory}
    {
    }

    bool readArray(const eUnitDescription::eElementArray& array, std::vector<eUnitElementItem>& items)
    {
        // Records of a fixed size 0 would never use up the region, so an array with that size is
        // not read.
        while (array.recordSize > 0 && !unread(array.settingsRegion).empty())
        {
            eUnitElementItem item;
            if (!readItem(array, item))
                return false;
            items.push_back(item);
        }
        return unread(array.runtimeRegion).empty();
    }

private:
    bool readItem(const eUnitDescription::eElementArray& array, eUnitElementItem& item)
    {
        size_t length = array.recordSize;
        size_t stateLength = array.stateSize;
        if (array.isVariableSize)
        {
            // The header is only looked at here and stays part of the settings. A length field of
            // 10 means a record of 16 bytes.
            eByteReader header{unread(array.settingsRegion)};
            length = header.u16() + recordHeaderSize;
            stateLength = header.u16();
        }
        // Checked before anything is taken, as take needs that many bytes to be there.
        if (length > unread(array.settingsRegion).size() || stateLength > unread(array.runtimeRegion).size())
            return false;
        item.settings = take(array.settingsRegion, length);
        // The state's bytes are not kept, but passing over them lets readArray see whether the
        // region ends with the last item.
        take(array.runtimeRegion, stateLength);
        return !array.hasNames || readName(item);
    }

    bool readName(eUnitElementItem& item)
    {
        const auto entry = readNameEntry(unread(N_TypesNames));
        if (!entry)
            return false;
        take(N_TypesNames, entry->length);
        if (entry->kind < 1 || entry->kind > m_description.unifiedPools.size())
            return true;

        const uint8_t region = unifiedRegion(entry->kind);
        if (unread(region).size() < channelRecordSize)
            return false;
        const eByteSpan record = take(region, channelRecordSize);
        item.scale = readScale(record);
        item.isSigned = (record[0] & channelRecordSignedFlag) != 0;
        const eUnitDescription::eUnifiedPool& pool = m_description.unifiedPools[entry->kind - 1];
        // The slot is counted even when the pool is full, and the item then has a scale but no
        // channel. With firstId 1000 and step 2, slot 3 is channel 1006.
        const size_t slot = m_slots[entry->kind - 1]++;
        if (slot < pool.count)
            item.channel = static_cast<uint16_t>(pool.firstId + slot * pool.step);
        return true;
    }

    eByteSpan unread(uint8_t region) const { return m_memory.region(region).subspan(read(region)); }

    size_t read(uint8_t region) const
    {
        const auto found = m_read.find(region);
        return std::min(found == m_read.end() ? 0 : found->second, m_memory.region(region).size());
    }

    eByteSpan take(uint8_t region, size_t length)
    {
        const eByteSpan bytes = unread(region).first(length);
        m_read[region] = read(region) + length;
        return bytes;
    }

    const eUnitDescription& m_description;
    const eUnitMemory& m_memory;
    std::map<uint8_t, size_t> m_read; // By region.
    std::array<size_t, 3> m_slots{};
};
}

std::optional<eUnitElementImage> eUnitElementImage::read(const eUnitDescription& description, const eUnitMemory& memory)
{
    eUnitElementImage image;
    eReader reader{description, memory};
    for (const eUnitDescription::eElementArray& array : description.elementArrays)
        if (!reader.readArray(array, image.arrays[array.name]))
            return std::nullopt;
    return image;
}

const std::vector<eUnitElementItem>& eUnitElementImage::items(const std::string& array) const
{
    // Static, so that the reference returned stays valid after the call.
    static const std::vector<eUnitElementItem> none;
    const auto found = arrays.find(array);
    return found == arrays.end() ? none : found->second;
}
