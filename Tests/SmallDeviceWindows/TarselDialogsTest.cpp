// The layout of the small-device window's dialogs.

#include "SmallDevice/Windows/TarselDialogs.h"

#include "Support/Windows/WindowTest.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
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

// "Message type:" labels the Extended and RTR boxes on a row of their own, and the keyboard goes through the rows from
// the top: the activation before the message type, the message type before the comment.
TEST_F(TarselDialogs, theTransmitFrameEditorLabelsTheMessageTypeAndTabsThroughItsRowsFromTheTop)
{
    withModalDialog(
        [] {
            eTSFrameToTransmitDialog{nullptr, eTSCanFrame{.id = 0x500, .length = 8}}.ShowModal();
        },
        [](wxDialog& dialog) {
            wxWindow* label = nullptr;
            for (wxWindow* child : dialog.GetChildren())
                if (dynamic_cast<wxStaticText*>(child) && child->GetLabel() == "Message type:")
                    label = child;
            wxWindow* extended = dialog.FindWindow(1014);
            ASSERT_TRUE(label && extended);
            const wxRect labelPlace = label->GetScreenRect(), boxPlace = extended->GetScreenRect();
            EXPECT_LT(labelPlace.GetRight(), boxPlace.GetLeft());
            EXPECT_LT(std::abs(labelPlace.GetTop() + labelPlace.GetHeight() / 2 - boxPlace.GetTop() -
                               boxPlace.GetHeight() / 2),
                      boxPlace.GetHeight() / 2)
                << "the label is not on the boxes' row";
            std::vector<int> order;
            for (wxWindow* child : dialog.GetChildren())
                if (child->GetId() >= 1000 && child->GetId() <= 1016)
                    order.push_back(child->GetId());
            const auto place = [&](int id) { return std::ranges::find(order, id) - order.begin(); };
            EXPECT_LT(place(1001), place(1010)) << "Length before Cycle";
            EXPECT_LT(place(1013), place(1014)) << "Manual before Extended";
            EXPECT_LT(place(1015), place(1016)) << "RTR before the comment";
        });
}

// A remote request has no data: ticking it hides the data row and the editor shrinks to its rows, and unticking it
// brings the row back whole, whichever way the frame came in.
TEST_F(TarselDialogs, theTransmitFrameEditorFitsItsRowsAsTheDataRowComesAndGoes)
{
    for (const bool remote : {false, true})
    {
        SCOPED_TRACE(remote ? "a remote frame" : "a data frame");
        withModalDialog(
            [remote] {
                eTSFrameToTransmitDialog{nullptr, eTSCanFrame{.id = 0x500, .length = 8, .rtr = remote}}.ShowModal();
            },
            [remote](wxDialog& dialog) {
                auto* rtr = dynamic_cast<wxCheckBox*>(dialog.FindWindow(1015));
                auto* comment = dialog.FindWindow(1016);
                auto* firstByte = dialog.FindWindow(1002);
                auto* ok = dialog.FindWindow(wxID_OK);
                ASSERT_TRUE(rtr && comment && firstByte && ok);
                const auto band = [&] { return ok->GetScreenRect().GetTop() - comment->GetScreenRect().GetBottom(); };
                const int most = 3 * dialog.FromDIP(10);
                const auto fits = [&] { return band() >= 0 && band() <= most; };
                EXPECT_TRUE(fits()) << band() << " px between the comment and the buttons as it opens";
                for (const bool ticked : {!remote, remote})
                {
                    SCOPED_TRACE(ticked ? "ticked" : "unticked");
                    const int top = dialog.GetScreenPosition().y;
                    click(rtr);
                    ASSERT_TRUE(processEventsUntil([&] { return rtr->GetValue() == ticked; }));
                    EXPECT_TRUE(processEventsUntil(fits, 3)) << band() << " px between the comment and the buttons";
                    EXPECT_EQ(firstByte->IsShown(), !ticked);
                    EXPECT_TRUE(ticked || isWholeInView(firstByte, "the first byte"));
                    EXPECT_TRUE(isWholeInView(ok, "OK"));
                    EXPECT_EQ(dialog.GetScreenPosition().y, top) << "the box clicked stays where it was";
                    EXPECT_TRUE(holdsItsControlsWhole(&dialog, "the frame editor"));
                }
                click(dialog.FindWindow(wxID_CANCEL));
            });
    }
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
