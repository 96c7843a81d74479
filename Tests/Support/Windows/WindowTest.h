// The fixture of tests that open windows, and the user's hands: real keys and clicks through the window system.
#pragma once

#include "Support/Test.h"
#include "Support/Windows/Display.h"
#include "UI/wx/ControlObjects.h"

#include <wx/dialog.h>
#include <wx/frame.h>

class wxMenu;

// Gives any fixture a display: eWindowed<eModelTest>, eWindowed<eConnectedTest>. Windows that the test leaves open
// are destroyed before the fixture's objects are.
void destroyAllWindows();

template <class Fixture>
class eWindowed : public Fixture
{
public:
    static void SetUpTestSuite() { startToolkit(); }

protected:
    ~eWindowed() override { destroyAllWindows(); }

    eControlObjects controlObjects;
};

using eWindowTest = eWindowed<eTest>;

// Shows a top-level window and waits until it has the keyboard.
void showAndActivate(wxTopLevelWindow* window);

// Waits until a window inside a shown top-level window is on the screen and has painted itself at its size: its spots
// are where a click will find them.
void waitUntilPainted(wxWindow* window);

// Whether all of the window shows: it is shown, and lies inside the client area of each of its parents up to its
// top-level window, so that no scrolled part hides it. `name` is what a failure calls it.
testing::AssertionResult isWholeInView(const wxWindow* window, const char* name);

// Whether each shown button, choice, spin control and check box inside the window is at least as large as its content
// asks: none is squeezed into a sliver. `name` is what a failure calls the window.
testing::AssertionResult holdsItsControlsWhole(wxWindow* window, const char* name);

// Gives a window the keyboard, and waits for that.
void focusWindow(wxWindow* window);

// Each returns when the program has handled the input. Keys are named as xdotool does: "ctrl+z", "Return", "F9".
void pressKey(const std::string& keys);
void typeText(const std::string& text);
void clickAt(wxWindow* window, wxPoint point, int button = 1, int count = 1);
void click(wxWindow* window);
void dragMouse(wxWindow* from, wxPoint start, wxWindow* to, wxPoint end);

// How long, in seconds since the start, the input above has held the GUI thread without handling events: while the
// tool that types or clicks runs, and while the frames after it are waited for. The program did nothing meanwhile, so
// a measure of how long the program keeps its window from answering leaves this out.
double inputHoldingSeconds();

// Runs `open`, which must show a modal dialog, and `use` on that dialog once it has the keyboard. A dialog that `use`
// leaves open is cancelled.
void withModalDialog(const std::function<void()>& open, const std::function<void(wxDialog&)>& use);

// Runs `open`, which must pop up a menu, and presses the keys in it. They must close it: {"Down", "Return"}.
void withPopupMenu(const std::function<void()>& open, const std::vector<std::string>& keys);
// The same with keys chosen from what the open menu offers. False when no menu opened.
bool withPopupMenu(const std::function<void()>& open, const std::function<std::vector<std::string>(wxMenu&)>& keysFor);

// The descendants of that class, in the order of their creation.
template <class Window>
std::vector<Window*> findWindows(wxWindow* parent)
{
    std::vector<Window*> found;
    for (wxWindow* child : parent->GetChildren())
    {
        if (auto* match = dynamic_cast<Window*>(child))
            found.push_back(match);
        std::ranges::copy(findWindows<Window>(child), std::back_inserter(found));
    }
    return found;
}
