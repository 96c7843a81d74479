#include "SmallDevice/Descriptor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

using namespace SmallDevice;

static_assert(std::endian::native == std::endian::little, "the decoded descriptor is kept in little-endian order");

namespace
{
uint16_t loadU16Le(const uint8_t* at)
{
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t loadU32Le(const uint8_t* at)
{
    return uint32_t{loadU16Le(at)} | uint32_t{loadU16Le(at + 2)} << 16;
}

void swap16(eBytes& bytes, size_t at)
{
    std::swap(bytes[at], bytes[at + 1]);
}

void swap32(eBytes& bytes, size_t at)
{
    std::swap(bytes[at], bytes[at + 3]);
    std::swap(bytes[at + 1], bytes[at + 2]);
}

// A count of the header read in the device's byte order, before any conversion.
uint16_t deviceU16(eByteSpan raw, size_t at, bool littleEndian)
{
    return littleEndian ? loadU16Le(&raw[at]) : loadU16(&raw[at]);
}

wxString fieldText(const uint8_t* at, size_t size)
{
    eByteReader in{eByteSpan{at, size}};
    return in.utf8(size);
}

void splitAtLineFeed(const wxString& text, wxString& first, wxString& second)
{
    const int lineFeed = text.Find('\n');
    first = lineFeed == wxNOT_FOUND ? text : text.Left(lineFeed);
    second = lineFeed == wxNOT_FOUND ? wxString{} : text.Mid(lineFeed + 1);
}

bool compare(uint8_t comparison, int32_t a, int32_t b)
{
    switch (comparison)
    {
    case lessThan: return a < b;
    case equalTo: return a == b;
    case lessOrEqual: return a <= b;
    case greaterThan: return a > b;
    case notEqual: return a != b;
    case greaterOrEqual: return a >= b;
    case alwaysTrue: return true;
    default: return false;
    }
}
} // namespace

size_t valueWidth(uint8_t plainType)
{
    return valueTypeWidth(plainType);
}

int32_t narrowToType(uint8_t plainType, int32_t field)
{
    switch (plainType)
    {
    case u8Type:
    case flagType: return static_cast<uint8_t>(field);
    case s8Type: return static_cast<int8_t>(field);
    case u16Type: return static_cast<uint16_t>(field);
    case s16Type: return static_cast<int16_t>(field);
    default: return field;
    }
}

int32_t eTSVariableEntry::minimum() const
{
    return narrowToType(plainType(), minimumField);
}

int32_t eTSVariableEntry::maximum() const
{
    return narrowToType(plainType(), maximumField);
}

bool eTSVariableEntry::sameName(const eTSVariableEntry& other) const
{
    return std::equal(text.begin(), text.end(), other.text.begin(), [](uint8_t a, uint8_t b) {
        const auto lower = [](uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<uint8_t>(c + 32) : c; };
        return lower(a) == lower(b);
    });
}

double streamDivider(uint16_t field)
{
    constexpr uint16_t scaledFrom = 50000;
    if (field <= scaledFrom)
        return field;
    const int v = field - scaledFrom;
    return (v / 10) * std::pow(10.0, v % 10);
}

double eTSStreamItem::divider() const
{
    return streamDivider(dividerField);
}

wxString wrongMagicText(uint8_t magic)
{
    // A byte above 127 is no character of the 8-bit conversion, and a control byte would cut or garble the message.
    const unsigned byte = magic;
    const bool printable = (byte >= 0x20 && byte < 0x7F) || byte >= 0xA0;
    return wxString::Format("Wrong descriptor magic 0x%02X ('%c')", byte, wxUniChar(printable ? byte : '?'));
}

eTSDescriptor::eResult eTSDescriptor::check(eByteSpan raw, std::optional<eTSDescriptor>& accepted)
{
    const auto wrong = [] { return eResult{eVerdict::wrongDescriptor, "wrong descriptor"}; };
    if (raw.size() < bootloaderDescriptorSize || raw.size() > maxDescriptorSize)
        return wrong();
    if (raw[magicAt] != descriptorMagic)
        return {eVerdict::wrongDescriptor, wrongMagicText(raw[magicAt])};

    const uint8_t flags = raw[flagsAt];
    const bool littleEndian = flags & littleEndianFlag;
    uint64_t expected = bootloaderDescriptorSize;
    if (!(flags & bootloaderFlag))
    {
        // The counts decide how far the sections reach, so they are compared with the length before anything is
        // converted or decoded.
        if (raw.size() < headerSize)
            return wrong();
        expected =
            descriptorLength(deviceU16(raw, entryCountAt, littleEndian), deviceU16(raw, ruleCountAt, littleEndian),
                             deviceU16(raw, enumCountAt, littleEndian), deviceU16(raw, streamCountAt, littleEndian),
                             deviceU16(raw, toolCountAt, littleEndian));
    }

    const int major = raw[versionMajorAt];
    const int minor = raw[versionMinorAt];
    if (major > supportedMajor || (major == supportedMajor && minor > supportedMinor))
        return {eVerdict::needsNewerClient, wxString::Format("Tarsel v%i.%i+ required.", major, minor)};
    if (raw.size() != expected)
        return wrong();

    eTSDescriptor descriptor;
    descriptor.m_raw.assign(raw.begin(), raw.end());
    descriptor.m_host = descriptor.m_raw;
    if (!littleEndian)
        descriptor.convertToHost();
    descriptor.decode();

    // Every value must lie inside the variables block that the header announces.
    for (const eTSVariableEntry& entry : descriptor.m_entries)
        if (entry.hasValue() &&
            size_t{entry.offset} + std::max<size_t>(valueWidth(entry.plainType()), 1) > descriptor.m_variablesSize)
            return wrong();

    accepted = std::move(descriptor);
    return {eVerdict::accepted, {}};
}

void eTSDescriptor::convertToHost()
{
    eBytes& d = m_host;
    swap16(d, variablesSizeAt);
    if (d[flagsAt] & bootloaderFlag)
        return;
    for (size_t at :
         {entryCountAt, ruleCountAt, enumCountAt, streamCountAt, toolCountAt, reservedCountAt, verificationSizeAt})
        swap16(d, at);

    size_t at = headerSize;
    for (size_t i = loadU16Le(&d[entryCountAt]); i > 0; --i, at += entrySize)
    {
        for (size_t field : {entryOffsetAt, entryMultiplierAt, entryDividerAt})
            swap16(d, at + field);
        for (size_t field : {entryMinimumAt, entryMaximumAt, entryDefaultAt})
            swap32(d, at + field);
    }
    for (size_t i = loadU16Le(&d[ruleCountAt]); i > 0; --i, at += ruleSize)
    {
        swap16(d, at + ruleOperationAt);
        swap16(d, at + ruleLeftAt);
        swap32(d, at + ruleRightAt);
    }
    for (size_t i = loadU16Le(&d[enumCountAt]); i > 0; --i, at += enumSize)
        swap32(d, at + enumValueAt);
    for (size_t i = loadU16Le(&d[streamCountAt]); i > 0; --i, at += streamSize)
        for (size_t field : {streamPositionAt, streamMultiplierAt, streamDividerAt, streamOffsetAt})
            swap16(d, at + field);
}

void eTSDescriptor::decode()
{
    const eBytes& d = m_host;
    m_variablesSize = loadU16Le(&d[variablesSizeAt]);
    if (isBootloader())
        return;
    m_verificationSize = loadU16Le(&d[verificationSizeAt]);

    size_t at = headerSize;
    m_sectionOffsets[0] = at;
    for (size_t i = loadU16Le(&d[entryCountAt]); i > 0; --i, at += entrySize)
    {
        const uint8_t* e = &d[at];
        eTSVariableEntry entry;
        std::copy_n(e, entryTextSize, entry.text.begin());
        splitAtLineFeed(fieldText(e, entryTextSize), entry.name, entry.secondLine);
        entry.offset = loadU16Le(e + entryOffsetAt);
        entry.type = e[entryTypeAt];
        entry.semantic = e[entrySemanticAt];
        entry.detail = e[entryDetailAt];
        entry.showRule = e[entryShowRuleAt];
        entry.validRule = e[entryValidRuleAt];
        entry.multiplier = loadU16Le(e + entryMultiplierAt);
        entry.divider = loadU16Le(e + entryDividerAt);
        entry.minimumField = static_cast<int32_t>(loadU32Le(e + entryMinimumAt));
        entry.maximumField = static_cast<int32_t>(loadU32Le(e + entryMaximumAt));
        entry.defaultValue = static_cast<int32_t>(loadU32Le(e + entryDefaultAt));
        m_entries.push_back(std::move(entry));
    }

    m_sectionOffsets[1] = at;
    m_conditionCount = loadU16Le(&d[ruleCountAt]);
    std::vector<eTSRuleCondition> rule;
    for (size_t i = m_conditionCount; i > 0; --i, at += ruleSize)
    {
        const eTSRuleCondition condition{loadU16Le(&d[at + ruleOperationAt]), loadU16Le(&d[at + ruleLeftAt]),
                                         loadU32Le(&d[at + ruleRightAt])};
        if (condition.operation == 0)
            m_rules.push_back(std::exchange(rule, {}));
        else
            rule.push_back(condition);
    }
    if (!rule.empty())
        m_rules.push_back(std::move(rule)); // The last rule was left open.

    m_sectionOffsets[2] = at;
    std::vector<eTSEnumItem> table;
    const size_t enumCount = loadU16Le(&d[enumCountAt]);
    for (size_t i = enumCount; i > 0; --i, at += enumSize)
    {
        eTSEnumItem item{static_cast<int32_t>(loadU32Le(&d[at + enumValueAt])),
                         fieldText(&d[at + enumTextAt], enumTextSize)};
        if (d[at + enumTextAt] == 0)
            m_enumTables.push_back(std::exchange(table, {}));
        else
            table.push_back(std::move(item));
    }
    if (!table.empty())
        m_enumTables.push_back(std::move(table));

    m_sectionOffsets[3] = at;
    int bank = 0;
    const size_t streamCount = loadU16Le(&d[streamCountAt]);
    for (size_t i = 0; i < streamCount; ++i, at += streamSize)
    {
        const uint8_t* s = &d[at];
        if (s[0] == 0)
        {
            ++bank;
            continue;
        }
        eTSStreamItem item;
        splitAtLineFeed(fieldText(s, streamTextSize), item.name, item.unit);
        item.position = loadU16Le(s + streamPositionAt);
        item.type = s[streamTypeAt];
        item.slotByte = s[streamSlotAt];
        item.bitCount = s[streamBitCountAt];
        item.bitPosition = s[streamBitPositionAt];
        item.detail = s[streamDetailAt];
        item.rule = s[streamRuleAt];
        item.multiplier = loadU16Le(s + streamMultiplierAt);
        item.dividerField = loadU16Le(s + streamDividerAt);
        item.offset = static_cast<int16_t>(loadU16Le(s + streamOffsetAt));
        item.bank = bank;
        item.index = i;
        m_streamItems.push_back(std::move(item));
    }

    m_sectionOffsets[4] = at;
    m_toolRecordCount = loadU16Le(&d[toolCountAt]);
    eTSTool* open = nullptr;
    for (size_t i = 0; i < m_toolRecordCount; ++i, at += toolSize)
    {
        const uint8_t* t = &d[at];
        if (t[0] == 0)
        {
            open = nullptr;
            continue;
        }
        const wxString text = fieldText(t, toolTextSize);
        if (open)
            open->statusTexts.push_back(text);
        else
            open = &m_tools.emplace_back(eTSTool{text, {}, t[toolStepsAt], t[toolRuleAt], i});
    }
}

int32_t eTSDescriptor::readValue(const eTSVariableEntry& entry, eByteSpan variables) const
{
    const uint8_t type = entry.plainType();
    const size_t width = valueWidth(type);
    if (!entry.hasValue() || width == 0 || size_t{entry.offset} + width > variables.size())
        return 0;
    const uint8_t* at = &variables[entry.offset];
    const bool le = isLittleEndian();
    switch (type)
    {
    case u8Type: return at[0];
    case s8Type: return static_cast<int8_t>(at[0]);
    case flagType: return at[0] != 0;
    case u16Type: return le ? loadU16Le(at) : loadU16(at);
    case s16Type: return static_cast<int16_t>(le ? loadU16Le(at) : loadU16(at));
    default: return static_cast<int32_t>(le ? loadU32Le(at) : loadU32(at));
    }
}

bool eTSDescriptor::ruleHolds(size_t rule, eByteSpan variables) const
{
    if (rule == alwaysRule || rule >= m_rules.size())
        return true;
    const auto valueOf = [&](size_t entry) {
        return entry < m_entries.size() ? readValue(m_entries[entry], variables) : 0;
    };

    bool termHolds = true;
    for (const eTSRuleCondition& condition : m_rules[rule])
    {
        if (condition.startsOrTerm())
        {
            if (termHolds)
                return true;
            termHolds = true;
        }
        if (condition.left >= m_entries.size())
            continue;
        const int32_t a = valueOf(condition.left);
        const int32_t b =
            condition.rightIsConstant() ? static_cast<int32_t>(condition.right) : valueOf(condition.right & 0xFFFF);
        termHolds = termHolds && compare(condition.comparison(), a, b);
    }
    return termHolds;
}

std::vector<wxString> eTSDescriptor::featuresAboveDeclaredVersion() const
{
    const auto any = [](const auto& range, auto predicate) {
        return std::any_of(range.begin(), range.end(), predicate);
    };
    const auto kindIs = [](uint8_t kind) {
        return [kind](const eTSVariableEntry& e) { return e.hasValue() && e.semanticKind() == kind; };
    };
    const bool lastConditionOpen =
        m_conditionCount > 0 && loadU16Le(&m_host[m_sectionOffsets[1] + (m_conditionCount - 1) * ruleSize]) != 0;
    const struct
    {
        const char* text;
        int major, minor;
        bool present;
    } features[] = {
        {"Tools", 1, 8, m_toolRecordCount > 0},
        {"Compound streams", 1, 6, any(m_streamItems, [](const eTSStreamItem& s) { return s.isCompound(); })},
        {"u32/s32 32-bit constants", 1, 6,
         any(m_entries,
             [](const eTSVariableEntry& e) {
                 if (!e.hasValue() || e.semanticKind() != plainSemantic)
                     return false;
                 if (e.plainType() == u32Type)
                     return uint32_t(e.minimumField) > 65535 || uint32_t(e.maximumField) > 65535;
                 if (e.plainType() == s32Type)
                     return e.minimumField < -32768 || e.minimumField > 32767 || e.maximumField < -32768 ||
                            e.maximumField > 32767;
                 return false;
             })},
        {"Nonempty last rule item", 1, 5, lastConditionOpen},
        {"IN/OUT CAN ID semantic", 1, 4, any(m_entries, kindIs(inOutCanIdSemantic))},
        {"Firmware verification", 1, 2, m_verificationSize != 0},
        {"Custom URL", 1, 2, (flags() & customWebAddressFlag) != 0},
        {"Fixed bitrate", 1, 2, (flags() & fixedBitRateFlag) != 0},
        {"eTS_ARCH_PACKAGED_BIT", 1, 2, (architecture() & packagedArchitectureBit) != 0},
        {"Nonzero log2-size for IN CAN ID", 1, 1,
         any(m_entries,
             [](const eTSVariableEntry& e) {
                 return e.hasValue() && e.semanticKind() == inCanIdSemantic && e.detail != 0;
             })},
        {"Mob-offset (divider>1) for CAN ID", 1, 1,
         any(m_entries,
             [](const eTSVariableEntry& e) {
                 return e.hasValue() && (e.semanticKind() == outCanIdSemantic || e.semanticKind() == inCanIdSemantic) &&
                        e.divider >= 2;
             })},
        {"Multiple OUT CAN ID indices", 0, 1,
         requiredMajor() == 0 && requiredMinor() == 0 &&
             any(m_entries,
                 [](const eTSVariableEntry& e) {
                     return e.hasValue() && e.semanticKind() == outCanIdSemantic && e.semanticIndex() != 0;
                 })},
    };

    std::vector<wxString> lines;
    const int declared = requiredMajor() * 256 + requiredMinor();
    for (const auto& feature : features)
        if (feature.present && declared < feature.major * 256 + feature.minor)
            lines.push_back(wxString::Format("  - %s requires Tarsel version %i.%i or later.", feature.text,
                                             feature.major, feature.minor));
    return lines;
}
