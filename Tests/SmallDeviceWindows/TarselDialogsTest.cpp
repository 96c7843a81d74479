// The layout of the small-device window's dialogs.

#include "SmallDevice/Windows/TarselDialogs.h"

#include "Support/Windows/WindowTest.h"

#include <wx/button.h>
#include <wx/textctrl.h>

namespace
{
using TarselDialogs = eWindowTest;

// The frame editor ends with its buttons below the comment: no blank band between them, and nothing cut.
TEST_F(TarselDialogs, theTransmitFrameEditorHasNoBlankBandAboveItsButtons)
{
    withModalDialog(
        [] {
            eTSFrameToTransmitDialog{nullptr, eTSCanFrame{.id = 0x500, .length = 8}}.ShowModal();
        },
        [](wxDialog& dialog) {
            auto* comment = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1016));
            auto* ok = dialog.FindWindow(wxID_OK);
            ASSERT_TRUE(comment && ok);
            const int band = ok->GetScreenRect().GetTop() - comment->GetScreenRect().GetBottom();
            EXPECT_LE(band, 3 * dialog.FromDIP(10)) << "between the comment and the buttons";
            EXPECT_GE(band, 0);
            EXPECT_TRUE(isWholeInView(ok, "OK"));
            EXPECT_TRUE(isWholeInView(comment, "the comment"));
            EXPECT_TRUE(holdsItsControlsWhole(&dialog, "the frame editor"));
        });
}

// The bit-rate dialog is as high as its content: its buttons end it.
TEST_F(TarselDialogs, theBitRateDialogHasNoBlankBandBelowItsButtons)
{
    withModalDialog(
        [] {
            eTSChangeSpeedDialog{nullptr, true, false, 1, false}.ShowModal();
        },
        [](wxDialog& dialog) {
            auto* ok = dialog.FindWindow(wxID_OK);
            ASSERT_TRUE(ok);
            const int band = dialog.GetClientSize().y - (ok->GetRect().GetBottom() + 1);
            EXPECT_LE(band, 2 * dialog.FromDIP(10)) << "below the buttons";
            EXPECT_TRUE(isWholeInView(ok, "OK"));
            EXPECT_TRUE(holdsItsControlsWhole(&dialog, "the bit-rate dialog"));
        });
}
} // namespace
