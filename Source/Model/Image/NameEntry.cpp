/*
 * Converts between name entries in memory and their packed bytes: a header of one to three bytes,
 * then the name as UTF-8. Writing runs from utf8Name through writeEntryHeader to appendNameEntry,
 * which encodeNameEntry wraps; reading goes through parseNameEntryInto, on which parseNameEntry
 * and decodeNameEntry rest. The two directions must agree on the order of the header bytes. The
 * fixed-size channel records have their own pair, decode and encode. Nothing here keeps state
 * between calls.
 */
#include "Model/Image/NameEntry.h"

#include "Common/Text.h"

#include <algorithm>
#include <bit>
#include <string>

namespace
{
// The first header byte holds the kind in its top three bits and the length in the low five: kind
// 2 with a 5-byte name gives 0x45.
constexpr int kindShift = 5;
constexpr uint8_t lengthMask = 0x1F;
// This length value means that the real length is in the next byte, so a name of exactly 31 bytes
// already needs that byte.
constexpr uint8_t lengthFollows = 0x1F;

constexpr uint8_t signedFlag = 0x80;
constexpr int decimalPlacesShift = 2;
constexpr uint16_t unitIdMask = 0x3FF;
}

eUnifiedChannel eUnifiedChannel::decode(eByteSpan record)
{
    if (record.size() < encodedSize)
        return {};
    eUnifiedChannel channel;
    channel.isSigned = (record[0] & signedFlag) != 0;
    // The shift binds before the mask, so this takes bits 2 to 6: 0x8C gives signed with 3 decimal
    // places.
    channel.decimalPlaces = record[0] >> decimalPlacesShift & maxDecimalPlaces;
    channel.unitId = loadU16(&record[2]) & unitIdMask;
    channel.multiplier = std::bit_cast<float>(loadU32(&record[4]));
    channel.offset = std::bit_cast<float>(loadU32(&record[8]));
    return channel;
}

std::array<uint8_t, eUnifiedChannel::encodedSize> eUnifiedChannel::encode() const
{
    // Zeroed first, so that byte 1, which no field uses, has a fixed value.
    std::array<uint8_t, encodedSize> record{};
    record[0] =
        static_cast<uint8_t>((isSigned ? signedFlag : 0) | (decimalPlaces & maxDecimalPlaces) << decimalPlacesShift);
    storeU16(&record[2], unitId);
    storeU32(&record[4], std::bit_cast<uint32_t>(multiplier));
    storeU32(&record[8], std::bit_cast<uint32_t>(offset));
    return record;
}

namespace
{
// The UTF-8 form of a name: of an ASCII name that fits, byte by byte into `ascii`; of any other, through the toolkit
// into `other`.
template <size_t size>
std::string_view utf8Name(const wxString& name, char (&ascii)[size], std::string& other)
{
    const std::wstring& wide = name.ToStdWstring();
    // For ASCII one character is one byte, so the character count can be held against the buffer
    // size.
    if (wide.size() <= size && std::ranges::all_of(wide, [](wchar_t c) { return c >= 0 && c < 0x80; }))
    {
        std::ranges::transform(wide, ascii, [](wchar_t c) { return static_cast<char>(c); });
        return {ascii, wide.size()};
    }
    // The returned view points into `ascii` or `other`, so the caller must keep both alive while
    // using it.
    other = name.utf8_string();
    return other;
}

// The header of an entry whose name takes `textLength` bytes: 1 to 3 bytes.
size_t writeEntryHeader(uint8_t* to, uint8_t kind, uint8_t extra, size_t textLength)
{
    size_t length = 0;
    // A 40-byte name of kind 1 gives 0x3F here, followed by a byte of 40.
    to[length++] = static_cast<uint8_t>(kind << kindShift | std::min<size_t>(textLength, lengthFollows));
    if (textLength >= lengthFollows)
        to[length++] = static_cast<uint8_t>(textLength);
    if (kind == nameKind::counterSet)
        to[length++] = extra;
    return length;
}
}

