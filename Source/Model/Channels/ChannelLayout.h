#pragma once

#include "Model/Description/ChannelSpace.h"

#include <cstdint>

// Channel ids that one channel of a class takes.
constexpr int idsPerChannel(uint8_t spaceClass)
{
    return spaceClass == channelClass::bytes16 ? 8 : spaceClass == channelClass::bits32 ? 2 : 1;
}

// Where each class of channels begins among the ids: 8-bit from 0, then u8x16, 32-bit and 16-bit.
struct eChannelLayout
{
    uint16_t eightBitCount = 1024; // Without the placeholders that round the class up.
    uint16_t firstU8x16Id = 1024;
    uint16_t first32BitId = 1024;
    uint16_t first16BitId = 1024;
    uint16_t endId = 2048;

    constexpr uint8_t classOf(unsigned id) const
    {
        if (id < firstU8x16Id)
            return channelClass::bits8;
        if (id < first32BitId)
            return channelClass::bytes16;
        return id < first16BitId ? channelClass::bits32 : channelClass::bits16;
    }

    constexpr uint16_t nextChannelId(unsigned id) const
    {
        return static_cast<uint16_t>(id + idsPerChannel(classOf(id)));
    }

    // False for the further ids of a channel that takes several.
    constexpr bool startsChannel(unsigned id) const
    {
        const uint8_t spaceClass = classOf(id);
        const unsigned first = spaceClass == channelClass::bytes16 ? firstU8x16Id : first32BitId;
        return (id - first) % idsPerChannel(spaceClass) == 0;
    }

    bool operator==(const eChannelLayout&) const = default;
};
