#pragma once

#include "Model/Channels/ChannelIds.h"
#include "Model/Description/ChannelSpace.h"

#include <cstdint>
#include <optional>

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

    // From the ids that each class takes. Nothing when there are too many.
    static constexpr std::optional<eChannelLayout> fromIdCounts(const std::array<int, channelClass::count>& ids)
    {
        const int u8x16 = (ids[channelClass::bits8] + 3) / 4 * 4; // The device aligns the wide values.
        const int bits32 = u8x16 + ids[channelClass::bytes16];
        const int bits16 = bits32 + ids[channelClass::bits32];
        const int end = bits16 + ids[channelClass::bits16];
        if (end > maxChannels)
            return std::nullopt;
        return eChannelLayout{uint16_t(ids[channelClass::bits8]), uint16_t(u8x16), uint16_t(bits32), uint16_t(bits16),
                              uint16_t(end)};
    }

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
