/*
 * Gives the process a virtual X screen with a window manager, starts the toolkit on it, and reads
 * or changes that screen from outside. startDisplay does its work once and sets the environment,
 * which has to happen before startToolkit initialises GTK. The toolkit's events are handled when
 * processEvents is called, so tests wait through processEventsUntil. The functions that look at
 * the screen or act on it open an X connection of their own and speak to the server and the window
 * manager directly, which is why they work without the toolkit.
 */
#include "Support/Windows/Display.h"

#include "Platform/Clock.h"
#include "Support/ChildProcess.h"
#include "Support/KnownLeaks.h"
#include "UI/wx/IdleHandling.h"
#include "UI/wx/Theme.h"

#include <cstring>
#include <filesystem>
#include <glib.h>
#include <gtest/gtest.h>
#include <span>
#include <unistd.h>
#include <vector>
#include <wx/evtloop.h>
#include <wx/image.h>

// Last, for its macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace
{
// Starts a program and returns the first line that it writes to the descriptor whose number replaces "{}".
std::string startAndReadLine(std::vector<std::string> arguments)
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("No pipe for " + arguments[0]);
    // The child's last argument gets the number of the write end: with ends 5 and 6, "{}" becomes
    // "6".
    if (const size_t at = arguments.back().find("{}"); at != std::string::npos)
        arguments.back().replace(at, 2, std::to_string(ends[1]));

    // Never destroyed: the toolkit needs its screen to the very end, and the system then stops our children.
    static auto* running = new std::deque<eChildProcess>;
    running->emplace_back(arguments);
    // Our copy of the write end has to go, or the loop below would wait for ever on a child that
    // died without writing, as the pipe would never report its end.
    close(ends[1]);

    std::string line;
    for (char character = 0; read(ends[0], &character, 1) == 1 && character != '\n';)
        line += character;
    if (line.empty())
        throw std::runtime_error(arguments[0] + " did not start");
    return line;
}
}

namespace
{
// A warning or critical message of the toolkit's libraries is a fault of ours, like a failed assertion: the test that
// caused it fails with the message. Messages still reach the standard error as before.
GLogWriterOutput failOnToolkitMessage(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data)
{
    if (level & (G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING))
    {
        std::string domain = "GLib", message;
        for (const GLogField& field : std::span{fields, count})
        {
            const std::string_view key = field.key;
            // A negative length marks a null-terminated string; any other value may lack the
            // terminator, so its given length counts.
            const std::string_view value{static_cast<const char*>(field.value),
                                         field.length < 0 ? strlen(static_cast<const char*>(field.value))
                                                          : static_cast<size_t>(field.length)};
            if (key == "GLIB_DOMAIN")
                domain = value;
            else if (key == "MESSAGE")
                message = value;
        }
        ADD_FAILURE() << domain << ((level & G_LOG_LEVEL_CRITICAL) ? "-CRITICAL: " : "-WARNING: ") << message;
    }
    return g_log_writer_default(level, fields, count, data);
}
}

void startDisplay()
{
    static std::once_flag started;
    // Several functions here call startDisplay for themselves, so later calls must pass straight
    // through. GLib also accepts a writer function only once per process.
    std::call_once(started, [] {
        g_log_set_writer_func(failOnToolkitMessage, nullptr, nullptr);
        // Xvfb picks a free display number itself and reports it when it is ready, so parallel
        // tests do not collide: "99" gives DISPLAY ":99".
        const std::string number =
            startAndReadLine({"Xvfb", "-screen", "0", "1920x1080x24", "-nolisten", "tcp", "-displayfd", "{}"});
        // Set before the toolkit starts, as GTK chooses its backend while it initialises.
        setenv("DISPLAY", (":" + number).c_str(), true);
        setenv("GDK_BACKEND", "x11", true);
        setenv("GSETTINGS_BACKEND", "memory", true);
        setenv("GIO_USE_VFS", "local", true);
        setenv("NO_AT_BRIDGE", "1", true);
        // Software OpenGL renders in the calling thread and keeps no shader cache: the leak checker, which stops every
        // thread, must not meet threads that come and go, and parallel tests have no cores to spare.
        setenv("LP_NUM_THREADS", "0", true);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", true);
        // The start-up command inherits no descriptors: it borrows that of its parent.
        startAndReadLine({"openbox", "--sm-disable", "--config-file", builtProgram("../Tests/openbox.xml"), "--startup",
                          "sh -c 'echo ready > /proc/$PPID/fd/{}'"});
    });
}

