// The small-device window against devices and a keypad on the simulator's bus, reached through the adapter as the
// program reaches them: what a user sees, types and clicks, and what the devices then hold.
#include "SmallDevice/Windows/TarselWindow.h"

#include "SmallDevice/CommunicationPort.h"
#include "SmallDevice/Mode.h"
#include "SmallDevice/Package.h"
#include "SmallDevice/ServerListing.h"
#include "SmallDevice/Windows/TarselDialogs.h"

#include "Common/Files.h"
#include "Common/ScopeExit.h"
#include "Common/SettingsStore.h"
#include "Core/Communication.h"
#include "Platform/Folders.h"
#include "Platform/NativeMenu.h"
#include "SmallDevices/LoopbackDownloads.h"
#include "SmallDevices/SmallDeviceBus.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/MenuRoom.h"
#include "Support/Windows/WindowTest.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <mutex>

using namespace SmallDevice;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
// The tests look controls up by these numbers, so they must equal the ids that the window gives
// its controls; child() reports "no control" for one that has moved.
constexpr int deviceListId = 8319;
constexpr int transmitListId = 25229;
constexpr int framesListId = 25230;
constexpr int upgradeId = 8219;
constexpr int setCommentId = 25224;
constexpr int userManualId = 25225;
constexpr int setBitRateId = 25226;
constexpr int toolsId = 25231;
// takeSeen() cuts the recorded traffic at the first frame with this id. None of the ids that the
// tests expect from the meter, the keypads or the transmit list may equal it, or a take would end
// too early.
constexpr uint32_t markerId = 0x7AA;

// A meter: a level in tenths of a percent, the id it streams on, a value shown only above a level of 10.0, and a
// temperature in its stream. It can be upgraded.
eSimDescriptorBuilder meterDescriptor()
{
    // Offsets are places in the device's variable bytes: Level is byte 0, the stream id begins at
    // byte 2, Boost is byte 4. Tests read variables[0] directly, so Level has to stay at offset 0.
    // The divider makes a typed 25.5 the byte 255, the most that a u8 holds, and the rule's
    // constant 100 a displayed 10.0. Level has no default here and starts at 0, so Boost starts
    // hidden.
    eSimDescriptorBuilder b;
    b.addFlags(upgradeSupportedFlag)
        .section("Setup")
        .variable({.text = "Level\n%", .offset = 0, .type = u8Type, .detail = 1, .divider = 10})
        .variable({.text = "Stream id",
                   .offset = 2,
                   .type = u16Type,
                   .semantic = outCanIdSemantic << 4,
                   .maximum = 0x7FF,
                   .defaultValue = 0x601})
        .variable({.text = "Boost", .offset = 4, .type = u8Type, .showRule = 0, .defaultValue = 7})
        .condition(greaterThan | ruleConstantBit, 1, 100) // Entry 1 is "Level".
        .endRule()
        .streamItem({.text = "Temp\ndegC", .frame = 0, .type = u16Type, .detail = 1, .divider = 10, .offset = -40})
        .tool("Calibrate", 4, alwaysRule, {"Too cold"});
    return b;
}

bool isRelease(const eCanFrame& frame)
{
    // The id alone does not tell a release, as the bit-rate change goes out on the same one; all
    // the data bytes have to agree too. The comparison runs over the length of frame.data, so
    // releaseFrame must be at least that long.
    return frame.id == requestHeaderId && std::equal(frame.data.begin(), frame.data.end(), std::begin(releaseFrame));
}

// Answers the modal dialogs that open one after the other, each with the next function. Dialogs that a function opens
// itself are left to the hooks that it sets up.
class eDialogSequence : public wxModalDialogHook, public wxTimer
{
public:
    // The hook works from here to the destructor, so the sequence has to be made before the call
    // that opens the dialogs and has to outlive it.
    explicit eDialogSequence(std::deque<std::function<void(wxDialog&)>> uses) : m_uses(std::move(uses)) { Register(); }
    ~eDialogSequence() override { Unregister(); }

    // The queue is already empty while the last function runs, so m_busy is asked as well: true
    // means that the last one has also returned.
    bool done() const { return m_uses.empty() && !m_busy; }

private:
    // wx calls this before the dialog appears, too early to click in it. The dialog is only
    // remembered, and a one-shot timer calls Notify() once the dialog's own modal loop runs. A
    // dialog that opens while a function is at work, or while another dialog waits for its
    // function, is passed by. wxID_NONE lets the dialog open as usual in each case.
    int Enter(wxDialog* dialog) override
    {
        if (!m_busy && !m_dialog && !m_uses.empty())
        {
            m_dialog = dialog;
            StartOnce(1);
        }
        return wxID_NONE;
    }

    void Exit(wxDialog*) override {}

    void Notify() override
    {
        // Set before the function runs, because a function that clicks also runs events and may
        // open dialogs of its own; Enter() must not give those the next function in the queue.
        m_busy = true;
        const auto use = m_uses.front();
        m_uses.pop_front();
        showAndActivate(m_dialog);
        use(*m_dialog);
        // The function may have closed the dialog, and the weak reference is null if it was
        // destroyed. One that is still modal is cancelled here, or its ShowModal would not return
        // and the test would hang.
        if (m_dialog && m_dialog->IsModal())
            m_dialog->EndModal(wxID_CANCEL);
        // A dialog that is closed but not yet destroyed would still fill the reference, and
        // Enter() would then pass the next dialog by.
        m_dialog = nullptr;
        m_busy = false;
    }

    std::deque<std::function<void(wxDialog&)>> m_uses;
    wxWeakRef<wxDialog> m_dialog;
    bool m_busy = false;
};

// An id that is missing and a control of another class both give a failed expectation and null.
// The expectation does not stop the test, so the accessors that dereference the result rely on the
// control being there.
template <class Control>
Control* child(wxWindow& window, int id)
{
    auto* control = dynamic_cast<Control*>(window.FindWindow(id));
    EXPECT_TRUE(control) << "no control " << id;
    return control;
}

// The label is compared with its mnemonic, so a caller writes "&Auto" and not "Auto". Without a
// match the failure is recorded and null comes back.
wxRadioButton* radioLabelled(wxWindow& dialog, const wxString& label)
{
    for (wxRadioButton* radio : findWindows<wxRadioButton>(&dialog))
        if (radio->GetLabel() == label)
            return radio;
    ADD_FAILURE() << "no radio button " << label;
    return nullptr;
}

// The rows of a report list, each its column texts.
std::vector<std::vector<wxString>> rowsOf(wxListCtrl& list)
{
    // The texts are copies, so a test can compare them after the window they came from has closed.
    std::vector<std::vector<wxString>> rows;
    for (long row = 0; row < list.GetItemCount(); ++row)
    {
        std::vector<wxString> texts;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            texts.push_back(list.GetItemText(row, column));
        rows.push_back(texts);
    }
    return rows;
}

// Puts one meter and one keypad on the simulated bus and records the frames that pass. SetUp()
// opens no window: a test first changes the devices, the settings or the session as it needs, then
// calls openWindow() or runTarselWindow(). The usual path of a check is an input to the window,
// some ticks or events, and then a look at the lists, the prompter's messages, the simulated
// device's bytes or the frames from takeSeen().
class TarselWindow : public eWindowed<eLinkTest>
{
protected:
    void SetUp() override
    {
        plugIn({});
        const eSimDescriptorBuilder meter = meterDescriptor();
        auto device = std::make_unique<eSimSmallDevice>(firstAddress, meter.build(), simDefaultVariables(meter));
        device->versionBytes = {0, 3, 0, 123}; // Bootloader 3, firmware 12.3.
        const char kind[] = "Meter";
        // The last element of kind is its terminating zero and is left out. identity begins with
        // the device's comment, so the name's place in it is its address less the comment's.
        std::copy(std::begin(kind), std::end(kind) - 1, device->identity.begin() + (kindNameAt - commentAt));
        device->tools = {{.steps = 4}};
        // Stream item 0 is Temp: raw 500 divided by 10, less 40, is the 10.0 that the channel list
        // has to show.
        device->streamValues = {{0, 500}};
        simulator->addSmallDevice(std::move(device));
        // Node 21 is 15 in hex, which is how the window writes it: 180h + 15h is the 195 and 700h
        // + 15h the 715 in the keypad's row.
        simulator->addKeypad(std::make_unique<eSimKeypad>(21, true, "PKP2400"));
        simulator->bus()->monitor = [this](const eCanFrame& frame) {
            // The lock lets the bus call the monitor on a thread other than the test's; takeSeen()
            // takes the same lock to read and empty the record.
            const std::lock_guard lock{m_seenMutex};
            m_seen.push_back(frame);
        };
    }

    void TearDown() override
    {
        // The window goes first, while its session, the bus and the adapter are still there.
        if (window)
            window->Destroy();
        // Destroy() only marks a top-level window for deletion; the deletion itself happens as
        // events are processed.
        processEvents();
        // The monitor holds a pointer to this fixture, so it is taken off the bus before the
        // fixture's members end.
        simulator->bus()->monitor = nullptr;
    }

    // The window as the start-up dialog's choice builds it, shown, with its timer running.
    eTarselWindow& openWindow(bool autodetect, bool offline, int rateIndex)
    {
        // The steps follow one another for a reason: build() makes the controls, the fixed client
        // size makes the layout independent of the machine, and the splitter is set once the
        // layout has given the panes their sizes. Rate index 1 is 500 kbps, where the simulated
        // device and keypad start, and index 3 is 125 kbps. With offline set the tests pass index
        // 0.
        window = new eTarselWindow(*mode, "2.0");
        window->build(autodetect, offline, rateIndex);
        window->SetClientSize(wxSize(1240, 700));
        window->Layout();
        window->setSplitter();
        showAndActivate(window);
        return *window;
    }

    wxListCtrl& devices() { return *child<wxListCtrl>(*window, deviceListId); }
    wxListCtrl& transmitList() { return *child<wxListCtrl>(*window, transmitListId); }
    // Found by its place, the second of the window's lists in the order of findWindows(), as it is
    // not looked up by an id. A list put in before it would shift the place.
    wxListCtrl& channels() { return *findWindows<wxListCtrl>(window)[1]; }
    ePropertyGrid& grid() { return *findWindows<ePropertyGrid>(window).at(0); }
    eSimulator::eAccess<eSimSmallDevice> meter() { return simulator->smallDevice(0); }

