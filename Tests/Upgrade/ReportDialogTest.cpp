/*
 * Loads a project that yields one conversion message and walks through the report dialog: the
 * summary first, then the details after a click. The load itself must still succeed.
 */
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectFile.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Dialogs/ReportWindowDialog.h"
#include "UpgradeTest.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{

using ReportDialog = eWindowed<eUpgradeTest>;

TEST_F(ReportDialog, SummarisesAndShowsTheMessagesOnRequest)
{
    const eSubscription subscription = showConversionReports();
    // No channel is called x, which gives the single message counted in the summary.
    addSetting("logger/userMarkerChannel", "x");

    withModalDialog(
        [&] { EXPECT_TRUE(loadProject(saveAs(90))); },
        [](wxDialog& dialog) {
            EXPECT_EQ(dialog.GetTitle(), "Project conversion report");
            EXPECT_EQ(
                findWindows<wxStaticText>(&dialog).at(1)->GetLabel(),
                "This project has been converted from version 90.x to firmware configuration 90.x.\n\n - 1 message");
            wxTextCtrl* details = findWindows<wxTextCtrl>(&dialog).at(0);
            EXPECT_FALSE(details->IsShown());

            click(dialog.FindWindow(wxID_MORE));
            // The details appear while events are processed, so the test waits for both visibility
            // and height.
            EXPECT_TRUE(processEventsUntil([&] { return details->IsShown() && details->GetSize().y > 300; }));
            EXPECT_EQ(details->GetValue(), "Note: Channel 'x' not found.\n");
            EXPECT_FALSE(dialog.FindWindow(wxID_MORE)->IsEnabled());
        });

    // The unknown channel name ends up as raw value 3 in the model.
    EXPECT_EQ(theMemoryMap->getVarChecked("logger", "userMarkerChannel").getRawValueAt(), 3);
}

}
