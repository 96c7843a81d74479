#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/Commands.h"

#include <wx/listctrl.h>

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
                        EXPECT_EQ(lists[0]->GetColumnCount(), 11);
                        EXPECT_GT(lists[0]->GetItemCount(), 100);
                        dialog.EndModal(wxID_OK);
                    });
}

} // namespace
