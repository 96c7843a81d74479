// The one file that knows every feature. What is not named here is not offered anywhere.

#include "Application/Features.h"

#include "Application/CommandLine.h"
#include "Application/FrameCommands.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Log/LogStore.h"
#include "Model/Sensors/CalibrationManager.h"
#include "UI/CanFiles/CanFileCommands.h"
#include "UI/CanFrames/ReceiveFrameDialog.h"
#include "UI/CanFrames/TransmitDialog.h"
#include "UI/Dialogs/ReportWindowDialog.h"
#include "UI/Dialogs/SetMetersDialog.h"
#include "UI/Dialogs/ToolBarHelper.h"
#include "UI/Elements/ElementEditors.h"
#include "UI/Elements/OperationsEditorDialog.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Graphs/Analysis/ChannelReportWindow.h"
#include "UI/Graphs/Analysis/ScatterPlotWindow.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/GraphObjects.h"
#include "UI/Graphs/Scope/ScopeWindow.h"
#include "UI/Help/HelpCommands.h"
#include "UI/Help/HelpPanel.h"
#include "UI/Keypads/KeyboardDialog.h"
#include "UI/Logs/Downloads/DownloadLogDialogSTRELL.h"
#include "UI/Logs/Downloads/DownloadLogDialogUSB.h"
#include "UI/Logs/LogGroupWindow.h"
#include "UI/Logs/LoggedChannelsWindow.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCore.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/LogFrequencyMenu.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/SettingHelp.h"
#include "UI/Panes/Shell.h"
#include "UI/Panes/ShellSections.h"
#include "UI/Sensors/SensorCommands.h"
#include "UI/Sensors/SensorWizardSet.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SmartGridWindow.h"
#include "UI/Tables/TableDialog.h"
#include "UI/Tables/TableObjects.h"
#include "UI/Tables/TableWindow.h"
#include "UI/Tables/UndoListView.h"
#include "UI/Tuners/ApsTunerDialog.h"
#include "UI/Tuners/DbwTunerDialog.h"
#include "UI/Tuners/VvtTunerDialog.h"

// Layout sections are loaded and stored in this order.
struct eFeatures::eOwners
{
    // Members are built from top to bottom and destroyed from bottom to top, so their order sets
    // the lifetimes as well as the layout sections. Moving one changes both.
    eGraphObjects graphs;
    eChannelSimulatorSection channelSimulator;
    eGraphColoursSection graphColours;
    eLogObjects logs;
    eSingleOwner<eTuneDisplayCore> tuneDisplay{theTuneDisplay};

    eTableObjects tables;
    eSingleOwner<eCalibrationManager> calibrations{theCalibrationManager};
    eSingleOwner<eSettingHelp> settingHelp{theSettingHelp};
    // Kept as a member so that the reports last as long as the features. Being last, it is
    // destroyed first, before the calibrations and the other objects above.
    eSubscription conversionReports = showConversionReports();
};

