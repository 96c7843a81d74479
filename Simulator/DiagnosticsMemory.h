#pragma once

#include "Simulator/UnitFeature.h"

// The buffer that holds the long-term fuel trims and, after them, the OBD2 errors. It outlasts a restart.
class eDiagnosticsMemory : public eUnitFeature
{
public:
    static constexpr size_t fuelTrimSize = 1024;
    static constexpr size_t errorsSize = 512;

    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    bool readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan destination) override;

    eBytes bytes = eBytes(fuelTrimSize + errorsSize);
};