    wxPGProperty* property(const wxString& label)
    {
        wxPGProperty* found = grid().GetPropertyByLabel(label);
        EXPECT_TRUE(found) << "no row " << label;
        return found;
    }

    // Edits a row through the keyboard, so that the value takes the grid's own way from the text
    // to the device. The last Enter closes the editor but leaves the row selected. An assertion
    // that fails here leaves only this helper, and the calling test goes on.
    void typeIntoRow(const wxString& label, const std::string& text)
    {
        grid().SelectProperty(property(label), true);
        // The row was selected already, and its editor closed by the last Enter: Enter opens it.
        if (!grid().GetEditorControl())
        {
            focusWindow(&grid());
            pressKey("Return");
        }
        ASSERT_TRUE(grid().GetEditorControl()) << label;
        focusWindow(grid().GetEditorControl());
        // Selects the old text, so that the typed text replaces it and is not added to it.
        pressKey("ctrl+a");
        typeText(text);
        pressKey("Return");
    }

    // Chooses an entry of a pop-up menu that a click on the button opens.
    void chooseFromMenu(int buttonId, const wxString& label)
    {
        wxWindow* button = window->FindWindow(buttonId);
        ASSERT_TRUE(button && button->IsEnabled()) << label;
        const bool opened = withPopupMenu([&] { click(button); },
                                          [&](wxMenu& menu) {
                                              // The keys walk the menu from the top: Home marks
                                              // the first entry, one Down is added for each
                                              // enabled entry above the wanted one, and Return
                                              // takes it. "Restore project to default..."
                                              // therefore gives Home, Down, Down, Return when the
                                              // two entries before it are enabled. Separators and
                                              // greyed entries add no key, because the marker
                                              // skips them.
                                              std::vector<std::string> keys{"Home"};
                                              for (wxMenuItem* item : menu.GetMenuItems())
                                              {
                                                  // GetItemLabelText() is the label without its
                                                  // mnemonic, so callers write "Save project..."
                                                  // although the menu holds "&Save project...".
                                                  if (item->GetItemLabelText() == label)
                                                  {
                                                      EXPECT_TRUE(item->IsEnabled()) << label;
                                                      keys.push_back("Return");
                                                      return keys;
                                                  }
                                                  if (!item->IsSeparator() && item->IsEnabled())
                                                      keys.push_back("Down");
                                              }
                                              ADD_FAILURE() << "no entry " << label;
                                              // Closes the menu without choosing, so that a wrong
                                              // label ends in a failure and not in a pop-up that
                                              // stays open.
                                              return std::vector<std::string>{"Escape"};
                                          });
        EXPECT_TRUE(opened) << label;
    }

    void chooseFromMore(const wxString& label) { chooseFromMenu(wxID_MORE, label); }

    // The tool bar that holds the tool; a click on an enabled tool runs it.
    wxToolBar& toolBarWith(int id)
    {
        for (wxToolBar* bar : findWindows<wxToolBar>(window))
            if (bar->FindById(id))
                return *bar;
        // A reference cannot say "none", so a missing tool ends the test with an exception.
        throw std::runtime_error("no tool bar");
    }

    void useTool(int id)
    {
        wxToolBar& bar = toolBarWith(id);
        // OnLeftClick() sends the tool's command without asking whether the tool is enabled, so
        // that is asserted first. Without this check a test could use a tool that a user cannot
        // click.
        ASSERT_TRUE(bar.GetToolEnabled(id)) << "tool " << id;
        bar.OnLeftClick(id, false);
        processEvents();
    }

    void clickRow(wxListCtrl& list, long row, int count = 1)
    {
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(row, rect));
        // A point 30 px into the row at half its height. With a count of 2 it is a double click,
        // which activates the row.
        clickAt(&list, rect.GetPosition() + wxPoint(30, rect.height / 2), 1, count);
    }

    // The frames on the bus since the last call, up to a marker that the adapter sends now: all the program sent
    // before it has then arrived.
    std::vector<eCanFrame> takeSeen()
    {
        eTSCommunicationPort port{*theCommManager};
        EXPECT_TRUE(port.write(eCanFrame::withData(markerId, std::array<uint8_t, 1>{0x5A})));
        std::vector<eCanFrame> taken;
        // The condition runs again and again until the marker has come. It then hands over the
        // frames before the marker and erases them with it, while frames behind the marker stay
        // for the next call. If the marker does not come in time, the expectation fails and the
        // result is empty. Several tests drop the result, only to start the next count from
        // nothing.
        EXPECT_TRUE(processEventsUntil([&] {
            const std::lock_guard lock{m_seenMutex};
            const auto marker = std::ranges::find_if(m_seen, [](const eCanFrame& f) { return f.id == markerId; });
            if (marker == m_seen.end())
                return false;
            taken.assign(m_seen.begin(), marker);
            m_seen.erase(m_seen.begin(), marker + 1);
            return true;
        }));
        return taken;
    }

    static size_t count(const std::vector<eCanFrame>& frames, const std::function<bool(const eCanFrame&)>& which)
    {
        return static_cast<size_t>(std::ranges::count_if(frames, which));
    }

    // Ticks of the window's timer, run by the test so that they can be counted.
    void tick(int count)
    {
        // The timer is not started again, so after the first call the window moves on only by the
        // ticks that the test gives it.
        window->timer().Stop();
        for (int i = 0; i < count; ++i)
            window->onTimerTick();
    }

    // Optional, so that a test can end the session with reset() or begin a new one with emplace().
    // The window works on this object, so the tests destroy an open window and process events
    // before they replace it.
    std::optional<eTarselSession> mode{std::in_place, *theCommManager, eTarselOptions{}};
    // wx owns the window and deletes it after Destroy(). A test that destroys it has to open
    // another or set this to null, because TearDown() calls Destroy() on whatever it still points
    // to.
    eTarselWindow* window = nullptr;

private:
    std::mutex m_seenMutex;
    std::vector<eCanFrame> m_seen;
};

// A program on the path in place of the desktop's opener: it notes what it was asked to show.
class eRecordingOpener
{
public:
    explicit eRecordingOpener(eSandbox& sandbox) : m_record(sandbox.tempPath("opened.txt"))
    {
        // The script writes its first argument with no newline, so a test can compare the end of
        // the address exactly.
        const wxString opener =
            sandbox.writeFile("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + m_record.utf8_string() + "'\n");
        wxFileName(opener).SetPermissions(wxPOSIX_USER_READ | wxPOSIX_USER_WRITE | wxPOSIX_USER_EXECUTE);
        wxGetEnv("PATH", &m_path);
        // The sandbox's folder stands first in PATH, so this xdg-open is found before one that the
        // system has. The old value is kept in m_path, and the destructor puts it back for the
        // tests that follow.
        wxSetEnv("PATH", sandbox.tempPath("bin") + ":" + m_path);
    }
    ~eRecordingOpener() { wxSetEnv("PATH", m_path); }

    // The opener runs as a process of its own and may write later than the click returns; callers
    // wait until this is no longer empty.
    std::string opened() const { return eSandbox::readFile(m_record); }

private:
    wxString m_record;
    wxString m_path;
};
} // namespace

TEST_F(TarselWindow, AutoFindsTheDeviceAndKeypadAt500kbpsAndTheCloseReleasesTheDeviceOnce)
{
    bool adapterOpenInDialog = true;
    wxString title;
    std::vector<std::vector<wxString>> rows;
    // runTarselWindow() does not return until its last dialog has closed, so the looks and clicks
    // are queued here beforehand. What they read is kept in locals and checked after the return.
    eDialogSequence sequence{{
        [&](wxDialog& speed) {
            adapterOpenInDialog = theCommManager->isAdapterOpen();
            EXPECT_TRUE(radioLabelled(speed, "&Auto")->GetValue());
            click(speed.FindWindow(wxID_OK));
        },
        [&](wxDialog& shown) {
            title = shown.GetTitle();
            rows = rowsOf(*child<wxListCtrl>(shown, deviceListId));
            // Throws away the frames of the search, so that the count at the end of the test
            // covers the close and the session's end and nothing before them.
            takeSeen();
            shown.Close();
        },
    }};
    EXPECT_EQ(runTarselWindow(*mode), 0);
    EXPECT_TRUE(sequence.done());
    EXPECT_FALSE(adapterOpenInDialog) << "the adapter waits for the user's choice";
    EXPECT_EQ(title, "Halvorn VELLIX Client: 500 kbps");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0], "Meter");
    EXPECT_EQ(rows[0][2], "1234-5678");
    EXPECT_EQ(rows[0][3], "FW 12.3");
    // versionBytes[3] is 123 and is displayed in tenths.
    EXPECT_EQ(rows[0][6], "Out: 601");
    EXPECT_EQ(rows[1][0], "keypad 4x2 RGB");
    EXPECT_EQ(rows[1][6], "In: 000, 215, 315, 415, 595, 695   Out: 195, 715");

    mode.reset(); // The mode's end releases nothing more.
    // One release over both steps, the window's close and the session's end. A second one sent by
    // the session would make this 2.
    EXPECT_EQ(count(takeSeen(), isRelease), 1u);
}

// The buttons, the tool bars' tips and the entries of "More..." that the window's commands give it.
TEST_F(TarselWindow, ShowsItsCommandsWithTheirLabelsTipsAndKeys)
{
    openWindow(false, false, 1);
    std::vector<std::string> buttons;
    for (const wxButton* button : findWindows<wxButton>(window))
        buttons.push_back(button->GetLabel().utf8_string());
    // A superset, because the window may have more buttons than the ones named here; the tips and
    // menu entries below are compared in full and in order.
    EXPECT_THAT(buttons, testing::IsSupersetOf({"&Refresh", "Set comm&ent", "User &manual", "&Upgrade", "More...",
                                                "Tools...", "&Clear trace", "&Save trace", "Set &bit rate"}));
    std::vector<std::string> tips;
    for (wxToolBar* bar : findWindows<wxToolBar>(window))
        for (size_t tool = 0; tool < bar->GetToolsCount(); ++tool)
            tips.push_back(bar->GetToolByPos(static_cast<int>(tool))->GetShortHelp().utf8_string());
    EXPECT_THAT(tips, ElementsAre("Load project", "Save project", "Restore project to default", "Start (Space)",
                                  "Pause (Space)", "Add (Insert)", "Delete (Delete)", "Edit (Enter)"));

    // No entry shows a key: the window binds none of them, though the desktop has its own for Open and Save.
    std::vector<std::string> entries;
    const bool opened =
        withPopupMenu([&] { click(window->FindWindow(wxID_MORE)); },
                      [&](wxMenu& menu) {
                          for (const wxMenuItem* item : menu.GetMenuItems())
                          {
                              // A separator becomes "-" and a greyed entry gets " (off)" after its
                              // label. The comparison below therefore also says that, with the
                              // meter active, none of the entries is greyed.
                              entries.push_back(item->IsSeparator() ? "-"
                                                                    : item->GetItemLabel().utf8_string() +
                                                                          (item->IsEnabled() ? "" : " (off)"));
                              if (!item->IsSeparator())
                              {
                                  EXPECT_EQ(desktopShortcutWidth(*item), 0) << item->GetItemLabel();
                                  EXPECT_EQ(getMenuShortcutText(*item), "") << item->GetItemLabel();
                              }
                          }
                          return std::vector<std::string>{"Escape"};
                      });
    ASSERT_TRUE(opened);
    EXPECT_THAT(entries, ElementsAre("&Load project...", "&Save project...", "&Restore project to default...", "-",
                                     "Mount device from file...", testing::StartsWith("Mount device from "), "-",
                                     "Export CAN definition .CANX...", "Export CAN definition .DBC...",
                                     "Export CAN definition .HTML...", "-", "About"));
}

