/*
 * Turns a base map into the bytes of a log packet and back, and packs the content of such a packet
 * with zlib. Writing makes one pass over the map, then pads and seals the bytes. Reading checks
 * length and CRC, decompresses if the first byte asks for it, and parses the result into the map.
 * Writer and reader walk the same sequence of counts, units, prefixes, enums, groups and entries,
 * with no tags between them, so a change of layout on one side needs the same change on the other.
 */
#include "Model/Channels/BaseBuffer.h"

#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/Channels/LogBaseMap.h"
#include "Model/Log/LogPackets.h"

#include <algorithm>
#include <zlib.h>

namespace
{
// Written into each new buffer. The reader takes any version and branches on the two thresholds
// below.
constexpr uint8_t formatVersion = 22;
constexpr uint8_t firstVersionWithCrc = 20; // It also has the longer header.
constexpr uint8_t firstVersionWithRawLimits = 4;
constexpr uint32_t headerConstant = 0x03840387;
constexpr size_t reservedHeaderBytes = 8;
// Limits the unpadded packet and sizes the work buffers for zlib. It has to stay below 65536,
// because the packet's length field has 16 bits.
constexpr size_t maxContentSize = 65528;
// Counted in UTF-8 bytes, without the zero that ends the text.
constexpr size_t maxTextBytes = 254;

// The first byte of an entry is its type byte and this flag.
constexpr uint8_t typeByteMask = 0x1F;
constexpr uint8_t hasDisplayText = 0x80;

// The second byte tells which fields differ from their defaults, and so are present.
constexpr uint8_t hasUnit = 0x01;
constexpr uint8_t hasMin = 0x02;
constexpr uint8_t hasMax = 0x04;
constexpr uint8_t hasDivider = 0x08;
constexpr uint8_t hasMultiplier = 0x10;
constexpr uint8_t hasOffset = 0x20;
constexpr uint8_t hasLink = 0x40;
constexpr uint8_t hasPrecision = 0x80;

class eBaseBufferWriter
{
public:
    explicit eBaseBufferWriter(eBytes& bytes) : m_out{bytes} {}

    void write(const eLogBaseMap& map)
    {
        // Type, version, two empty words for length and CRC, and the constant take 1 + 1 + 2 + 2 +
        // 4 = 10 bytes. The words stay zero here because neither value is known before the content
        // is complete and padded.
        m_out.u8(logPacket::baseBuffer).u8(formatVersion).u16(0).u16(0).u32(headerConstant);
        // One byte holds each of these counts, so the map may have at most 255 of each kind.
        for (const size_t count : {map.units.size(), map.prefixes.size(), map.groups.size(), map.enums.size()})
            m_out.u8(static_cast<uint8_t>(count));
        m_out.u16(static_cast<uint16_t>(map.entries.size())).fill(reservedHeaderBytes);

        for (const wxString& unit : map.units)
            writeText(unit);
        for (const wxString& prefix : map.prefixes)
            writeText(prefix);
        for (const eLogBaseEnum& enumeration : map.enums)
            writeEnum(enumeration);
        for (const eLogBaseGroup& group : map.groups)
        {
            // The first entry of a group is not stored. The reader adds up the counts instead, so
            // the entries must lie in the order of their groups.
            m_out.u8(group.entryCount).u8(group.prefixIndex);
            writeText(group.name);
        }
        for (const eLogBaseEntry& entry : map.entries)
            writeEntry(entry);
    }

    const wxString& overlongText() const { return m_overlongText; }

private:
    // An overlong text is still written in full. It is only remembered, and writeBaseBuffer() then
    // discards the whole result. With two-byte characters, 127 of them (254 bytes) fit and 128 do
    // not.
    void writeText(const wxString& text)
    {
        const eBytes encoded = toUtf8(text);
        if (encoded.size() > maxTextBytes)
            m_overlongText = text;
        m_out.bytes(encoded).u8(0);
    }

    // High byte first, in as many bytes as the type has: for a two-byte type, -2 becomes FF FE.
    void writeBaseValue(eLogType type, int32_t value)
    {
        for (int byte = getLogTypeInfo(type).valueBytes - 1; byte >= 0; --byte)
            m_out.u8(static_cast<uint8_t>(value >> 8 * byte));
    }

    // Only the items of a bit field are written.
    void writeEnum(const eLogBaseEnum& enumeration)
    {
        // For other enums the span is empty, so the count byte below becomes 0 and agrees with the
        // loop.
        const auto items = std::span{enumeration.items}.first(enumeration.isBitfield() ? enumeration.items.size() : 0);
        m_out.u8(enumeration.flags);
        writeText(enumeration.name);
        m_out.u8(static_cast<uint8_t>(items.size()));
        for (const eLogBaseEnumItem& item : items)
        {
            m_out.u8(static_cast<uint8_t>(item.value));
            writeText(item.text);
        }
    }

