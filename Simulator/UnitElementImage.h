#pragma once

#include "Simulator/UnitDescription.h"

#include <optional>

class eUnitMemory;

// How the client shows an element's channel: offset + raw x multiplier.
struct eUnitChannelScale
{
    double multiplier = 1;
    double offset = 0;
};

// One item of an element array as the unit finds it in its uberBuffer.
struct eUnitElementItem
{
    eByteSpan settings;
    std::optional<uint16_t> channel; // The channel that its name entry defines, when that has a slot in its pool.
    eUnitChannelScale scale;
    bool isSigned = false; // Of the channel's raw value, as its record says.
};

// The user's elements in the unit's own bytes: the items of each array, with the channels that their names define.
// The firmware reads them from the regions, the names and the channel records alone, as the client left them.
struct eUnitElementImage
{
    // Nothing when the regions and the names do not agree; the unit then runs none of the elements.
    static std::optional<eUnitElementImage> read(const eUnitDescription& description, const eUnitMemory& memory);

    // Empty for an array that the firmware does not have.
    const std::vector<eUnitElementItem>& items(const std::string& array) const;

    std::map<std::string, std::vector<eUnitElementItem>> arrays;
};
