/*
 * Makes an off-screen Cairo surface similar to the one the shown window draws on and puts a wxGCDC
 * over it, leaving m_dc unset when no Cairo context is to be had.
 */
#include "Platform/HiddenDrawing.h"

#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include <cairo.h>

eHiddenDrawing::eHiddenDrawing(wxWindow& shown, wxSize size)
{
    const wxClientDC client{&shown};
    wxGraphicsContext* graphics = client.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    wxGraphicsRenderer* renderer = wxGraphicsRenderer::GetCairoRenderer();
    if (!context || !renderer)
        return;
    // Each side is at least 1, so 0 by 20 becomes 1 by 20.
    cairo_surface_t* surface = cairo_surface_create_similar(cairo_get_target(context), CAIRO_CONTENT_COLOR_ALPHA,
                                                            std::max(size.x, 1), std::max(size.y, 1));
    cairo_t* own = cairo_create(surface);
    // The graphics context holds its own references to both.
    cairo_surface_destroy(surface);
    // The wxGCDC takes ownership of the graphics context.
    if (wxGraphicsContext* drawing = renderer->CreateContextFromNativeContext(own))
        m_dc = std::make_unique<wxGCDC>(drawing);
    cairo_destroy(own);
}

eHiddenDrawing::~eHiddenDrawing() = default;
