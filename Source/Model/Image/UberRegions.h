#pragma once

#include "Common/Bytes.h"
#include "Model/Image/ItemAddress.h"

#include <cstddef>
#include <cstdint>

// The format of the uberBuffer, the variable-length part of the configuration image:
//
//   0        0x55
//   1        number of regions
//   8 + 2r   start of region r, counted from byte 128; the slot after the last region is the end of all data
//   128      the regions, back to back
//
// The regions form five groups: N (names), L (log request), T (tables), S (element settings) and R (their run-time
// state). Each group starts at a multiple of 8; its last region, X_END1, is the padding up to the next group.

namespace uber
{
constexpr size_t totalSize = 20480;
constexpr size_t headerSize = 128;
constexpr size_t dataSize = totalSize - headerSize;
constexpr size_t regionTableOffset = 8;
constexpr size_t maxRegionSlots = 60;
constexpr size_t groupAlignment = 8;
constexpr size_t nameBufferHeaderSize = 28;
constexpr uint8_t magic = 0x55;

// A variable-size record starts with its length less this header, then the size of its run-time state (u16 each).
constexpr size_t recordHeaderSize = 6;
}

// The regions whose index is the same in every firmware. Those of groups S and R follow from the description, and are
// members of eUberBuffer.
enum eUberRegion : uint8_t
{
    N_ZERO,
    N_NameBufferHeader,
    N_UnifiedChannels8Bit,
    N_UnifiedChannels16Bit,
    N_UnifiedChannels32Bit,
    N_Enumerations,
    N_TypesNames,
    N_END1,
    L_RequestHeader,
    L_ProfileOne,
    L_ProfileTwo,
    L_END1,
    T_TableBuffer,
    T_END1,
    S_START8,

    N_START8 = N_ZERO,
    L_START8 = L_RequestHeader,
    T_START8 = T_TableBuffer,
};

// Readers of any uberBuffer (`image` starts with its header), such as one read from a device. A slot that the image
// does not hold reads as 0, and a region that does not lie inside it as empty.
size_t uberRegionStart(eByteSpan image, uint8_t region);
eByteSpan uberRegionBytes(eByteSpan image, uint8_t region);

// The region that holds the 12-byte records of the unified channels of class 1, 2 or 3.
constexpr uint8_t unifiedRegion(uint8_t unifiedClass)
{
    return N_UnifiedChannels8Bit + unifiedClass - 1;
}