    void writeEntry(const eLogBaseEntry& entry)
    {
        const eLogTypeInfo& type = getLogTypeInfo(entry.type());
        // In a linked entry the optional display text belongs to the suffix. The display name of
        // the entry itself is not stored, and the reader makes it equal to the name.
        const wxString& displayText = entry.isLinked() ? entry.suffixDisplayName : entry.displayName;
        const bool displayTextDiffers = displayText != (entry.isLinked() ? entry.suffix : entry.name);
        // A field equal to its default costs no bytes, so readEntry() must fill in exactly these
        // defaults. An entry with unit 3 and multiplier 10 and otherwise default values gets 0x01
        // | 0x10 = 0x11.
        const uint8_t present =
            (entry.unitId != 0 ? hasUnit : 0) | (entry.rawMin != static_cast<int32_t>(type.rawMin) ? hasMin : 0) |
            (entry.rawMax != static_cast<int32_t>(type.rawMax) ? hasMax : 0) | (entry.divider != 1 ? hasDivider : 0) |
            (entry.multiplier != 1 ? hasMultiplier : 0) | (entry.offset != 0 ? hasOffset : 0) |
            (entry.isLinked() ? hasLink : 0) | (entry.precision != 0 ? hasPrecision : 0);

        m_out.u8(entry.typeByte | (displayTextDiffers ? hasDisplayText : 0)).u8(present);
        // Enum index and array count have no presence bit; the type byte alone tells the reader
        // that they follow.
        if (entry.type() == eLogType::enumeration)
            m_out.u8(entry.enumIndex);
        if (entry.isArray())
            m_out.u8(entry.count);
        if (present & hasUnit)
            m_out.u8(entry.unitId);
        if (present & hasMin)
            writeBaseValue(entry.type(), entry.rawMin);
        if (present & hasMax)
            writeBaseValue(entry.type(), entry.rawMax);
        if (present & hasDivider)
            m_out.u16(entry.divider);
        if (present & hasMultiplier)
            m_out.u16(entry.multiplier);
        if (present & hasOffset)
            m_out.u16(static_cast<uint16_t>(entry.offset));
        if (present & hasLink)
            m_out.u16(entry.link);
        if (present & hasPrecision)
            m_out.u8(entry.precision);

        if (entry.isLinked())
            writeText(entry.suffix);
        writeText(entry.name);
        if (displayTextDiffers)
            writeText(displayText);
    }

    eByteWriter m_out;
    wxString m_overlongText;
};

// Fills the map while it reads, so a failure leaves it partly filled and the caller has to clear
// it. An exhausted buffer shows up through overran(), which read() checks after each entry and at
// the end.
class eBaseBufferReader
{
public:
    eBaseBufferReader(eByteSpan bytes, eLogBaseMap& map) : m_in{bytes}, m_map{map} {}

    bool read()
    {
        m_in.skip(1);
        m_map.version = m_in.u8();
        // Length, CRC and header constant: 2 + 2 + 4 bytes. readBaseBuffer() has already checked
        // the first two.
        m_in.skip(8);
        const int unitCount = m_in.u8();
        const int prefixCount = m_in.u8();
        const int groupCount = m_in.u8();
        const int enumCount = m_in.u8();
        const size_t entryCount = m_in.u16();
        if (m_map.version >= firstVersionWithCrc)
            m_in.skip(reservedHeaderBytes);

        readTexts(m_map.units, unitCount, "loading-unit#%i: %s\n");
        readTexts(m_map.prefixes, prefixCount, "prefix#%i: %s\n");
        // Enums must be complete before the entries, because readEntry() checks each enum index
        // against this list.
        for (int i = 0; i < enumCount; ++i)
            m_map.enums.push_back(readEnum());

        size_t entriesOfGroups = 0;
        for (int i = 0; i < groupCount; ++i)
        {
            // Braces evaluate their items from left to right, so count, prefix index and name are
            // read in the order of the bytes; parentheses would not guarantee that. Groups of 5, 3
            // and 4 entries start at 0, 5 and 8.
            m_map.groups.push_back({static_cast<uint16_t>(entriesOfGroups), m_in.u8(), m_in.u8(), readText()});
            entriesOfGroups += m_map.groups.back().entryCount;
            if (m_map.groups.back().prefixIndex >= prefixCount)
                return false;
        }

        while (m_map.entries.size() < entryCount)
        {
            // Checking for an overrun at each entry ends the loop early when a damaged count
            // promises more entries than there are bytes.
            if (!readEntry(m_map.entries.emplace_back()) || m_in.overran())
                return false;
        }
        // Groups may cover fewer entries than the table has, but not more. Channels are assigned
        // last, once the table is known to be consistent.
        return !m_in.overran() && entriesOfGroups <= entryCount && m_map.assignChannels(isOldFormat());
    }

private:
    bool isOldFormat() const { return m_map.version < firstVersionWithRawLimits; }

