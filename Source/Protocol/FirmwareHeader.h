#pragma once

#include "Common/Bytes.h"

#include <optional>

// The 20 bytes that open a firmware file or a package. Unlike everything on the bus they are little-endian.
struct eFirmwareHeader
{
    static constexpr size_t size = 20;
    static constexpr size_t extensionBlockSize = 16;
    static constexpr uint8_t firstFormatWithCrc = 2;
    static constexpr uint8_t newestFormat = 2;
    static constexpr uint8_t engineControlUnit = 3;
    static constexpr uint8_t packagedFlag = 0x80; // In the architecture id.
    static constexpr uint8_t anyTypeCode = 0xFF;

    // Nothing unless the bytes begin with a header's magic.
    static std::optional<eFirmwareHeader> decode(eByteSpan bytes);
    eBytes encode() const;

    // What `headerCrc` should be.
    uint16_t computeCrc(eByteSpan extensionBlocks) const;

    // A whole file without extension blocks; the lengths and CRCs are filled in.
    eBytes fileWith(eByteSpan payload) const;

    uint8_t formatVersion = newestFormat;
    uint8_t extensionBlockCount = 0;
    uint16_t headerCrc = 0;
    uint8_t clientMajor = 0; // The Tarsel version that the file requires.
    uint8_t clientMinor = 0;
    uint16_t firmwareVersion = 0; // In tenths; 0: see the file's name.
    uint32_t payloadLength = 0;
    uint16_t payloadCrc = 0;
    uint8_t architecture = engineControlUnit;
    uint8_t typeCode = anyTypeCode;
};