TEST_F(TarselWindow, WhenAutodetectionFindsNothingTheStartUpDialogComesBackWithTheReason)
{
    meter()->silent = true;
    // Both have to be out of reach, since the keypad alone would be enough for the search to find
    // something.
    simulator->keypad(0)->bitRateKbps = 800; // At none of the four rates.
    bool failedShown = false;
    eDialogSequence sequence{{
        [&](wxDialog& speed) { click(speed.FindWindow(wxID_OK)); },
        [&](wxDialog& speed) {
            // The text is judged by whether it is visible and not by whether it exists, because a
            // dialog can hold the label hidden on its first showing.
            for (wxStaticText* text : findWindows<wxStaticText>(&speed))
                if (text->GetLabel() == "Autodetection failed.")
                    failedShown = text->IsShown();
            EXPECT_TRUE(radioLabelled(speed, "&Auto")->GetValue()) << "the choice stays";
            click(speed.FindWindow(wxID_CANCEL));
        },
    }};
    EXPECT_EQ(runTarselWindow(*mode), 0);
    EXPECT_TRUE(sequence.done());
    EXPECT_TRUE(failedShown);
    // Lets a pending deletion happen before the list of top-level windows is read; until then a
    // destroyed window can still be in it.
    processEvents();
    for (wxWindow* shown : wxTopLevelWindows)
        EXPECT_FALSE(dynamic_cast<eTarselWindow*>(shown)) << "the half-built window is gone";
}

TEST_F(TarselWindow, OfflineNeverOpensTheAdapter)
{
    wxString title, status;
    eDialogSequence sequence{{
        [&](wxDialog& speed) {
            click(radioLabelled(speed, "&Offline"));
            click(speed.FindWindow(wxID_OK));
        },
        [&](wxDialog& shown) {
            title = shown.GetTitle();
            for (wxStaticText* text : findWindows<wxStaticText>(&shown))
                if (text->GetLabel().StartsWith("Status: "))
                    status = text->GetLabel();
            // Both commands need the bus, so neither may be offered without an adapter.
            EXPECT_FALSE(shown.FindWindow(setBitRateId)->IsEnabled());
            EXPECT_FALSE(shown.FindWindow(wxID_REFRESH)->IsEnabled());
            shown.Close();
        },
    }};
    EXPECT_EQ(runTarselWindow(*mode), 0);
    EXPECT_TRUE(sequence.done());
    EXPECT_EQ(title, "Halvorn VELLIX Client: Offline");
    EXPECT_EQ(status, "Status: Offline");
    // Asked after the whole run, so it covers the close of the window as well as its start.
    EXPECT_FALSE(theCommManager->isAdapterOpen());
}

TEST_F(TarselWindow, TheStatusLineSaysWhenTheAdapterIsPulledOut)
{
    openWindow(false, false, 1);
    const auto status = [&] {
        for (wxStaticText* text : findWindows<wxStaticText>(window))
            if (text->GetLabel().StartsWith("Status: "))
                return text->GetLabel();
        return wxString{};
    };
    tick(2);
    EXPECT_EQ(status(), "Status: OK");
    simulator->bus()->setAdaptersPluggedIn(false);
    // The window learns of the loss through its ticks and not at once, so ticks are given until
    // the text changes. The exact text is checked afterwards, which makes a wrong one show up by
    // name.
    EXPECT_TRUE(processEventsUntil(
        [&] {
            tick(1);
            return status() != "Status: OK";
        },
        5));
    EXPECT_EQ(status(), "Status: not connected");
}

TEST_F(TarselWindow, AnEditReachesTheDeviceAndAnUnpluggedDeviceIsReportedOnce)
{
    openWindow(false, false, 1);
    ASSERT_EQ(devices().GetItemCount(), 2);
    EXPECT_FALSE(property("Boost")->IsVisible());

    typeIntoRow("Level", "25.5");
    // 25.5 times the divider 10. The byte is above the rule's 100, so Boost appears.
    EXPECT_EQ(meter()->variables[0], 255);
    EXPECT_TRUE(property("Boost")->IsVisible()) << "the rule of the dependent row holds now";
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");

    // The stream's raw 500 with divider 10 and offset -40, to one decimal.
    simulator->advanceClock(100);
    EXPECT_TRUE(processEventsUntil([&] { return channels().GetItemText(0, 1) == "10.0"; }))
        << channels().GetItemText(0, 1);
    EXPECT_EQ(channels().GetItemText(0, 2), wxString::FromUTF8("°C")) << "as the client writes it, not \"degC\"";

    // What the device does not take leaves the grid as the device holds it.
    meter()->refuseWrites = true;
    typeIntoRow("Level", "5");
    tick(3);
    // The refused value is named in the row's own unit and decimals, 5.0 and not the raw 50,
    // beside the 25.5 that the device still holds. The grid then has to go back to 25.5 and keep
    // Boost visible, as the rule works on the device's value.
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to set variables in the device.\n(ack failed: 5)\n"
                                                     "Level: 5.0 % was not written; the device keeps 25.5 %."));
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");
    EXPECT_TRUE(property("Boost")->IsVisible());
    meter()->refuseWrites = false;

    meter()->silent = true;
    typeIntoRow("Level", "5");
    tick(3);
    // The single element is the "once" of the test's name: the three ticks after the failed edit
    // add no further message.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Device disconnected.\nLevel: 5.0 % was not written; the device keeps 25.5 %."));
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");
    EXPECT_EQ(meter()->variables[0], 255);
}

TEST_F(TarselWindow, TheEditorClosesOnEnterTakingTheValueAndOnEscapeLeavingIt)
{
    openWindow(false, false, 1);
    typeIntoRow("Level", "25.5");
    EXPECT_EQ(meter()->variables[0], 255);
    EXPECT_EQ(grid().GetEditorControl(), nullptr) << "Enter leaves the editor open";
    EXPECT_EQ(grid().GetSelection(), property("Level"));
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");

    // The row is still selected but has no editor, so this Return opens one instead of taking a
    // value.
    pressKey("Return");
    ASSERT_NE(grid().GetEditorControl(), nullptr) << "Enter opens the row's editor again";
    focusWindow(grid().GetEditorControl());
    pressKey("ctrl+a");
    typeText("3");
    pressKey("Escape");
    EXPECT_EQ(grid().GetEditorControl(), nullptr) << "Escape leaves the editor open";
    EXPECT_TRUE(window->IsShown());
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");
    // An edit that Escape had not dropped would go out with these ticks; the byte stays 255 and
    // does not become 30.
    tick(2);
    EXPECT_EQ(meter()->variables[0], 255);

    // A click on the selected row opens its editor again.
    const wxRect rect = grid().GetPropertyRect(property("Level"), property("Level"));
    // 20 px to the right of the splitter lies in the value column, at half the row's height.
    clickAt(&grid(), wxPoint(grid().GetSplitterPosition() + 20, rect.y + rect.height / 2));
    EXPECT_NE(grid().GetEditorControl(), nullptr);
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
}

TEST_F(TarselWindow, AProjectIsSavedRestoredAndLoadedBackIntoTheDevice)
{
    openWindow(false, false, 1);
    typeIntoRow("Level", "25.5");
    ASSERT_EQ(meter()->variables[0], 255);

    const wxString project = tempPath("levels.tsl-Meter");
    // The prompter answers the next file dialog with the path queued here, so the path has to be
    // queued before the command runs. answers and texts work the same way for questions and text
    // entries.
    prompter.files.push_back(project);
    chooseFromMore("Save project...");
    ASSERT_TRUE(wxFileExists(project));
    EXPECT_EQ(prompter.fileRequests.back().title, "Save project file");
    // The file type carries the name of the active device's kind, Meter, so a project is offered
    // only to devices of that kind.
    EXPECT_EQ(prompter.fileRequests.back().wildcard, "Firmware file (*.tsl-Meter)|*.tsl-Meter");

    prompter.answers.push_back(wxYES);
    chooseFromMore("Restore project to default...");
    // Level was described without a default, so its default is 0, and the rule hides Boost again.
    EXPECT_EQ(meter()->variables[0], 0);
    EXPECT_FALSE(property("Boost")->IsVisible());

    prompter.files.push_back(project);
    chooseFromMore("Load project...");
    EXPECT_EQ(meter()->variables[0], 255);
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");
    // The question before the restore is the only message: saving and loading say nothing when
    // they succeed.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("You are about restoring all parameters to default values. Are you sure?"));

    // Mounted, the project is a row of its own that sends nothing.
    takeSeen();
    prompter.files.push_back(project);
    chooseFromMore("Mount device from file...");
    ASSERT_EQ(devices().GetItemCount(), 3);
    // The mounted file takes row 1, after the meter and before the keypad, which moves down to row
    // 2.
    EXPECT_EQ(devices().GetItemText(1, 2), "FILE");
    EXPECT_EQ(devices().GetItemText(1, 3), "FW 12.3");
    EXPECT_FALSE(window->FindWindow(upgradeId)->IsEnabled());
    EXPECT_FALSE(window->FindWindow(toolsId)->IsEnabled());
    // The mounted project is the active device now, so this edit goes into it; the meter's own
    // byte is still 255 at the end.
    typeIntoRow("Level", "3");
    prompter.texts.push_back("spare");
    click(window->FindWindow(setCommentId));
    EXPECT_EQ(devices().GetItemText(1, 5), "spare");
    EXPECT_THAT(takeSeen(), IsEmpty());
    EXPECT_EQ(meter()->variables[0], 255);
}

