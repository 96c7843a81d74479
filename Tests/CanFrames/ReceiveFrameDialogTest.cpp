/*
 * Drives the receive frame editor and its channel and index editors as a user would, with keys,
 * clicks and choices, against a connected simulated unit. withModalDialog runs a call that opens a
 * dialog and hands the open dialog to a function, which has to close it for the call to return;
 * child editors nest the same way. Edits stay inside the editor until OK, which changes the
 * working image, adds an undo step and sends the change to the unit. Cancel drops them. The
 * capture test instead shows its dialog without a modal loop, with a clock that the test moves.
 */
#include "UI/CanFrames/ReceiveFrameDialog.h"
#include "Elements/DialogUser.h"
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Clock.h"
#include "Simulator/UnitCanBus.h"
#include "Support/ConnectedTest.h"
#include "Support/TestElements.h"
#include "Support/Windows/ScrollBars.h"
#include "UI/CanFrames/ReceiveChannelDialog.h"
#include "UI/CanFrames/ReceiveIndexDialog.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/scrolwin.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using eUse = std::function<void(wxDialog&)>;

// Registers the real editor, so that onNew and onEdit of the adapter open its window.
class ReceiveFrameDialog : public eWindowed<eConnectedTest>
{
protected:
    ReceiveFrameDialog() { theAdapterRegistry->registerEditor("eCanbusReceiveFrame", editReceiveFrame); }

    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();

    // The cast to a reference throws when some other dialog is open, which fails the test at once.
    static eCanbusReceiveFrameDialog& frameDialog(wxDialog& dialog)
    {
        return dynamic_cast<eCanbusReceiveFrameDialog&>(dialog);
    }

    // Presses the editor's button and works in the channel or index editor that it opens.
    static void inChildDialog(wxDialog& editor, const wxString& button, const eUse& use)
    {
        // The click does not return until the child closes, since the child is modal. Work inside
        // the child therefore has to go into use.
        withModalDialog([&] { click(buttonOf(editor, button)); }, use);
    }

    // The first column of each row in display order, with the headings of a compound frame
    // included.
    static std::vector<wxString> listNames(wxDialog& editor)
    {
        std::vector<wxString> names;
        const wxListCtrl* list = frameDialog(editor).list();
        for (int row = 0; row < list->GetItemCount(); ++row)
            names.push_back(list->GetItemText(row));
        return names;
    }

    static void selectRow(wxDialog& editor, int row) { selectListItem(frameDialog(editor).list(), row, true); }

    // The channel editor with live capture off, as the test data stands.
    static eCanbusReceiveChannelDialog& withoutCapture(wxDialog& dialog)
    {
        auto& channel = dynamic_cast<eCanbusReceiveChannelDialog&>(dialog);
        // A click toggles, hence the check before it. Unlike SetValue, it also raises the event
        // that the dialog acts on.
        if (channel.testData().liveCapture()->GetValue())
            click(channel.testData().liveCapture());
        return channel;
    }
};

// Every cell's text, in its row's font, fits its column.
void expectTextsInFull(wxListCtrl& list)
{
    for (int row = 0; row < list.GetItemCount(); ++row)
    {
        const wxFont font = list.GetItemFont(row);
        for (int column = 0; column < list.GetColumnCount(); ++column)
        {
            const wxString text = list.GetItemText(row, column);
            int width = 0;
            // A row may have a font of its own, which changes its width. A row without one is
            // measured in the list's font.
            list.GetTextExtent(text, &width, nullptr, nullptr, nullptr, font.IsOk() ? &font : nullptr);
            EXPECT_LT(width, list.GetColumnWidth(column)) << text;
        }
    }
}

// A byte field passes the focus on after two digits, so one string can fill several fields:
// sixteen digits from field 0 fill all eight.
void typeBytes(eCanbusReceiveChannelDialog& dialog, int first, const std::string& digits)
{
    focusWindow(dialog.testData().byteField(first));
    typeText(digits);
}
}

