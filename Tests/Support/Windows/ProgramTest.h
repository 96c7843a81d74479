// The fixture of tests that start the real program as a process, on a screen of their own, and use it with the keys
// and the mouse.
#pragma once

#include "Support/ChildProcess.h"
#include "Support/ModelTest.h"

#include <wx/gdicmn.h>

#include <functional>

class eProgramTest : public eModelTest
{
protected:
    eProgramTest();

    static bool xdotool(std::vector<std::string> arguments);

    // Waits for a window whose title matches the regular expression, and gives it the keyboard.
    static bool activate(const std::string& title);

    // A journey's steps build on those before, so the first that fails ends the test: this throws when the condition
    // does not come true within a minute, or the time given.
    static void waitFor(const std::string& what, const std::function<bool()>& condition, double seconds = 60);
    // The same, doing the action first and again every two seconds while the condition does not hold: a click or a
    // key that comes before a window is ready for it is lost, and one that comes too often may reach the next window.
    static void repeatUntil(const std::string& what, const std::function<void()>& action,
                            const std::function<bool()>& condition, double seconds = 60);

    // Whether the window with the keyboard has a title that matches the regular expression.
    bool isActiveWindow(const std::string& title) const;
    void waitForWindow(const std::string& title) const;

    // Keys as xdotool names them: "ctrl+s", "Return".
    static void press(std::vector<std::string> keys);
    static void type(const wxString& text);
    static void clickOn(wxPoint point, int button = 1);
    // Within the client area of the window that has the keyboard.
    static void clickInActiveWindow(wxPoint point, int clicks = 1);

    // Types the path into the toolkit's file dialog of that title, presses its Save button, and waits for the file
    // and for the window that the dialog returns to.
    void saveAs(const std::string& dialogTitle, const wxString& path, const std::string& backTo);
    // The same for a dialog that opens a file.
    void openFile(const std::string& dialogTitle, const wxString& path, const std::string& backTo);
};