void startToolkit()
{
    // wxTheApp doubles as the mark that the toolkit is running, so repeated calls do nothing.
    if (wxTheApp)
        return;
    startDisplay();
    wxApp::SetInstance(new wxApp);
    static char name[] = "vellix-test";
    static char* arguments[] = {name, nullptr};
    int count = 1;
    if (!wxEntryStart(count, arguments))
        throw std::runtime_error("The toolkit did not start");
    wxTheApp->SetExitOnFrameDelete(false);
    delete wxLog::SetActiveTarget(new wxLogStderr);
    // This loop is not run here: it is made active so that processEvents has one to yield through.
    wxEventLoopBase::SetActive(new wxEventLoop);
    wxInitAllImageHandlers();
    initTheme(true);
    limitIdleHandling();
    // The toolkit's file dialogs leave idle worker threads that end on their own a while later.
    beforeLeakCheck([] { g_thread_pool_set_max_unused_threads(0); });
}

void processEvents()
{
    // With true, a call from within another yield returns quietly rather than raising an
    // assertion.
    wxEventLoopBase::GetActive()->Yield(true);
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

bool processEventsUntil(const std::function<bool()>& condition, double seconds)
{
    // Events are handled before each test of the condition, so it sees the effect of at least one
    // round. With a time of 0 it is not tested at all, and the result is false.
    for (const uint64_t start = getPerfCounter(); getElapsedSeconds(start) < seconds; wxMilliSleep(2))
    {
        processEvents();
        if (condition())
            return true;
    }
    return false;
}

wxImage screenPicture(const wxRect& area)
{
    startDisplay();
    const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), XCloseDisplay};
    if (!display)
        throw std::runtime_error("The screen cannot be read");
    const auto destroy = [](XImage* picture) { XDestroyImage(picture); };
    // The area has to lie within the screen: the X server answers one that reaches outside with an
    // error.
    const std::unique_ptr<XImage, decltype(destroy)> picture{XGetImage(display.get(), DefaultRootWindow(display.get()),
                                                                       area.x, area.y, area.width, area.height,
                                                                       AllPlanes, ZPixmap),
                                                             destroy};
    if (!picture)
        throw std::runtime_error("The screen cannot be read");

    wxImage image{area.GetSize()};
    for (int y = 0; y < area.height; ++y)
    {
        for (int x = 0; x < area.width; ++x)
        {
            const unsigned long pixel = XGetPixel(picture.get(), x, y); // The tests' screen has 24 bits: 0xRRGGBB.
            // 0x336699 gives red 0x33, green 0x66 and blue 0x99.
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    }
    return image;
}

namespace
{
// The root window's _NET_WORKAREA of the first desktop, as x, y, width and height.
std::vector<long> workArea(Display* screen)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    // Offset 0 and length 4 cut the list to its first four values, which belong to the first
    // desktop when the window manager lists several.
    if (XGetWindowProperty(screen, DefaultRootWindow(screen), XInternAtom(screen, "_NET_WORKAREA", False), 0, 4, False,
                           XA_CARDINAL, &type, &format, &count, &remaining, &value) != Success ||
        !value)
        return {};
    const std::unique_ptr<unsigned char, int (*)(void*)> owned{value, XFree};
    if (count != 4 || format != 32)
        return {};
    std::vector<long> area(4);
    std::memcpy(area.data(), value, 4 * sizeof(long)); // Format 32 comes as longs.
    return area;
}

Window activeWindow(Display* screen)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* value = nullptr;
    if (XGetWindowProperty(screen, DefaultRootWindow(screen), XInternAtom(screen, "_NET_ACTIVE_WINDOW", False), 0, 1,
                           False, XA_WINDOW, &type, &format, &count, &remaining, &value) != Success ||
        !value)
        throw std::runtime_error("No window has the keyboard");
    const std::unique_ptr<unsigned char, int (*)(void*)> owned{value, XFree};
    if (count != 1 || format != 32)
        throw std::runtime_error("No window has the keyboard");
    Window active = 0;
    std::memcpy(&active, value, sizeof active); // Format 32 comes as a long.
    // The window manager may set the property to 0 while no window is active, so a successful read
    // can still name none.
    if (!active)
        throw std::runtime_error("No window has the keyboard");
    return active;
}
} // namespace

wxRect windowFrame(unsigned long window)
{
    startDisplay();
    const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), XCloseDisplay};
    if (!display)
        throw std::runtime_error("The screen cannot be reached");
    Display* screen = display.get();
    // The window manager puts each window into a frame window of its own, a child of the root.
    Window frame = window;
    // Climbs until the parent is the root: with window, frame and root, the second round ends at
    // the frame. A window whose parent is the root in the first round has no frame yet, and the
    // result is empty.
    for (int depth = 0;; ++depth)
    {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(screen, frame, &root, &parent, &children, &count))
            throw std::runtime_error("The window has gone");
        // Only the parent is of use, but Xlib allocates the list of children, so it is released in
        // each round.
        if (children)
            XFree(children);
        if (parent == root)
        {
            if (depth == 0)
                return {};
            break;
        }
        frame = parent;
    }
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(screen, frame, &attributes))
        throw std::runtime_error("The window has gone");
    // X counts width and height without the border but places the outer corner, so a width of 200
    // with a border of 1 takes 202 pixels.
    const int border = attributes.border_width;
    return {attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border};
}

