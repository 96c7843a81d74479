/*
 * Runs the developers' commands in the application's main window and checks the dialogs they open
 * and the files they write. The dialog tests pass withModalDialog a command and a check, which
 * inspects the open dialog and then ends it. The export test queues an answer for the prompter
 * before running the command, then compares the messages and the files in a temporary folder.
 */
#include "Application/QarnoFrame.h"
#include "Common/SettingsStore.h"
#include "Model/Image/MemoryMap.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"

#include <wx/listctrl.h>
#include <wx/toolbar.h>

namespace
{

using DeveloperCommands = eOfflineApplicationTest;

TEST_F(DeveloperCommands, TheMemoryReportOpensFromTheToolsMenu)
{
    withModalDialog([this] { runCommand(command::memoryReport); },
                    [](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Memory report");
                        const std::vector<wxListCtrl*> lists = findWindows<wxListCtrl>(&dialog);
                        ASSERT_EQ(lists.size(), 1U);
                        EXPECT_EQ(lists[0]->GetItemText(0), "ELEMENTS:");
                        EXPECT_EQ(lists[0]->GetItemText(lists[0]->GetItemCount() - 1), "Universal buffer");
                        // Ends the modal loop, which lets the command that opened the dialog
                        // return.
                        dialog.EndModal(wxID_OK);
                    });
}

TEST_F(DeveloperCommands, TheMemoryMapOpensFromItsCommand)
{
    withModalDialog([this] { runCommand(command::memoryDump); },
                    [](wxDialog& dialog) {
                        EXPECT_EQ(dialog.GetTitle(), "Firmware memory map");
                        const std::vector<wxListCtrl*> lists = findWindows<wxListCtrl>(&dialog);
                        ASSERT_EQ(lists.size(), 1U);
                        // Eleven columns mean that the map does not open on the tables, which take
                        // thirteen.
                        EXPECT_EQ(lists[0]->GetColumnCount(), 11);
                        // A lower bound, so that the map may gain variables without breaking the
                        // test.
                        EXPECT_GT(lists[0]->GetItemCount(), 100);
                        dialog.EndModal(wxID_OK);
                    });
}

bool mainToolBarHas(int commandId)
{
    for (wxToolBar* bar : findWindows<wxToolBar>(theMainFrame.get()))
    {
        // A bar deeper in the window tree does not count: its parent has to be the frame itself.
        if (bar->GetParent() == theMainFrame.get() && bar->FindById(commandId))
            return true;
    }
    return false;
}

TEST_F(DeveloperCommands, TheToolBarsExportVariablesWritesTheFirmwareSourcesAndAsksForAnotherVersion)
{
    ASSERT_TRUE(mainToolBarHas(command::exportVariables));
    // Writing a file here makes sure that the folder exists before the setting names it.
    writeFile("firmware/.keep", "");
    ASSERT_TRUE(theSettingsStore->write("generatedFolder", tempPath("firmware")));

    // Another version is asked about first, and Cancel writes nothing.
    theMemoryMap->configurationVersion = 89;
    // Queued first, because the question is asked and answered while runCommand is running.
    prompter.answers.push_back(wxCANCEL);
    runCommand(command::exportVariables);
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre(
                    "Do you want to generate the symbols for version 89?\nThe VERSION of the Client is now 90."));
    // A file that was not written reads as an empty text.
    EXPECT_TRUE(readFile(tempPath("firmware/UberRegion.h")).empty());

    // Now the version equals the Client's, so no question is due and no answer is queued.
    theMemoryMap->configurationVersion = 90;
    runCommand(command::exportVariables);
    EXPECT_THAT(prompter.takeMessages(), testing::IsEmpty());
    for (const char* name : {"variablesStructs.h", "logBaseBuffer.cpp", "UberRegion.h"})
        EXPECT_FALSE(readFile(tempPath(wxString("firmware/") + name)).empty()) << name;
}

} // namespace
