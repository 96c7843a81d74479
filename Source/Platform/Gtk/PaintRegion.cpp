/*
 * Narrows a box to the parts that the DC's cairo clip lets through, and gives back the whole box
 * where the clip cannot be told or leaves nothing of it.
 */
#include "Platform/PaintRegion.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <cmath>

#include <cairo.h>

wxRegion paintedRegion(wxDC& dc, const wxRegion& box)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context || box.IsEmpty())
        return box;
    // In the window's own coordinates only while nothing scales or turns the drawing.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0)
        return box;

    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(context);
    wxRegion parts;
    // A clip that rectangles cannot express gives an error status here.
    const bool readable = clips->status == CAIRO_STATUS_SUCCESS && clips->num_rectangles > 0;
    for (int i = 0; readable && i < clips->num_rectangles; ++i)
    {
        const cairo_rectangle_t& clip = clips->rectangles[i];
        // Rounded outwards, so that pixels partly covered count: a clip from 1.5, 3 wide, ends at
        // 4.5 and gives columns 1 to 4, as wxRect includes both corners.
        const wxPoint topLeft{static_cast<int>(std::floor(clip.x)), static_cast<int>(std::floor(clip.y))};
        const wxPoint bottomRight{static_cast<int>(std::ceil(clip.x + clip.width)) - 1,
                                  static_cast<int>(std::ceil(clip.y + clip.height)) - 1};
        parts.Union(wxRect{topLeft, bottomRight});
    }
    cairo_rectangle_list_destroy(clips);
    if (!readable)
        return box;
    parts.Intersect(box);
    return parts.IsEmpty() ? box : parts;
}
