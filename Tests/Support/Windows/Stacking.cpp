#include "Support/Windows/Stacking.h"

#include <wx/toplevel.h>

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Last, for its macros.
#include <X11/Xlib.h>

namespace
{
Display* screenDisplay()
{
    GdkDisplay* display = gdk_display_get_default();
    return display && GDK_IS_X11_DISPLAY(display) ? gdk_x11_display_get_xdisplay(display) : nullptr;
}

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

bool isUppermostAmong(Display* display, Window ours, const std::vector<unsigned long>& stack, wxPoint onScreen)
{
    if (!ours)
        return true;
    bool isOurs = true;
    for (auto each = stack.rbegin(); each != stack.rend(); ++each)
    {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(display, *each, &attributes) || attributes.map_state != IsViewable)
            continue;
        const int border = 2 * attributes.border_width;
        if (onScreen.x >= attributes.x && onScreen.y >= attributes.y &&
            onScreen.x < attributes.x + attributes.width + border &&
            onScreen.y < attributes.y + attributes.height + border)
        {
            isOurs = *each == ours;
            break;
        }
    }
    return isOurs;
}
}

std::vector<unsigned long> screenStack()
{
    Display* display = screenDisplay();
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!display || !XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return {};
    std::vector<unsigned long> stack{children, children + count};
    if (children)
        XFree(children);
    return stack;
}

bool isUppermostAt(const wxWindow& window, wxPoint onScreen)
{
    return isUppermostAmong(window, screenStack(), onScreen);
}

bool isUppermostAmong(const wxWindow& window, const std::vector<unsigned long>& stack, wxPoint onScreen)
{
    const wxWindow* topLevel = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    GdkWindow* native = topLevel && topLevel->GetHandle() ? gtk_widget_get_window(topLevel->GetHandle()) : nullptr;
    if (!native || !GDK_IS_X11_WINDOW(native))
        return true;
    Display* display = GDK_WINDOW_XDISPLAY(native);
    // Other programs' windows, the window manager's frames above all, can go at any moment: one that has gone is no
    // fault of ours, and the toolkit, which takes an error that nobody expects for a fault of the program, must not see
    // it.
    GdkDisplay* trapping = gdk_window_get_display(native);
    gdk_x11_display_error_trap_push(trapping);
    const bool isOurs = isUppermostAmong(display, screenLevelWindow(display, GDK_WINDOW_XID(native)), stack, onScreen);
    gdk_x11_display_error_trap_pop_ignored(trapping);
    return isOurs;
}

void pressCloseBox(wxWindow& topLevel)
{
    GdkWindow* window = gtk_widget_get_window(topLevel.GetHandle());
    if (!window)
        return;
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(window));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}
