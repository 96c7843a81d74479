#pragma once

// The user's command "set the log frequency", for every window that offers it. A change that fits is one undo step and
// goes to the device at once. One that does not is explained in a message and changes nothing. Each returns whether
// something changed.

#include "Model/Channels/LogFrequency.h"

#include <wx/string.h>

#include <cstdint>
#include <optional>
#include <span>

// A profile's index; nothing for both.
using eLogProfileChoice = std::optional<int>;

bool setChannelLogFrequency(uint16_t channel, eLogFrequency frequency, eLogProfileChoice profile = {});
bool setChannelsLogFrequency(std::span<const uint16_t> channels, eLogFrequency frequency, const wxString& undoName);

// Sets the group's available channels, or turns all of its channels off.
bool setGroupLogFrequency(int groupIndex, eLogFrequency frequency, eLogProfileChoice profile = {});
