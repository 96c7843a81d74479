#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>

// The lowest raw value of a channel fed by a float, which stands for a sample that its channel cannot carry (NaN,
// infinite or beyond its range): shown as noValueText, drawn as a gap and exported as an empty cell.
bool isNoValueSample(uint16_t channelId, int64_t raw);
// Of a whole channel, for readers that go through many samples.
bool hasNoValueMarker(uint16_t channelId);
constexpr int64_t noValueSample = INT32_MIN;
inline constexpr const char* noValueText = "---";

// The value of a channel, or of one bit of it, at the log's cursor, as lists show it: scaled, or by its name in the
// channel's enumeration; noValueText for a sample that stands for no value. Nothing when the log has no value there.
std::optional<wxString> formatValueAtCursor(uint32_t reference);