namespace
{
// Each pane type with the keys that it handles itself.
void addPaneTypes(ePaneFactory& panes, eCommandTable& commands)
{
    // Panes that open with a path are registered by addWithPath and a create function; the others
    // by their class, or by a create function through add. A new pane type needs its line here,
    // and its own keys beside it.
    panes.addWithPath(paneType::smartGrid, createSmartGridPane);
    addSmartGridCommands(commands);
    addLogFrequencyCommands(commands, "Smart Grid", false);
    panes.add<eProjectTreeWindow>(paneType::projectTree);
    eProjectTreeWindow::addCommands(commands);
    panes.addWithPath(paneType::table, createTablePane);
    panes.add(paneType::longTermFuelTrimTable, createFuelTrimPane);
    eTableWindow::addCommands(commands);
    panes.add<eScopeWindow>(paneType::scope);
    eScopeWindow::addCommands(commands);
    panes.add<eUndoListView>(paneType::undoList);
    panes.addWithPath(paneType::textLog, createTextLogPane);
    panes.add(paneType::channelsInspector, createVariablesInspectorPane);
    eLogGroupWindow::addCommands(commands);
    panes.add<eLoggedChannelsWindow>(paneType::loggedChannels);
    // The same helper as for the smart grid, called again with this pane's place, so that each of
    // the two panes has its own set of these commands.
    addLogFrequencyCommands(commands, eLoggedChannelsWindow::place);
    panes.addWithPath(paneType::scatterPlot, createScatterPlotPane);
    eLogUserWindow::addOpenCommands(commands, eScatterPlotWindow::place);
    panes.add<eChannelReportWindow>(paneType::channelReport);
    panes.add<eGraphLogWindow>(paneType::graphLog);
    eGraphLogWindow::addCommands(commands);
    panes.add<eTuneDisplayPanel>(paneType::tuneDisplayPanel);
    panes.add<eHelpPanel>(paneType::helpPanel);
    eTuneDisplayCore::addCommands(commands);
    addSensorFeatures(panes, commands);
}

void addElementEditors(eAdapterRegistry& elements)
{
    // Elements are matched to editors by the type name as text. The compiler does not check it, so
    // a renamed element type needs its string changed here too. The template makes a plain
    // function for each dialog class; elements that need more than that have a function of their
    // own.
    elements.registerEditor("eNumber", showElementDialog<eNumberEditorDialog>);
    elements.registerEditor("eLogical", showElementDialog<eFunctionEditorDialog>);
    elements.registerEditor("eTable", editTableElement);
    elements.registerEditor("eCanbusReceiveFrame", editReceiveFrame);
    elements.registerEditor("eCanbusTransmitFrame", editTransmitFrame);
    elements.registerEditor("eCanbusKeyboard", editKeyboard);
    registerCanImporters(elements);
}

void browseDeviceLogs()
{
    // The flag is read at each call, so one command with one label and key serves both kinds of
    // product.
    if (theProductFlags->internalLogDownload)
        downloadInternalLogs(theShell->frame());
    else
        showUsbLogDownloadDialog(theShell->frame());
}

void addCommands(eCommandTable& commands)
{
    addProjectCommands(commands);
    addDeviceCommands(commands);
    addFirmwareCommands(commands);
    addDesktopCommands(commands);
    addToolCommands(commands);
    addCanFileCommands(commands);
    addHelpCommands(commands);
    // One row serves two menu entries: the "Load log" submenu of File, and the Devices menu.
    commands.add({.id = command::browseFlashDrive,
                  .label = "Browse PC connected flash drive...",
                  .action = eKey{75},
                  .keyId = "eKEY_GLOBAL_BROWSE_FLASH_DRIVE",
                  .defaultKey = {.key = WXK_F4, .shift = true},
                  .title = "File->Browse PC connected flash drive"},
                 browseDeviceLogs);
    // The key id is the constant of eTuneDisplayCore, not a literal, so the two cannot drift
    // apart. The lambda follows theTuneDisplay only when the command runs.
    commands.add({.id = command::tuneDisplay,
                  .label = "Tune Display",
                  .action = eKey{106},
                  .keyId = eTuneDisplayCore::keyId,
                  .defaultKey = {.key = WXK_F7},
                  .title = "Tools->Tune Display"},
                 [] { theTuneDisplay->toggleFloatingFrame(); });
    // The frame is asked for when the command runs, not when it is registered; the same holds for
    // the tuners below.
    commands.add({.id = command::apsTuner,
                  .label = "APS tuner...",
                  .action = eKey{100},
                  .keyId = "eKEY_GLOBAL_APS_TUNER",
                  .title = "Tools->APS tuner"},
                 [] { runApsTuner(theShell->frame()); });
    commands.add({.id = command::dbwTuner,
                  .label = "DBW tuner...",
                  .action = eKey{101},
                  .keyId = "eKEY_GLOBAL_DBW_TUNER",
                  .title = "Tools->DBW tuner"},
                 [] { runDbwTuner(theShell->frame()); });
    commands.add({.id = command::vvtTuner,
                  .label = "VVT tuner...",
                  .action = eKey{102},
                  .keyId = "eKEY_GLOBAL_VVT_TUNER",
                  .title = "Tools->VVT tuner"},
                 [] { runVvtTuner(theShell->frame()); });
    // Nothing offers it: no menu, and its key action raises nothing.
    commands.add(command::setMeters, [] { showSetMetersDialog(theShell->frame()); });
}

void openLogFile(const wxString& path)
{
    // The error is declared in the condition so that the else branch can still show it. The graph
    // pane opens only after the log has loaded.
    if (wxString error; theCommManager->loadLog(path, error, false))
        theShell->showPane(paneType::graphLog);
    else
        showErrorBox(error);
}

void compareLaps()
{
    // The one constant feeds both the comparison and the zoom, so the graph shows the laps that
    // were compared: lap 4 as red and lap 1 as blue. When the comparison fails, the zoom stays as
    // it is.
    constexpr eLapComparison laps{.lapRed = 4, .lapBlue = 1};
    if (theLogStore->compareLaps(laps))
        zoomGraphLogToLaps(laps.lapRed, laps.lapBlue);
}

void openFile(const wxString& path)
{
    // The case of the extension does not matter: "run.VELLIXLOG" opens as a log. Whatever matches
    // neither extension, even a name without one, is taken for a project.
    if (endsWithNoCase(path, ".vellixlog"))
        openLogFile(path);
    else if (endsWithNoCase(path, scopeFileExtension))
        openScopeFile(path);
    else
        openProject(path);
}
}

// The owned objects are made in the initializer, before the first registration in the body. The
// registries and the command table are dereferenced here, so they must exist before an eFeatures
// is made.
eFeatures::eFeatures() : m_owners{std::make_unique<eOwners>()}
{
    // The project tree's add menu offers the elements that have editors.
    addElementEditors(*theAdapterRegistry);
    addSensorWizards(*theSensorWizards);
    // Must come before addCommands, which calls addDesktopCommands: that one needs the pane types
    // to be registered.
    addPaneTypes(*thePaneFactory, *theCommands);
    addElementDialogCommands(*theCommands);
    eCanbusReceiveFrameDialog::addCommands(*theCommands);
    addCommands(*theCommands);
}

// Defaulted here and not in the header, because unique_ptr needs the complete eOwners to delete
// it, and the header only declares that type.
eFeatures::~eFeatures() = default;

void runCommandLine(const eCommandLine& commandLine)
{
    // Warnings come first, so the user learns which names are left out before the first file
    // opens. One unusable name does not stop the others.
    for (const wxString& name : commandLine.unusableNames)
        showMessageBox(unusableNameWarning(name), wxOK | wxICON_WARNING);
    for (const wxString& path : commandLine.files)
        openFile(path);
    // Comes after the files, so that a log named on the same command line is loaded before its
    // laps are compared.
    if (commandLine.compareLaps)
        compareLaps();
}