TEST_F(ReceiveFrameDialog, TheTestFrameDecodesAsTheChannelSaysAndOkSendsTheFrame)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& editor) {
                        inChildDialog(editor, "Add channel", [&](wxDialog& dialog) {
                            eCanbusReceiveChannelDialog& channel = withoutCapture(dialog);
                            // A new channel reads byte 0 as an unsigned 8-bit value, and 0x12 is
                            // 18. The unit follows the number, so only the start of the text is
                            // compared.
                            typeBytes(channel, 0, "123456789ABCDEF0");
                            EXPECT_TRUE(channel.resultText().StartsWith("18 ")) << channel.resultText();
                            EXPECT_TRUE(channel.resultInFrame());

                            // Only byte 0 changes. 255 * 0.1 is 25.5, and the same bits read as
                            // signed are -1, which gives -0.1.
                            typeBytes(channel, 0, "FF");
                            fillIn(dialog, "Factor:", "0.1");
                            EXPECT_TRUE(channel.resultText().StartsWith("25.5 ")) << channel.resultText();
                            // A new type is a new reading of the same bits.
                            choose(dialog, "Type:", "signed ");
                            EXPECT_TRUE(channel.resultText().StartsWith("-0.1 ")) << channel.resultText();
                            clickOk(dialog);
                        });
                        EXPECT_THAT(listNames(editor), ElementsAre(HasSubstr("c_channel")));
                        clickOk(editor);
                    });
    ASSERT_EQ(frames.count(), 1);
    // The change reaches the unit over several ticks, so the test keeps ticking until both images
    // agree.
    EXPECT_TRUE(tickUntil([&] { return deviceHoldsImage(); }));
    EXPECT_TRUE(deviceHoldsImage());

    // One undo step takes back the whole frame with its channel, and the unit has to follow.
    theUndoHistory->undo();
    EXPECT_EQ(frames.count(), 0);
    EXPECT_TRUE(tickUntil([&] { return deviceHoldsImage(); }));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(ReceiveFrameDialog, CancelChangesNothingAnywhere)
{
    ASSERT_TRUE(addReceiveFrame("rx_engine", {{"rpm", "speed"}}));
    // A copy, taken after the test's own frame was added, so it is the state that Cancel has to
    // leave behind.
    const auto before = theMemoryMap->workingImage.bytes;
    const int steps = theUndoHistory->count();
    withModalDialog([&] { frames.onEdit(0); },
                    [&](wxDialog& editor) {
                        selectRow(editor, 0);
                        click(buttonOf(editor, "Delete"));
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) { clickOk(dialog); });
                        // Two channels, less the deleted one, plus the new one: the edits did take
                        // effect in the editor, so Cancel has something to drop.
                        EXPECT_EQ(listNames(editor).size(), 2u);
                        click(editor.FindWindow(wxID_CANCEL));
                    });
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole images.
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
    EXPECT_EQ(theUndoHistory->count(), steps);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(ReceiveFrameDialog, ACompoundFrameListsItsIndexesAndKeepsAnIndexThatHasChannels)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& editor) {
                        choose(editor, "Type:", "Compound");
                        // A compound frame starts with one block, whose heading takes a row even
                        // while it has no channels.
                        EXPECT_THAT(listNames(editor), ElementsAre(" === Normal:"));
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) { clickOk(dialog); });
                        inChildDialog(editor, "Add index", [](wxDialog& dialog) {
                            auto& index = dynamic_cast<eCanbusReceiveIndexDialog&>(dialog);
                            focusWindow(findWindows<wxSpinCtrl>(&dialog).at(0));
                            // Selects the number that is there, so that the typed 2 replaces it.
                            pressKey("ctrl+a");
                            typeText("2");
                            EXPECT_EQ(index.getIndex(), 2);
                            clickOk(dialog);
                        });
                        // The new channel goes to the selected index's block.
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) { clickOk(dialog); });
                        // Each block is a heading followed by its channels. The channel in the
                        // Normal block is marked as the multiplexer, and the one under the index
                        // is not.
                        const std::vector<wxString> rows = listNames(editor);
                        ASSERT_EQ(rows.size(), 4u);
                        EXPECT_EQ(rows[0], " === Normal:");
                        EXPECT_TRUE(rows[1].EndsWith(" (MUX)")) << rows[1];
                        EXPECT_EQ(rows[2], " === Index 0x0002:");
                        EXPECT_FALSE(rows[3].EndsWith(" (MUX)"));
                        expectTextsInFull(*frameDialog(editor).list());

                        // Row 2 is the heading of an index that still has a channel, so Delete
                        // leaves all four rows in place.
                        selectRow(editor, 2);
                        click(buttonOf(editor, "Delete"));
                        EXPECT_EQ(listNames(editor).size(), 4u);
                        // Row 3 is the index's only channel. Once the key has removed it, the same
                        // button press on the heading succeeds.
                        selectRow(editor, 3);
                        focusWindow(frameDialog(editor).list());
                        pressKey("Delete");
                        selectRow(editor, 2);
                        click(buttonOf(editor, "Delete"));
                        EXPECT_THAT(listNames(editor), ElementsAre(" === Normal:", HasSubstr(" (MUX)")));
                        clickOk(editor);
                    });
    EXPECT_TRUE(tickUntil([&] { return deviceHoldsImage(); }));
}