// Each entry of the More menu and each device button, on a live device and on a mounted one offline.
TEST_F(TarselWindow, EveryCommandRunsOnALiveDeviceAndOffline)
{
    const eRecordingOpener opener{*this};
    // Runs twice, and the state names the folder for the exports, so the second round cannot pass
    // on files left by the first.
    const auto runCommands = [&](const char* state) {
        SCOPED_TRACE(state);
        const wxString folder = tempPath(state);
        ASSERT_TRUE(createFolders(folder));
        for (const auto& [label, file] : {std::pair{"Export CAN definition .CANX...", "meter.canx"},
                                          std::pair{"Export CAN definition .DBC...", "meter.dbc"},
                                          std::pair{"Export CAN definition .HTML...", "meter.html"}})
        {
            prompter.files.push_back(joinPath(folder, file));
            chooseFromMore(label);
            EXPECT_THAT(readFile(joinPath(folder, file)), HasSubstr("Temp")) << label;
        }
        // Clears what came up during the exports, so that the next check sees the About box alone.
        prompter.takeMessages();
        chooseFromMore("About");
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Tarsel 2.0"));
        EXPECT_EQ(prompter.boxes.back().caption, "About Halvorn VELLIX Client");

        prompter.texts.push_back("north");
        click(window->FindWindow(setCommentId));
        EXPECT_EQ(devices().GetItemText(0, 5), "north");

        click(window->FindWindow(userManualId));
        // Waits for the opener's process to write its record.
        EXPECT_TRUE(processEventsUntil([&] { return !opener.opened().empty(); }));
        EXPECT_THAT(opener.opened(), testing::StartsWith("https://"));
        EXPECT_THAT(opener.opened(), testing::EndsWith("MeterManual.pdf"));
    };

    openWindow(false, false, 1);
    const wxString project = tempPath("meter.tsl-Meter");
    prompter.files.push_back(project);
    chooseFromMore("Save project...");
    runCommands("live");
    // The comment lies at the front of identity and ends with a zero byte, so reading it as a C
    // string gives just the comment.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(meter()->identity.data())), "north");
    // The window must be gone before emplace() below ends the session that it works on.
    window->Destroy();
    processEvents();

    mode.emplace(*theCommManager, eTarselOptions{});
    openWindow(false, true, 0);
    EXPECT_EQ(devices().GetItemCount(), 0);
    EXPECT_FALSE(window->FindWindow(setCommentId)->IsEnabled());
    prompter.files.push_back(project);
    chooseFromMore("Mount device from file...");
    ASSERT_EQ(devices().GetItemCount(), 1);
    EXPECT_EQ(devices().GetItemText(0, 2), "FILE");
    // Without this the wait inside runCommands() would end at once on the address that the live
    // round recorded.
    wxRemoveFile(tempPath("opened.txt"));
    runCommands("offline");
    prompter.answers.push_back(wxYES);
    chooseFromMore("Restore project to default...");
    prompter.files.push_back(project);
    chooseFromMore("Load project...");
    // The project was saved before the comment was set, so "north" here says that neither the
    // restore nor the load replaces the device's comment.
    EXPECT_EQ(devices().GetItemText(0, 5), "north");
}

TEST_F(TarselWindow, AToolRunsToItsEnd)
{
    openWindow(false, false, 1);
    ASSERT_TRUE(window->FindWindow(toolsId)->IsEnabled());
    // The menu is built from the tools in the meter's descriptor, so the entry has the name given
    // to tool() there.
    chooseFromMenu(toolsId, "Calibrate");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Calibrate FINISHED SUCCESSFULLY\n\nOK"));
    EXPECT_EQ(devices().GetItemText(0, 0), "Meter") << "the device is read again";
}

TEST_F(TarselWindow, TheBitRateChangeTellsTheDevicesAndRefreshFindsThemAgain)
{
    openWindow(false, false, 1);
    // Drops the traffic of the opening, so that the search below looks only at what the bit-rate
    // command sends.
    takeSeen();
    withModalDialog([&] { click(window->FindWindow(setBitRateId)); },
                    [&](wxDialog& dialog) {
                        auto* rates = findWindows<wxChoice>(&dialog).at(0);
                        EXPECT_EQ(rates->GetSelection(), 1);
                        EXPECT_TRUE(findWindows<wxCheckBox>(&dialog).at(0)->GetValue());
                        // SetSelection() raises no event, so the dialog has to read the choice
                        // when OK is clicked.
                        rates->SetSelection(3);
                        click(dialog.FindWindow(wxID_OK));
                    });
    const std::vector<eCanFrame> sent = takeSeen();
    const auto change = std::ranges::find_if(sent, [](const eCanFrame& f) { return f.data[0] == 0x05; });
    ASSERT_NE(change, sent.end());
    EXPECT_EQ(change->id, requestHeaderId);
    EXPECT_THAT(change->data, ElementsAre(0x05, 0xE7, 0x59, 0xEE, 0xD0, 0x00, 0x00, 0x7D));
    EXPECT_EQ(window->GetTitle(), "Halvorn VELLIX Client: 125 kbps");
    // The device changes its rate when the frame has reached it, which can be after the click
    // returns, so the test waits for it.
    EXPECT_TRUE(processEventsUntil([&] { return meter()->bitRateKbps == 125; }));
    EXPECT_THAT(prompter.takeMessages(), IsEmpty()) << "the keypad did move";

    click(window->FindWindow(wxID_REFRESH));
    ASSERT_EQ(devices().GetItemCount(), 2);
    EXPECT_EQ(devices().GetItemText(0, 2), "1234-5678");
    EXPECT_EQ(devices().GetItemText(1, 0), "keypad 4x2 RGB");

    // A keypad that acknowledges the write but stays at its rate is missing at the new one, and the user is told
    // which, though a second copy of its acknowledgement still waits in the adapter when it is asked.
    simulator->keypad(0)->keepsBitRate = true;
    // The id is 580h + 15h = 595h, on which a CANopen node answers an SDO request, and a first
    // byte of 60h confirms a write. The copy is an answer to the old request, and the check at the
    // new rate must not take it for a sign of life.
    simulator->bus()->addFault({.kind = eFrameFault::eKind::Duplicate, .matches = [](const eCanFrame& f) {
                                    return f.id == 0x580u + 21 && f.data[0] == 0x60;
                                }});
    withModalDialog([&] { click(window->FindWindow(setBitRateId)); },
                    [&](wxDialog& dialog) {
                        findWindows<wxChoice>(&dialog).at(0)->SetSelection(2);
                        click(dialog.FindWindow(wxID_OK));
                    });
    // The node is given in hex, so 21 appears as 15.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("A keypad does not answer at the new bit rate: keypad 4x2 RGB (node 15).\n"
                            "Please check the keypads."));
    click(window->FindWindow(wxID_REFRESH));
    ASSERT_EQ(devices().GetItemCount(), 1);
    EXPECT_EQ(devices().GetItemText(0, 0), "Meter");
    // This message comes with later events and not during the click, so the test waits for it
    // before it compares.
    EXPECT_TRUE(processEventsUntil([&] { return !prompter.messages.empty(); }));
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("A keypad does not answer any more: keypad 4x2 RGB (node 15).\n"
                                                     "Please check the keypads and the bit rate."))
        << "Refresh does not drop it without a word";
}

TEST_F(TarselWindow, AFrameTypedIntoTheTransmitListGoesOutEverySecondTickAndSurvivesARestart)
{
    openWindow(false, false, 1);
    wxToolBar* tools = nullptr;
    for (wxToolBar* bar : findWindows<wxToolBar>(window))
        if (bar->FindById(wxID_ADD))
            tools = bar;
    ASSERT_TRUE(tools);
    // The braces turn the wx ids into plain ints, so that the list has one element type for the
    // loop. 25145 starts a frame and 25146 pauses it.
    for (const int id : {int{wxID_EDIT}, int{wxID_DELETE}, 25145, 25146})
        EXPECT_FALSE(tools->GetToolEnabled(id)) << "nothing is selected, tool " << id;
    withModalDialog(
        [&] {
            // Insert belongs to the transmit list, so the list needs the focus first.
            focusWindow(&transmitList());
            pressKey("Insert");
        },
        [&](wxDialog& dialog) {
            focusWindow(dialog.FindWindow(1000));
            pressKey("ctrl+a");
            typeText("123");
            focusWindow(dialog.FindWindow(1001));
            pressKey("ctrl+a");
            typeText("2");
            focusWindow(dialog.FindWindow(1002));
            typeText("11");
            EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(1003)) << "two digits make a byte";
            typeText("22");
            EXPECT_EQ(wxWindow::FindFocus(), dialog.FindWindow(1010)) << "after the last byte, the activation";
            // With the length at 2 the fields 1002 and 1003 are the whole data, and the third
            // byte's field is hidden.
            EXPECT_FALSE(dialog.FindWindow(1004)->IsShown());
            click(dialog.FindWindow(wxID_OK));
        });
    ASSERT_EQ(transmitList().GetItemCount(), 1);
    EXPECT_EQ(transmitList().GetItemText(0, 1), "123h");
    EXPECT_EQ(transmitList().GetItemText(0, 3), "11 22");
    EXPECT_EQ(transmitList().GetItemText(0, 4), "10 Hz [X]");

    // 10 Hz is every second tick of 50 ms.
    tick(1);
    takeSeen();
    // 12 ticks of 50 ms are 600 ms, or six periods of 100 ms. As the frame goes out on one tick of
    // two, any 12 in a row hold six of them, whichever of the two it is.
    tick(12);
    const std::vector<eCanFrame> sent = takeSeen();
    EXPECT_EQ(
        count(sent,
              [](const eCanFrame& f) { return f.id == 0x123 && f.dlc == 2 && f.data[0] == 0x11 && f.data[1] == 0x22; }),
        6u);

    const wxString trace = tempPath("bus.trace");
    prompter.files.push_back(trace);
    click(window->FindWindow(wxID_SAVEAS));
    // The pattern allows any number of spaces between the columns, so it checks the content and
    // not the widths.
    EXPECT_THAT(readFile(trace), testing::ContainsRegex("Tx +123 +2 +11 22"));

    window->Destroy();
    processEvents();
    openWindow(false, false, 1);
    ASSERT_EQ(transmitList().GetItemCount(), 1);
    EXPECT_EQ(transmitList().GetItemText(0, 1), "123h");
    EXPECT_EQ(transmitList().GetItemText(0, 3), "11 22");
}