std::optional<eBytes> encodeNameEntry(uint8_t kind, uint8_t extra, const wxString& name)
{
    eBytes entry;
    // Zero can only mean failure, as even an empty name takes a header byte.
    if (appendNameEntry(entry, kind, extra, name) == 0)
        return std::nullopt;
    return entry;
}

size_t appendNameEntry(eBytes& bytes, uint8_t kind, uint8_t extra, const wxString& name)
{
    char ascii[maxEncodedNameBytes];
    std::string other;
    const std::string_view text = utf8Name(name, ascii, other);
    // Tested before the first insert, so a refused name leaves `bytes` as it was. 255 is also the
    // most that the length byte can hold.
    if (text.size() > maxEncodedNameBytes)
        return 0;
    uint8_t header[3];
    const size_t headerLength = writeEntryHeader(header, kind, extra, text.size());
    bytes.insert(bytes.end(), header, header + headerLength);
    bytes.insert(bytes.end(), text.begin(), text.end());
    return headerLength + text.size();
}

std::optional<eUberNameEntry> parseNameEntry(eByteSpan bytes)
{
    eUberNameEntry entry;
    if (!parseNameEntryInto(bytes, entry))
        return std::nullopt;
    return entry;
}

bool parseNameEntryInto(eByteSpan bytes, eUberNameEntry& entry, bool withName)
{
    eByteReader in{bytes};
    const uint8_t header = in.u8();
    const bool hasLengthByte = (header & lengthMask) == lengthFollows;
    const size_t textLength = hasLengthByte ? in.u8() : header & lengthMask;
    entry.kind = header >> kindShift;
    entry.extra = entry.kind == nameKind::counterSet ? in.u8() : 0;

    // Counted from the flags, not from what was read, so input that ends inside the header fails
    // the size test below too. Bytes after the entry are allowed.
    const size_t headerLength = 1 + hasLengthByte + (entry.kind == nameKind::counterSet);
    entry.encodedLength = headerLength + textLength;
    if (entry.encodedLength > bytes.size())
        return false;
    if (withName)
        decodeUtf8Into(bytes.subspan(headerLength, textLength), entry.name);
    entry.slots = {};
    entry.counts = {};
    // Kinds 1 to 3 map to indexes 0 to 2: kind 2 gives the counts {0, 1, 0}.
    if (isUnifiedClass(entry.kind))
        entry.counts[entry.kind - 1] = 1;
    entry.channel = {};
    entry.pending = false;
    entry.loadedClass = nameKind::plain;
    entry.loadedSlot = 0;
    return true;
}

uint8_t nameEntryKind(eByteSpan bytes)
{
    return bytes.empty() ? nameKind::plain : bytes[0] >> kindShift;
}

wxString decodeNameEntry(eByteSpan bytes)
{
    if (bytes.empty())
        return "<UNNAMED>";
    const auto entry = parseNameEntry(bytes);
    return entry && entry->encodedLength == bytes.size() ? entry->name : wxString{"<CORRUPTED>"};
}

float decimalPlacesScale(int decimalPlaces)
{
    // A decoded record can hold up to 31 places; 10 and more fall outside the table and give 1.
    constexpr float scales[] = {1, 1e-1f, 1e-2f, 1e-3f, 1e-4f, 1e-5f, 1e-6f, 1e-7f, 1e-8f, 1e-9f};
    return decimalPlaces >= 0 && decimalPlaces < std::ssize(scales) ? scales[decimalPlaces] : 1;
}

uint8_t unifiedChannelClass(int formatIndex)
{
    const bool known = formatIndex >= 0 && formatIndex < static_cast<int>(unifiedClassCount);
    return known ? static_cast<uint8_t>(nameKind::x8 + formatIndex) : nameKind::plain;
}
