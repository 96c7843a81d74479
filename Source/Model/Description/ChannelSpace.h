#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct eChannelDef;

// The classes in which channel ids are handed out, in id order.
namespace channelClass
{
constexpr uint8_t bits8 = 0;
constexpr uint8_t bytes16 = 1;
constexpr uint8_t bits32 = 2;
constexpr uint8_t bits16 = 3;
constexpr size_t count = 4;
}

// One counter for each class of channel. By its owner it holds totals (the slots that a structure's channels take),
// offsets (where a field's channels start inside its owner's) or the first channel ids of one instance.
struct eChannelSpace
{
    std::array<uint16_t, channelClass::count> slots{};

    uint16_t& operator[](size_t spaceClass) { return slots[spaceClass]; }
    uint16_t operator[](size_t spaceClass) const { return slots[spaceClass]; }
    bool operator==(const eChannelSpace&) const = default;

    void clear() { slots = {}; }
    void add(const eChannelSpace& other);
    static eChannelSpace sum(const eChannelSpace& a, const eChannelSpace& b);

    // Counts the slots of every element of the channel.
    void addChannel(const eChannelDef& channel);
    uint16_t get(const eChannelDef& channel) const;
};
