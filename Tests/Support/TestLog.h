// Logs made by hand, for tests that need no device.
#pragma once

#include "Model/Channels/LogMap.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"

// By full name, or by the name of a user's element. A wrong name ends the test.
uint16_t channelNamed(const wxString& name);

// A request for these channels and no others, the same in both profiles.
eLogRequest makeLogRequest(const std::vector<std::pair<uint16_t, eLogFrequency>>& channels);

// An 0xED packet of the first profile: the header, the samples, the terminator and the custom data.
eBytes makeDataFrame(const eLogRequest& request, int sequence, eByteSpan samples, eByteSpan customData = {});

// Adds samples at the end of the store's log, and moves the end behind them.
void appendLogSamples(uint16_t channel, eLogFrequency frequency, const std::vector<int32_t>& values);

// The sample of a channel whose period holds the tick, by time as the exporters read it (the cursor shows the one
// before); the newest at or after the end. Nothing when the channel holds no data.
std::optional<int64_t> loggedValueAt(uint16_t channel, int tick);

// Every sample that the store holds of a channel, run after run.
std::vector<int32_t> loggedSamples(uint16_t channel);
