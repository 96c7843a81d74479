/*
 * Sends fake key events through the X server and finds out when the screen's pixels change in
 * answer. A caller first calls watch, which takes the pixels as they are and starts a polling
 * thread, then pressKey, then awaitChange; changedAt then gives the time the thread noted. Keys
 * and pixel reads use separate connections, so the polling thread shares none with the thread that
 * draws. With a window of this program the waiting runs the toolkit's event loop, otherwise it
 * sleeps on a condition variable.
 */
#include "Yardsticks/ScreenKeys.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <gtk/gtk.h>
// Last, for their macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

struct eScreenKeys::eX11
{
    Display* toolkit = nullptr; // The toolkit's own connection, which the keys go through.
    Display* watcher = nullptr; // Ours, for the thread that reads the pixels.
    bool ownsToolkit = false;   // Where the keys go to another program's window.

    // Runs as well when a constructor throws halfway, so either connection may still be null.
    ~eX11()
    {
        if (watcher)
            XCloseDisplay(watcher);
        if (ownsToolkit && toolkit)
            XCloseDisplay(toolkit);
    }

    // Needs the key connection to be set already: it checks that one for the XTest extension and
    // opens the second to the same display by its name.
    void openWatcher()
    {
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(toolkit, &event, &error, &major, &minor))
            throw std::runtime_error{"The X server cannot be given keys."};
        watcher = XOpenDisplay(DisplayString(toolkit));
        if (!watcher)
            throw std::runtime_error{"The screen cannot be read."};
    }
};

namespace
{
// Reads from the root window, so it gets what the screen shows there, including anything that
// covers the window. An empty result means that the read failed.
std::vector<uint32_t> readPixels(Display* display, const wxRect& area)
{
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.width, area.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(area.width) * area.height);
    for (int y = 0; y < area.height; ++y)
        for (int x = 0; x < area.width; ++x)
            pixels.push_back(static_cast<uint32_t>(XGetPixel(image, x, y)));
    XDestroyImage(image);
    return pixels;
}
} // namespace

eScreenKeys::eScreenKeys(wxWindow& window) : m_window{&window}, m_x11{std::make_unique<eX11>()}
{
    GdkWindow* target = gtk_widget_get_window(window.GetHandle());
    if (!target || !GDK_IS_X11_WINDOW(target))
        throw std::runtime_error{"The window is not on an X server."};
    m_x11->toolkit = GDK_WINDOW_XDISPLAY(target);
    m_x11->openWatcher();
}

eScreenKeys::eScreenKeys() : m_x11{std::make_unique<eX11>()}
{
    m_x11->toolkit = XOpenDisplay(nullptr);
    if (!m_x11->toolkit)
        throw std::runtime_error{"There is no X server."};
    // Set before the watcher is opened, so that a throw from there still closes this connection.
    m_x11->ownsToolkit = true;
    m_x11->openWatcher();
}

eScreenKeys::~eScreenKeys() = default;

void eScreenKeys::pressKey(const char* keySymbol) const
{
    Display* display = m_x11->toolkit;
    // The code is 0 both for an unknown symbol name and for a symbol that no key carries.
    const KeyCode code = XKeysymToKeycode(display, XStringToKeysym(keySymbol));
    if (code == 0)
        throw std::runtime_error{std::string{"The keyboard has no key "} + keySymbol};
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

void eScreenKeys::giveKeyboard() const
{
    if (!m_window)
        throw std::runtime_error{"There is no window of this program to give the keyboard to."};
    giveKeyboard(GDK_WINDOW_XID(gtk_widget_get_window(wxGetTopLevelParent(m_window)->GetHandle())));
}

void eScreenKeys::giveKeyboard(unsigned long xWindow) const
{
    XSetInputFocus(m_x11->toolkit, xWindow, RevertToParent, CurrentTime);
    XSync(m_x11->toolkit, False);
}

void eScreenKeys::watch(const wxRect& area)
{
    // Assigning an empty thread stops and joins the previous one. This has to come before the
    // reset below, or the old thread could still store its time after it and pass for the new
    // change.
    m_watcher = {};
    m_changedAt = 0;
    const wxRect onScreen = m_window ? wxRect{m_window->ClientToScreen(area.GetPosition()), area.GetSize()} : area;
    Display* display = m_x11->watcher;
    std::vector<uint32_t> before = readPixels(display, onScreen);
    if (before.empty())
        throw std::runtime_error{"The window's pixels cannot be read."};
    m_watcher = std::jthread{[this, display, onScreen, before = std::move(before)](std::stop_token stop) {
        while (!stop.stop_requested())
        {
            const std::vector<uint32_t> now = readPixels(display, onScreen);
            // A failed read is no change and is simply tried again. The thread ends at the first
            // difference, so each watch reports one change at most.
            if (!now.empty() && now != before)
                return seen();
            // Leaves the server time for the client's drawing.
            std::this_thread::sleep_for(std::chrono::microseconds{50});
        }
    }};
}

void eScreenKeys::seen()
{
    {
        // The variable is atomic, yet the store needs the lock: without it, the store and the
        // notification could fall between the waiter's check and its going to sleep, and the
        // waiter would sleep on until the time-out.
        const std::scoped_lock lock{m_mutex};
        m_changedAt = std::chrono::steady_clock::now().time_since_epoch().count();
    }
    m_changed.notify_all();
    // The event loop may be blocked with no event due, and the condition variable does not wake
    // it.
    if (m_window)
        g_main_context_wakeup(nullptr);
}

bool eScreenKeys::awaitChange(std::chrono::milliseconds timeout)
{
    const auto changed = [this] { return m_changedAt != 0; };
    if (m_window)
        return turnEventLoopUntil(changed, timeout);
    std::unique_lock lock{m_mutex};
    return m_changed.wait_for(lock, timeout, changed);
}

bool turnEventLoopUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    // Whatever the events, the loop wakes at the time-out.
    bool late = false;
    // The alarm makes the blocking iteration below return even when no other event comes.
    const guint alarm = g_timeout_add(
        static_cast<guint>(timeout.count()),
        [](gpointer data) {
            *static_cast<bool*>(data) = true;
            return G_SOURCE_REMOVE;
        },
        &late);
    bool held = false;
    // The condition is checked before the first wait and again after each wake, ahead of the
    // alarm's flag, so one that comes true just at the time-out still counts as held.
    while (!(held = condition()) && !late)
        g_main_context_iteration(nullptr, TRUE);
    // A fired alarm has removed itself. One still pending must go, as it points to a local
    // variable of this call.
    if (!late)
        g_source_remove(alarm);
    return held;
}
