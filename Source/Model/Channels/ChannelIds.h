#pragma once

#include "Model/Image/ChannelReference.h"

// A channel id is an index into the channel table of the log map, and into that of the log store.
constexpr int maxChannels = channelRef::idMask + 1;
constexpr uint16_t noChannel = channelRef::none;
