// Builds the self-descriptions of simulated small devices, in either byte order, and the sample devices of the
// virtual bus.
#pragma once

#include "Protocol/SmallDeviceLayout.h"

#include <cstdint>
#include <string>
#include <vector>

struct eSimVariable
{
    std::string text; // Name, or name, line feed and a second line.
    uint16_t offset = 0;
    uint8_t type = SmallDevice::u8Type;
    uint8_t semantic = 0;
    uint8_t detail = 0;
    uint8_t showRule = SmallDevice::alwaysRule;
    uint8_t validRule = SmallDevice::alwaysRule;
    uint16_t multiplier = 1;
    uint16_t divider = 1;
    int32_t minimum = 0;
    int32_t maximum = 255;
    int32_t defaultValue = 0;
};

struct eSimStreamItem
{
    std::string text; // Name, or name, line feed and unit.
    uint8_t byteInFrame = 0;
    uint8_t frame = 0;
    uint8_t type = SmallDevice::u8Type;
    uint8_t slotByte = 0;
    uint8_t bitCount = 0;
    uint8_t bitPosition = 0;
    uint8_t detail = 0;
    uint8_t rule = SmallDevice::alwaysRule;
    uint16_t multiplier = 1;
    uint16_t divider = 1;
    int16_t offset = 0;
};

class eSimDescriptorBuilder
{
public:
    explicit eSimDescriptorBuilder(bool littleEndian = false);

    eSimDescriptorBuilder& architecture(uint8_t id);
    eSimDescriptorBuilder& requiredVersion(uint8_t major, uint8_t minor);
    eSimDescriptorBuilder& addFlags(uint8_t flags);
    eSimDescriptorBuilder& variablesSize(uint16_t size);
    eSimDescriptorBuilder& verificationSize(uint16_t size);
    eSimDescriptorBuilder& section(const std::string& name);
    eSimDescriptorBuilder& variable(const eSimVariable& variable);
    eSimDescriptorBuilder& condition(uint16_t operation, uint16_t a, uint32_t b);
    eSimDescriptorBuilder& endRule();
    eSimDescriptorBuilder& enumItem(int32_t value, const std::string& text);
    eSimDescriptorBuilder& endEnum();
    eSimDescriptorBuilder& streamItem(const eSimStreamItem& item);
    eSimDescriptorBuilder& bankSeparator();
    eSimDescriptorBuilder& tool(const std::string& name, uint8_t steps, uint8_t rule,
                                const std::vector<std::string>& statusTexts);

    std::vector<uint8_t> build() const;
    const std::vector<eSimVariable>& variables() const { return m_variables; }
    bool littleEndian() const { return m_littleEndian; }

private:
    void put16(std::vector<uint8_t>& out, size_t at, uint16_t value) const;
    void put32(std::vector<uint8_t>& out, size_t at, uint32_t value) const;

    bool m_littleEndian;
    uint8_t m_architecture = 0x21;
    uint8_t m_major = 2, m_minor = 0;
    uint8_t m_flags = 0;
    uint16_t m_variablesSize = 0;
    uint16_t m_verificationSize = 0;
    std::vector<eSimVariable> m_variables;
    std::vector<std::vector<uint8_t>> m_rules, m_enums, m_streams, m_tools; // Records in device order.
};

// A device that runs only its bootloader: 8 bytes with the page size.
std::vector<uint8_t> simBootloaderDescriptor(uint16_t pageSize, uint8_t architecture = 0x21, bool littleEndian = false);

// The sample devices: a big-endian one with sections, rules, an enumeration, two banks, CAN-id semantics and tools,
// and a little-endian one with a few plain values.
eSimDescriptorBuilder simBigEndianDevice();
eSimDescriptorBuilder simLittleEndianDevice();

// Variables block of a descriptor's variables at their defaults, in its byte order.
std::vector<uint8_t> simDefaultVariables(const eSimDescriptorBuilder& builder);