TEST_F(ReceiveFrameDialog, ANameThatAnotherChannelHasIsRefusedOnOk)
{
    // The name is taken by a channel of another frame, so the check has to look beyond the frame
    // being edited.
    ASSERT_TRUE(addReceiveFrame("rx_engine", {{"rpm"}}));
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& editor) {
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) {
                            fillIn(dialog, "Name:", "rpm");
                            clickOk(dialog);
                            // A refused OK leaves the dialog open, and the name can be corrected
                            // in it.
                            EXPECT_TRUE(dialog.IsModal());
                            fillIn(dialog, "Name:", "boost");
                            clickOk(dialog);
                        });
                        EXPECT_THAT(listNames(editor), ElementsAre("boost"));
                        // The frame's own name is checked as well: empty, it keeps the editor open
                        // just as the duplicate did in the child.
                        dynamic_cast<wxTextCtrl&>(*controlAfter(editor, "Name:")).SetValue({});
                        clickOk(editor);
                        EXPECT_TRUE(editor.IsModal());
                        fillIn(editor, "Name:", "rx_intake");
                        clickOk(editor);
                    });
    // One message for each refusal, in the order of the two attempts.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(HasSubstr("already used"), HasSubstr("Please specify channel name.")));
    EXPECT_EQ(frames.count(), 2);
}

namespace
{
// Adds a clock that the test moves by hand. The editor takes it as its last argument, so the rate
// it shows does not depend on how fast the test runs.
class ReceiveFrameCapture : public ReceiveFrameDialog
{
protected:
    double seconds = 0; // The units' time, which moves only with receiveFrames.

    // The rate is taken as the blobs arrive: the clock stands at the end of the frames.
    void run(int frames)
    {
        seconds += frames * 0.040;
        receiveFrames(frames);
    }

    // The identifier and bus the unit is streaming, or nothing once the capture has stopped.
    std::optional<std::pair<uint32_t, int>> captured() { return device()->feature<eUnitCanBus>().capturing(); }

    static wxString textAfter(wxWindow& window, const wxString& label, int step = 0)
    {
        wxWindow* control = controlAfter(window, label);
        for (; step > 0; --step)
            control = control->GetNextSibling();
        return dynamic_cast<wxTextCtrl&>(*control).GetValue();
    }
};
}

TEST_F(ReceiveFrameCapture, TheEditorShowsTheFramesOfItsIdentifierAndItsRate)
{
    eUberItems items = frames.loadItems(frames.count(), 0);
    {
        // Built here and not through onNew, so that it can be given the test's clock. Shown
        // without a modal loop, it lets the test carry on beside it and handle events itself.
        eCanbusReceiveFrameDialog dialog{"New", items, -1, true, "rx_frame1", [&] { return seconds; }};
        showAndActivate(&dialog);
        // The editor starts a capture as it opens, for the new frame's identifier 0 on the first
        // bus.
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{0, 0}));

        // Keys typed into the identifier make one request, once the typing pauses.
        focusWindow(controlAfter(dialog, "Frame ID (hex):"));
        pressKey("ctrl+a");
        typeText("100");
        EXPECT_TRUE(dialog.capture().hasWaitingRequest());
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{0, 0}));
        // The pause in typing passes in real time and not in the test's seconds, so this loop
        // waits on the real clock, for 5 s at most. It yields so that the dialog can notice the
        // pause and send its request.
        const uint64_t start = getPerfCounter();
        while (dialog.capture().hasWaitingRequest() && getElapsedSeconds(start) < 5)
        {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{eUnitCanBus::rampId, 0}));
        run(50);
        // The row of captured values is found by its label, which repeats the identifier typed.
        // The controls after it are the length, the eight bytes and the frequency, so their order
        // in the dialog matters here.
        const wxStaticText* idLabel = nullptr;
        for (const wxStaticText* text : findWindows<wxStaticText>(&dialog))
            if (text->GetLabel() == "0x100:")
                idLabel = text;
        ASSERT_TRUE(idLabel);
        wxWindow* length = idLabel->GetNextSibling();
        EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*length).GetValue(), "8");
        // Puts bytes 0 and 1 together, high byte first; shifted down by 8, it is the text expected
        // in the first byte field.
        const uint16_t value = dialog.capture().latest()->data[0] << 8 | dialog.capture().latest()->data[1];
        EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*length->GetNextSibling()).GetValue(),
                  wxString::Format("%02X", value >> 8));
        wxWindow* frequency = length;
        // Nine steps from the length lead past the eight byte fields to the frequency.
        for (int step = 0; step < 9; ++step)
            frequency = frequency->GetNextSibling();
        double hertz = 0;
        // ToCDouble expects a decimal point whatever the locale is.
        ASSERT_TRUE(dynamic_cast<wxTextCtrl&>(*frequency).GetValue().ToCDouble(&hertz));
        EXPECT_NEAR(hertz, 25.0, 1.0);

        focusWindow(controlAfter(dialog, "Frame ID (hex):"));
        pressKey("ctrl+a");
        // Nobody sends this identifier, so the length turns into a dash and the rate is emptied,
        // and nothing is left over from the frame before.
        typeText("300");
        // Sends the waiting request at once, in place of the wait for the typing to pause.
        dialog.flushCapture();
        run(10);
        EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*length).GetValue(), "-");
        EXPECT_EQ(dynamic_cast<wxTextCtrl&>(*frequency).GetValue(), "");

        // A change of bus asks again for the same identifier. CAN2 is bus number 1.
        choose(dialog, "CANbus:", "CAN2");
        dialog.flushCapture();
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{eUnitCanBus::silentId, 1}));
    }
    EXPECT_FALSE(captured()) << "Closing stops the capture.";
    // The log store must not go on pointing at a listener that went away with the dialog.
    EXPECT_EQ(theLogStore->blobListener(), nullptr);
}