    wxString readText()
    {
        eBytes bytes;
        // With 254 bytes taken the loop runs once more to consume the closing zero. A text without
        // one ends after 255 bytes.
        while (bytes.size() <= maxTextBytes)
        {
            const uint8_t byte = m_in.u8();
            if (byte == 0)
                break;
            bytes.push_back(byte);
        }
        // In the old format each byte is one character, with no UTF-8 decoding.
        return isOldFormat() ? wxString{std::wstring(bytes.begin(), bytes.end())} : fromUtf8(bytes);
    }

    void readTexts(std::vector<wxString>& texts, int count, const char* traceFormat)
    {
        for (int i = 0; i < count; ++i)
            debugTrace(traceFormat, i, texts.emplace_back(readText()));
    }

    // The old format has no value wider than 16 bits.
    int32_t readValue(eLogType type)
    {
        switch (type)
        {
        case eLogType::u8:
        case eLogType::boolean: return m_in.u8();
        case eLogType::s8: return m_in.s8();
        case eLogType::u16: return m_in.u16();
        case eLogType::s16: return m_in.s16();
        case eLogType::u32: return isOldFormat() ? m_in.u16() : m_in.s32();
        case eLogType::s32: return isOldFormat() ? m_in.s16() : m_in.s32();
        // The old format spends 16 bits on this type and only the low byte counts: 0x0105 gives 5.
        case eLogType::u8x16: return isOldFormat() ? m_in.u16() & 0xFF : m_in.u8();
        default: return 0;
        }
    }

    eLogBaseEnum readEnum()
    {
        eLogBaseEnum enumeration;
        enumeration.flags = m_in.u8();
        enumeration.name = readText();
        enumeration.items.resize(m_in.u8());
        for (eLogBaseEnumItem& item : enumeration.items)
        {
            // Items of a bit field have one byte each; those of other enums are as wide as the
            // enum's type.
            item.value = enumeration.isBitfield() ? m_in.u8() : readValue(enumeration.type());
            item.text = readText();
        }
        return enumeration;
    }

    // Fields must be read in the order in which writeEntry() puts them out, since a skipped or
    // swapped one shifts all that follow. False means that the entry cannot be used.
    bool readEntry(eLogBaseEntry& entry)
    {
        const uint8_t first = m_in.u8();
        const uint8_t present = m_in.u8();
        entry.typeByte = first & typeByteMask;
        const eLogTypeInfo& type = getLogTypeInfo(entry.type());

        entry.enumIndex = entry.type() == eLogType::enumeration ? m_in.u8() : 0;
        entry.count = entry.isArray() ? m_in.u8() : 1;
        entry.unitId = present & hasUnit ? m_in.u8() : 0;
        entry.rawMin = present & hasMin ? readValue(entry.type()) : static_cast<int32_t>(type.rawMin);
        entry.rawMax = present & hasMax ? readValue(entry.type()) : static_cast<int32_t>(type.rawMax);
        entry.divider = present & hasDivider ? m_in.u16() : 1;
        entry.multiplier = present & hasMultiplier ? m_in.u16() : 1;
        entry.offset = present & hasOffset ? m_in.s16() : 0;
        // Only the old format stores the link low byte first: 34 12 is 0x1234.
        if (present & hasLink)
            entry.link = isOldFormat() ? m_in.u16Le() : m_in.u16();
        entry.precision = present & hasPrecision ? m_in.u8() : 0;

        // Both suffix texts start out equal; a separate display text, if flagged, replaces one of
        // them below.
        if (present & hasLink)
            entry.suffix = entry.suffixDisplayName = readText();
        entry.name = entry.displayName = readText();
        if (first & hasDisplayText)
            (present & hasLink ? entry.suffixDisplayName : entry.displayName) = readText();

        if (isOldFormat())
        {
            // The conversion below divides by the multiplier.
            if (entry.multiplier == 0)
                return false;
            // Old limits are scaled values and become raw ones here. Limit 150 with offset 50,
            // divider 10 and multiplier 1 gives (150 - 50) * 10 / 1 = 1000. The product is formed
            // in 64 bits and then saturated, so a large limit does not wrap.
            for (int32_t* limit : {&entry.rawMin, &entry.rawMax})
                *limit = saturate<int32_t>((int64_t{*limit} - entry.offset) * entry.divider / entry.multiplier);
        }
        return entry.type() != eLogType::enumeration || entry.enumIndex < m_map.enums.size();
    }

