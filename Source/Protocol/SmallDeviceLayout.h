// The CAN protocol and the self-description of the maker's small CAN devices, shared by the client and the simulated
// devices. Multi-byte fields of a descriptor are in the device's byte order; the offsets here are those of the block.
#pragma once

#include <cstddef>
#include <cstdint>

namespace SmallDevice
{
// CAN ids of the buffer protocol.
constexpr uint32_t requestHeaderId = 0x32; // Request headers and single-frame commands.
constexpr uint32_t requestDataId = 0x33;
constexpr uint32_t replyHeaderId = 0x34; // Addresses, versions, acknowledgements, reply headers.
constexpr uint32_t replyDataId = 0x35;

constexpr uint8_t packetMagic = 0xE2;
constexpr uint8_t addressMagic = 0xA0;  // Byte 0 of an enumeration reply.
constexpr uint8_t selectCommand = 0xF0; // Replaces byte 0 of the address in a selection frame.
constexpr uint8_t enumerateRequest[] = {0x0E, 0xE3, 0x00, 0x00};
constexpr uint8_t releaseFrame[] = {0xF0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00};
constexpr uint8_t bitRateChangePrefix[] = {0x05, 0xE7, 0x59, 0xEE, 0xD0, 0x00}; // Followed by kbit/s, high byte first.

// Byte 5 of a request: the buffer.
enum eBufferId : uint8_t
{
    finishUpgradeBuffer = 0x01,
    firmwarePageBuffer = 0x90,
    bootloaderBuffer = 0xF0,
    descriptorBuffer = 0xF1,
    variablesBuffer = 0xF2,
    identityBuffer = 0xF3,
    writeVariablesBuffer = 0xF4,
    writeIdentityBuffer = 0xF5,
    verificationBuffer = 0xF8,
    webAddressBuffer = 0xF9,
    startToolBuffer = 0xFA,
    pollToolBuffer = 0xFB,
    cancelToolBuffer = 0xFC,
};

// Byte 5 of a reply.
enum eReplyStatus : uint8_t
{
    ackCrcOk = 0x02,
    ackCrcWrong = 0x03,
    ackRefused = 0x05,
    getReply = 0x92,
};

constexpr size_t maxDescriptorSize = 65752;
constexpr size_t maxVariablesSize = 65536;
constexpr size_t identitySize = 32;
constexpr size_t maxWebAddressSize = 512;
constexpr size_t recordSize = 48;
constexpr size_t addressSize = 8;

// Descriptor header.
constexpr size_t headerSize = 76;
constexpr size_t bootloaderDescriptorSize = 8;
constexpr size_t magicAt = 0;
constexpr uint8_t descriptorMagic = 'L';
constexpr size_t architectureAt = 1;
constexpr uint8_t packagedArchitectureBit = 0x80;
constexpr size_t versionMajorAt = 2;
constexpr size_t versionMinorAt = 3;
constexpr size_t flagsAt = 4;
constexpr size_t variablesSizeAt = 6; // The page size in a bootloader descriptor.
constexpr size_t entryCountAt = 62;
constexpr size_t ruleCountAt = 64;
constexpr size_t enumCountAt = 66;
constexpr size_t streamCountAt = 68;
constexpr size_t toolCountAt = 70;
constexpr size_t reservedCountAt = 72;
constexpr size_t verificationSizeAt = 74;

enum eDescriptorFlag : uint8_t
{
    littleEndianFlag = 0x01,
    upgradeSupportedFlag = 0x02,
    bootloaderFlag = 0x04,
    fixedBitRateFlag = 0x08,
    customWebAddressFlag = 0x10,
};

// Section record sizes, in the order the sections follow the header.
constexpr size_t entrySize = 44;
constexpr size_t ruleSize = 8;
constexpr size_t enumSize = 32;
constexpr size_t streamSize = 32;
constexpr size_t toolSize = 44;

// Variable entry.
constexpr size_t entryTextSize = 20;
constexpr size_t entryOffsetAt = 20;
constexpr size_t entryTypeAt = 22;
constexpr size_t entrySemanticAt = 23;
constexpr size_t entryDetailAt = 25; // Decimals, enumeration table or log2 of an id block.
constexpr size_t entryShowRuleAt = 26;
constexpr size_t entryValidRuleAt = 27;
constexpr size_t entryMultiplierAt = 28;
constexpr size_t entryDividerAt = 30;
constexpr size_t entryMinimumAt = 32;
constexpr size_t entryMaximumAt = 36;
constexpr size_t entryDefaultAt = 40;
constexpr uint8_t sectionHeaderType = 0xFF;
constexpr uint8_t valueTypeMask = 0x0F;
constexpr uint8_t arrayTypeBit = 0x10;
constexpr uint8_t enumeratedTypeBit = 0x20;

enum eValueType : uint8_t
{
    u8Type,
    s8Type,
    u16Type,
    s16Type,
    u32Type,
    s32Type,
    flagType,
};

enum eSemanticKind : uint8_t
{
    plainSemantic = 0x0,
    bankSelectorSemantic = 0x1,
    outCanIdSemantic = 0x2,
    canIdOffsetSemantic = 0x3,
    compoundIndexSemantic = 0x4,
    inCanIdSemantic = 0x5,
    inOutCanIdSemantic = 0x6,
    firstUnknownSemantic = 0x7,
};

// Bytes of a value of that plain type in the variables block or a stream frame; 0 for an unsupported type.
constexpr size_t valueTypeWidth(uint8_t plainType)
{
    switch (plainType)
    {
    case u8Type:
    case s8Type:
    case flagType: return 1;
    case u16Type:
    case s16Type: return 2;
    case u32Type:
    case s32Type: return 4;
    default: return 0;
    }
}

// Rule condition.
constexpr size_t ruleOperationAt = 0;
constexpr size_t ruleLeftAt = 2;
constexpr size_t ruleRightAt = 4;
constexpr uint16_t ruleComparisonMask = 0x3F;
constexpr uint16_t ruleConstantBit = 0x40;
constexpr uint16_t ruleOrBit = 0x80;
constexpr uint8_t alwaysRule = 255;

enum eComparison : uint8_t
{
    lessThan = 1,
    equalTo = 2,
    lessOrEqual = 3,
    greaterThan = 4,
    notEqual = 5,
    greaterOrEqual = 6,
    alwaysTrue = 7,
};

// Enumeration entry.
constexpr size_t enumValueAt = 0;
constexpr size_t enumTextAt = 4;
constexpr size_t enumTextSize = 28;

// Stream item.
constexpr size_t streamTextSize = 18;
constexpr size_t streamPositionAt = 18;
constexpr size_t streamTypeAt = 20;
constexpr size_t streamSlotAt = 21;
constexpr size_t streamBitCountAt = 22;
constexpr size_t streamBitPositionAt = 23;
constexpr size_t streamDetailAt = 24; // Enumeration table or display precision.
constexpr size_t streamRuleAt = 25;
constexpr size_t streamMultiplierAt = 26;
constexpr size_t streamDividerAt = 28;
constexpr size_t streamOffsetAt = 30;
constexpr uint8_t streamNoValueType = 0xFF;
constexpr uint8_t streamSlotMask = 0x0F;
constexpr uint8_t streamCompoundBit = 0x10;
constexpr uint8_t streamLittleEndianBit = 0x80;
constexpr size_t streamSlotCount = 16;

// Tool entry.
constexpr size_t toolTextSize = 41;
constexpr size_t toolStepsAt = 42;
constexpr size_t toolRuleAt = 43;

// Identity block, as bytes 16-47 of a device record.
constexpr size_t versionBytesAt = 8;
constexpr size_t bootloaderVersionAt = 9;
constexpr size_t firmwareVersionAt = 10;
constexpr size_t commentAt = 16;
constexpr size_t commentSize = 20;
constexpr size_t kindNameAt = 36;
constexpr size_t kindNameSize = 11;
constexpr size_t minimumFirmwareAt = 47;

// Length of a full descriptor by its counts, in 64 bits so that no count can wrap it.
constexpr uint64_t descriptorLength(uint64_t entries, uint64_t rules, uint64_t enums, uint64_t streams, uint64_t tools)
{
    return headerSize + entrySize * entries + ruleSize * rules + enumSize * enums + streamSize * streams +
           toolSize * tools;
}

// The kinds of device this client knows by their type code (record byte 5 of a short serial, firmware header byte
// 19). The first seven report no name of their own and are named by their serial.
struct eDeviceKind
{
    const char* name;
    uint8_t typeCode;
    bool namedBySerial;
};

constexpr eDeviceKind deviceKinds[] = {
    {"Lumora", 0x14, true},   {"Pendix", 0x15, true},  {"Quillon", 0x16, true},  {"Brisket", 0x17, true},
    {"Tavrel", 0x18, false},  {"Ostrid", 0x19, false}, {"Kelvane", 0x33, false}, {"Marrowgate", 0x53, true},
    {"Fennick", 0x54, false}, {"Sorvane", 0x74, true}, {"Drumlin", 0x93, true},
};
constexpr uint8_t unknownTypeCode = 0xFF;
} // namespace SmallDevice
