#pragma once

#include "Simulator/UnitFeature.h"

// The commands whose effect on an engine is not simulated: each is checked, acknowledged and remembered.
class eStoredCommands : public eUnitFeature
{
public:
    std::optional<bool> applyItem(eItem item, eByteReader& payload) override;
    bool readBuffer(uint8_t buffer, size_t offset, eMutableByteSpan bytes) override;
    void boot() override { lastPayloads.clear(); }

    std::map<eItem, eBytes> lastPayloads;
};