// The list's own keys: Ctrl+D copies the selected frame into a new one, Ctrl+A selects every frame, Delete removes the
// selected ones, and Alt+A adds a frame as Insert does.
TEST_F(TarselWindow, TheTransmitListsKeysDuplicateSelectAllDeleteAndAdd)
{
    // A transmit list on the same settings store: what it adds is there for the window to load
    // when it opens. Its sender only answers true, so nothing goes on the bus from here.
    eTSTransmitList stored{*theSettingsStore, [](const eCanFrame&) { return true; }};
    for (const uint32_t id : {0x101u, 0x202u})
    {
        eTSCanFrame frame;
        frame.id = id;
        frame.length = 1;
        frame.cyclic = false;
        // 0x101 >> 8 is 1 and 0x202 >> 8 is 2, which gives each frame a slot of its own.
        frame.slot = static_cast<uint8_t>(id >> 8);
        stored.add(frame);
    }
    openWindow(false, false, 1);
    ASSERT_EQ(transmitList().GetItemCount(), 2);
    const auto selected = [&] {
        std::vector<wxString> ids;
        for (long row = 0; row < transmitList().GetItemCount(); ++row)
            if (transmitList().GetItemState(row, wxLIST_STATE_SELECTED))
                ids.push_back(transmitList().GetItemText(row, 1));
        return ids;
    };
    focusWindow(&transmitList());
    // The focus state is set with the selection, as a click by the user would do.
    transmitList().SetItemState(1, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);

    wxString copied;
    withModalDialog([&] { pressKey("ctrl+d"); },
                    [&](wxDialog& dialog) {
                        copied = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(1000))->GetValue();
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_EQ(copied, "202") << "the dialog starts from the selected frame";
    ASSERT_EQ(transmitList().GetItemCount(), 3);
    // The copy is put at the end and the frame it came from stays, so 202h is in the list twice.
    EXPECT_EQ(transmitList().GetItemText(2, 1), "202h");
    EXPECT_TRUE(transmitList().GetItemState(2, wxLIST_STATE_SELECTED)) << "the new frame is selected";

    pressKey("ctrl+a");
    EXPECT_THAT(selected(), ElementsAre("101h", "202h", "202h"));
    pressKey("Delete");
    EXPECT_EQ(transmitList().GetItemCount(), 0);

    bool asked = false;
    withModalDialog([&] { pressKey("alt+a"); },
                    [&](wxDialog& dialog) {
                        asked = true;
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
    EXPECT_TRUE(asked) << "Alt+A opens a new frame";
    // The dialog was cancelled, so it must leave no frame behind.
    EXPECT_EQ(transmitList().GetItemCount(), 0);
}

TEST_F(TarselWindow, ARemoteFrameGoesOutRemoteAndOfflineNothingIsCountedAsSent)
{
    eTSCanFrame remote;
    remote.id = 0x345;
    remote.length = 2;
    remote.rtr = true;
    // Not cyclic, so the frame goes out only on the Space key, and the count of one below is
    // exact.
    remote.cyclic = false;
    remote.comment = "ask";
    eTSTransmitList stored{*theSettingsStore, [](const eCanFrame&) { return true; }};
    stored.add(remote);

    openWindow(false, false, 1);
    ASSERT_EQ(transmitList().GetItemCount(), 1);
    EXPECT_EQ(transmitList().GetItemText(0, 3), "RTR");
    focusWindow(&transmitList());
    transmitList().SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    takeSeen();
    pressKey("space");
    const std::vector<eCanFrame> sent = takeSeen();
    ASSERT_EQ(count(sent, [](const eCanFrame& f) { return f.id == 0x345; }), 1u);
    // The assertion before this found one such frame, so the iterator can be dereferenced.
    EXPECT_TRUE(std::ranges::find_if(sent, [](const eCanFrame& f) { return f.id == 0x345; })->remote);
    // Column 5 counts how often the frame was sent.
    EXPECT_EQ(transmitList().GetItemText(0, 5), "1");
    window->Destroy();
    processEvents();

    // A new session for the offline window, so the counter of the first one does not carry over
    // and has to read 0 both before and after the key.
    mode.emplace(*theCommManager, eTarselOptions{});
    openWindow(false, true, 0);
    focusWindow(&transmitList());
    transmitList().SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    pressKey("space");
    EXPECT_EQ(transmitList().GetItemText(0, 5), "0") << "nothing was sent";
    EXPECT_EQ(child<wxListCtrl>(*window, framesListId)->GetItemCount(), 0);
    const wxString trace = tempPath("offline.trace");
    prompter.files.push_back(trace);
    click(window->FindWindow(wxID_SAVEAS));
    // The saved trace must agree with the lists: a frame that could not go out is not recorded as
    // sent.
    EXPECT_THAT(readFile(trace), testing::Not(HasSubstr("Tx")));
}

TEST_F(TarselWindow, TheDeviceListShowsEveryTextAndHeadingWhole)
{
    // A three-colour keypad names its revisions as texts of its own.
    simulator->addKeypad(std::make_unique<eSimKeypad>(22, false, ""));
    openWindow(false, false, 1);
    wxListCtrl& list = devices();
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int column = 0; column < list.GetColumnCount(); ++column)
    {
        if (column == 4)
        {
            EXPECT_EQ(list.GetColumnWidth(column), 1) << "the bootloader column stays hidden";
            continue;
        }
        wxListItem heading;
        heading.SetMask(wxLIST_MASK_TEXT);
        list.GetColumn(column, heading);
        EXPECT_GT(list.GetColumnWidth(column), list.GetTextExtent(heading.GetText()).x) << heading.GetText();
        for (long row = 0; row < list.GetItemCount(); ++row)
        {
            const wxString text = list.GetItemText(row, column);
            // Strictly greater, as a text that fills its column to the last pixel has no room to
            // spare. The first column also draws the row's image, so there the text needs 16 px
            // more.
            EXPECT_GT(list.GetColumnWidth(column), list.GetTextExtent(text).x + (column == 0 ? 16 : 0)) << text;
        }
    }
    EXPECT_EQ(list.GetItemText(1, 0), "keypad 4x2 RGB");
    EXPECT_EQ(list.GetItemText(1, 3), "FW V1.3");
    EXPECT_EQ(list.GetItemText(2, 0), "keypad RG");
    EXPECT_EQ(list.GetItemText(2, 1), "HW.2");
    EXPECT_EQ(list.GetItemText(2, 3), "FW.7");
}

TEST_F(TarselWindow, TheChannelsShowEveryNameAndUnitWhole)
{
    eSimDescriptorBuilder streaming = meterDescriptor();
    // Flow starts at byte 2 of the frame, behind the two bytes of Temp. Its long unit is what
    // makes the unit column's width matter, since "°C" would fit almost anywhere.
    streaming.streamItem({.text = "Flow\nlitres/minute", .byteInFrame = 2, .type = u16Type});
    // Set before the window opens, because the window reads the descriptor as it finds the device.
    meter()->descriptor = streaming.build();
    openWindow(false, false, 1);
    wxListCtrl& list = channels();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(1, 0), "Flow");
    EXPECT_EQ(list.GetItemText(1, 2), "litres/minute");
    for (long row = 0; row < list.GetItemCount(); ++row)
        for (int column : {0, 2})
        {
            const wxString text = list.GetItemText(row, column);
            EXPECT_GT(list.GetColumnWidth(column), list.GetTextExtent(text).x) << text;
        }
}

TEST_F(TarselWindow, WhatTheGridCannotShowIsAWarningAndADeveloperSeesUnderstatedVersions)
{
    // The descriptor asks for version 1.2 but has a tool, which needs 1.8. The semantic byte holds
    // the semantic in its upper four bits and an index in the lower four, so 0x01 is semantic 0
    // with index 1, the pair that the second message names.
    const eSimDescriptorBuilder understated = meterDescriptor().requiredVersion(1, 2).variable(
        {.text = "Spare", .offset = 5, .type = u8Type, .semantic = 0x01});
    meter()->descriptor = understated.build();
    // The descriptor has a variable more than before, so the device's bytes are made anew to match
    // it.
    meter()->variables = simDefaultVariables(understated);
    mode.emplace(*theCommManager, parseTarselWords({"-dev"}));
    openWindow(false, false, 1);
    // The flag is static and would outlast this test. It is put back before the assertions, as one
    // that fails leaves the function at once.
    eTSDevice::developerMode = false;
    ASSERT_GE(prompter.boxes.size(), 2u);
    EXPECT_EQ(prompter.boxes[0].text, "Developer notification:\n\nDevice 'Meter' lies about required version 1.2:\n"
                                      "  - Tools requires Tarsel version 1.8 or later.");
    EXPECT_EQ(prompter.boxes[0].caption, "");
    EXPECT_EQ(prompter.boxes[1].text, "Index 1 not supported for semantic 0.");
    EXPECT_EQ(prompter.boxes[1].caption, "WARNING");
    // The unsupported row is left out, and the others are still built.
    EXPECT_FALSE(grid().GetPropertyByLabel("Spare"));
    EXPECT_TRUE(grid().GetPropertyByLabel("Level"));
}

namespace
{
// Upgrades of the meter from the window: its new firmware on the loopback file server, or in a file.
class TarselWindowUpgrade : public TarselWindow, protected eLoopbackDownloads
{
protected:
    void SetUp() override
    {
        // The base puts the meter on the bus, and the lines after this change that meter.
        TarselWindow::SetUp();
        meter()->clockMs = nullptr; // New firmware starts at once.
        // The new firmware has the same variables as the old, so the tests can go on using Level
        // after the upgrade. Version 130 is displayed as 13.0.
        const eSimDescriptorBuilder next = meterDescriptor();
        // The short serial 1234-5678 carries the type code 0x34.
        const std::vector<uint8_t> file =
            simFirmwareFile(simFirmwarePayload(130, next.build(), simDefaultVariables(next), 1000), 130, 0x34);
        firmware.assign(file.begin(), file.end());
        server.serve("/Meter/", listingPage({{"Meter_13.0.bin", "2024-01-02 10:00"}}));
        server.serve("/Meter/Meter_13.0.bin", firmware);
        // Points the program at the loopback server, so the wizard finds the listing and the file
        // that are served above.
        theSettingsStore->write(fileServerAddressKey, server.address());
    }

    // Runs "&Upgrade" with `use` on its wizard.
    void upgrade(const std::function<void(wxDialog&)>& use)
    {
        // The click returns only when the wizard has closed, so the messages and the list can be
        // checked as soon as this returns.
        withModalDialog([&] { click(window->FindWindow(upgradeId)); }, use);
    }

    // One click moves the wizard on by a page; how many a test needs depends on the source that it
    // chose.
    static void forward(wxDialog& wizard) { click(wizard.FindWindow(wxID_FORWARD)); }

    std::string firmware;
};

// A screen too small for the designed window, as 1920 x 1080 at twice the scale is: the devices and the frames take
// a page each, and every list still shows all its columns.
TEST_F(TarselWindow, OnASmallScreenEveryListShowsAllItsColumnsOnItsPage)
{
    const float scale = std::exchange(uiScaleX, 2.0f);
    // Puts the global scale back even when an assertion leaves the test early; otherwise the tests
    // after it would run at twice the scale.
    const eScopeExit restoreScale{[scale] { uiScaleX = scale; }};
    simulator->addKeypad(std::make_unique<eSimKeypad>(22, false, ""));
    // Built by hand and not by openWindow(), because the window here needs another client size.
    // The scale has to be set already, since the controls are made with it.
    window = new eTarselWindow(*mode, "2.0");
    window->build(false, false, 1);
    window->SetClientSize(wxSize(954, 500));
    window->Layout();
    window->setSplitter();
    showAndActivate(window);
    const auto columnsFit = [](wxListCtrl& list) {
        int columns = 0;
        for (int column = 0; column < list.GetColumnCount(); ++column)
            columns += list.GetColumnWidth(column);
        EXPECT_GE(list.GetClientSize().x, columns) << list.GetId();
    };
    ASSERT_EQ(devices().GetItemCount(), 3);
    EXPECT_TRUE(devices().IsShownOnScreen());
    columnsFit(devices());
    columnsFit(channels());
    EXPECT_EQ(grid().GetSplitterPosition(), 130);

    // The frame lists are on the other page, so they are measured after it has been brought up.
    pressKey("alt+f");
    wxListCtrl& frames = *child<wxListCtrl>(*window, framesListId);
    EXPECT_TRUE(processEventsUntil([&] { return frames.IsShownOnScreen(); })) << "Alt+F shows the frames";
    EXPECT_EQ(wxWindow::FindFocus(), &frames);
    columnsFit(frames);
    columnsFit(transmitList());
    pressKey("alt+d");
    EXPECT_TRUE(processEventsUntil([&] { return devices().IsShownOnScreen(); }));
}

TEST_F(TarselWindow, TheFrameListsShowEveryColumnWithoutScrolling)
{
    openWindow(false, false, 1);
    // As the program starts it: the designed size, grown to what the controls need.
    scaleDialogLayout(window);
    processEvents();
    for (wxListCtrl* list : {child<wxListCtrl>(*window, framesListId), &transmitList()})
    {
        int columns = 0;
        for (int column = 0; column < list->GetColumnCount(); ++column)
            columns += list->GetColumnWidth(column);
        // The client width leaves out a vertical scroll bar, so the columns have to fit beside it
        // for the list not to scroll sideways.
        EXPECT_GE(list->GetClientSize().x, columns) << list->GetId();
    }
}

// The window's ticks bring the device's values and the frames on the bus into its lists: their rows repaint, and the
// frame list's heading above them, which stays as it is, does not.
TEST_F(TarselWindow, ATickRepaintsTheRowsOfItsListsAndNotTheirHeadings)
{
    openWindow(false, false, 1);
    window->timer().Stop();
    wxListCtrl& frames = *child<wxListCtrl>(*window, framesListId);
    ASSERT_TRUE(processEventsUntil([&] {
        // The simulated clock makes the device stream, and the tick brings the frame into the
        // lists. Both lists need a row before the parts are picked.
        simulator->advanceClock(50);
        tick(1);
        return frames.GetItemCount() > 0 && channels().GetItemCount() > 0;
    }));
    // The frame list's heading lies above its rows; the channel list has rows alone.
    std::vector<wxWindow*> parts{frames.GetChildren().begin(), frames.GetChildren().end()};
    ASSERT_EQ(parts.size(), 2u);
    // Sorted from the top, parts[0] is the frame list's heading and parts[1] its rows; the channel
    // list's rows are added after them as parts[2]. The expectations at the end use these places.
    std::ranges::sort(parts, {}, [](const wxWindow* part) { return part->GetPosition().y; });
    ASSERT_EQ(channels().GetChildren().size(), 1u);
    parts.push_back(channels().GetChildren().front());
    std::vector<int> paints(parts.size());
    for (size_t part = 0; part < parts.size(); ++part)
        parts[part]->Bind(wxEVT_PAINT, [&paints, part](wxPaintEvent& event) {
            ++paints[part];
            // Passes the event on, so that the part's own paint handler still draws it.
            event.Skip();
        });
    processEvents();
    // The paints of the opening are handled first and then forgotten, so only those that the ticks
    // cause are counted.
    std::ranges::fill(paints, 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds{600};
    // The raw value rises by one a round, so the displayed temperature goes 10.0, 10.1, 10.2 and
    // there is something new to draw each time. With about 50 ms a round, 600 ms hold about twelve
    // of them.
    for (int32_t raw = 500; std::chrono::steady_clock::now() < end; ++raw)
    {
        meter()->streamValues = {{0, raw}};
        simulator->advanceClock(50);
        tick(1);
        const auto next = std::chrono::steady_clock::now() + std::chrono::milliseconds{50};
        // Runs the event loop for the rest of the round, as the repaints are made there and not in
        // the tick.
        processEventsUntil([&] { return std::chrono::steady_clock::now() >= next; });
    }
    EXPECT_EQ(paints[0], 0) << "the frame list's heading";
    EXPECT_GT(paints[1], 0) << "the frame list's rows";
    EXPECT_GT(paints[2], 0) << "the channel list's rows";
}
} // namespace

TEST_F(TarselWindowUpgrade, FromTheServerAndAfterAFailureFromAFile)
{
    openWindow(false, false, 1);
    ASSERT_TRUE(window->FindWindow(upgradeId)->IsEnabled());
    // One refused page is enough to fail the first upgrade, and the second, from the file, then
    // goes through.
    meter()->refusePages = 1;
    upgrade([&](wxDialog& wizard) {
        forward(wizard);
        auto* files = findWindows<wxListCtrl>(&wizard).at(0);
        ASSERT_EQ(files->GetItemCount(), 1);
        // The test selects the file itself before it goes on, and the two steps after that run the
        // download and the upgrade.
        files->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        forward(wizard);
        forward(wizard);
    });
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Failed to upgrade the device.\n(The device has rejected the upgrade.)"));
    EXPECT_EQ(devices().GetItemText(0, 6), "Upgrade failed");
    // The failed device is left in its bootloader, so neither rows nor channels of its former
    // firmware may remain.
    EXPECT_EQ(grid().GetRoot()->GetChildCount(), 0u) << "nothing edits the bootloader's descriptor";
    EXPECT_EQ(channels().GetItemCount(), 0);
    ASSERT_TRUE(window->FindWindow(upgradeId)->IsEnabled()) << "the user can try again";

    const wxString local = writeFile("Meter_13.0.bin", firmware);
    upgrade([&](wxDialog& wizard) {
        click(radioLabelled(wizard, "Select file from local computer"));
        prompter.files.push_back(local);
        forward(wizard);
        forward(wizard);
    });
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    EXPECT_EQ(devices().GetItemText(0, 3), "FW 13.0");
    EXPECT_TRUE(meter()->versionBytes[3] == 130);
    EXPECT_TRUE(grid().GetPropertyByLabel("Level"));
    // An edit at the end says that the device is usable again and not only listed under its new
    // version.
    typeIntoRow("Level", "25.5");
    EXPECT_EQ(meter()->variables[0], 255);
}

// The bootloader takes a file whose payload it cannot start: the upgrade is told as failed, over a list that shows
// the device in its bootloader already.
TEST_F(TarselWindowUpgrade, FirmwareThatDoesNotStartIsAFailure)
{
    openWindow(false, false, 1);
    // The file is well formed and has the type code 34h that the meter expects, so the bootloader
    // accepts it. Only the payload, 1000 bytes of 11h, is no firmware.
    const std::vector<uint8_t> file = simFirmwareFile(std::vector<uint8_t>(1000, 0x11), 130, 0x34);
    const wxString local = writeFile("Meter_13.0.bin", eByteSpan{file});
    std::vector<std::string> behindTheBox; // The row's firmware and information while the failure is told.
    // Called while the message is up, which is the only moment to see what the user sees behind
    // it. Reading the list afterwards would miss a row that was corrected only once the box had
    // closed.
    prompter.onMessage = [&](const eMessage&) {
        behindTheBox = {devices().GetItemText(0, 3).utf8_string(), devices().GetItemText(0, 6).utf8_string()};
    };
    upgrade([&](wxDialog& wizard) {
        click(radioLabelled(wizard, "Select file from local computer"));
        prompter.files.push_back(local);
        forward(wizard);
        forward(wizard);
    });
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Failed to upgrade the device.\n"
                            "(The new firmware did not start: the device is still in its bootloader.)"));
    EXPECT_THAT(behindTheBox, ElementsAre("BL3", "Upgrade failed")) << "not the firmware that it no longer runs";
    EXPECT_EQ(devices().GetItemText(0, 3), "BL3");
    EXPECT_EQ(devices().GetItemText(0, 6), "Upgrade failed");
    EXPECT_TRUE(window->FindWindow(upgradeId)->IsEnabled()) << "the user can try again";
}

