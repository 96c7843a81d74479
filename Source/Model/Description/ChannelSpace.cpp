/*
 * Adds up the channel slots of each class in saturating 16-bit counters, for single channels and
 * for whole structures.
 */
#include "Model/Description/ChannelSpace.h"

#include "Model/Channels/ChannelDef.h"

#include <algorithm>
#include <limits>

namespace
{
// Saturates, so that a description with absurdly many channels is refused instead of wrapping round to few.
void grow(uint16_t& counter, int64_t slots)
{
    counter = static_cast<uint16_t>(std::min<int64_t>(counter + slots, std::numeric_limits<uint16_t>::max()));
}
}

void eChannelSpace::add(const eChannelSpace& other)
{
    for (size_t spaceClass = 0; spaceClass < channelClass::count; ++spaceClass)
        grow(slots[spaceClass], other[spaceClass]);
}

eChannelSpace eChannelSpace::sum(const eChannelSpace& a, const eChannelSpace& b)
{
    eChannelSpace result = a;
    result.add(b);
    return result;
}

void eChannelSpace::addChannel(const eChannelDef& channel)
{
    // A channel with count 0 still takes one element: count 0 with 2 ids adds 2. The 64-bit
    // product keeps large counts from wrapping before grow() cuts them at 65535.
    grow(slots[channel.getSpaceClass()], std::max<int64_t>(channel.count, 1) * channel.getIdCount());
}

uint16_t eChannelSpace::get(const eChannelDef& channel) const
{
    return slots[channel.getSpaceClass()];
}
