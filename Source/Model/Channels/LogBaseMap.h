#pragma once

#include "Common/Bytes.h"
#include "Model/Channels/ChannelLayout.h"
#include "Model/Channels/LogTypes.h"

#include <wx/string.h>

#include <cstdint>
#include <span>
#include <vector>

struct eLogGroupDef;
class eParamList;

// The base buffer at the start of every log file, and what it is read into: units, prefixes, enumerations, groups
// and channel entries.

// One text of an enumeration.
struct eLogBaseEnumItem
{
    wxString text;
    int value = 0;
};

struct eLogBaseEnum
{
    static constexpr uint8_t typeMask = 0x0F;
    static constexpr uint8_t bitfieldFlag = 0x10;

    uint8_t flags = 0;
    wxString name;
    std::vector<eLogBaseEnumItem> items;

    eLogType type() const { return static_cast<eLogType>(flags & typeMask); }
    bool isBitfield() const { return (flags & bitfieldFlag) != 0; }
};

struct eLogBaseGroup
{
    uint16_t firstEntry = 0;
    uint8_t entryCount = 0;
    uint8_t prefixIndex = 0;
    wxString name;
};

// One channel or channel array. value = raw x multiplier / divider + offset.
struct eLogBaseEntry
{
    static constexpr uint8_t typeMask = 0x0F;
    static constexpr uint8_t arrayFlag = 0x10;

    uint8_t typeByte = 0;
    uint8_t unitId = 0;
    uint16_t divider = 1;
    uint16_t multiplier = 1;
    int16_t offset = 0;
    int32_t rawMin = 0; // A u32 entry holds the raw bits.
    int32_t rawMax = 0;
    uint16_t link = 0xFFFF;
    uint8_t precision = 0;
    uint8_t count = 1;
    uint8_t enumIndex = 0;
    uint16_t firstChannel = 0xFFFF;
    wxString name;
    wxString suffix;
    wxString displayName;
    wxString suffixDisplayName;

    eLogType type() const { return static_cast<eLogType>(typeByte & typeMask); }
    bool isArray() const { return (typeByte & arrayFlag) != 0; }
    bool isLinked() const { return link != 0xFFFF; }
};

// The layout of a log, and the base buffer that carries it at the start of every log file.
struct eLogBaseMap
{
    std::vector<wxString> units;
    std::vector<wxString> prefixes;
    std::vector<eLogBaseEnum> enums;
    std::vector<eLogBaseGroup> groups;
    std::vector<eLogBaseEntry> entries;
    eChannelLayout layout; // Without the client's own channels.
    eBytes buffer;         // Compressed after build(), uncompressed after readBaseBuffer(); a multiple of 8 bytes.
    uint16_t namesCrc = 0; // Set by build() only.
    uint8_t version = 0;   // Of the buffer read; 0 in a built map.

    // False, after a warning, when the description exceeds what the format can count.
    bool build(const std::vector<eLogGroupDef>& logGroups, const std::vector<eParamList>& paramLists);

    // Takes an 0xE3 or 0xEB packet. False when it cannot be decoded; the map is then empty. `problem` also tells of a
    // wrong CRC in a buffer that could be decoded.
    bool readBaseBuffer(eByteSpan packet, wxString& problem);

    const eLogBaseGroup* findGroup(const wxString& name) const;
    const eLogBaseEntry* findEntryInGroup(const wxString& name, const eLogBaseGroup& group) const;
    std::span<const eLogBaseEntry> entriesOf(const eLogBaseGroup& group) const;

    // One of channelClass. An enumeration has the class of its values.
    uint8_t getSpaceClass(const eLogBaseEntry& entry) const;

    // Numbers the channels and sets `layout`. False when they need more ids than there are.
    bool assignChannels(bool fixed8BitArea);

    // For firmware developers: writes the buffer as "logBaseBuffer.cpp" and ".h", and the listing as ".txt", into the
    // folder of the generated sources. Warns of each file that fails.
    void create_logBaseBuffer_cpp_h() const;

    // A readable listing of the map.
    wxString dump() const;
};
