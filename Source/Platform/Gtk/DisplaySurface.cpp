#include "Platform/DisplaySurface.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cairo.h>

bool drawsOnDisplayServer(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context)
        return false;
    const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(context));
    return type == CAIRO_SURFACE_TYPE_XLIB || type == CAIRO_SURFACE_TYPE_XCB;
}
