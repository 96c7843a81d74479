/*
 * Drives the keypad emulator dialog over the simulated bus and checks both directions: the frames
 * it sends for keys and announcements, and the LED and brightness labels it shows for frames it
 * receives. The main fixture records bus traffic through the monitor callback, and the tests then
 * pick frames by identifier. Received frames reach the labels only at a refresh tick, which
 * tickUntil supplies. A second fixture connects through another adapter, where the emulator has to
 * refuse to open.
 */
#include "KeypadDescription.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Keypads/KeypadEmulatorDialog.h"
#include "UI/Panes/ChildrenManager.h"

#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// An empty and a filled square. An LED label joins three of them, one for each LED, so lit + dark
// + dark means that only the first is on.
const wxString dark = wxString(wchar_t{0x25A1});
const wxString lit = wxString(wchar_t{0x25A0});

eCanFrame frameOf(uint32_t id, std::vector<uint8_t> bytes)
{
    return eCanFrame::withData(id, bytes);
}

// Picks the entry as a user's pick in the list would, with the event that it sends.
void choose(wxChoice* choice, const wxString& entry)
{
    // A missing entry ends only this helper; the calling test goes on.
    ASSERT_NE(choice->FindString(entry), wxNOT_FOUND) << entry;
    choice->SetSelection(choice->FindString(entry));
    // SetSelection sends no event by itself, so the dialog's handler would not run without this
    // one.
    wxCommandEvent event{wxEVT_CHOICE, choice->GetId()};
    event.SetEventObject(choice);
    event.SetInt(choice->GetSelection());
    choice->ProcessWindowEvent(event);
}

// Only what matters to a keypad: id, length and data.
std::vector<std::pair<uint32_t, std::vector<uint8_t>>> contents(const std::vector<eCanFrame>& frames)
{
    std::vector<std::pair<uint32_t, std::vector<uint8_t>>> out;
    // Cuts the data at dlc, so a frame of length 1 compares as one byte, whatever the buffer holds
    // behind it.
    for (const eCanFrame& frame : frames)
        out.emplace_back(frame.id, std::vector<uint8_t>(frame.data.begin(), frame.data.begin() + frame.dlc));
    return out;
}
} // namespace

class KeypadEmulator : public eWindowed<eLinkTest>
{
protected:
    KeypadEmulator()
    {
        loadKeypadDescription(*this);
        plugIn();
        simulator->keypadPeer()->setOnBus(true);
        if (!connectClient())
            throw std::runtime_error("The client did not connect to the simulator.");
        // The lock keeps a frame that arrives from another thread from changing the list while a
        // test copies from it.
        bus()->monitor = [this](const eCanFrame& frame) {
            const std::lock_guard lock{m_sentLock};
            m_sent.push_back(frame);
        };
    }

    ~KeypadEmulator() override
    {
        destroyAllWindows();
        // The callback captures this, so it is removed while m_sent and its lock still exist.
        bus()->monitor = nullptr;
    }

    // The window manager moves a resized dialog a little later.
    static void settle()
    {
        // The condition never holds, so events are processed for the full time. Without the pause,
        // a click after a change of layout could land where the key used to be.
        processEventsUntil([] { return false; }, 0.5);
    }

    // The frames that went over the bus with that id, from the client or from the keypad's peer.
    std::vector<eCanFrame> framesOn(uint32_t id)
    {
        const std::lock_guard lock{m_sentLock};
        std::vector<eCanFrame> found;
        std::ranges::copy_if(m_sent, std::back_inserter(found), [id](const eCanFrame& f) { return f.id == id; });
        return found;
    }

    // Extra frames do not fail the wait; the exact comparisons that follow it in the tests do
    // notice them.
    bool waitForFrames(uint32_t id, size_t count)
    {
        return processEventsUntil([&] { return framesOn(id).size() >= count; }, 10);
    }

    // The refresh ticks of the desktop manager, until the condition holds.
    bool tickUntil(eKeypadEmulatorDialog& dialog, const std::function<bool()>& condition)
    {
        return processEventsUntil(
            [&] {
                // The tick comes before the check, so a frame that has already arrived counts in
                // the same round.
                dialog.onTimerUpdate();
                return condition();
            },
            10);
    }

    // As a member it exists before the constructor body connects the client, and it goes only
    // after the destructor body has destroyed the windows.
    eSingleOwner<eChildrenManager> childrenManager{theChildrenManager};

private:
    std::mutex m_sentLock;
    std::vector<eCanFrame> m_sent;
};

