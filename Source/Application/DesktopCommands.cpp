// The Desktops and Windows menus, and the commands that open a pane.

#include "Application/FrameCommands.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPaneCaption.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/PaneNavigation.h"
#include "UI/Panes/TabWindow.h"

namespace
{
// A description and a pattern, separated by a bar as wxWidgets file dialogs expect; opening and
// saving share it.
constexpr const char* layoutWildcard = "Layout files (*.vellixlayout)|*.vellixlayout";

// One row per command that does nothing but show a pane. The fields mirror what addDesktopCommands
// passes on for its other commands, and type serves twice: to ask the factory whether it knows the
// pane, and to show it.
struct ePaneCommand
{
    int commandId;
    const char* label;
    eKey action;
    const char* keyId;
    eShortcut defaultKey;
    const char* title;
    const char* type;
};

// The array has static storage, which the handlers depend on: they keep references to its rows.
// Empty braces in the place of the key leave the command without a default shortcut. Designated
// initializers must follow the order in which the members are declared, so key comes before shift.
constexpr ePaneCommand paneCommands[] = {
    {command::showUndoList,
     "&Show undo list...",
     eKey{85},
     "eKEY_GLOBAL_UNDO_LIST",
     {},
     "Edit->Show undo list",
     paneType::undoList},
    {command::loggedChannels,
     "Logged Channels",
     eKey{107},
     "eKEY_GLOBAL_LOGGED_CHANNELS",
     {.key = WXK_F8},
     "Tools->Logged Channels",
     paneType::loggedChannels},
    {command::projectTree,
     "Project Tree",
     eKey{108},
     "eKEY_GLOBAL_PROJECT_TREE",
     {.key = WXK_F7, .shift = true},
     "Tools->Project Tree",
     paneType::projectTree},
    {command::variablesInspector,
     "Variables Inspector",
     eKey{109},
     "eKEY_GLOBAL_VARIABLES_INSPECTOR",
     {.key = WXK_F11, .shift = true},
     "Tools->Variables Inspector",
     paneType::channelsInspector},
    {command::smartGridPanel,
     "Smart Grid Panel",
     eKey{110},
     "eKEY_GLOBAL_SMART_GRID_WINDOW",
     {},
     "Tools->Smart Grid Panel",
     paneType::smartGrid},
};

// Stored desktops replace the current ones only after OK. Cancel is the preselected button, so a
// hasty Enter discards nothing.
void OnRevertDesktops()
{
    if (showMessageBox("Reverting desktops will revert all changes related to desktops.",
                       wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING) == wxOK)
        theMainFrame->loadDesktops();
}

void OnOpenDesktopsTemplate()
{
    // Without a chosen path nothing is loaded and the desktops stay as they are.
    if (const auto path = thePrompter->askFileToOpen({"Open desktops layout", layoutWildcard, userPath(), {}}))
        theChildrenManager->loadDesktops(*path);
}

// Unlike the store command, which goes straight to the main frame, this one asks for a file and
// leaves the writing to the children manager.
void OnSaveDesktopsTemplate()
{
    if (const auto path = thePrompter->askFileToSave({"Save desktops layout", layoutWildcard, userPath(), {}}))
        theChildrenManager->saveDesktops(*path);
}

// Loads through the same call as a template, but from the installed layout instead of a file the
// user picks. No is the preselected answer.
void OnRestoreDesktopsToDefault()
{
    if (showMessageBox("Do you want to restore your desktops to default?", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) ==
        wxYES)
        theChildrenManager->loadDesktops(installedLayoutPath());
}
}