// A device without firmware, activated: the offer installs it, and its row shows the firmware it runs now.
TEST_F(TarselWindowUpgrade, FirmwareInstalledThroughTheOfferIsShownInTheDeviceList)
{
    {
        // The access to the device ends with this block, before the window begins to talk to the
        // device.
        auto device = meter();
        device->inBootloader = true;
        device->descriptor = simBootloaderDescriptor(device->pageSize);
        // Zero in both bytes means that there is no firmware. Byte 1 still holds 3, hence the
        // "BL3" in the list.
        device->versionBytes[2] = device->versionBytes[3] = 0;
    }
    openWindow(false, false, 1);
    ASSERT_EQ(devices().GetItemText(0, 3), "BL3");
    const wxString local = writeFile("Meter_13.0.bin", firmware);
    // The answer to the offer is queued before the double click that brings it up.
    prompter.answers.push_back(wxOK);
    withModalDialog([&] { clickRow(devices(), 0, 2); },
                    [&](wxDialog& wizard) {
                        click(radioLabelled(wizard, "Select file from local computer"));
                        prompter.files.push_back(local);
                        forward(wizard);
                        forward(wizard);
                    });
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("The device does not contain a firmware. Please install firmware."));
    EXPECT_EQ(meter()->versionBytes[3], 130);
    EXPECT_EQ(devices().GetItemText(0, 3), "FW 13.0");
    EXPECT_EQ(devices().GetItemText(0, 6), "Out: 601");
    EXPECT_TRUE(grid().GetPropertyByLabel("Level"));
}