TEST_F(KeypadEmulator, OpensAsAGrayhillKeypadAndAnnouncesItself)
{
    auto* dialog = new eKeypadEmulatorDialog(nullptr);
    showAndActivate(dialog);
    EXPECT_EQ(dialog->protocol().type(), 234);
    EXPECT_EQ(dialog->sizeChoice()->GetStringSelection(), "Grayhill 3x4");
    EXPECT_EQ(dialog->shownKeys().size(), 12u);
    EXPECT_EQ(dialog->brightness()->GetLabel(), "???");
    // The other identifiers follow from this one: announcements at +0x580 (0x70A), LED frames at
    // +0x80 (0x20A) and brightness at +0x180 (0x30A).
    EXPECT_EQ(dialog->canIdSpin()->GetValue(), 0x18A);
    EXPECT_EQ(dialog->ledLabel(0)->GetLabel(), dark + dark + dark);
    EXPECT_TRUE(dialog->ledLabel(11)->IsShown());
    EXPECT_FALSE(dialog->keyButton(12)->IsShown());
    ASSERT_TRUE(waitForFrames(0x70A, 2));
    EXPECT_THAT(contents(framesOn(0x70A)),
                ElementsAre(std::pair{0x70Au, std::vector<uint8_t>{0}}, std::pair{0x70Au, std::vector<uint8_t>{0}}));
    // Destroy only schedules the deletion of a top-level window; processing events lets it happen
    // before the fixture is torn down.
    dialog->Destroy();
    processEvents();
}

