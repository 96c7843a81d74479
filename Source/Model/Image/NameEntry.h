#pragma once

#include "Common/Bytes.h"

#include <wx/string.h>

#include <array>
#include <optional>

// The entries of the name buffer. Each gives an element item its name, and may define a unified channel: a log channel
// that the element computes, which takes a slot in the pool of its width.

// The kinds 1 to 3 are also the "class" of a unified channel.
namespace nameKind
{
constexpr uint8_t plain = 0;
constexpr uint8_t x8 = 1;
constexpr uint8_t x16 = 2;
constexpr uint8_t x32 = 3;
constexpr uint8_t counterSet = 7; // Followed by an extra byte. No firmware defines counter sets.
}

constexpr size_t unifiedClassCount = 3;
constexpr size_t maxEncodedNameBytes = 255;

constexpr bool isUnifiedClass(uint8_t kind)
{
    return kind >= nameKind::x8 && kind <= nameKind::x32;
}

// A number for each class: x8, x16, x32, so indexed by the kind less one.
using eUnifiedCounts = std::array<size_t, unifiedClassCount>;

// How the raw value of a unified channel is shown: offset + raw x multiplier.
struct eUnifiedChannel
{
    static constexpr size_t encodedSize = 12;
    static constexpr int maxDecimalPlaces = 31;

    bool isSigned = false;
    uint8_t decimalPlaces = 0;
    uint16_t unitId = 0;
    float multiplier = 1;
    float offset = 0;

    // The default record when there are fewer than twelve bytes.
    static eUnifiedChannel decode(eByteSpan record);
    std::array<uint8_t, encodedSize> encode() const;

    bool operator==(const eUnifiedChannel&) const = default;
};

struct eUberNameEntry
{
    wxString name;
    size_t encodedLength = 0;
    uint8_t kind = nameKind::plain;
    uint8_t extra = 0;
    eUnifiedCounts slots{};  // The channels of each class that precede this entry.
    eUnifiedCounts counts{}; // Its own channels.
    eUnifiedChannel channel;

    // In a working copy: the channel existed before the edit, at this class and slot, and references must follow it.
    bool pending = false;
    uint8_t loadedClass = nameKind::plain;
    size_t loadedSlot = 0;
};

// Nothing when the name takes more than 255 bytes.
std::optional<eBytes> encodeNameEntry(uint8_t kind, uint8_t extra, const wxString& name);

// The length of the entry; 0, with nothing appended, when the name is too long.
size_t appendNameEntry(eBytes& bytes, uint8_t kind, uint8_t extra, const wxString& name);

// The entry at the start of `bytes` (name, length, kind, extra byte, counts); nothing when it is cut short.
std::optional<eUberNameEntry> parseNameEntry(eByteSpan bytes);

// The same into an entry that may be reused: every field is set, the name's room is kept. False, with the entry
// unspecified, when it is cut short. Without `withName` the name is left as it is.
bool parseNameEntryInto(eByteSpan bytes, eUberNameEntry& entry, bool withName = true);
// Only the kind of the entry at the start of `bytes`; nameKind::plain for no bytes.
uint8_t nameEntryKind(eByteSpan bytes);

// The name in exactly one entry: "<UNNAMED>" for no bytes, "<CORRUPTED>" when its length is not that of `bytes`.
wxString decodeNameEntry(eByteSpan bytes);

// 10 to the power -n for n = 0..9, else 1.
float decimalPlacesScale(int decimalPlaces);

// The class of a value in number format 0, 1 or 2 (8, 16, 32 bits); nameKind::plain for any other.
uint8_t unifiedChannelClass(int formatIndex);
