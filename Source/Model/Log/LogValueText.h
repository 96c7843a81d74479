#pragma once

#include <wx/string.h>

#include <cstdint>
#include <optional>

// The value of a channel, or of one bit of it, at the log's cursor, as lists show it: scaled, or by its name in the
// channel's enumeration. Nothing when the log has no value there.
std::optional<wxString> formatValueAtCursor(uint32_t reference);
