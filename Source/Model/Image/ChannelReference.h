// Channel references: a channel, one bit of a channel, or a constant; in the client's form and in the device's.
#pragma once

#include <cstdint>

namespace channelRef
{
constexpr uint32_t zero = 0;
constexpr uint32_t one = 1;
constexpr uint32_t undefined = 2; // No operand.
constexpr uint32_t deleted = 3;   // It named a channel that does not exist.
constexpr uint32_t none = 0xC000; // What a failed look-up gives; never stored.

constexpr uint32_t idMask = 0x7FF;
constexpr uint32_t bitFlag = 0x100000;
constexpr int bitShift = 16;
constexpr uint32_t constantFlag = 0x200000;
constexpr uint32_t constantMask = 0x7FFF;

constexpr bool isConstant(uint32_t reference)
{
    return (reference & constantFlag) != 0;
}

constexpr bool isBit(uint32_t reference)
{
    return !isConstant(reference) && (reference & bitFlag) != 0;
}

constexpr uint16_t id(uint32_t reference)
{
    return static_cast<uint16_t>(reference & idMask);
}

constexpr int bitIndex(uint32_t reference)
{
    return static_cast<int>(reference >> bitShift & 0xF);
}

// A constant is a 15-bit two's complement number.
constexpr int constantValue(uint32_t reference)
{
    return static_cast<int16_t>(reference << 1) >> 1;
}

constexpr uint32_t makeConstant(int value)
{
    return constantFlag | (static_cast<uint32_t>(value) & constantMask);
}

constexpr uint32_t makeBit(uint32_t channelId, int bit)
{
    return bitFlag | static_cast<uint32_t>(bit) << bitShift | channelId;
}
}

uint16_t encodeChannelRef(uint32_t reference);
uint32_t decodeChannelRef(uint16_t deviceForm);
