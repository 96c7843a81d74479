// A screen of this process's own, with a window manager, so that tests can type and click side by side.
#pragma once

#include <functional>

class wxImage;
class wxRect;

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

// Asks the window manager to close the window that has the keyboard, as its close box would. Needs no toolkit.
void closeActiveWindow();