TEST_F(TarselWindowUpgrade, AProjectFromTheServerIsMountedOfflineAndSendsNothing)
{
    openWindow(false, false, 1);
    // The project is made from the live meter first, with a value other than the default, so that
    // 25.5 in the mounted copy can only come from the file.
    typeIntoRow("Level", "25.5");
    const wxString saved = tempPath("bench.tsl-Meter");
    prompter.files.push_back(saved);
    chooseFromMore("Save project...");
    server.serve("/", listingPage({{"Meter/", "2024-01-02 10:00"}, {"notes.txt", "2024-01-02 10:00"}}));
    // Replaces the listing that SetUp() served for this folder. The firmware stands beside the
    // project, and the wizard, here for projects, has to choose the project.
    server.serve("/Meter/", listingPage({{"bench.tsl-Meter", "2024-01-02 10:00"}, {"Meter_13.0.bin", "2024-01-02"}}));
    server.serve("/Meter/bench.tsl-Meter", readFile(saved));
    window->Destroy();
    processEvents();

    mode.emplace(*theCommManager, eTarselOptions{});
    openWindow(false, true, 0);
    // Clears the traffic of the first window, so that the empty take at the end speaks for the
    // offline one.
    takeSeen();
    withModalDialog([&] { chooseFromMore("Mount device from Halvorn device server..."); },
                    [&](wxDialog& wizard) {
                        EXPECT_EQ(wizard.GetTitle(), "Browse for file");
                        forward(wizard); // The folder list, with Meter/ chosen.
                        forward(wizard); // Its project files, with the first chosen.
                        forward(wizard); // Downloaded.
                        forward(wizard);
                    });
    EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    ASSERT_EQ(devices().GetItemCount(), 1);
    EXPECT_EQ(devices().GetItemText(0, 0), "Meter");
    EXPECT_EQ(devices().GetItemText(0, 2), "FILE");
    EXPECT_EQ(property("Level")->GetValueAsString(), "25.5");
    EXPECT_FALSE(window->FindWindow(upgradeId)->IsEnabled());
    typeIntoRow("Level", "3");
    EXPECT_THAT(takeSeen(), IsEmpty());
    EXPECT_EQ(meter()->variables[0], 255);
    // The download stays in the cache folder under the name that it has on the server.
    EXPECT_TRUE(wxFileExists(projectCacheFolder() + "bench.tsl-Meter"));
}

TEST_F(TarselWindow, TheTransmitToolsWorkOnTheSelectedFrameAndTheTraceIsCleared)
{
    eTSCanFrame frame;
    frame.id = 0x222;
    frame.length = 1;
    frame.data = {0x01};
    frame.comment = "one";
    // The list is a temporary: it writes the frame into the settings and is gone before the window
    // opens and loads it.
    eTSTransmitList{*theSettingsStore, [](const eCanFrame&) { return true; }}.add(frame);

    openWindow(false, false, 1);
    clickRow(transmitList(), 0);
    EXPECT_FALSE(toolBarWith(25145).GetToolEnabled(25145)) << "it runs already";
    useTool(25146);
    // The paused mark has a hair space, U+200A, and a plain space between the brackets, so the
    // text must be compared as UTF-8.
    EXPECT_EQ(transmitList().GetItemText(0, 4), wxString::FromUTF8("10 Hz [\u200A ]"));
    useTool(25145);
    EXPECT_EQ(transmitList().GetItemText(0, 4), "10 Hz [X]");
    withModalDialog([&] { useTool(wxID_EDIT); },
                    [&](wxDialog& dialog) {
                        EXPECT_EQ(child<wxTextCtrl>(dialog, 1000)->GetValue(), "222");
                        focusWindow(dialog.FindWindow(1016));
                        pressKey("ctrl+a");
                        typeText("two");
                        click(dialog.FindWindow(wxID_OK));
                    });
    ASSERT_EQ(transmitList().GetItemCount(), 1);
    EXPECT_EQ(transmitList().GetItemText(0, 6), "two");

    // At 10 Hz four ticks send the frame twice, and both share one row. The simulated clock is not
    // advanced here, so the device streams nothing that would add another.
    tick(4);
    auto& frames = *child<wxListCtrl>(*window, framesListId);
    EXPECT_EQ(frames.GetItemCount(), 1);
    EXPECT_EQ(frames.GetItemText(0, 6), "Tx");
    click(window->FindWindow(wxID_CLEAR));
    EXPECT_EQ(frames.GetItemCount(), 0);
    // Clearing must empty the recorder behind the list too, or a trace saved afterwards would
    // still hold the old frames.
    EXPECT_TRUE(window->session().trace.recorder.entries().empty());

    clickRow(transmitList(), 0);
    useTool(wxID_DELETE);
    EXPECT_EQ(transmitList().GetItemCount(), 0);
    window->Destroy();
    processEvents();
    // Opened again, because only a new window reads the list from the settings.
    openWindow(false, false, 1);
    EXPECT_EQ(transmitList().GetItemCount(), 0) << "the deleted frame is gone from the settings";
}

TEST_F(TarselWindow, AnActivatedKeypadTakesANewNodeAndItsDefaultBack)
{
    openWindow(false, false, 1);
    // Row 1 is the keypad, and the double click makes it the active device, whose settings the
    // grid then shows.
    clickRow(devices(), 1, 2);
    const wxString node = "CANopen node ID (hex)";
    ASSERT_TRUE(processEventsUntil([&] { return grid().GetPropertyByLabel(node); }));
    // The name is drawn after the margin and a gap, and ends a gap before the column's line.
    const int nameEnds = grid().GetMarginWidth() + grid().GetTextExtent(node).x + 2 * wxPG_XBEFORETEXT;
    EXPECT_GE(grid().GetSplitterPosition(), nameEnds) << "the whole name is read";
    wxListItem active;
    active.SetId(1);
    // Asks for the image alone; GetItem() fills in only what the mask names.
    active.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(devices().GetItem(active));
    EXPECT_EQ(active.GetImage(), 0) << "the active row is marked";
    EXPECT_FALSE(window->FindWindow(setCommentId)->IsEnabled());
    // The row takes hex, so this is node 24, compared below as 0x18.
    typeIntoRow(node, "18");
    EXPECT_TRUE(processEventsUntil([&] { return simulator->keypad(0)->node == 0x18; }));
    EXPECT_EQ(devices().GetItemText(1, 6), keypadIdsText(0x18));

    // The More menu's project entries follow "Set comment", the tool bar does not.
    withPopupMenu([&] { click(window->FindWindow(wxID_MORE)); },
                  [&](wxMenu& menu) {
                      for (wxMenuItem* item : menu.GetMenuItems())
                      {
                          if (item->GetItemLabelText() == "Restore project to default...")
                          {
                              EXPECT_FALSE(item->IsEnabled());
                          }
                      }
                      return std::vector<std::string>{"Escape"};
                  });
    prompter.answers.push_back(wxYES);
    // useTool() asserts that the tool is enabled, which is the other half of the check: the tool
    // bar can restore a keypad although the menu's entry is greyed.
    useTool(wxID_RESET);
    EXPECT_TRUE(processEventsUntil([&] { return simulator->keypad(0)->node == 21; }));
    EXPECT_EQ(devices().GetItemText(1, 6), keypadIdsText(21));
    // Node 21 again, written in hex.
    EXPECT_EQ(property(node)->GetValueAsString(), "15");
}

namespace
{
// The using line for OnGetItemAttr makes it callable from the test, so that the colours can be
// read without drawing a row.
struct eFrameListProbe : eTSHistogramListCtrl
{
    using eTSHistogramListCtrl::eTSHistogramListCtrl;
    using eTSHistogramListCtrl::OnGetItemAttr;
};

using TarselFrameLists = eWindowTest;
}

TEST_F(TarselFrameLists, RowsTakeTheThemesColoursAndAPausedFrameIsDimmed)
{
    std::vector<eTSCanFrame> frames(2);
    frames[1].active = false;
    auto* frame = new wxFrame(nullptr, wxID_ANY, "frames");
    auto* list = new eFrameListProbe(frame, wxID_ANY, frames, true, 0);
    // Kept as copies, because the pointers belong to the list and the second call may change what
    // the first one pointed to.
    const wxListItemAttr active = *list->OnGetItemAttr(0);
    const wxListItemAttr paused = *list->OnGetItemAttr(1);
    // The tests run under the dark theme: no white rows beside the dark lists.
    EXPECT_EQ(active.GetBackgroundColour(), themeColour(eThemeColour::window));
    EXPECT_GT(contrastRatio(active.GetBackgroundColour(), active.GetTextColour()), 4.5);
    EXPECT_NE(paused.GetTextColour(), active.GetTextColour());
    // The paused row has the lower contrast of the two, which is how "dimmed" is measured,
    // whatever the theme's colours are.
    EXPECT_LT(contrastRatio(paused.GetBackgroundColour(), paused.GetTextColour()),
              contrastRatio(active.GetBackgroundColour(), active.GetTextColour()));
    frame->Destroy();
}

// On a work area as small as 1920 x 1080 at twice the scale gives, the window fits it from the start, and no size
// that it asks for is larger.
TEST_F(TarselWindow, NeverAsksForMoreThanASmallScreenHas)
{
    // In force before the window is made, as its smallest size is already checked right after the
    // constructor, ahead of build().
    const eSmallerWorkArea scaledScreen{960, 540};
    window = new eTarselWindow(*mode, "2.0");
    const wxRect area = wxDisplay{window}.GetClientArea();
    ASSERT_LE(area.height, 560) << "the smaller work area is in force";
    EXPECT_LE(window->GetMinSize().x, area.width);
    EXPECT_LE(window->GetMinSize().y, area.height);
    window->build(false, false, 1);
    // As the program sizes it.
    window->SetClientSize(wxSize(1240, 700));
    scaleDialogLayout(window);
    window->Layout();
    window->setSplitter();
    showAndActivate(window);
    // Checked again, since the layout may have raised the smallest size to what the controls need.
    EXPECT_LE(window->GetMinSize().y, area.height);
    EXPECT_TRUE(area.Contains(window->GetScreenRect())) << window->GetScreenRect().GetHeight();
}

