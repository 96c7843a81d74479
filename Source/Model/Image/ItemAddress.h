// Where a value lives: in the working image, in a region of the uberBuffer, or in an editor's private copy.
#pragma once

#include <cstdint>

// Negative: an uberBuffer address. Bit 30 set: the scratch buffer. Otherwise an offset into the working image.
using eItemAddress = int32_t;

constexpr eItemAddress scratchAddress = 0x40000000;

constexpr eItemAddress uberAddress(int region, int offset = 0)
{
    return static_cast<eItemAddress>(0x80000000u | static_cast<uint32_t>(region) << 24 | static_cast<uint32_t>(offset));
}

constexpr bool isUberAddress(eItemAddress address)
{
    return address < 0;
}

constexpr bool isScratchAddress(eItemAddress address)
{
    return address >= scratchAddress;
}

constexpr int uberAddressRegion(eItemAddress address)
{
    return address >> 24 & 0x7F;
}

constexpr int uberAddressOffset(eItemAddress address)
{
    return address & 0xFFFFFF;
}

// A scratch address is the start of the scratch buffer, whatever its low bits.
uint8_t* getValuePointer(eItemAddress address);

// Points the scratch address at a private copy for as long as it lives.
class eScratchScope
{
public:
    explicit eScratchScope(uint8_t* buffer);
    ~eScratchScope();
    eScratchScope(const eScratchScope&) = delete;
    eScratchScope& operator=(const eScratchScope&) = delete;

private:
    uint8_t* m_previous;
};
