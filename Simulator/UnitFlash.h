#pragma once

#include "Protocol/ItemCodes.h"
#include "Protocol/LinkFrames.h"

class eUnitMemory;

// What a unit keeps without power, and the bootloader's items that write it.
struct eUnitFlash
{
    // Nothing for an item that is not the bootloader's. The end of an upgrade is refused unless the pages add up to a
    // firmware made by `makeSimulatedFirmware`.
    std::optional<bool> applyBootloaderItem(eItem item, eByteReader& payload);

    void store(const eUnitMemory& memory);
    void load(eUnitMemory& memory) const;

    // All but the program and the textures, for a file. `restore` changes nothing when it fails.
    eBytes save() const;
    bool restore(eByteSpan saved);

    uint16_t firmwareVersion = 0; // 0 from the start of an upgrade to its end.
    std::array<uint8_t, identityLayout::nameSize> name{};
    eBytes data = eBytes(flashLayout::uberBufferOffset + flashLayout::uberBufferSize, 0xFF);
    eBytes encryptionKey;
    eBytes text;
    eBytes textures;
};

// The file of a firmware that only the simulated bootloader accepts. It would ruin a real unit.
eBytes makeSimulatedFirmware(uint16_t version);
