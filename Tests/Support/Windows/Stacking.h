// What the window system stacks where: whether a click would reach a window, whatever the toolkit believes.
#pragma once

#include <wx/gdicmn.h>

class wxWindow;

// Whether the uppermost window of the screen at that point is the window's own top-level window. A window that was
// closed, or the window manager's frame around it, can lie over it for a while after the toolkit has let it go, and
// takes the clicks meant for the window below.
bool isUppermostAt(const wxWindow& window, wxPoint onScreen);
