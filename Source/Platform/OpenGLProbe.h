// Whether OpenGL really works on this display. It needs a display.
#pragma once

// A display can offer pixel formats and still refuse a context (a remote one, a missing driver), and the toolkit ends
// the process when that happens to it.
bool canCreateOpenGLContext();