namespace
{
// Beats on the event loop and keeps the longest time between two beats: how long the window would not have painted
// or answered. The time that the test's own input held the GUI thread meanwhile is the test's, and is left out.
class eWindowHeartbeat
{
public:
    static constexpr int periodMs = 10;

    eWindowHeartbeat()
    {
        // The timer's events are handled only when the event loop runs, so a call that holds the
        // GUI thread shows as a long gap between two beats.
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { beat(); });
        m_timer.Start(periodMs);
    }

    // Counts the time since the last beat as well.
    double stop()
    {
        m_timer.Stop();
        // Without this last beat, a block that lasted right up to the stop would not be measured.
        beat();
        return m_longestMs;
    }

private:
    void beat()
    {
        const auto now = std::chrono::steady_clock::now();
        const double held = inputHoldingSeconds();
        // An example: 130 ms between two beats, of which the test's input held 50 ms, count as 80
        // ms. inputHoldingSeconds() is a running total, so the part since the last beat is the
        // difference.
        const double gapMs =
            std::chrono::duration<double, std::milli>(now - m_last).count() - (held - m_heldBefore) * 1000;
        m_longestMs = std::max(m_longestMs, gapMs);
        m_last = now;
        m_heldBefore = held;
    }

    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_last = std::chrono::steady_clock::now();
    double m_heldBefore = inputHoldingSeconds(); // At the last beat.
    double m_longestMs = 0;
};

// A wait for the silent device on the GUI thread lasts its time-outs; a window that answers beats every few
// milliseconds, which the sanitizers' checks and a loaded machine stretch to about a tenth of a second.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double longestGapMs = 400;
#else
constexpr double longestGapMs = 100;
#endif

} // namespace

namespace
{
// What the user asks of a device that falls silent, and what the user is told.
struct eSilentCase
{
    // Names the case in the trace of a failure.
    const char* name;
    std::function<void()> ask;
    // The complete list of messages in their order, with questions and text prompts among them.
    std::vector<std::string> told;
    const char* progress; // What a progress said meanwhile.
    // The meter and the keypad; a case in which the silent device drops out of the list sets 1.
    int rowsAfter = 2;
    // How the device falls silent; without it, it answers nothing from the start.
    std::function<void(eSimSmallDevice&)> silence;
    std::function<void()> then; // What else the window shows at the end.
    // What the user does first that asks nothing of the device, such as saving a file, and so lies outside the measure.
    std::function<void()> before = {};
};

class SilentSmallDevice : public TarselWindowUpgrade
{
protected:
    // Each case in a window of its own.
    void expectAnswering(const eSilentCase& silentCase)
    {
        SCOPED_TRACE(silentCase.name);
        mode.emplace(*theCommManager, eTarselOptions{});
        openWindow(false, false, 1);
        ASSERT_EQ(devices().GetItemCount(), 2);
        // Forgets what the opening said, so that only the answers to the case's own request are
        // compared.
        prompter.takeMessages();
        // The device falls silent only now, after the window has found it, so that the request
        // fails and not the search at the start.
        if (silentCase.silence)
            silentCase.silence(*meter());
        else
            meter()->silent = true;
        if (silentCase.before)
            silentCase.before();
        // Started as late as possible, so that the opening of the window and the preparation do
        // not count as gaps.
        eWindowHeartbeat heartbeat;
        silentCase.ask();
        EXPECT_TRUE(processEventsUntil(
            [&] {
                // Waits for at least the expected number of messages, so that one too many also
                // ends the wait and then fails the exact comparison below.
                return prompter.messages.size() >= silentCase.told.size() &&
                       devices().GetItemCount() == silentCase.rowsAfter;
            },
            5));
        // Stopped before the checks, whose own time would otherwise lengthen the last gap.
        const double gapMs = heartbeat.stop();
        EXPECT_LT(gapMs, longestGapMs);
        EXPECT_THAT(prompter.takeMessages(), testing::ElementsAreArray(silentCase.told));
        // Only one of the texts has to match, as an action may report several steps.
        EXPECT_THAT(prompter.progressTexts, testing::Contains(silentCase.progress));
        prompter.progressTexts.clear();
        if (silentCase.then)
            silentCase.then();
        meter()->silent = false;
        window->Destroy();
        // The next case may open another window, but after the last one TearDown() must not find a
        // pointer to a deleted window.
        window = nullptr;
        processEvents();
    }

    // Runs "&Upgrade" with the firmware file.
    void upgradeFromFile()
    {
        const wxString local = writeFile("Meter_13.0.bin", firmware);
        upgrade([&](wxDialog& wizard) {
            click(radioLabelled(wizard, "Select file from local computer"));
            prompter.files.push_back(local);
            forward(wizard);
            forward(wizard);
        });
    }
};
} // namespace

// Whatever the user asks of a device that has fallen silent, the window goes on answering while the transport waits
// for it, and the user is told at the end that it did not answer.
TEST_F(SilentSmallDevice, LeavesTheWindowAnsweringAndSaysSo)
{
    // The cases run one after the other on the same meter and keypad, and expectAnswering() lets
    // the meter speak again after each. A new case must therefore leave both as the next one needs
    // them: two rows when the window opens, at 500 kbps.
    const eSilentCase cases[] = {
        {"activation",
         [&] { clickRow(devices(), 0, 2); },
         {"Failed to activate device.\n(failed to get setDevice reply)"},
         "Activating device..."},
        {"edit",
         [&] { typeIntoRow("Level", "5"); },
         {"Device disconnected.\nLevel: 5.0 % was not written; the device keeps 0.0 %."},
         "Sending variables to the device..."},
        {"comment",
         [&] {
             prompter.texts.push_back("north");
             click(window->FindWindow(setCommentId));
         },
         {"Enter comment: ", "Failed to set user comment.\n(processGetBuffer(0xF3): receive header failed)"},
         "Setting user comment..."},
        {"tool", [&] { chooseFromMenu(toolsId, "Calibrate"); }, {"Device disconnected"}, "Starting the tool..."},
        // The keypad answers; the device is gone from the list.
        {"refresh", [&] { click(window->FindWindow(wxID_REFRESH)); }, {}, "Searching for devices and keypads...", 1},
        {"upgrade",
         [&] { click(window->FindWindow(upgradeId)); },
         {"Device disconnected.\n(failed to get setDevice reply)"},
         "Connecting to the device..."},
        {"restore defaults",
         [&] {
             prompter.answers.push_back(wxYES);
             chooseFromMore("Restore project to default...");
         },
         {"You are about restoring all parameters to default values. Are you sure?", "Device disconnected."},
         "Sending variables to the device..."},
        // The project saved first, which asks nothing of the device.
        {"load project",
         [&] {
             prompter.files.push_back(tempPath("levels.tsl-Meter"));
             chooseFromMore("Load project...");
         },
         {"Device disconnected."},
         "Sending variables to the device...",
         2,
         {},
         {},
         [&] {
             prompter.files.push_back(tempPath("levels.tsl-Meter"));
             chooseFromMore("Save project...");
         }},
        // The keypads' own toggle between 500 and 1000 kbps searches for them, with the device silent among them.
        {"keypad toggle",
         [&] {
             // The search is called directly and not from a command of the window, so the window's
             // ticks are stopped to keep them out of it.
             window->timer().Stop();
             prompter.answers.push_back(wxNO);
             // The call ends by throwing eQuit, here after the queued "no", so the exception is
             // part of the expected result.
             EXPECT_THROW(window->session().keypads.toggleKeypadBitRate([] { return true; }), eQuit);
         },
         {"Found 1 at 500 K\n\nDo you want to change speed to 1000 K?"},
         "Searching for keypads..."},
        // The keypad follows; the device, which heard nothing, is not waited for. Last: the keypad stays at 125 kbps.
        {"bit rate",
         [&] {
             withModalDialog([&] { click(window->FindWindow(setBitRateId)); },
                             [&](wxDialog& dialog) {
                                 findWindows<wxChoice>(&dialog).at(0)->SetSelection(3);
                                 click(dialog.FindWindow(wxID_OK));
                             });
         },
         {},
         "Changing the bit rate..."},
    };
    for (const eSilentCase& silentCase : cases)
        expectAnswering(silentCase);
}

// The upgrade, with a device that falls silent as it switches to its bootloader and one that falls silent in the
// middle of the programming: one case a test, as either leaves the device in its bootloader.
TEST_F(SilentSmallDevice, AtTheSwitchToTheBootloaderLeavesTheWindowAnsweringAndSaysSo)
{
    // The device answers until it is selected again for the upgrade, and the count is large enough
    // that the window's attempts end first. The preparation of the wizard and the file thus still
    // finds the device as usual.
    expectAnswering({"switch",
                     [&] { upgradeFromFile(); },
                     {"Failed to upgrade the device.\n(failed to get setDevice reply)"},
                     "Starting the bootloader of the device...",
                     2,
                     [](eSimSmallDevice& device) { device.unansweredSelections = 1000; }});
    // The request for the bootloader did reach the device, once: what failed was the selection
    // after it.
    EXPECT_EQ(meter()->bootloaderRequests, 1);
}

TEST_F(SilentSmallDevice, InTheMiddleOfTheProgrammingLeavesTheWindowAnsweringAndSaysSo)
{
    // Two pages are taken and then no more replies come, so this is a time-out within the
    // programming and not a refusal, and the row has to say that the upgrade failed.
    expectAnswering({"programming",
                     [&] { upgradeFromFile(); },
                     {"Failed to upgrade the device.\n(reply time out)"},
                     "Firmware of your device is upgrading.\nDo not turn off your computer nor device!",
                     2,
                     [](eSimSmallDevice& device) { device.silentAfterPages = 2; },
                     [&] { EXPECT_EQ(devices().GetItemText(0, 6), "Upgrade failed"); }});
    // The device stopped exactly where the case meant it to, with no third page accepted.
    EXPECT_EQ(meter()->pagesTaken, 2);
}
