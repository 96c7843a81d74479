#include "SmallDeviceDescriptors.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
void putText(std::vector<uint8_t>& record, size_t size, const std::string& text)
{
    std::copy_n(text.begin(), std::min(text.size(), size), record.begin());
}

size_t widthOf(uint8_t type)
{
    switch (type & 0x0F)
    {
    case u16Type:
    case s16Type: return 2;
    case u32Type:
    case s32Type: return 4;
    default: return 1;
    }
}
} // namespace

eSimDescriptorBuilder::eSimDescriptorBuilder(bool littleEndian) : m_littleEndian(littleEndian)
{
    if (littleEndian)
        m_flags |= littleEndianFlag;
}

void eSimDescriptorBuilder::put16(std::vector<uint8_t>& out, size_t at, uint16_t value) const
{
    out[at + (m_littleEndian ? 0 : 1)] = static_cast<uint8_t>(value);
    out[at + (m_littleEndian ? 1 : 0)] = static_cast<uint8_t>(value >> 8);
}

void eSimDescriptorBuilder::put32(std::vector<uint8_t>& out, size_t at, uint32_t value) const
{
    put16(out, at + (m_littleEndian ? 0 : 2), static_cast<uint16_t>(value));
    put16(out, at + (m_littleEndian ? 2 : 0), static_cast<uint16_t>(value >> 16));
}