    eByteReader m_in;
    eLogBaseMap& m_map;
};
}

std::optional<eBytes> writeBaseBuffer(const eLogBaseMap& map)
{
    eBytes bytes;
    eBaseBufferWriter writer{bytes};
    writer.write(map);

    if (!writer.overlongText().empty())
    {
        debugWarning("LogBaseBuffer: the text '%s' is longer than %zu bytes.", writer.overlongText(), maxTextBytes);
        return std::nullopt;
    }
    if (bytes.size() > maxContentSize)
    {
        debugWarning("LogBaseBuffer overflow by %i byte(s).", static_cast<int>(bytes.size() - maxContentSize));
        return std::nullopt;
    }

    // Padding comes before sealing, so that the seal covers the final size.
    bytes.resize(paddedLogPacketSize(bytes.size()));
    sealLogPacket(bytes);
    return bytes;
}

// The input must have at least the common header. That header stays uncompressed, since the reader
// needs type, version, length and CRC before it can unpack the rest.
eBytes compressBaseBuffer(eByteSpan uncompressed)
{
    const eByteSpan content = uncompressed.subspan(logPacket::commonHeaderSize);
    eBytes packet(maxContentSize);
    // Goes in as the room available and comes back as the bytes produced. A result that does not
    // fit makes zlib fail, and the function returns no bytes.
    uLongf size = packet.size() - logPacket::commonHeaderSize;
    if (compress2(&packet[logPacket::commonHeaderSize], &size, content.data(), content.size(), Z_BEST_COMPRESSION) !=
        Z_OK)
        return {};

    packet.resize(logPacket::commonHeaderSize + size);
    packet[0] = logPacket::compressedBaseBuffer;
    packet[1] = uncompressed[1];
    sealLogPacket(packet);
    return packet;
}

eBytes decompressBaseBuffer(eByteSpan compressed)
{
    const eByteSpan stream = compressed.subspan(logPacket::commonHeaderSize);
    eBytes packet(maxContentSize);
    uLongf size = packet.size() - logPacket::commonHeaderSize;
    // Damaged data fails here, and so does a stream that unpacks to more than the buffer holds.
    if (uncompress(&packet[logPacket::commonHeaderSize], &size, stream.data(), stream.size()) != Z_OK)
        return {};

    packet.resize(logPacket::commonHeaderSize + size);
    packet[0] = logPacket::baseBuffer;
    packet[1] = compressed[1];
    sealLogPacket(packet);
    return packet;
}

// The packet must not point into this map's own buffer, which is cleared first. A false result
// leaves the map empty.
bool eLogBaseMap::readBaseBuffer(eByteSpan packet, wxString& problem)
{
    *this = {};
    // A packet shorter than its header counts as length 0, so the length field is not read beyond
    // the end and the check below reports it.
    const size_t length = packet.size() < logPacket::commonHeaderSize ? 0 : loadU16(&packet[logPacket::sizeOffset]);
    if (length < logPacket::commonHeaderSize || length > packet.size())
    {
        problem = wxString::Format("Log BaseBuffer has a wrong length (%zu of %zu bytes).", length, packet.size());
        return false;
    }

    const uint16_t computedCrc = computeLogPacketCrc(packet.first(length));
    const uint16_t headerCrc = loadU16(&packet[logPacket::crcOffset]);
    // A wrong CRC does not stop the reading. The function can return true with a problem set, so
    // callers should look at both.
    if (packet[1] >= firstVersionWithCrc && computedCrc != headerCrc)
        problem =
            wxString::Format("Log BaseBuffer CRC check failed:\ncomputedCrc=0x%04X, headerCrc=0x%04X, type=0x%02X",
                             computedCrc, headerCrc, packet[0]);

    // Keeps the uncompressed form, which the parser reads and the export writes out.
    buffer = packet[0] == logPacket::compressedBaseBuffer ? decompressBaseBuffer(packet.first(length))
                                                          : eBytes(packet.begin(), packet.end());
    if (eBaseBufferReader{buffer, *this}.read())
        return true;

    // Chosen before the map is cleared, because the clearing empties the buffer too.
    problem = buffer.empty() ? "Log BaseBuffer could not be decompressed." : "Log BaseBuffer is corrupted.";
    *this = {};
    return false;
}
