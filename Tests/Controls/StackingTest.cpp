// Where a click would land, as the window system stacks the windows.
#include "Support/Windows/Stacking.h"
#include "Support/Windows/WindowTest.h"

#include <wx/frame.h>

#include <gdk/gdkx.h>

// Last, for its macros.
#include <X11/Xlib.h>

using Stacking = eWindowTest;

// The window manager takes its frame of a closed window away when it will, also between the listing of the screen's
// windows and the reading of each.
TEST_F(Stacking, AWindowThatHasGoneSinceTheStackWasListedLiesNowhere)
{
    auto* frame = new wxFrame{nullptr, wxID_ANY, "Stacked", wxDefaultPosition, {300, 200}};
    showAndActivate(frame);
    const wxPoint middle = frame->ClientToScreen(wxPoint{} + frame->GetClientSize() / 2);
    ASSERT_TRUE(processEventsUntil([&] { return isUppermostAt(*frame, middle); }));

    Display* display = gdk_x11_display_get_xdisplay(gdk_display_get_default());
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    const Window over = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 4000, 4000, 0, CopyFromParent,
                                      InputOutput, CopyFromParent, CWOverrideRedirect, &attributes);
    XMapRaised(display, over);
    XSync(display, False);
    const std::vector<unsigned long> stack = screenStack();
    EXPECT_FALSE(isUppermostAmong(*frame, stack, middle)) << "a window over the whole screen";

    XDestroyWindow(display, over);
    XSync(display, False);
    EXPECT_TRUE(isUppermostAmong(*frame, stack, middle));
}
