/*
 * Opens the small-device dialogs modally, presses F1 in them, and checks which part of the manual
 * comes up and that the dialog can be used once the manual is closed. Each test hands over two
 * functions: one shows the dialog and waits in it, the other acts on it while it runs and then
 * ends it. The manual is a single object shared by the whole program, so the fixture releases it
 * after each test.
 */
#include "SmallDevice/Windows/TarselDialogs.h"

#include "Support/Windows/ApplicationTest.h"
#include "UI/Dialogs/HelpManual.h"

#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/radiobut.h>

namespace
{
class SmallDeviceDialogHelp : public eOfflineApplicationTest
{
protected:
    void TearDown() override
    {
        // Released first, while the application that the base class takes down is still there.
        releaseHelpManual();
        eOfflineApplicationTest::TearDown();
    }
};

// F1 in each small dialog of the small-device window opens the manual at the part that tells how to use it.
TEST_F(SmallDeviceDialogHelp, f1InADialogOpensItsPartOfTheChapter)
{
    // Each dialog is a temporary that lives until its ShowModal returns. The page is the end of
    // the opened address, with the anchor of the part.
    const struct
    {
        std::function<void()> open;
        const char* topic;
        const char* page;
    } cases[] = {
        {[] {
             eTSFrameToTransmitDialog{nullptr, eTSCanFrame{.id = 0x500, .length = 8}}.ShowModal();
         },
         "Small device traces", "small-devices.htm#traces"},
        {[] {
             eTSChangeSpeedDialog{nullptr, true, false, 1, false}.ShowModal();
         },
         "Small device bit rate", "small-devices.htm#bus"},
        {[] {
             eTSSpeedDialog{nullptr, "Halvorn VELLIX Client"}.ShowModal();
         },
         "Small device bit rate", "small-devices.htm#bus"},
    };
    for (const auto& [open, topic, page] : cases)
    {
        wxString opened;
        withModalDialog(open, [&](wxDialog& running) {
            pressKey("F1");
            // Without a controller the page stays empty, and the check below fails instead of the
            // test crashing. The page is copied here, while the dialog is still running.
            if (theHelpManual().controller())
                opened = theHelpManual().controller()->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
            running.EndModal(wxID_CANCEL);
        });
        EXPECT_EQ(theHelpManual().getTopic().utf8_string(), topic);
        EXPECT_THAT(opened.utf8_string(), testing::EndsWith(page)) << topic;
    }
}
// The manual opened with F1 from the bit-rate dialog, which the program shows first and without a parent, and put away
// again with Escape or its close box, leaves the dialog in use: a click picks a rate and Tab moves the focus.
TEST_F(SmallDeviceDialogHelp, theBitRateDialogTakesInputAfterItsManualIsClosed)
{
    // The manual is released in TearDown and not between the rounds, so the second round opens it
    // again after it was put away.
    for (const bool byEscape : {false, true})
    {
        SCOPED_TRACE(byEscape ? "closed with Escape" : "closed with its close box");
        withModalDialog(
            [] {
                eTSSpeedDialog{nullptr, "Halvorn VELLIX Client"}.ShowModal();
            },
            [byEscape](wxDialog& dialog) {
                const std::vector<wxRadioButton*> rates = findWindows<wxRadioButton>(&dialog);
                ASSERT_EQ(rates.size(), 6u);
                pressKey("F1");
                wxFrame* manual = theHelpManual().frame();
                ASSERT_TRUE(manual);
                // A key press goes to the window that has the keyboard, so Escape must wait until
                // the manual is active.
                ASSERT_TRUE(processEventsUntil([&] { return manual->IsActive(); })) << "the manual has no keyboard";
                if (byEscape)
                    pressKey("Escape");
                else
                    manual->Close();
                // The frame is still asked whether it is shown, so closing the manual has to hide
                // it and not destroy it. The dialog must be active again as well, or the click and
                // Tab would prove nothing about it.
                ASSERT_TRUE(processEventsUntil([&] { return !manual->IsShown() && dialog.IsActive(); }))
                    << "the dialog does not get the keyboard back";
                click(rates[2]);
                EXPECT_TRUE(processEventsUntil([&] { return rates[2]->GetValue(); })) << "a click picks no rate";
                // The focus is set directly, so that Tab starts from a known button whatever the
                // click did.
                rates[2]->SetFocus();
                processEventsUntil([&] { return wxWindow::FindFocus() == rates[2]; }, 1);
                pressKey("Tab");
                EXPECT_TRUE(processEventsUntil([&] {
                    // Moving to another rate is not enough: Tab has to leave the group of radio
                    // buttons.
                    wxWindow* focus = wxWindow::FindFocus();
                    return focus && focus != rates[2] && !dynamic_cast<wxRadioButton*>(focus);
                })) << "Tab does not move the focus";
                dialog.EndModal(wxID_CANCEL);
            });
    }
}
} // namespace
