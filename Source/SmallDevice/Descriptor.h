// A small device's self-description, checked once and decoded into records that every consumer reads: variable
// entries, rules, enumeration tables, stream items and tools. The raw bytes, as the device sent them, are kept for
// saving; the decoded copy is in host (little-endian) order.
#pragma once

#include "Protocol/SmallDeviceLayout.h"

#include "Common/Bytes.h"

#include <array>
#include <optional>
#include <vector>
#include <wx/string.h>

struct eTSVariableEntry
{
    std::array<uint8_t, SmallDevice::entryTextSize> text{}; // As stored; names are compared over these bytes.
    wxString name;                                          // Before the first line feed.
    wxString secondLine;                                    // After it.
    uint16_t offset = 0;
    uint8_t type = 0;
    uint8_t semantic = 0;
    uint8_t detail = 0; // Decimals, enumeration table, or log2 of an IN id block.
    uint8_t showRule = SmallDevice::alwaysRule;
    uint8_t validRule = SmallDevice::alwaysRule;
    uint16_t multiplier = 0;  // IN CAN id: number of ids used.
    uint16_t divider = 0;     // CAN ids: offset of the first id in the block.
    int32_t minimumField = 0; // The 32-bit fields as stored.
    int32_t maximumField = 0;
    int32_t defaultValue = 0;

    bool isEmpty() const { return text[0] == 0; }
    bool isSection() const { return type == SmallDevice::sectionHeaderType; }
    bool hasValue() const { return !isEmpty() && !isSection(); }
    // The type with the enumeration bit cleared: 0 to 6 are values, anything else (arrays too) is unsupported.
    uint8_t plainType() const { return type & ~SmallDevice::enumeratedTypeBit; }
    bool isEnumerated() const { return (type & SmallDevice::enumeratedTypeBit) != 0; }
    uint8_t semanticKind() const { return semantic >> 4; }
    uint8_t semanticIndex() const { return semantic & 0x0F; }
    // The range read in the value's type: 8- and 16-bit types use the low bits of the field, with their sign.
    int32_t minimum() const;
    int32_t maximum() const;
    bool sameName(const eTSVariableEntry& other) const; // Without regard to case, over the stored text.
};

// Bytes of a value of that plain type in the variables block; 0 for an unsupported type.
size_t valueWidth(uint8_t plainType);

// Narrows a 32-bit field to the plain type's width and sign.
int32_t narrowToType(uint8_t plainType, int32_t field);

struct eTSRuleCondition
{
    uint16_t operation = 0;
    uint16_t left = 0;  // Entry number of A.
    uint32_t right = 0; // The constant, or the entry number of B in its low 16 bits.

    uint8_t comparison() const { return operation & SmallDevice::ruleComparisonMask; }
    bool rightIsConstant() const { return (operation & SmallDevice::ruleConstantBit) != 0; }
    bool startsOrTerm() const { return (operation & SmallDevice::ruleOrBit) != 0; }
};

struct eTSEnumItem
{
    int32_t value = 0;
    wxString text;
};

struct eTSStreamItem
{
    wxString name;
    wxString unit;
    uint16_t position = 0;
    uint8_t type = 0;
    uint8_t slotByte = 0;
    uint8_t bitCount = 0;
    uint8_t bitPosition = 0;
    uint8_t detail = 0; // Enumeration table, or display precision (15: four hexadecimal digits).
    uint8_t rule = SmallDevice::alwaysRule;
    uint16_t multiplier = 0;
    uint16_t dividerField = 0;
    int16_t offset = 0;
    int bank = 0;     // Counted by the separators before the item.
    size_t index = 0; // In the stream section.

    bool hasValue() const { return type != SmallDevice::streamNoValueType; }
    uint8_t plainType() const { return type & ~(SmallDevice::arrayTypeBit | SmallDevice::enumeratedTypeBit); }
    bool isArray() const { return hasValue() && (type & SmallDevice::arrayTypeBit) != 0; }
    bool isEnumerated() const { return hasValue() && (type & SmallDevice::enumeratedTypeBit) != 0; }
    uint8_t slot() const { return slotByte & SmallDevice::streamSlotMask; }
    bool isCompound() const { return (slotByte & SmallDevice::streamCompoundBit) != 0; }
    bool isLittleEndian() const { return (slotByte & SmallDevice::streamLittleEndianBit) != 0; }
    int byteInFrame() const { return position & 7; }
    int frameNumber() const { return (position >> 3) & 0xFF; }
    double divider() const;
};

