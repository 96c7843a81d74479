// The floor of a key press that changes pixels: a bare X client with one small window that takes the keyboard and, at
// each key pressed, fills the window with the other of two colours. It says where the window is on the screen once it
// is shown and has the keyboard, as "shown at <x> <y> <width> <height> <window>", and runs until it is ended.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

int main()
{
    constexpr int size = 64;
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "There is no display.\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const unsigned long colours[] = {BlackPixel(display, screen), WhitePixel(display, screen)};
    const Window window =
        XCreateSimpleWindow(display, RootWindow(display, screen), 100, 100, size, size, 0, colours[0], colours[0]);
    XSelectInput(display, window, KeyPressMask | ExposureMask | StructureNotifyMask | FocusChangeMask);
    XStoreName(display, window, "Key echo");
    XMapRaised(display, window);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    bool exposed = false;
    bool focused = false;
    bool told = false;
    int shown = 0;
    for (;;)
    {
        XEvent event;
        XNextEvent(display, &event);
        switch (event.type)
        {
        case MapNotify: XSetInputFocus(display, window, RevertToParent, CurrentTime); break;
        case Expose: exposed = true; break;
        case FocusIn: focused = true; break;
        case KeyPress:
            shown = 1 - shown;
            XSetForeground(display, gc, colours[shown]);
            XFillRectangle(display, window, gc, 0, 0, size, size);
            XFlush(display);
            break;
        default: break;
        }
        if (exposed && focused && !told)
        {
            told = true;
            XFillRectangle(display, window, gc, 0, 0, size, size);
            XSync(display, False);
            int x = 0;
            int y = 0;
            Window child = 0;
            XTranslateCoordinates(display, window, RootWindow(display, screen), 0, 0, &x, &y, &child);
            std::printf("shown at %d %d %d %d %lu\n", x, y, size, size, window);
            std::fflush(stdout);
        }
    }
}
