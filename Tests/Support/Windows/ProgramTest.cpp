/*
 * Drives a separate program through xdotool and learns how it fares from window titles and files.
 * Each wait comes down to waitFor, which polls a condition and throws when time runs out;
 * repeatUntil adds an action that is tried again. The input helpers drop xdotool's result, so a
 * lost key shows only in the wait that follows it.
 */
#include "Support/Windows/ProgramTest.h"

#include "Platform/Clock.h"
#include "Support/KnownLeaks.h"
#include "Support/Windows/Display.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/utils.h>

#include <regex>

// Child processes inherit these variables, and the sanitizers read them as a process starts, so
// they must be set before the program is launched. Values already in the environment are replaced.
eProgramTest::eProgramTest()
{
    startDisplay();
    const wxString suppressions = writeFile("leaks", __lsan_default_suppressions());
    setenv("LSAN_OPTIONS", ("print_suppressions=0:suppressions=" + suppressions).utf8_str(), true);
    const wxString races = writeFile("races", __tsan_default_suppressions());
    setenv("TSAN_OPTIONS", ("suppressions=" + races).utf8_str(), true);
}

bool eProgramTest::xdotool(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), "xdotool");
    return eChildProcess{arguments}.wait(30) == 0;
}

bool eProgramTest::activate(const std::string& title)
{
    // The search fails when a window, such as the splash, goes away under it.
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        if (xdotool({"search", "--sync", "--onlyvisible", "--name", title, "windowactivate", "--sync"}))
            return true;
    }
    return false;
}

void eProgramTest::waitFor(const std::string& what, const std::function<bool()>& condition, double seconds)
{
    // The condition is tested before any sleep, so one that already holds costs no time, and it is
    // tested again after the limit has passed before the wait gives up.
    for (const uint64_t start = getPerfCounter(); !condition(); wxMilliSleep(10))
    {
        if (getElapsedSeconds(start) > seconds)
        {
            // What the screen showed then tells most of why.
            const wxString picture = wxFileName{wxFileName::GetTempDir(), "vellix-waited-in-vain.png"}.GetFullPath();
            if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
                wxImage::AddHandler(new wxPNGHandler);
            screenPicture({0, 0, 1920, 1080}).SaveFile(picture, wxBITMAP_TYPE_PNG);
            throw std::runtime_error{"Waited in vain for " + what + " (the screen is in " + picture.utf8_string() +
                                     ")"};
        }
    }
}

void eProgramTest::repeatUntil(const std::string& what, const std::function<void()>& action,
                               const std::function<bool()>& condition, double seconds)
{
    // The period counts from the end of the last action. If the condition comes true after 3
    // seconds, a quick action has run twice, at 0 and at about 2 seconds; it runs once even if the
    // condition held from the start.
    constexpr double periodSeconds = 2;
    uint64_t last = 0;
    bool first = true;
    waitFor(
        what,
        [&] {
            if (first || getElapsedSeconds(last) > periodSeconds)
            {
                action();
                last = getPerfCounter();
                first = false;
            }
            return condition();
        },
        seconds);
}

bool eProgramTest::isActiveWindow(const std::string& title) const
{
    const wxString answer = tempPath("title");
    eChildProcess{{"xdotool", "getactivewindow", "getwindowname"}, answer.utf8_string()}.wait();
    // The pattern may match any part of the title, so "Save" also accepts "Save As"; anchor it
    // with ^ and $ to be exact.
    return std::regex_search(readFile(answer), std::regex{title, std::regex::multiline});
}

void eProgramTest::waitForWindow(const std::string& title) const
{
    waitFor("the window " + title, [&] { return isActiveWindow(title); });
}

void eProgramTest::press(std::vector<std::string> keys)
{
    keys.insert(keys.begin(), "key");
    xdotool(keys);
}

void eProgramTest::type(const wxString& text)
{
    // The two dashes keep a text that begins with a dash from being read as an option.
    xdotool({"type", "--", text.utf8_string()});
}

void eProgramTest::clickOn(wxPoint point, int button)
{
    xdotool({"mousemove", std::to_string(point.x), std::to_string(point.y), "click", std::to_string(button)});
}

void eProgramTest::clickInActiveWindow(wxPoint point, int clicks)
{
    // getactivewindow puts its answer on xdotool's window stack, and %1 takes it from there, so
    // the point counts from that window's corner.
    xdotool({"getactivewindow", "mousemove", "--window", "%1", std::to_string(point.x), std::to_string(point.y),
             "click", "--repeat", std::to_string(clicks), "--delay", "80", "1"});
}

void eProgramTest::saveAs(const std::string& dialogTitle, const wxString& path, const std::string& backTo)
{
    waitForWindow(dialogTitle);
    // Selecting the proposed name first makes the typed path replace it.
    press({"ctrl+a"});
    type(path);
    // The dialog ignores the key until it has read the folder.
    repeatUntil(
        "the end of " + dialogTitle,
        [&] {
            // Asked again before each press, so that a repeat does not land in the window that
            // follows the dialog.
            if (isActiveWindow(dialogTitle))
                press({"alt+s"});
        },
        [&] { return !isActiveWindow(dialogTitle); });
    // Only existence counts: a file that was at the path before satisfies this at once.
    waitFor(path.utf8_string(), [&] { return wxFileExists(path); });
    waitForWindow(backTo);
}

void eProgramTest::openFile(const std::string& dialogTitle, const wxString& path, const std::string& backTo)
{
    waitForWindow(dialogTitle);
    // In GTK's file dialog this key brings up the field for typing a location.
    press({"ctrl+l"});
    type(path);
    repeatUntil(
        "the end of " + dialogTitle,
        [&] {
            if (isActiveWindow(dialogTitle))
                press({"Return"});
        },
        [&] { return !isActiveWindow(dialogTitle); });
    waitForWindow(backTo);
}
