// A screen of this process's own, with a window manager, so that tests can type and click side by side.
#pragma once

#include <functional>
#include <memory>

class wxImage;
class wxRect;
class wxSize;

// Starts the screen at the first call and makes it DISPLAY. It ends with the process.
void startDisplay();

// The same, and starts the toolkit on it with the program's theme.
void startToolkit();

// Handles what is pending: input, timers, paints, deferred destruction.
void processEvents();

// Handles events until the condition holds. False when it still does not after that time.
bool processEventsUntil(const std::function<bool()>& condition, double seconds = 20);

// What the screen shows in that area, whichever program drew it. Needs no toolkit.
wxImage screenPicture(const wxRect& area);

// Where that X window lies on the screen with the frame that the window manager drew round it (empty before the
// window manager has framed it), and the work area that the window manager leaves to windows. Need no toolkit.
wxRect windowFrame(unsigned long window);
// The largest size that the window asks the window manager to give it, without its frame; empty when it names none.
wxSize windowMaximumSize(unsigned long window);
wxRect screenWorkArea();

// Asks the window manager to close the window that has the keyboard, as its close box would. Needs no toolkit.
void closeActiveWindow();

// Makes the work area of the tests' screen as small as that of a smaller or scaled screen (1920 x 1080 at twice the
// scale is 960 x 540): a dock window reserves the rest at the right and bottom edges, as a panel would. While it
// lives, dialogs size themselves for that area. The window manager reserves no more than half the screen's width and
// height.
class eSmallerWorkArea
{
public:
    eSmallerWorkArea(int width, int height);
    ~eSmallerWorkArea();
    eSmallerWorkArea(const eSmallerWorkArea&) = delete;
    eSmallerWorkArea& operator=(const eSmallerWorkArea&) = delete;

private:
    struct eConnection;
    std::unique_ptr<eConnection> m_connection;
};