// An imported channel holds what no field shows exactly: a factor of 2^-16, and a 16-bit field over three bytes that
// no standard format holds.
TEST_F(ReceiveFrameDialog, OpeningAChannelAndPressingOkChangesNothingInIt)
{
    eUberItems items = frames.loadItems(frames.count(), 0);
    eReceiveFrameModel model{items, -1, true, "rx_engine"};
    eReceiveChannel channel = newReceiveChannel("rpm");
    channel.record[receiveChannelField::valueWidth] = 1;
    channel.record[receiveChannelField::bitCountMinus1] = 15;
    channel.record[receiveChannelField::isLittleEndian] = 1;
    // Bits 43 to 58, which lie in bytes 5, 6 and 7.
    channel.record[receiveChannelField::startBit] = 43;
    channel.record[receiveChannelField::isCustomFormat] = 1;
    channel.entry.kind = nameKind::x16;
    channel.entry.channel.decimalPlaces = receiveChannelFlags::markerDecimalPlaces;
    channel.entry.channel.multiplier = 1.0f / 65536;
    channel.entry.channel.offset = -40;
    ASSERT_FALSE(model.addChannel(0, channel));
    // Applied without an editor, so the image holds the channel just as it was built above.
    ASSERT_TRUE(changeElements("New", nullptr,
                               [&](ePacketBuilder& builder) { return theUberBuffer->applyItems(items, builder); }));

    // Taken once the frame is in the image, so a difference later can only come from the two
    // editors.
    const auto before = theMemoryMap->workingImage.bytes;
    withModalDialog([&] { frames.onEdit(0); },
                    [&](wxDialog& editor) {
                        selectRow(editor, 0);
                        inChildDialog(editor, "Edit", [](wxDialog& dialog) {
                            EXPECT_EQ(
                                dynamic_cast<wxChoice&>(*controlAfter(dialog, "Data format:")).GetStringSelection(),
                                "custom");
                            // Both editors are closed with OK and not with Cancel, so their
                            // settings are stored back and not dropped.
                            clickOk(dialog);
                        });
                        clickOk(editor);
                    });
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before);
    EXPECT_TRUE(tickUntil([&] { return deviceHoldsImage(); }));
}

