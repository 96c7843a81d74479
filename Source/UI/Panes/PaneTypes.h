#pragma once

#include <wx/string.h>

// The type names by which layout files, the pane catalogue and commands ask for a pane.
namespace paneType
{
constexpr const char* channelReport = "ChannelReport";
constexpr const char* channelsInspector = "ChannelsInspector";
constexpr const char* gauge = "Gauge";
constexpr const char* graphLog = "GraphLog";
constexpr const char* helpPanel = "HelpPanel";
constexpr const char* loggedChannels = "LoggedChannels";
constexpr const char* longTermFuelTrimTable = "LongTermFuelTrimTable";
constexpr const char* obd2ErrorList = "OBD2ErrorList";
constexpr const char* projectTree = "ProjectTree";
constexpr const char* scatterPlot = "ScatterPlot";
constexpr const char* scope = "Scope2";
constexpr const char* smartGrid = "SmartGrid";
constexpr const char* table = "Table";
constexpr const char* textLog = "TextLog";
constexpr const char* tuneDisplayPanel = "TuneDisplayPanel";
constexpr const char* undoList = "UndoList";
} // namespace paneType

// What identifies a pane, and all that is needed to build it again. The path names the object shown
// (a table, a log group); it is empty for the types of which there is only one pane.
struct ePaneId
{
    wxString type;
    wxString path;

    bool operator==(const ePaneId&) const = default;
};

// The families of panes that can be asked to rebuild together.
enum eWindowType
{
    WT_UNDEFINED,
    WT_VARIABLES,
    WT_TABLE,
    WT_RTLOG,
    WT_LOGGED_CHANNELS,
    WT_OUTPUT_MONITOR,
    WT_ANALOG_MONITOR,
    WT_VARIABLES_INSPECTOR,
    WT_SECTION_TIMES,
};
