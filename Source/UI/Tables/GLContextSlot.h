// Holds the one OpenGL context that all views share. It is made when the first of them is painted.
#pragma once

#include "Common/Single.h"

#include <optional>

class eGLContext;
class wxGLAttributes;
class wxGLCanvas;

class eGLContextSlot
{
public:
    eGLContextSlot();
    ~eGLContextSlot();

    // False where there is no OpenGL; no canvas may be created then.
    bool isAvailable();
    // Every canvas has this pixel format, or they could not share a context.
    static wxGLAttributes pixelFormat();

    // Made current for the canvas, which must be shown, with its whole area as the viewport. Null when that fails.
    eGLContext* getGLContext(wxGLCanvas& canvas);

private:
    std::optional<bool> m_available;
    std::unique_ptr<eGLContext> m_context;
};

inline eSingle<eGLContextSlot> theGLContextSlot;