TEST_F(ReceiveFrameDialog, HexBytesAreTypedTwoDigitsAFieldAndOtherKeysAreIgnored)
{
    // The index editor has the same test data fields as the channel editor and can be opened
    // without a frame around it.
    eCanbusReceiveIndexDialog dialog{nullptr, "Add Index"};
    dialog.prepare(0);
    eCanTestData& data = dialog.testData();
    withModalDialog([&] { dialog.ShowModal(); },
                    [&](wxDialog&) {
                        // Turns live capture off, so that the bytes checked are the typed ones.
                        click(data.liveCapture());
                        focusWindow(data.byteField(3));
                        // The letter g and the blank are dropped. The single digit gives 01, and
                        // the focus stays for a second one.
                        typeText("g 1");
                        EXPECT_EQ(data.bytes()[3], 0x01);
                        EXPECT_EQ(wxWindow::FindFocus(), data.byteField(3));
                        // The second digit moves the first one up, which makes 1F, and the focus
                        // goes on to the next field.
                        typeText("F");
                        EXPECT_EQ(data.bytes()[3], 0x1F);
                        EXPECT_EQ(wxWindow::FindFocus(), data.byteField(4));
                        // There is no field after byte 7, so the focus goes to the OK button
                        // instead.
                        focusWindow(data.byteField(7));
                        typeText("a0");
                        EXPECT_EQ(data.bytes()[7], 0xA0);
                        EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(wxID_OK));
                        // A click into a full field selects it, so that the digits typed replace it.
                        click(data.byteField(5));
                        typeText("c3");
                        EXPECT_EQ(data.bytes()[5], 0xC3);
                        // Tab still leads on from a byte field.
                        focusWindow(data.byteField(0));
                        pressKey("Tab");
                        EXPECT_NE(wxWindow::FindFocus(), data.byteField(0));
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
}

TEST_F(ReceiveFrameDialog, TheChannelEditorScrollsPastItsHiddenFieldsWithoutToolkitComplaints)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& editor) {
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) {
                            // Lower than its fields, so that they scroll; the custom format's fields are hidden.
                            dialog.SetSize(dialog.GetSize().x, 350);
                            // The condition is never met, so this simply handles events for 0.3 s
                            // and gives the new size time to take effect.
                            processEventsUntil([] { return false; }, 0.3);
                            auto* body = findWindows<wxScrolledWindow>(&dialog).at(0);
                            wxWindow* factor = controlAfter(dialog, "Factor:");
                            const int before = factor->GetScreenPosition().y;
                            for (int step = 1; step <= 5; ++step)
                            {
                                // Five scrolls, to 3, 6 and on up to 15 units, each with its
                                // events handled before the next, so the fields are moved at every
                                // position on the way.
                                body->Scroll(0, step * 3);
                                processEvents();
                            }
                            // The field now stands higher on the screen, which shows that the body
                            // really scrolled.
                            EXPECT_LT(factor->GetScreenPosition().y, before);
                            // Ends the dialog with the result of Cancel, so no channel is added.
                            dialog.EndModal(wxID_CANCEL);
                        });
                        editor.EndModal(wxID_CANCEL);
                    });
}

TEST_F(ReceiveFrameDialog, TheRowButtonsWaitForARowThatTheyCanActOn)
{
    withModalDialog([&] { frames.onNew(0); },
                    [&](wxDialog& editor) {
                        const auto enabled = [&](const wxString& label) {
                            return buttonOf(editor, label)->IsEnabled();
                        };
                        // These buttons act on a chosen channel, and a new frame has none.
                        for (const char* label : {"Duplicate", "Delete", "Edit", "Move up", "Move down"})
                            EXPECT_FALSE(enabled(label)) << label << " with no channel";
                        inChildDialog(editor, "Add channel", [](wxDialog& dialog) { clickOk(dialog); });
                        // Adding a channel also selects it. Both move buttons are enabled even
                        // though it is the only row.
                        for (const char* label : {"Duplicate", "Delete", "Edit", "Move up", "Move down"})
                            EXPECT_TRUE(enabled(label)) << label << " with the new channel chosen";
                        selectListItem(frameDialog(editor).list(), -1, false); // None chosen.
                        EXPECT_FALSE(enabled("Edit"));
                        editor.EndModal(wxID_CANCEL);
                    });
}

TEST_F(ReceiveFrameDialog, OnAScaledScreenScrollBarsShowWhatTheEditorsCannotShowAtOnce)
{
    // Stays in force until the test ends, so both editors open within the small area.
    const eSmallerWorkArea scaledScreen{960, 540};
    ASSERT_TRUE(addReceiveFrame("rx_engine", {{"rpm", "speed", "coolant", "oil"}}));
    withModalDialog([&] { frames.onEdit(0); },
                    [&](wxDialog& editor) {
                        wxListCtrl* list = frameDialog(editor).list();
                        // The list has to lie wholly in view, or its own scroll bar at the lower
                        // edge could not be reached.
                        EXPECT_TRUE(isWholeInView(list, "the channels"));
                        EXPECT_TRUE(showsScrollBar(list, wxHORIZONTAL, "the channels"));
                        selectRow(editor, 0);
                        inChildDialog(editor, "Edit", [](wxDialog& dialog) {
                            // The channel editor scrolls its fields as a whole, so the bar to look
                            // for belongs to the scrolled body and not to a list.
                            auto* body = findWindows<wxScrolledWindow>(&dialog).at(0);
                            EXPECT_TRUE(showsScrollBar(body, wxVERTICAL, "the channel's fields"));
                            dialog.EndModal(wxID_CANCEL);
                        });
                        editor.EndModal(wxID_CANCEL);
                    });
}
