// The Desktops and Windows menus, and the commands that open a pane.

#include "Application/FrameCommands.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/TabWindow.h"

namespace
{
constexpr const char* layoutWildcard = "Layout files (*.vellixlayout)|*.vellixlayout";

struct ePaneCommand
{
    int commandId;
    const char* type;
};

constexpr ePaneCommand paneCommands[] = {
    {command::showUndoList, paneType::undoList},    {command::loggedChannels, paneType::loggedChannels},
    {command::projectTree, paneType::projectTree},  {command::variablesInspector, paneType::channelsInspector},
    {command::smartGridPanel, paneType::smartGrid},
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
    commands.add(command::revertDesktops, OnRevertDesktops);
    commands.add(command::storeDesktops, [] { theMainFrame->saveCurrentDesktops(); });
    commands.add(command::openDesktopsTemplate, OnOpenDesktopsTemplate);
    commands.add(command::saveDesktopsTemplate, OnSaveDesktopsTemplate);
    commands.add(command::restoreDesktopsToDefault, OnRestoreDesktopsToDefault);
    commands.add(command::addNewPanel, [] { theMainFrame->chooseAndAddNewPaneAtEnd(); });
    commands.add(command::replacePanel, [] { theMainFrame->replacePane3(); });

    for (int index = 0; index < command::selectDesktopCount; ++index)
        commands.add(command::selectDesktop1 + index, [index] { theMainFrame->desktopTabs().selectTab(index, false); });
    commands.add(command::nextDesktop, [] { theMainFrame->selectNeighbourDesktop(+1); });
    commands.add(command::previousDesktop, [] { theMainFrame->selectNeighbourDesktop(-1); });
    commands.add(command::nextWindow, [] { theChildrenManager->activateNext(); });
    commands.add(command::previousWindow, [] { theChildrenManager->activatePrevious(); });

    for (const ePaneCommand& entry : paneCommands)
    {
        if (thePaneFactory->knows(entry.type))
            commands.add(entry.commandId, [&entry] { theMainFrame->showPane(entry.type); });
    }
}
