// What the window system stacks where: whether a click would reach a window, whatever the toolkit believes.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

class wxWindow;

// The windows of the screen's level, bottom first, by their window system's numbers.
std::vector<unsigned long> screenStack();

// Whether the uppermost window of the screen at that point is the window's own top-level window. A window that was
// closed, or the window manager's frame around it, can lie over it for a while after the toolkit has let it go, and
// takes the clicks meant for the window below.
bool isUppermostAt(const wxWindow& window, wxPoint onScreen);

// The same among those windows, bottom first. One that has gone since they were listed, as the window manager's frame
// of a closed window does at any moment, lies nowhere.
bool isUppermostAmong(const wxWindow& window, const std::vector<unsigned long>& stack, wxPoint onScreen);

// What the window manager's close box does: asks the top-level window to close, as a press on it would.
void pressCloseBox(wxWindow& topLevel);
