#pragma once

// The menu entries and keys that choose a log frequency. Model/Log/LogFrequencyChange.h applies the choice.

#include "Model/Channels/LogFrequency.h"
#include "UI/wx/KeyBindings.h"

#include <wx/string.h>

#include <functional>
#include <optional>

class eCommandTable;
class wxKeyEvent;
class wxMenu;

// "1 Hz" to "500 Hz", and "Clear": the labels of the commands that choose a log frequency, in every place.
wxString logFrequencyLabel(eLogFrequency frequency);

// Those commands of the place, from the slowest to the fastest, a separator and "Clear", each followed by the suffix.
void appendLogFrequencyItems(wxMenu& menu, const wxString& place, const wxString& suffix = {});

// The same as the submenu "Set log frequency".
void appendLogFrequencyMenu(wxMenu& menu, bool enabled, const wxString& place);

// Nothing for a command that is none of those entries.
std::optional<eLogFrequency> logFrequencyOfCommand(int commandId);

// The rate that a key of the rows of addLogFrequencyCommands sets, pressed with exactly the modifiers that its row
// names: with Alt alone, the keys along the top of the keyboard run from "not logged" (`) to the fastest rate (8);
// Delete alone stops logging where `withDelete`. Nothing for any other key.
std::optional<eLogFrequency> logFrequencyOfKey(eShortcut pressed, bool withDelete = true);
std::optional<eLogFrequency> logFrequencyOfKey(const wxKeyEvent& event, bool withDelete = true);

// Logs a channel, if it is not, and shows it in the graph log; Insert without modifiers.
constexpr eShortcut showInGraphLogKey{WXK_INSERT};
bool isShowInGraphLogKey(eShortcut pressed);
bool isShowInGraphLogKey(const wxKeyEvent& event);

// Lists those keys, Delete if the place takes it too, and Insert, which logs a channel and shows it in the graph log.
void addLogFrequencyCommands(eCommandTable& commands, const wxString& place, bool deleteStops = true);
