// What the toolkit's scroll bars show the user, read from the toolkit itself.
#pragma once

#include <gtest/gtest.h>
#include <wx/defs.h>

class wxWindow;

// Whether the window, or a window inside it, has more to see in that direction than it shows, and says so with a
// scroll bar that is shown and takes room beside the content, rather than one that lies over it and shows only
// while the mouse moves. `name` is what a failure calls the window.
testing::AssertionResult showsScrollBar(const wxWindow* window, wxOrientation orientation, const char* name);
