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
constexpr const char* layoutWildcard = "Layout files (*.vellixlayout)|*.vellixlayout";

struct ePaneCommand
{
    int commandId;
    const char* label;
    eKey action;
    const char* type;
};

constexpr ePaneCommand paneCommands[] = {
    {command::showUndoList, "&Show undo list...", eKEY_GLOBAL_UNDO_LIST, paneType::undoList},
    {command::loggedChannels, "Logged Channels", eKEY_GLOBAL_LOGGED_CHANNELS, paneType::loggedChannels},
    {command::projectTree, "Project Tree", eKEY_GLOBAL_PROJECT_TREE, paneType::projectTree},
    {command::variablesInspector, "Variables Inspector", eKEY_GLOBAL_VARIABLES_INSPECTOR, paneType::channelsInspector},
    {command::smartGridPanel, "Smart Grid Panel", eKEY_GLOBAL_SMART_GRID_WINDOW, paneType::smartGrid},
};

void OnRevertDesktops()
{
    if (showMessageBox("Reverting desktops will revert all changes related to desktops.",
                       wxOK | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING) == wxOK)
        theMainFrame->loadDesktops();
}

void OnOpenDesktopsTemplate()
{
    if (const auto path = thePrompter->askFileToOpen({"Open desktops layout", layoutWildcard, userPath(), {}}))
        theChildrenManager->loadDesktops(*path);
}

void OnSaveDesktopsTemplate()
{
    if (const auto path = thePrompter->askFileToSave({"Save desktops layout", layoutWildcard, userPath(), {}}))
        theChildrenManager->saveDesktops(*path);
}

void OnRestoreDesktopsToDefault()
{
    if (showMessageBox("Do you want to restore your desktops to default?", wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION) ==
        wxYES)
        theChildrenManager->loadDesktops(installedLayoutPath());
}
}

void addDesktopCommands(eCommandTable& commands)
{
    eContainerWindow::addCommands(commands);
    commands.add({.id = command::revertDesktops,
                  .label = "&Revert desktops",
                  .tool = {"Restore desktops", "Restore desktops", "openDesktops"},
                  .action = eKEY_GLOBAL_REVERT_CURRENT_DESKTOPS},
                 OnRevertDesktops);
    commands.add({.id = command::storeDesktops,
                  .label = "&Store desktops",
                  .tool = {"Store desktops", "Store desktops", "saveDesktops"},
                  .action = eKEY_GLOBAL_SAVE_CURRENT_DESKTOPS},
                 [] { theMainFrame->saveCurrentDesktops(); });
    commands.add({.id = command::openDesktopsTemplate,
                  .label = "Open desktops &template...",
                  .action = eKEY_GLOBAL_OPEN_DESKTOPS_TEMPLATE},
                 OnOpenDesktopsTemplate);
    commands.add({.id = command::saveDesktopsTemplate,
                  .label = "S&ave desktops template...",
                  .action = eKEY_GLOBAL_SAVE_DESKTOPS_TEMPLATE},
                 OnSaveDesktopsTemplate);
    commands.add({.id = command::restoreDesktopsToDefault,
                  .label = "Restore desktops to default",
                  .action = eKEY_GLOBAL_RESTORE_DESKTOPS_TO_DEFAULT},
                 OnRestoreDesktopsToDefault);
    commands.add({.id = command::addNewPanel,
                  .label = "&Add new panel",
                  .tool = {"Add panel", "Add panel", "addPane"},
                  .action = eKEY_GLOBAL_ADD_NEW_PANE},
                 [] { theMainFrame->chooseAndAddNewPaneAtEnd(); });
    commands.add({.id = command::replacePanel, .label = "Replace panel", .action = eKEY_GLOBAL_REPLACE_PANE},
                 [] { theMainFrame->replacePane3(); });
    addPaneNavigationCommands(commands);
    addPaneMenuCommands(commands);

    for (int index = 0; index < command::selectDesktopCount; ++index)
        commands.add({.id = command::selectDesktop1 + index,
                      .label = wxString::Format("Desktop &%i", index + 1),
                      .action = static_cast<eKey>(eKEY_GLOBAL_DESKTOP_1 + index)},
                     [index] { theMainFrame->desktopTabs().selectTab(index, false); });
    commands.add({.id = command::nextDesktop, .label = "&Next desktop", .action = eKEY_GLOBAL_NEXT_DESKTOP},
                 [] { theMainFrame->selectNeighbourDesktop(+1); });
    commands.add({.id = command::previousDesktop, .label = "P&revious desktop", .action = eKEY_GLOBAL_PREVIOUS_DESKTOP},
                 [] { theMainFrame->selectNeighbourDesktop(-1); });
    commands.add({.id = command::nextWindow, .label = "&Next window", .action = eKEY_GLOBAL_NEXT_WINDOW},
                 [] { theChildrenManager->activateNext(); });
    commands.add({.id = command::previousWindow, .label = "&Previous window", .action = eKEY_GLOBAL_PREVIOUS_WINDOW},
                 [] { theChildrenManager->activatePrevious(); });

    for (const ePaneCommand& entry : paneCommands)
    {
        if (thePaneFactory->knows(entry.type))
            commands.add({.id = entry.commandId, .label = entry.label, .action = entry.action},
                         [&entry] { theMainFrame->showPane(entry.type); });
    }
}
