/*
 * Tests for OpenGL by making and destroying a GLX context on the default display; off X11 the
 * build's EGL setting is the answer.
 */
#include "Platform/OpenGLProbe.h"

#include <wx/defs.h>

#include <GL/glx.h>
#include <gdk/gdkx.h>

bool canCreateOpenGLContext()
{
    GdkDisplay* screen = gdk_display_get_default();
    if (!GDK_IS_X11_DISPLAY(screen))
        return wxUSE_GLCANVAS_EGL;

    Display* display = gdk_x11_display_get_xdisplay(screen);
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, None};
    gdk_x11_display_error_trap_push(screen);
    GLXContext context = nullptr;
    if (XVisualInfo* visual = glXChooseVisual(display, DefaultScreen(display), attributes))
    {
        context = glXCreateContext(display, visual, nullptr, True);
        XFree(visual);
    }
    if (context)
        glXDestroyContext(display, context);
    // Popped first, so that the trap ends even when no context was made.
    return gdk_x11_display_error_trap_pop(screen) == 0 && context;
}
