// What the journeys through the whole program against the simulator share: the program as a process on the unit's
// bus, its windows, and the graph log as the screen shows it.
#pragma once

#include "Common/Rgb.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/ProgramTest.h"

#include <optional>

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
    // Nothing tells another process when a new desktop has been laid out, and a click before that is lost. One too
    // many does no harm: the dialog is modal.
    void clickUntilDialog(wxPoint tool, const std::string& title) const;

    // A point of the active window, from the top left of the geometry that xdotool reports, or from its right or
    // bottom edge where negative.
    wxPoint pointInActiveWindow(wxPoint offset) const;

    // A file dialog of the main window.
    void saveAs(const std::string& dialogTitle, const wxString& path)
    {
        eProgramTest::saveAs(dialogTitle, path, mainWindow);
    }

    void start();
    void quit();

    // Until the unit has made two seconds of log frames more.
    void letEngineRun();

    eTestBus bus;
    std::optional<eChildProcess> program;
};
