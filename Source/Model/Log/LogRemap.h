#pragma once

#include "Common/Bytes.h"
#include "Model/Channels/ChannelIds.h"
#include "Model/Image/NameEntry.h"

#include <array>
#include <optional>
#include <vector>

struct eLogBaseMap;

// For each channel id of a log, the client's channel that takes its data.
using eLogRemap = std::array<uint16_t, maxChannels>;
constexpr uint16_t droppedChannel = 0xFFFF;

eLogRemap makeIdentityRemap();

// The names of the user's channels in an 0xE9 packet. Nothing when its areas do not lie inside it.
std::optional<std::vector<eUberNameEntry>> parseLogNamePacket(eByteSpan packet);

// Matches the firmware's channels by group and id, and the user's by name. What finds no match is dropped.
eLogRemap makeLogRemap(const eLogBaseMap& log, const std::vector<eUberNameEntry>& userNames);

// For a log that has not named the user's channels: they keep their places in the pools.
eLogRemap makeLogRemapWithoutNames(const eLogBaseMap& log);
