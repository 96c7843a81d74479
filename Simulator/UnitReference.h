#pragma once

#include "Simulator/UnitDescription.h"

// A channel reference in the 16-bit form that the configuration stores: a constant, a channel, one bit of a channel,
// or nothing.
struct eUnitReference
{
    enum class eKind : uint8_t
    {
        none,
        constant,
        channel,
        bit
    };

    // As the firmware of the description reads it.
    static eUnitReference decode(const eUnitDescription& description, uint16_t deviceForm);

    // The raw value; 0 for nothing.
    int32_t read(const eChannelValues& values) const;
    bool isNone() const { return kind == eKind::none; }

    eKind kind = eKind::none;
    int32_t number = 0; // The constant, or the channel id.
    int bit = 0;
};
