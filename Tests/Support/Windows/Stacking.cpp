#include "Support/Windows/Stacking.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Last, for its macros.
#include <X11/Xlib.h>

namespace
{
// The window of the window manager's, or the override-redirect window itself, that holds it among the screen's.
Window screenLevelWindow(Display* display, Window window)
{
    for (;;)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, window, &root, &parent, &children, &count))
            return 0;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}
}

bool isUppermostAt(const wxWindow& window, wxPoint onScreen)
{
    const wxWindow* topLevel = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    GdkWindow* native = topLevel && topLevel->GetHandle() ? gtk_widget_get_window(topLevel->GetHandle()) : nullptr;
    if (!native || !GDK_IS_X11_WINDOW(native))
        return true;
    Display* display = GDK_WINDOW_XDISPLAY(native);
    const Window ours = screenLevelWindow(display, GDK_WINDOW_XID(native));

    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!ours || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return true;
    bool isOurs = true;
    // The children come bottom first.
    for (unsigned index = count; index-- > 0;)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, children[index], &attributes) || attributes.map_state != IsViewable)
            continue;
        const int border = 2 * attributes.border_width;
        if (onScreen.x >= attributes.x && onScreen.y >= attributes.y &&
            onScreen.x < attributes.x + attributes.width + border &&
            onScreen.y < attributes.y + attributes.height + border)
        {
            isOurs = children[index] == ours;
            break;
        }
    }
    if (children)
        XFree(children);
    return isOurs;
}