TEST_F(KeypadEmulator, AKeySendsItsStateAndThePeerLightsItsLeds)
{
    auto* dialog = new eKeypadEmulatorDialog(nullptr);
    showAndActivate(dialog);
    // Pressed on the key, released beside it: the key still goes up.
    dragMouse(dialog->keyButton(0), {20, 20}, dialog, {2, 2});
    ASSERT_TRUE(waitForFrames(0x18A, 2));
    // Key 0 is bit 0 of the first byte: 1 while it is down, 0 once it is up.
    EXPECT_THAT(contents(framesOn(0x18A)), ElementsAre(std::pair{0x18Au, std::vector<uint8_t>{1, 0, 0}},
                                                       std::pair{0x18Au, std::vector<uint8_t>{0, 0, 0}}));
    ASSERT_TRUE(waitForFrames(0x20A, 2));
    // The peer answers the press by lighting key 0: 7 is binary 111, its three LEDs.
    EXPECT_EQ(contents(framesOn(0x20A)).front().second, (std::vector<uint8_t>{7, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(simulator->keypadPeer()->keyStatesSeen(), 2);

    // What the device sends reaches the keys at the next tick.
    bus()->inject(frameOf(0x20A, {0x07, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tickUntil(*dialog, [&] { return dialog->ledLabel(0)->GetLabel() == lit + lit + lit; }));
    EXPECT_EQ(dialog->ledLabel(1)->GetLabel(), dark + dark + dark);
    // Each key takes three bits, so 0x08, bit 3, is the first LED of key 1.
    bus()->inject(frameOf(0x20A, {0x08, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tickUntil(*dialog, [&] { return dialog->ledLabel(1)->GetLabel() == lit + dark + dark; }));
    // 128 of 255 is 50.2 percent, shown as 50%.
    bus()->inject(frameOf(0x30A, {128, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tickUntil(*dialog, [&] { return dialog->brightness()->GetLabel() == "50%"; }));
    bus()->inject(frameOf(0x20A, {0x3F, 0, 0, 0, 0, 0, 0})); // Seven bytes: no LED frame.
    // This frame serves as a marker. Once 100% shows, the short frame sent before it has had its
    // turn, and it would have lit all six LEDs of keys 0 and 1.
    bus()->inject(frameOf(0x30A, {255, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(tickUntil(*dialog, [&] { return dialog->brightness()->GetLabel() == "100%"; }));
    EXPECT_EQ(dialog->ledLabel(1)->GetLabel(), lit + dark + dark);
    dialog->Destroy();
    processEvents();
}

TEST_F(KeypadEmulator, AMakerKeypadShowsTwoRowsAndNoLeds)
{
    auto* dialog = new eKeypadEmulatorDialog(nullptr);
    showAndActivate(dialog);
    // Selecting by code sends no event, hence the direct call to applyKeyboardType.
    dialog->sizeChoice()->SetStringSelection("2x2 Halvorn (7 colors)");
    dialog->applyKeyboardType();
    // Key numbers keep their place in a grid of six to a row, so the second row of a 2x2 keypad
    // starts at 6.
    EXPECT_THAT(dialog->shownKeys(), ElementsAre(0, 1, 6, 7));
    EXPECT_EQ(dialog->canIdSpin()->GetValue(), 0x195);
    EXPECT_FALSE(dialog->ledLabel(0)->IsShown());
    settle();
    click(dialog->keyButton(6));
    ASSERT_TRUE(waitForFrames(0x195, 2));
    // 0x40 is bit 6: the frame carries the key's number, not its place among the four shown.
    EXPECT_THAT(contents(framesOn(0x195)), ElementsAre(std::pair{0x195u, std::vector<uint8_t>{0x40, 0, 0}},
                                                       std::pair{0x195u, std::vector<uint8_t>{0, 0, 0}}));
    EXPECT_TRUE(waitForFrames(0x195 + 0x580, 1));

    dialog->sizeChoice()->SetStringSelection("Life Racing Keyboard");
    dialog->applyKeyboardType();
    EXPECT_EQ(dialog->shownKeys().size(), 20u);
    EXPECT_TRUE(dialog->canIdChoice()->IsShown());
    EXPECT_FALSE(dialog->canIdSpin()->IsShown());
    // A shown key need not have LEDs: the label of key 1 is empty, that of key 5 has three.
    EXPECT_EQ(dialog->ledLabel(1)->GetLabel(), "");
    EXPECT_EQ(dialog->ledLabel(5)->GetLabel(), dark + dark + dark);
    dialog->Destroy();
    processEvents();
}

TEST_F(KeypadEmulator, TheSizeListAndTheCanIdControlAnnounceTheKeypadAndOkClosesIt)
{
    withModalDialog([] { openKeypadEmulator(nullptr); },
                    [&](wxDialog& opened) {
                        auto& dialog = dynamic_cast<eKeypadEmulatorDialog&>(opened);
                        // Goes through the event, so this covers the handler that the tests above
                        // bypass by calling applyKeyboardType.
                        choose(dialog.sizeChoice(), "RaceGrade/MoTeC 4x2");
                        EXPECT_EQ(dialog.protocol().type(), 142);
                        EXPECT_EQ(dialog.shownKeys().size(), 8u);
                        // The protocol version is no keypad type.
                        choose(dialog.canIdChoice(), "0x751 (v2.2)");
                        EXPECT_EQ(dialog.protocol().type(), 142);

                        // SetValue is silent as well, so the spin event is made by hand. The new
                        // identifier is announced at 0x18B + 0x580 = 0x70B.
                        dialog.canIdSpin()->SetValue(0x18B);
                        wxSpinEvent spun{wxEVT_SPINCTRL, dialog.canIdSpin()->GetId()};
                        spun.SetEventObject(dialog.canIdSpin());
                        spun.SetPosition(0x18B);
                        dialog.canIdSpin()->ProcessWindowEvent(spun);
                        EXPECT_TRUE(waitForFrames(0x70B, 1));
                        settle();
                        click(dialog.keyButton(0));
                        // With this type the key frames go out on 0x516, not on the 0x18B set
                        // above.
                        EXPECT_TRUE(waitForFrames(0x516, 2));
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_THAT(contents(framesOn(0x516)), ElementsAre(std::pair{0x516u, std::vector<uint8_t>{1, 0, 0}},
                                                       std::pair{0x516u, std::vector<uint8_t>{0, 0, 0}}));
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}

// Has no frame recorder, since the only result checked is a message in place of the dialog.
class KeypadEmulatorOnAnotherAdapter : public eWindowed<eLinkTest>
{
protected:
    ~KeypadEmulatorOnAnotherAdapter() override { destroyAllWindows(); }

    KeypadEmulatorOnAnotherAdapter()
    {
        loadKeypadDescription(*this);
        plugIn({{}}, "peak");
        if (!connectClient())
            throw std::runtime_error("The client did not connect to the simulator.");
    }

    eSingleOwner<eChildrenManager> childrenManager{theChildrenManager};
};

TEST_F(KeypadEmulatorOnAnotherAdapter, IsRefused)
{
    // Called without withModalDialog, because the call has to return by itself after its message.
    openKeypadEmulator(nullptr);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Only HALVORN Brannoc supported for KeypadEmulator"));
    EXPECT_TRUE(wxTopLevelWindows.IsEmpty());
}
