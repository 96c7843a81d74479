// Rectangles with an outline one pixel wide, as a grid of cells has them, drawn without stroking each outline.
#pragma once

#include "Common/Rgb.h"
#include "Platform/DisplaySurface.h"

#include <wx/gdicmn.h>

#include <optional>

class wxDC;
class wxGraphicsContext;

// Draws each rectangle as DrawRectangle does with a pen one pixel wide and a brush. Where the display server holds the
// picture and the DC puts such a pen on whole pixels, the outline and the inside are filled instead: a stroke costs
// more than all else in a cell. The DC keeps its own pen and brush.
//
// With square corners, a picture in memory is drawn as the display server draws on a window, whose outlines on whole
// pixels are whole pixels to the corner: as DrawRectangle does with a pen of mitred joins, and filled on any surface.
enum class eOutlineCorners
{
    asThePen,
    square
};

class eOutlinedRectangles
{
public:
    explicit eOutlinedRectangles(wxDC& dc, eOutlineCorners corners = eOutlineCorners::asThePen);
    ~eOutlinedRectangles();
    eOutlinedRectangles(const eOutlinedRectangles&) = delete;
    eOutlinedRectangles& operator=(const eOutlinedRectangles&) = delete;

    void draw(const wxRect& rect, eRgb outline, eRgb inside);

    // Without strokes.
    bool fills() const { return m_context != nullptr; }

private:
    void fill(const wxRect& rect, eRgb colour);

    wxDC& m_dc;
    eOutlineCorners m_corners;
    wxGraphicsContext* m_context = nullptr; // Null where it strokes.
    std::optional<eRgb> m_brush;            // The context's.
    std::optional<eDirectFills> m_direct;   // Where it fills, and a picture in memory lets it fill the pixels.
};