eSimDescriptorBuilder& eSimDescriptorBuilder::architecture(uint8_t id)
{
    m_architecture = id;
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::requiredVersion(uint8_t major, uint8_t minor)
{
    m_major = major;
    m_minor = minor;
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::addFlags(uint8_t flags)
{
    m_flags |= flags;
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::variablesSize(uint16_t size)
{
    m_variablesSize = size;
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::verificationSize(uint16_t size)
{
    m_verificationSize = size;
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::section(const std::string& name)
{
    eSimVariable header{.text = name, .type = sectionHeaderType};
    m_variables.push_back(header);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::variable(const eSimVariable& variable)
{
    m_variables.push_back(variable);
    if (variable.type != sectionHeaderType && !variable.text.empty())
        m_variablesSize = std::max<uint16_t>(m_variablesSize, variable.offset + widthOf(variable.type));
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::condition(uint16_t operation, uint16_t a, uint32_t b)
{
    std::vector<uint8_t> record(ruleSize);
    put16(record, ruleOperationAt, operation);
    put16(record, ruleLeftAt, a);
    put32(record, ruleRightAt, b);
    m_rules.push_back(record);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::endRule()
{
    m_rules.emplace_back(ruleSize, 0);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::enumItem(int32_t value, const std::string& text)
{
    std::vector<uint8_t> record(enumSize);
    put32(record, enumValueAt, static_cast<uint32_t>(value));
    std::copy_n(text.begin(), std::min(text.size(), enumTextSize), record.begin() + enumTextAt);
    m_enums.push_back(record);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::endEnum()
{
    m_enums.emplace_back(enumSize, 0);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::streamItem(const eSimStreamItem& item)
{
    std::vector<uint8_t> record(streamSize);
    putText(record, streamTextSize, item.text);
    put16(record, streamPositionAt, static_cast<uint16_t>((item.byteInFrame & 7) | item.frame << 3));
    record[streamTypeAt] = item.type;
    record[streamSlotAt] = item.slotByte;
    record[streamBitCountAt] = item.bitCount;
    record[streamBitPositionAt] = item.bitPosition;
    record[streamDetailAt] = item.detail;
    record[streamRuleAt] = item.rule;
    put16(record, streamMultiplierAt, item.multiplier);
    put16(record, streamDividerAt, item.divider);
    put16(record, streamOffsetAt, static_cast<uint16_t>(item.offset));
    m_streams.push_back(record);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::bankSeparator()
{
    m_streams.emplace_back(streamSize, 0);
    return *this;
}

eSimDescriptorBuilder& eSimDescriptorBuilder::tool(const std::string& name, uint8_t steps, uint8_t rule,
                                                   const std::vector<std::string>& statusTexts)
{
    std::vector<uint8_t> record(toolSize);
    putText(record, toolTextSize, name);
    record[toolStepsAt] = steps;
    record[toolRuleAt] = rule;
    m_tools.push_back(record);
    for (const std::string& text : statusTexts)
    {
        std::vector<uint8_t> status(toolSize);
        putText(status, toolTextSize, text);
        m_tools.push_back(status);
    }
    m_tools.emplace_back(toolSize, 0);
    return *this;
}

std::vector<uint8_t> eSimDescriptorBuilder::build() const
{
    std::vector<uint8_t> out(headerSize);
    out[magicAt] = descriptorMagic;
    out[architectureAt] = m_architecture;
    out[versionMajorAt] = m_major;
    out[versionMinorAt] = m_minor;
    out[flagsAt] = m_flags;
    put16(out, variablesSizeAt, m_variablesSize);
    put16(out, entryCountAt, static_cast<uint16_t>(m_variables.size()));
    put16(out, ruleCountAt, static_cast<uint16_t>(m_rules.size()));
    put16(out, enumCountAt, static_cast<uint16_t>(m_enums.size()));
    put16(out, streamCountAt, static_cast<uint16_t>(m_streams.size()));
    put16(out, toolCountAt, static_cast<uint16_t>(m_tools.size()));
    put16(out, verificationSizeAt, m_verificationSize);

    for (const eSimVariable& v : m_variables)
    {
        std::vector<uint8_t> record(entrySize);
        putText(record, entryTextSize, v.text);
        put16(record, entryOffsetAt, v.offset);
        record[entryTypeAt] = v.type;
        record[entrySemanticAt] = v.semantic;
        record[entryDetailAt] = v.detail;
        record[entryShowRuleAt] = v.showRule;
        record[entryValidRuleAt] = v.validRule;
        put16(record, entryMultiplierAt, v.multiplier);
        put16(record, entryDividerAt, v.divider);
        put32(record, entryMinimumAt, static_cast<uint32_t>(v.minimum));
        put32(record, entryMaximumAt, static_cast<uint32_t>(v.maximum));
        put32(record, entryDefaultAt, static_cast<uint32_t>(v.defaultValue));
        out.insert(out.end(), record.begin(), record.end());
    }
    for (const auto* section : {&m_rules, &m_enums, &m_streams, &m_tools})
        for (const std::vector<uint8_t>& record : *section)
            out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::vector<uint8_t> simBootloaderDescriptor(uint16_t pageSize, uint8_t architecture, bool littleEndian)
{
    std::vector<uint8_t> out(bootloaderDescriptorSize);
    out[magicAt] = descriptorMagic;
    out[architectureAt] = architecture;
    out[versionMajorAt] = 2;
    out[versionMinorAt] = 0;
    out[flagsAt] = bootloaderFlag | (littleEndian ? littleEndianFlag : 0);
    out[variablesSizeAt + (littleEndian ? 0 : 1)] = static_cast<uint8_t>(pageSize);
    out[variablesSizeAt + (littleEndian ? 1 : 0)] = static_cast<uint8_t>(pageSize >> 8);
    return out;
}

eSimDescriptorBuilder simBigEndianDevice()
{
    eSimDescriptorBuilder b{false};
    b.addFlags(upgradeSupportedFlag).requiredVersion(1, 8);
    // Entries 0-2.
    b.section("Output");
    b.variable({.text = "Mode",
                .offset = 0,
                .type = u8Type | enumeratedTypeBit,
                .detail = 0,
                .maximum = 2,
                .defaultValue = 1});
    b.variable({.text = "Gain\n% of full scale",
                .offset = 2,
                .type = s16Type,
                .detail = 1,
                .showRule = 0,
                .multiplier = 1,
                .divider = 10,
                .minimum = -1000,
                .maximum = 1000,
                .defaultValue = 250});
    // Entries 3-8.
    b.section("CAN");
    b.variable(
        {.text = "Stream bank", .offset = 1, .type = u8Type, .semantic = bankSelectorSemantic << 4, .maximum = 1});
    b.variable({.text = "Stream id",
                .offset = 4,
                .type = u32Type,
                .semantic = outCanIdSemantic << 4,
                .minimum = 0,
                .maximum = 0x7FF,
                .defaultValue = 0x400});
    b.variable({.text = "Id offset", .offset = 8, .type = u8Type, .semantic = canIdOffsetSemantic << 4, .maximum = 15});
    b.variable({.text = "Command id",
                .offset = 10,
                .type = u16Type,
                .semantic = inCanIdSemantic << 4,
                .detail = 2,
                .multiplier = 2,
                .maximum = 0x7FF,
                .defaultValue = 0x300});
    b.variable({.text = "Enabled", .offset = 12, .type = flagType, .maximum = 1, .defaultValue = 1});
    // Entries 9-10.
    b.section("Limits");
    b.variable({.text = "Threshold",
                .offset = 14,
                .type = u32Type,
                .validRule = 1,
                .minimum = 0,
                .maximum = 100000,
                .defaultValue = 5000});

    // Rule 0: Mode == 2 or Enabled > 0.  Rule 1: Threshold >= 100 and Threshold <= 90000.
    b.condition(equalTo | ruleConstantBit, 1, 2).condition(greaterThan | ruleConstantBit | ruleOrBit, 8, 0).endRule();
    b.condition(greaterOrEqual | ruleConstantBit, 10, 100)
        .condition(lessOrEqual | ruleConstantBit, 10, 90000)
        .endRule();

    b.enumItem(0, "Off").enumItem(1, "Normal").enumItem(2, "Boost").endEnum();

    // Bank 0: temperature and a status bit; bank 1: a pressure.
    b.streamItem({.text = "Temperature\ndegC",
                  .byteInFrame = 0,
                  .type = s16Type,
                  .multiplier = 1,
                  .divider = 10,
                  .offset = -40});
    b.streamItem({.text = "Mode", .byteInFrame = 2, .type = u8Type | enumeratedTypeBit, .detail = 0});
    b.streamItem({.text = "Ready", .byteInFrame = 3, .type = u8Type, .bitCount = 1, .bitPosition = 2});
    b.streamItem({.text = "Spare", .type = streamNoValueType});
    b.bankSeparator();
    b.streamItem(
        {.text = "Pressure\nkPa", .byteInFrame = 0, .frame = 1, .type = u16Type, .multiplier = 1, .divider = 50023});

    b.tool("Calibrate", 4, 255, {"Calibrating", "Done"});
    b.tool("Self test", 2, 0, {});
    b.variablesSize(24);
    return b;
}

eSimDescriptorBuilder simLittleEndianDevice()
{
    eSimDescriptorBuilder b{true};
    b.requiredVersion(1, 2);
    b.variable({.text = "Level", .offset = 0, .type = u16Type, .maximum = 4000, .defaultValue = 1200});
    b.variable({.text = "Trim", .offset = 2, .type = s8Type, .minimum = -50, .maximum = 50, .defaultValue = -5});
    b.variable({.text = "Counter",
                .offset = 4,
                .type = s32Type,
                .minimum = -100000,
                .maximum = 100000,
                .defaultValue = -70000});
    b.streamItem({.text = "Level", .type = u16Type, .slotByte = streamLittleEndianBit});
    b.variablesSize(8);
    return b;
}

std::vector<uint8_t> simDefaultVariables(const eSimDescriptorBuilder& builder)
{
    const std::vector<uint8_t> descriptor = builder.build();
    const bool le = builder.littleEndian();
    const size_t size = le ? descriptor[variablesSizeAt] | descriptor[variablesSizeAt + 1] << 8
                           : descriptor[variablesSizeAt] << 8 | descriptor[variablesSizeAt + 1];
    std::vector<uint8_t> variables(size);
    for (const eSimVariable& v : builder.variables())
    {
        if (v.type == sectionHeaderType || v.text.empty())
            continue;
        const size_t width = widthOf(v.type);
        for (size_t i = 0; i < width && v.offset + i < size; ++i)
            variables[v.offset + (le ? i : width - 1 - i)] = static_cast<uint8_t>(uint32_t(v.defaultValue) >> (8 * i));
    }
    return variables;
}
