/*
 * Plays the user for windows of the test's own process: xdotool sends real keys and mouse input,
 * and the events it causes are then handled here on the GUI thread. Input goes through sendInput,
 * which blocks until the tool has ended and then passes a few frames so that GTK catches up.
 * Dialogs and menus run loops of their own, so eDialogUser and eMenuUser are set up before the
 * opening call and act from a timer inside those loops. Time spent blocked adds up in one counter,
 * which inputHoldingSeconds reports.
 */
#include "Support/Windows/WindowTest.h"

#include "Platform/Clock.h"
#include "Platform/NativeLook.h"
#include "Support/ChildProcess.h"
#include "Support/Windows/Stacking.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/eventfilter.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/spinctrl.h>

namespace
{
// Grows over the whole process and is not reset here, so a caller interested in one stretch has to
// take the difference of two readings.
double inputHeldSeconds = 0;

// Counts its lifetime into inputHoldingSeconds. Only on the GUI thread, where the input runs.
class eInputHold
{
public:
    eInputHold() = default;
    // A copy would add the same stretch of time a second time when it is destroyed.
    eInputHold(const eInputHold&) = delete;
    eInputHold& operator=(const eInputHold&) = delete;
    ~eInputHold() { inputHeldSeconds += getElapsedSeconds(m_start); }

private:
    uint64_t m_start = getPerfCounter();
};

// GTK holds mouse movements and layout back until its next frame. Frames are counted, because on a busy machine any
// fixed time can pass without one.
void passFrames(int count)
{
    constexpr int frameMs = 17;
    // There is one round more than count, the first without a sleep: a count of 2 gives rounds of
    // 0, 17 and 17 ms, the first of which handles what has already arrived.
    for (int frame = 0; frame <= count; ++frame)
    {
        {
            const eInputHold hold;
            wxMilliSleep(frame == 0 ? 0 : frameMs);
            syncWithWindowSystem();
        }
        // Outside the hold's scope, so that time spent in event handlers does not count as held.
        processEvents();
    }
}

// GTK paints no window while it waits for the window manager to resize it, so a painted window has its layout.
class ePaintWatch : public wxEventFilter
{
public:
    // Any window of a top-level window, or that window itself or one inside it.
    explicit ePaintWatch(wxWindow* window, bool withinTopLevel = true)
        : m_window(window), m_withinTopLevel(withinTopLevel)
    {
        wxEvtHandler::AddFilter(this);
    }
    // The filter chain keeps a plain pointer, so the watch has to leave it before it goes.
    ~ePaintWatch() override { wxEvtHandler::RemoveFilter(this); }

    bool painted = false;

private:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return Event_Skip;
        auto* painting = static_cast<wxWindow*>(event.GetEventObject());
        // Once set, the flag stays set; paints from before the watch was made do not count.
        painted |= m_withinTopLevel ? wxGetTopLevelParent(painting) == m_window
                                    : painting == m_window || m_window->IsDescendant(painting);
        return Event_Skip;
    }

    wxWindow* m_window;
    bool m_withinTopLevel;
};

// Events are handled only after the tool has ended: a key that opens a modal dialog would otherwise be held down.
void sendInput(std::vector<std::string> arguments)
{
    // A failed assertion leaves this function only: the caller carries on, without the frames
    // below.
    arguments.insert(arguments.begin(), "xdotool");
    {
        const eInputHold hold;
        ASSERT_EQ(eChildProcess{arguments}.wait(), 0);
    }
    passFrames(2);
}

std::vector<std::string> moveTo(wxWindow* window, wxPoint point)
{
    const wxPoint onScreen = window->ClientToScreen(point);
    return {"mousemove", std::to_string(onScreen.x), std::to_string(onScreen.y)};
}

// The display makes a double click of two presses of a button on nearly the same spot in quick succession, even where
// the rows under that spot have moved in between. A test that presses again waits that out.
void pressAt(wxWindow* window, wxPoint point, int button)
{
    constexpr double doubleClickSeconds = 0.45;
    constexpr int doubleClickDistance = 8;
    struct ePress
    {
        wxPoint where;
        int button;
        uint64_t when;
    };
    // Kept between calls, and so between tests in one process, because the display does not know
    // where a test ends.
    static std::optional<ePress> last;
    const wxPoint onScreen = window->ClientToScreen(point);
    if (last && last->button == button && std::abs(last->where.x - onScreen.x) <= doubleClickDistance &&
        std::abs(last->where.y - onScreen.y) <= doubleClickDistance)
    {
        // A press at x 105 that comes 0.1 s after one at x 100 is within 8 pixels, so it waits for
        // the remaining 0.35 s. Events go on being handled meanwhile, as the condition is never
        // true.
        const double left = doubleClickSeconds - getElapsedSeconds(last->when);
        if (left > 0)
            processEventsUntil([] { return false; }, left);
    }
    last = ePress{onScreen, button, getPerfCounter()};
}

