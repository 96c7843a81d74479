// The ids and places of the small-device window's commands. Its buttons, its "More..." menu, the tool bars over the
// project and the transmit list are built from the rows that the window puts into its command table.
#pragma once

#include <wx/defs.h>

namespace tarselCommand
{
constexpr int deviceList = 8319;
constexpr int refresh = wxID_REFRESH;
constexpr int upgrade = 8219;
constexpr int more = wxID_MORE;
constexpr int setComment = 25224;
constexpr int userManual = 25225;
constexpr int setBitRate = 25226;
constexpr int mountFile = 25227;
constexpr int mountServer = 25228;
constexpr int loadProject = wxID_OPEN;
constexpr int saveProject = wxID_SAVE;
constexpr int restoreDefaults = wxID_RESET;
constexpr int exportCanx = 25132;
constexpr int exportDbc = 25133;
constexpr int exportHtml = 25134;
constexpr int about = wxID_ABOUT;
constexpr int clearTrace = wxID_CLEAR;
constexpr int saveTrace = wxID_SAVEAS;
constexpr int startFrames = 25145;
constexpr int pauseFrames = 25146;
constexpr int addFrame = wxID_ADD;
constexpr int deleteFrames = wxID_DELETE;
constexpr int editFrame = wxID_EDIT;
constexpr int transmitList = 25229;
constexpr int framesList = 25230;
constexpr int tools = 25231;
constexpr int firstTool = 25232; // The device's tools, one id each, up to `lastTool`.
constexpr int lastTool = 90767;
} // namespace tarselCommand

// Where the window's commands apply.
namespace tarselPlace
{
constexpr const char* window = "Small devices";
constexpr const char* transmit = "Transmit";
} // namespace tarselPlace
