#pragma once

#include "Protocol/ItemCodes.h"
#include "Simulator/UnitDescription.h"

#include <functional>

// A unit's working configuration, and the request items that change it. None of the client's code for these edits is
// used here, so that comparing the two memories means something.
class eUnitMemory
{
public:
    // Holds the defaults. The description outlives the memory.
    explicit eUnitMemory(const eUnitDescription& description);

    // Nothing for an item of another kind; false for one that does not fit the memory.
    std::optional<bool> applyItem(eItem item, eByteReader& payload);

    // Whether the headers are those of this firmware and the regions are in order.
    bool isSound() const;

    // Each is empty when there is no such thing.
    eMutableByteSpan variable(const std::string& name);
    eByteSpan variable(const std::string& name) const;
    eByteSpan region(uint8_t index) const;
    eByteSpan tableBlock(size_t index) const;

    // The uberBuffer up to the end of its last region.
    eByteSpan usedUberBuffer() const;

    // Empty unless the password is switched on.
    eByteSpan password() const;

    eBytes variables;
    eBytes uberBuffer;

private:
    bool writeImage(eByteReader& payload);
    bool writeTables(eByteReader& payload);
    bool swapTables(eByteReader& payload);
    bool editRegion(uint8_t index, const std::function<bool(eBytes&)>& edit);
    bool isEndRegion(size_t index) const;
    bool hasSoundRegions() const;
    size_t regionStart(size_t index) const;

    // Where a table's block starts in the table region. The index may be the number of tables.
    std::optional<size_t> tableOffset(size_t index) const;

    const eUnitDescription* m_description;
};