// Takes the first modal dialog that opens while it exists. Enter is called before the dialog is
// shown, too early to use it, so it only starts a timer, which fires once the dialog's own loop
// runs.
class eDialogUser : public wxModalDialogHook, public wxTimer
{
public:
    explicit eDialogUser(std::function<void(wxDialog&)> use) : m_use(std::move(use)) { Register(); }

    bool hasRun() const { return m_hasRun; }

private:
    int Enter(wxDialog* dialog) override
    {
        // Later dialogs, such as one that the use itself opens, are left alone; a nested
        // withModalDialog can take them.
        if (!m_hasRun && !m_dialog)
        {
            m_dialog = dialog;
            StartOnce(1);
        }
        // This lets the dialog open as usual; any other value would become its result without
        // showing it.
        return wxID_NONE;
    }

    void Exit(wxDialog*) override {}

    void Notify() override
    {
        m_hasRun = true;
        showAndActivate(m_dialog);
        m_use(*m_dialog);
        // The use may have ended or destroyed the dialog already. One that is still open is
        // cancelled, since the call that opened it would otherwise not return.
        if (m_dialog && m_dialog->IsModal())
            m_dialog->EndModal(wxID_CANCEL);
    }

    std::function<void(wxDialog&)> m_use;
    wxWeakRef<wxDialog> m_dialog;
    bool m_hasRun = false;
};

// A pop-up menu runs an event loop of its own, so its keys are pressed from a timer.
class eMenuUser : public wxEventFilter, public wxTimer
{
public:
    using eKeysFor = std::function<std::vector<std::string>(wxMenu&)>;

    explicit eMenuUser(eKeysFor keysFor) : m_keysFor(std::move(keysFor)) { AddFilter(this); }
    ~eMenuUser() override { RemoveFilter(this); }

    bool hasRun() const { return m_hasRun; }

private:
    int FilterEvent(wxEvent& event) override
    {
        // Submenus send this event too, so only the first menu is taken.
        if (event.GetEventType() == wxEVT_MENU_OPEN && !m_menu && !m_hasRun)
        {
            m_menu = static_cast<wxMenuEvent&>(event).GetMenu();
            StartOnce(100);
        }
        return Event_Skip;
    }

    void Notify() override
    {
        m_hasRun = true;
        // With no menu to ask about, Escape closes whatever has popped up.
        std::vector<std::string> keys = m_menu ? m_keysFor(*m_menu) : std::vector<std::string>{"Escape"};
        keys.insert(keys.begin(), {"xdotool", "key"});
        const eInputHold hold;
        // The keys arrive while this waits, and the menu handles them only after the timer's call
        // returns.
        EXPECT_EQ(eChildProcess{keys}.wait(), 0);
    }

    eKeysFor m_keysFor;
    wxMenu* m_menu = nullptr;
    bool m_hasRun = false;
};
}

double inputHoldingSeconds()
{
    return inputHeldSeconds;
}

void destroyAllWindows()
{
    for (wxWindow* window : wxTopLevelWindows)
        window->Destroy();
    // Destroy merely queues a top-level window for deletion; the events handled here carry it out.
    processEvents();
}

// Ends with a window that is active and laid out. Missing activation fails the test, but a paint
// that does not come within 3 seconds is let pass, unlike in waitUntilPainted.
void showAndActivate(wxTopLevelWindow* window)
{
    if (!window->IsShown())
        window->Show();
    ASSERT_TRUE(processEventsUntil([window] { return window->IsActive(); })) << "the window got no keyboard";
    passFrames(1);
    ePaintWatch watch{window};
    window->Refresh();
    processEventsUntil([&] { return watch.painted; }, 3);
    passFrames(2);
}

