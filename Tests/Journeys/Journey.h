// What the journeys through the real program share: the program as a process against the simulator, real keys and
// clicks on its windows, and patient waits for what it shows.
#pragma once

#include "Common/Rgb.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/ProgramTest.h"

#include <wx/gdicmn.h>

#include <functional>
#include <optional>
#include <string>

constexpr const char* mainWindow = "Device name: Car$";

// The colour of one pixel of the screen.
eRgb colourAt(wxPoint point);

// Whether the newest part of a curve of that colour lies higher than its lowest part, by more than a quarter of the
// row; none when the curve is not seen. The axis scales itself to the curves, and only what is below the legend counts:
// its backdrop shades every pixel behind it, and the graph's background shows in each pixel row below it, left of the
// curves.
std::optional<bool> curveEndsHigh(const wxRect& row, eRgb colour);

class eJourney : public eProgramTest
{
protected:
    // Every step builds on those before it, so the first that fails ends the test.
    static void waitFor(const std::string& what, const std::function<bool()>& condition, double seconds = 60);
    // Whether the condition comes to hold within that time.
    static bool holdsWithin(double seconds, const std::function<bool()>& condition);

    // The title of the window that has the keyboard.
    std::string activeWindowTitle() const;
    bool isActiveWindow(const std::string& title) const;
    void waitForWindow(const std::string& title) const;

    // Nothing tells another process when a new desktop has been laid out, and a click before that is lost. One too
    // many does no harm: the dialog is modal.
    void clickUntilDialog(wxPoint tool, const std::string& title) const;

    static void press(std::vector<std::string> keys);
    static void type(const wxString& text);
    static void clickOn(wxPoint point, int button = 1);
    // A point of the active window, from its top left corner, or from its right or bottom edge where negative.
    wxPoint pointInWindow(wxPoint offset) const;
    void clickInWindow(wxPoint offset) const { clickOn(pointInWindow(offset)); }
    // Clicks that point of the active window of that title until the window has gone: a click that comes while the
    // toolkit still settles a new window is lost.
    void clickUntilClosed(const std::string& title, wxPoint offset, double seconds = 60) const;

    // Types the path into the file dialog of that title, which is open or opening, and presses its button.
    void saveAs(const std::string& dialogTitle, const wxString& path);
    void openFile(const std::string& dialogTitle, const wxString& path);

    void start();
    void quit();

    // Until the unit has made two seconds of log frames more.
    void letEngineRun();

    eTestBus bus;
    std::optional<eChildProcess> program;
};