wxSize windowMaximumSize(unsigned long window)
{
    startDisplay();
    const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), XCloseDisplay};
    if (!display)
        throw std::runtime_error("The screen cannot be reached");
    XSizeHints hints{};
    long given = 0;
    // The maximum fields mean something only when the PMaxSize flag is set, so they are not read
    // without it.
    if (!XGetWMNormalHints(display.get(), window, &hints, &given) || !(hints.flags & PMaxSize))
        return {};
    return {hints.max_width, hints.max_height};
}

wxRect screenWorkArea()
{
    startDisplay();
    const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), XCloseDisplay};
    if (!display)
        throw std::runtime_error("The screen cannot be reached");
    const std::vector<long> area = workArea(display.get());
    if (area.size() != 4)
        throw std::runtime_error("The window manager gives no work area");
    return {static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]), static_cast<int>(area[3])};
}

void closeActiveWindow()
{
    startDisplay();
    const std::unique_ptr<Display, int (*)(Display*)> display{XOpenDisplay(nullptr), XCloseDisplay};
    if (!display)
        throw std::runtime_error("The screen cannot be reached");
    Display* screen = display.get();
    const Window root = DefaultRootWindow(screen);
    const Window active = activeWindow(screen);

    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = active;
    request.xclient.message_type = XInternAtom(screen, "_NET_CLOSE_WINDOW", False);
    request.xclient.format = 32;
    request.xclient.data.l[0] = CurrentTime;
    request.xclient.data.l[1] = 2; // From a user's tool.
    // The message goes to the root window with the masks that a window manager listens on; the
    // window to close is named inside it.
    XSendEvent(screen, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    // This only sends the request. The window may still be open on return, and a toolkit window
    // closes when its events are handled.
    XFlush(screen);
}

struct eSmallerWorkArea::eConnection
{
    // Held for the object's whole life: the server destroys a client's windows when its connection
    // closes, and the reservation would go with the dock.
    Display* display = nullptr;
    Window dock = 0;
};

eSmallerWorkArea::eSmallerWorkArea(int width, int height) : m_connection{std::make_unique<eConnection>()}
{
    startDisplay();
    Display* screen = m_connection->display = XOpenDisplay(nullptr);
    if (!screen)
        throw std::runtime_error("The screen cannot be reached");
    // On a screen of 1920 x 1080 with 960 x 540 wanted, the strut below reserves 960 at the right
    // and 540 at the bottom.
    const int screenWidth = DisplayWidth(screen, DefaultScreen(screen));
    const int screenHeight = DisplayHeight(screen, DefaultScreen(screen));
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(screen, DefaultScreen(screen));
    const Window dock = m_connection->dock =
        XCreateWindow(screen, DefaultRootWindow(screen), screenWidth - 1, screenHeight - 1, 1, 1, 0, CopyFromParent,
                      InputOutput, CopyFromParent, CWBackPixel, &attributes);
    const Atom dockType = XInternAtom(screen, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(screen, dock, XInternAtom(screen, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&dockType), 1);
    // What it reserves: left, right, top, bottom, then the start and end of each along its edge. The window itself is
    // one pixel in the corner, so that it covers nothing that a test clicks.
    const long strut[12] = {0, screenWidth - width, 0, screenHeight - height, 0, 0, 0, screenHeight - 1, 0, 0,
                            0, screenWidth - 1};
    XChangeProperty(screen, dock, XInternAtom(screen, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(screen, dock);
    XFlush(screen);
    // The window manager recomputes the area in its own time, so the constructor returns only once
    // the published value matches exactly, with its origin at 0, 0.
    for (const uint64_t start = getPerfCounter(); getElapsedSeconds(start) < 10; wxMilliSleep(10))
    {
        if (workArea(screen) == std::vector<long>{0, 0, width, height})
            return;
    }
    throw std::runtime_error("The window manager did not make the work area smaller");
}

eSmallerWorkArea::~eSmallerWorkArea()
{
    // Destroying the dock gives up its reservation; the wait below keeps the next test from
    // starting in the small area.
    XDestroyWindow(m_connection->display, m_connection->dock);
    for (const uint64_t start = getPerfCounter(); getElapsedSeconds(start) < 10; wxMilliSleep(10))
    {
        XSync(m_connection->display, False);
        const std::vector<long> area = workArea(m_connection->display);
        // Only the width is compared. After 10 seconds the wait ends without an error, and the
        // connection is closed all the same.
        if (area.size() == 4 && area[2] == DisplayWidth(m_connection->display, 0))
            break;
    }
    XCloseDisplay(m_connection->display);
}
