#include "Platform/NativePixels.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cairo.h>

void drawNativePixels(wxDC& dc, const uint32_t* pixels, int width, int height)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    wxCHECK_RET(graphics, "The device context cannot be drawn on.");
    auto* context = static_cast<cairo_t*>(graphics->GetNativeContext());

    // A source is only read.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels));
    cairo_surface_t* source =
        cairo_image_surface_create_for_data(bytes, CAIRO_FORMAT_RGB24, width, height, width * sizeof *pixels);
    cairo_save(context);
    cairo_set_source_surface(context, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
}