// Adds the desktop, window and pane commands to the table, each with its description and handler.
// thePaneFactory must exist and know its panes by now, because the pane rows are checked against
// it during this call. The handlers given here look up theMainFrame and theChildrenManager only
// when a command runs.
void addDesktopCommands(eCommandTable& commands)
{
    eContainerWindow::addCommands(commands);
    commands.add({.id = command::revertDesktops,
                  .label = "&Revert desktops",
                  .tool = {"Restore desktops", "Restore desktops", "openDesktops"},
                  .action = eKey{122},
                  .keyId = "eKEY_GLOBAL_REVERT_CURRENT_DESKTOPS",
                  .title = "Desktops->Revert desktops"},
                 OnRevertDesktops);
    // Runs without a question, whereas reverting and restoring ask first, since those replace the
    // desktops on screen.
    commands.add({.id = command::storeDesktops,
                  .label = "&Store desktops",
                  .tool = {"Store desktops", "Store desktops", "saveDesktops"},
                  .action = eKey{123},
                  .keyId = "eKEY_GLOBAL_SAVE_CURRENT_DESKTOPS",
                  .title = "Desktops->Store desktops"},
                 [] { theMainFrame->saveCurrentDesktops(); });
    commands.add({.id = command::openDesktopsTemplate,
                  .label = "Open desktops &template...",
                  .action = eKey{124},
                  .keyId = "eKEY_GLOBAL_OPEN_DESKTOPS_TEMPLATE",
                  .title = "Desktops->Open desktops template"},
                 OnOpenDesktopsTemplate);
    commands.add({.id = command::saveDesktopsTemplate,
                  .label = "S&ave desktops template...",
                  .action = eKey{125},
                  .keyId = "eKEY_GLOBAL_SAVE_DESKTOPS_TEMPLATE",
                  .title = "Desktops->Save desktops template"},
                 OnSaveDesktopsTemplate);
    commands.add({.id = command::restoreDesktopsToDefault,
                  .label = "Restore desktops to default",
                  .action = eKey{121},
                  .keyId = "eKEY_GLOBAL_RESTORE_DESKTOPS_TO_DEFAULT",
                  .title = "Desktops->Restore desktops to default"},
                 OnRestoreDesktopsToDefault);
    commands.add({.id = command::addNewPanel,
                  .label = "&Add new panel",
                  .tool = {"Add panel", "Add panel", "addPane"},
                  .action = eKey{126},
                  .keyId = "eKEY_GLOBAL_ADD_NEW_PANE",
                  .defaultKey = {.key = WXK_F9},
                  .title = "Desktops->Add new panel"},
                 [] { theMainFrame->chooseAndAddNewPaneAtEnd(); });
    // Takes the key of the add command with Shift held: F9 adds a panel, Shift+F9 replaces one.
    commands.add({.id = command::replacePanel,
                  .label = "Replace panel",
                  .action = eKey{128},
                  .keyId = "eKEY_GLOBAL_REPLACE_PANE",
                  .defaultKey = {.key = WXK_F9, .shift = true},
                  .title = "Desktops->Replace panel"},
                 [] { theMainFrame->replacePane3(); });
    addPaneNavigationCommands(commands);
    addPaneMenuCommands(commands);

    // Label, action and key all derive from the index: 0 gives "Desktop &1", action 112 and
    // Ctrl+1. This works for up to nine desktops, where index 8 gives action 120 and Ctrl+9. Index
    // 9 would reach action 121, which restoring the defaults already uses, and the character after
    // '9', which is a colon. The handler captures the index by value, because the loop variable is
    // gone when the command runs.
    for (int index = 0; index < command::selectDesktopCount; ++index)
        commands.add({.id = command::selectDesktop1 + index,
                      .label = wxString::Format("Desktop &%i", index + 1),
                      .action = eKey{112 + index},
                      .keyId = wxString::Format("eKEY_GLOBAL_DESKTOP_%i", index + 1),
                      .defaultKey = {.key = '1' + index, .ctrl = true},
                      .title = wxString::Format("Desktops->Select desktop %i", index + 1)},
                     [index] { theMainFrame->desktopTabs().selectTab(index, false); });
    // Next and previous share one function and differ only in the sign of the step.
    commands.add({.id = command::nextDesktop,
                  .label = "&Next desktop",
                  .action = eKey{129},
                  .keyId = "eKEY_GLOBAL_NEXT_DESKTOP",
                  .defaultKey = {.key = WXK_TAB, .ctrl = true},
                  .title = "Desktops->Next desktop"},
                 [] { theMainFrame->selectNeighbourDesktop(+1); });
    commands.add({.id = command::previousDesktop,
                  .label = "P&revious desktop",
                  .action = eKey{130},
                  .keyId = "eKEY_GLOBAL_PREVIOUS_DESKTOP",
                  .defaultKey = {.key = WXK_TAB, .ctrl = true, .shift = true},
                  .title = "Desktops->Previous desktop"},
                 [] { theMainFrame->selectNeighbourDesktop(-1); });
    // Tab alone moves between windows and Ctrl+Tab between desktops; adding Shift reverses either
    // one.
    commands.add({.id = command::nextWindow,
                  .label = "&Next window",
                  .action = eKey{133},
                  .keyId = "eKEY_GLOBAL_NEXT_WINDOW",
                  .defaultKey = {.key = WXK_TAB},
                  .title = "Windows->Next window"},
                 [] { theChildrenManager->activateNext(); });
    commands.add({.id = command::previousWindow,
                  .label = "&Previous window",
                  .action = eKey{134},
                  .keyId = "eKEY_GLOBAL_PREVIOUS_WINDOW",
                  .defaultKey = {.key = WXK_TAB, .shift = true},
                  .title = "Windows->Previous window"},
                 [] { theChildrenManager->activatePrevious(); });

    // The loop variable has to stay a reference. The handler captures it by reference and so
    // refers to the static row itself, which outlives this function; a copy made for each turn of
    // the loop would be gone by the time the command runs.
    for (const ePaneCommand& entry : paneCommands)
    {
        // A pane type that the factory does not know gets no command at all, so neither its label
        // nor its default key is registered here.
        if (thePaneFactory->knows(entry.type))
            commands.add({.id = entry.commandId,
                          .label = entry.label,
                          .action = entry.action,
                          .keyId = entry.keyId,
                          .defaultKey = entry.defaultKey,
                          .title = entry.title},
                         [&entry] { theMainFrame->showPane(entry.type); });
    }
}