testing::AssertionResult isWholeInView(const wxWindow* window, const char* name)
{
    if (!window || !window->IsShownOnScreen())
        return testing::AssertionFailure() << name << " is not shown";
    const wxRect rect = window->GetScreenRect();
    // Each ancestor up to the top-level window is checked, because a panel in the middle can cut
    // off what would fit the frame.
    for (const wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
    {
        const wxRect shown{parent->ClientToScreen(wxPoint{}), parent->GetClientSize()};
        if (!shown.Contains(rect))
            return testing::AssertionFailure()
                   << name << " at " << rect.x << "," << rect.y << " " << rect.width << " x " << rect.height
                   << " lies outside the client area of its " << parent->GetClassInfo()->GetClassName() << " at "
                   << shown.x << "," << shown.y << " " << shown.width << " x " << shown.height;
        if (parent->IsTopLevel())
            break;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult holdsItsControlsWhole(wxWindow* window, const char* name)
{
    testing::AssertionResult result = testing::AssertionSuccess();
    bool squeezed = false;
    for (wxControl* control : findWindows<wxControl>(window))
    {
        const bool kind = dynamic_cast<wxButton*>(control) || dynamic_cast<wxChoice*>(control) ||
                          dynamic_cast<wxSpinCtrl*>(control) || dynamic_cast<wxCheckBox*>(control);
        if (!kind || !control->IsShownOnScreen())
            continue;
        const wxSize size = control->GetSize();
        const wxSize best = control->GetBestSize();
        // Falling short in one direction is enough: a button of 60 x 30 whose best size is 72 x 30
        // is reported.
        if (size.x >= best.x && size.y >= best.y)
            continue;
        // The first squeezed control turns the result into a failure, and later ones add to its
        // text, so a single run names them all.
        if (!squeezed)
            result = testing::AssertionFailure() << "in " << name << ":";
        squeezed = true;
        result << " " << control->GetClassInfo()->GetClassName() << " \"" << control->GetLabelText() << "\" is "
               << size.x << " x " << size.y << " for a content of " << best.x << " x " << best.y << ";";
    }
    return result;
}

void waitUntilPainted(wxWindow* window)
{
    ASSERT_TRUE(processEventsUntil([window] { return window->IsShownOnScreen(); })) << "the window is not shown";
    // Only this window or one inside it counts, since a sibling's paint would say nothing about
    // it.
    ePaintWatch watch{window, false};
    window->Refresh();
    EXPECT_TRUE(processEventsUntil([&] { return watch.painted; })) << "the window was not painted";
    passFrames(2);
}

void focusWindow(wxWindow* window)
{
    window->SetFocus();
    // Focus on a child counts as well, because a composite control passes it on to a part of
    // itself.
    ASSERT_TRUE(processEventsUntil([window] { return window->IsDescendant(wxWindow::FindFocus()); }));
}

void pressKey(const std::string& keys)
{
    sendInput({"key", "--delay", "0", keys});
}

void typeText(const std::string& text)
{
    sendInput({"type", "--delay", "2", "--", text});
}

void clickAt(wxWindow* window, wxPoint point, int button, int count)
{
    // A busy window manager can leave the frame of a window that has gone over the spot for a while. Should it stay,
    // the click goes as before and the test sees what it missed.
    constexpr double stackingSeconds = 5;
    processEventsUntil([&] { return isUppermostAt(*window, window->ClientToScreen(point)); }, stackingSeconds);
    // Called once for the whole series: the repeats follow 20 ms apart, so a count of 2 does
    // arrive as a double click.
    pressAt(window, point, button);
    std::vector<std::string> arguments = moveTo(window, point);
    arguments.insert(arguments.end(),
                     {"click", "--delay", "20", "--repeat", std::to_string(count), std::to_string(button)});
    sendInput(arguments);
}

void click(wxWindow* window)
{
    clickAt(window, wxPoint{} + window->GetClientSize() / 2);
}

void dragMouse(wxWindow* from, wxPoint start, wxWindow* to, wxPoint end)
{
    constexpr int steps = 4;
    pressAt(from, start, 1);
    // The whole way is expressed in the coordinates of the starting window, so that every step can
    // be sent relative to it, even when the drag ends in another window.
    const wxPoint way = from->ScreenToClient(to->ClientToScreen(end)) - start;
    std::vector<std::vector<std::string>> inputs = {moveTo(from, start), {"mousedown", "1"}};
    // Multiplying before dividing makes the last step land exactly on the end: a way of 10 gives
    // 2, 5, 7 and 10.
    for (int step = 1; step <= steps; ++step)
        inputs.push_back(moveTo(from, start + wxPoint{way.x * step / steps, way.y * step / steps}));
    inputs.push_back({"mouseup", "1"});
    // Each movement is a separate input followed by frames of its own, so GTK does not merge them
    // into one jump.
    std::ranges::for_each(inputs, sendInput);
}

void withModalDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& use)
{
    // Has to exist before open is called, which may return only after the dialog has closed.
    eDialogUser user{use};
    open();
    EXPECT_TRUE(processEventsUntil([&] { return user.hasRun(); })) << "no dialog opened";
}

void withPopupMenu(const std::function<void()>& open, const std::vector<std::string>& keys)
{
    EXPECT_TRUE(withPopupMenu(open, [&keys](wxMenu&) { return keys; })) << "no menu opened";
}

bool withPopupMenu(const std::function<void()>& open, const std::function<std::vector<std::string>(wxMenu&)>& keysFor)
{
    eMenuUser user{keysFor};
    // May block in the menu's loop until the keys close it, or return at once when the menu is
    // raised by a queued event; the wait below covers the second case.
    open();
    const bool opened = processEventsUntil([&] { return user.hasRun(); });
    // Gives the chosen command, and whatever it changes on screen, time to arrive before the
    // caller looks.
    passFrames(3);
    return opened;
}
