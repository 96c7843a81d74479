#pragma once

// The menu entries and keys that choose a log frequency. Model/Log/LogFrequencyChange.h applies the choice.

#include "Model/Channels/LogFrequency.h"

#include <wx/string.h>

#include <functional>
#include <optional>

class eCommandTable;
class wxKeyEvent;
class wxMenu;

// For a window whose keys the user can change. Without it the menu shows those of logFrequencyOfKey().
using eFrequencyShortcuts = std::function<wxString(eLogFrequency)>;

// "1 Hz" to "500 Hz", a separator and "Clear", each followed by the suffix.
void appendLogFrequencyItems(wxMenu& menu, const wxString& suffix = {}, const eFrequencyShortcuts& shortcuts = {});

// The same as the submenu "Set log frequency".
void appendLogFrequencyMenu(wxMenu& menu, bool enabled, const eFrequencyShortcuts& shortcuts = {});

// Nothing for a command that is none of those entries.
std::optional<eLogFrequency> logFrequencyOfCommand(int commandId);

// With Alt held, the keys along the top of the keyboard run from "not logged" (`) to the fastest rate (8).
std::optional<eLogFrequency> logFrequencyOfAltKey(int keyCode);

// Those, and Delete.
std::optional<eLogFrequency> logFrequencyOfKey(const wxKeyEvent& event);

// Lists those keys, Delete if the place takes it too, and Insert, which logs a channel and shows it in the graph log.
void addLogFrequencyCommands(eCommandTable& commands, const wxString& place, bool deleteStops = true);
