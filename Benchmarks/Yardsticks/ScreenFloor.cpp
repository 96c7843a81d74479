/*
 * Fills a pixel buffer of the window's size with one colour and copies it to the X server with
 * plain Xlib calls, returning once the server has handled them. The constructor finds the drawable
 * and wraps the buffer in an XImage without copying it, so each later fill writes straight into
 * what the image sends. The buffer must therefore not be resized while the image lives. The
 * display connection belongs to the toolkit and is not closed here.
 */
#include "Yardsticks/ScreenFloor.h"

#include <wx/window.h>

#include <algorithm>
#include <stdexcept>

#include <gtk/gtk.h>
// Last, for their macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>

struct eScreenFloor::eX11
{
    Display* display = nullptr;
    ::Window target = 0;
    GC context = nullptr;
    XImage* image = nullptr;
    wxPoint origin;
};

eScreenFloor::eScreenFloor(wxWindow& window) : m_x11{std::make_unique<eX11>()}
{
    // Into the window's own drawable where it has one, or else where it lies in its frame's.
    GtkWidget* widget = window.GetHandle();
    GdkWindow* own = gtk_widget_get_window(widget);
    const bool native = own && gdk_window_has_native(own);
    GdkWindow* target = native ? own : gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    if (!target || !GDK_IS_X11_WINDOW(target))
        throw std::runtime_error{"The window is not on an X server."};
    eX11& x = *m_x11;
    x.display = GDK_WINDOW_XDISPLAY(target);
    x.target = GDK_WINDOW_XID(target);
    if (!native)
    {
        const wxWindow* topLevel = wxGetTopLevelParent(&window);
        // For a client area at (130, 180) on the screen in a frame whose client area starts at
        // (100, 150), with a client origin of (0, 24), this gives (30, 54).
        x.origin = window.ClientToScreen({}) - topLevel->ClientToScreen({}) + topLevel->GetClientAreaOrigin();
    }

    const wxSize size = window.GetClientSize();
    m_pixels.resize(static_cast<size_t>(size.x) * size.y);
    XWindowAttributes attributes{};
    XGetWindowAttributes(x.display, x.target, &attributes);
    x.image = XCreateImage(x.display, attributes.visual, attributes.depth, ZPixmap, 0,
                           reinterpret_cast<char*>(m_pixels.data()), size.x, size.y, 32, size.x * 4);
    if (!x.image || x.image->bits_per_pixel != 32)
        throw std::runtime_error{"The X server takes no 32-bit pixels."};
    x.context = XCreateGC(x.display, x.target, 0, nullptr);
}

eScreenFloor::~eScreenFloor()
{
    eX11& x = *m_x11;
    // XDestroyImage would free the pixel data along with the image, so the vector's memory is
    // detached first.
    if (x.image)
    {
        x.image->data = nullptr; // The pixels are ours.
        XDestroyImage(x.image);
    }
    if (x.context)
        XFreeGC(x.display, x.context);
}

void eScreenFloor::fillAndPut(uint32_t pixel)
{
    std::ranges::fill(m_pixels, pixel);
    eX11& x = *m_x11;
    XPutImage(x.display, x.target, x.context, x.image, 0, 0, x.origin.x, x.origin.y, x.image->width, x.image->height);
    sync();
}

void eScreenFloor::sync() const
{
    XSync(m_x11->display, False);
}
