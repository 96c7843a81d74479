#pragma once

#include "Common/Single.h"

#include <wx/defs.h>

#include <functional>
#include <map>
#include <vector>

// The ids of the main frame's commands.
namespace command
{
constexpr int openProject = wxID_OPEN;
constexpr int saveProject = wxID_SAVE;
constexpr int saveProjectAs = wxID_SAVEAS;
constexpr int exit = wxID_EXIT;
constexpr int undo = wxID_UNDO;
constexpr int redo = wxID_REDO;
constexpr int about = wxID_ABOUT;
constexpr int exportVariables = 8201;
constexpr int showUndoList = 8207;
constexpr int restoreToDefaults = 8215;
constexpr int addNewPanel = 8216;
constexpr int replacePanel = 8217;
constexpr int toggleLog = 8218;
constexpr int upgradeFirmware = 8219;
constexpr int offerFirmwareUpgrade = 8220;
constexpr int buildPackage = 8221;
constexpr int toggleFullScreen = 8222;
constexpr int makePermanent = 8225;
constexpr int memoryDump = 8233;
constexpr int revertDesktops = 8234;
constexpr int storeDesktops = 8235;
constexpr int nextWindow = 8236;
constexpr int previousWindow = 8237;
constexpr int selectDesktop1 = 8261; // And the eight ids after it.
constexpr int selectDesktopCount = 9;
constexpr int contributors = 8280;
constexpr int viewHelp = 8281;
constexpr int onlineChangeLog = 8287;
constexpr int customizeKeys = 8288;
constexpr int openDesktopsTemplate = 8290;
constexpr int saveDesktopsTemplate = 8291;
constexpr int restoreDesktopsToDefault = 8292;
constexpr int nextDesktop = 8293;
constexpr int previousDesktop = 8294;
constexpr int options = 8302;
constexpr int runUnitTests = 8303;
constexpr int generateHelpFiles = 8304;
constexpr int helpEditor = 8305;
constexpr int keypadEmulator = 8308;
constexpr int loggedChannels = 8309;
constexpr int tuneDisplay = 8310;
constexpr int projectTree = 8311;
constexpr int variablesInspector = 8314;
constexpr int smartGridPanel = 8316;
constexpr int restartProject = 8317;
constexpr int readDataFromDevice = 8318;
constexpr int deviceSelector = 8319;
constexpr int setDevice1 = 8320; // And the four ids after it.
constexpr int setDeviceCount = 5;
constexpr int programEncryptionKey = 8325;
constexpr int setDeviceName = 8326;
constexpr int writeTestPageUrl = 8327;
constexpr int writeEmptyUrl = 8328;
constexpr int writeZeroUrl = 8329;
constexpr int rebootDevice = 8330;
constexpr int reconnect = 8331;
constexpr int browseFlashDrive = 8355;
constexpr int setRealTimeClock = 8356;
constexpr int pinoutPage = 8357;
constexpr int setMeters = 8359;
constexpr int dbcToCanx = 8360;
constexpr int memoryReport = 8361;
constexpr int refreshTick = 25199;
constexpr int testOutputs = 25200;
constexpr int assignedOutputs = 25201;
constexpr int assignedInputs = 25202;
constexpr int apsTuner = 25203;
constexpr int dbwTuner = 25204;
constexpr int vvtTuner = 25205;
constexpr int captureSelectedChild = 25206;
} // namespace command

// What each command does. The menus, the tool bar and the keys offer only the commands added here.
class eCommandTable
{
public:
    using eHandler = std::function<void()>;

    void add(int commandId, eHandler handler);
    bool knows(int commandId) const;
    std::vector<int> ids() const;
    // False when the command is not known.
    bool run(int commandId) const;

private:
    std::map<int, eHandler> m_handlers;
};

inline eSingle<eCommandTable> theCommands;