// The divider of a stream item in its scaled encoding: up to 50000 as it stands, above it (v / 10) x 10^(v mod 10)
// with v = field - 50000 (0 for 50001 to 50009).
double streamDivider(uint16_t field);

// "Wrong descriptor magic 0x58 ('X')": the byte as a number and as its Latin-1 letter, or '?' where it has none.
wxString wrongMagicText(uint8_t magic);

struct eTSTool
{
    wxString name;
    std::vector<wxString> statusTexts; // Status code 1 is the first.
    uint8_t steps = 0;
    uint8_t rule = SmallDevice::alwaysRule;
    size_t index = 0; // Of its record in the tool section.
};

class eTSDescriptor
{
public:
    enum class eVerdict
    {
        accepted,
        wrongDescriptor,  // Wrong magic, length, or an entry outside the variables block.
        needsNewerClient, // It requires a higher descriptor version than this client's.
    };

    struct eResult
    {
        eVerdict verdict = eVerdict::wrongDescriptor;
        wxString message;
    };

    static constexpr int supportedMajor = 2;
    static constexpr int supportedMinor = 0;

    // Checks a descriptor as the device sent it. Refused bytes are left as they were; no byte outside them is read.
    static eResult check(eByteSpan raw, std::optional<eTSDescriptor>& accepted);

    bool isBootloader() const { return flags() & SmallDevice::bootloaderFlag; }
    bool isLittleEndian() const { return flags() & SmallDevice::littleEndianFlag; }
    uint8_t flags() const { return m_host[SmallDevice::flagsAt]; }
    uint8_t architecture() const { return m_host[SmallDevice::architectureAt]; }
    int requiredMajor() const { return m_host[SmallDevice::versionMajorAt]; }
    int requiredMinor() const { return m_host[SmallDevice::versionMinorAt]; }
    size_t variablesSize() const { return m_variablesSize; } // The page size of a bootloader.
    size_t pageSize() const { return m_variablesSize; }
    size_t verificationSize() const { return m_verificationSize; }

    eByteSpan raw() const { return m_raw; }
    eByteSpan host() const { return m_host; } // Sections in host order, for consumers that read the records.

    const std::vector<eTSVariableEntry>& entries() const { return m_entries; }
    const std::vector<std::vector<eTSRuleCondition>>& rules() const { return m_rules; }
    size_t conditionCount() const { return m_conditionCount; }
    const std::vector<std::vector<eTSEnumItem>>& enumTables() const { return m_enumTables; }
    const std::vector<eTSStreamItem>& streamItems() const { return m_streamItems; } // Separators left out.
    const std::vector<eTSTool>& tools() const { return m_tools; }
    size_t toolRecordCount() const { return m_toolRecordCount; }

    // Byte offsets in the block of the five sections: entries, rules, enumerations, stream items, tools.
    std::array<size_t, 5> sectionOffsets() const { return m_sectionOffsets; }

    // A value of an entry from a variables block in the device's byte order; 0 when the entry has no value or its
    // type is not supported.
    int32_t readValue(const eTSVariableEntry& entry, eByteSpan variables) const;

    // Whether rule n holds for those variables. Rule 255, a rule beyond the last and an empty rule hold; a condition
    // on a missing entry A is skipped, a missing entry B compares as 0; comparisons are signed.
    bool ruleHolds(size_t rule, eByteSpan variables) const;

    // Lines naming features that need a higher version than the descriptor declares, for the developer.
    std::vector<wxString> featuresAboveDeclaredVersion() const;

private:
    eTSDescriptor() = default;
    void convertToHost();
    void decode();

    eBytes m_raw;
    eBytes m_host;
    size_t m_variablesSize = 0;
    size_t m_verificationSize = 0;
    std::array<size_t, 5> m_sectionOffsets{};
    std::vector<eTSVariableEntry> m_entries;
    std::vector<std::vector<eTSRuleCondition>> m_rules;
    size_t m_conditionCount = 0;
    std::vector<std::vector<eTSEnumItem>> m_enumTables;
    std::vector<eTSStreamItem> m_streamItems;
    std::vector<eTSTool> m_tools;
    size_t m_toolRecordCount = 0;
};
