/*
 * Finds out what kind of cairo surface a DC draws on and, for a picture in memory, fills
 * rectangles by writing its pixels directly. directPicture() makes all the checks once, at
 * construction; if one fails there is no picture and fills() is false. fill(), pause() and
 * resume() use the picture without testing for it, so fills() has to be asked first. Cairo is
 * flushed before direct writing and told of the changed pixels afterwards, with pause() and
 * resume() doing this around other drawing.
 */
#include "Platform/DisplaySurface.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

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

// A snapshot from construction: a later change to the DC's origin or clipping does not reach it.
// The surface is a counted reference that has to be given back by hand, as the structure has no
// destructor.
struct eDirectFills::ePicture
{
    cairo_surface_t* surface = nullptr;
    uint8_t* pixels = nullptr;
    int stride = 0;  // In bytes.
    int xOffset = 0; // From the DC's logical coordinates to the picture's pixels.
    int yOffset = 0;
    std::vector<wxRect> clip; // In the picture's pixels.
};

namespace
{
// The bound of 16777216 keeps the conversion to int, and the sum of two such values, in range. It
// also rejects infinity; a NaN already fails the comparison with its floor.
bool isWhole(double value)
{
    return value == std::floor(value) && std::abs(value) < 1 << 24;
}

// The picture and how the DC's coordinates lie on it, where fills can go straight into it.
std::unique_ptr<eDirectFills::ePicture> directPicture(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context || cairo_status(context) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_surface_t* surface = cairo_get_target(context);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    // While a cairo group is open, drawing goes to a temporary surface and writing into the target
    // would bypass it. Both accepted formats use 32 bits a pixel, which fill() relies on.
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE || cairo_get_group_target(context) != surface ||
        (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32))
        return nullptr;
    // For an opaque colour these two operators both simply replace what is there. Others would
    // combine it with the old pixels.
    const cairo_operator_t op = cairo_get_operator(context);
    if (op != CAIRO_OPERATOR_OVER && op != CAIRO_OPERATOR_SOURCE)
        return nullptr;
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    double xScale = 0, yScale = 0, xDevice = 0, yDevice = 0;
    cairo_surface_get_device_scale(surface, &xScale, &yScale);
    cairo_surface_get_device_offset(surface, &xDevice, &yDevice);
    // The DC's own shift and the surface's device offset add up: with 10 and -4, logical x 5 lies
    // on pixel 11.
    const double xOffset = matrix.x0 + xDevice;
    const double yOffset = matrix.y0 + yDevice;
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || xScale != 1 || yScale != 1 ||
        !isWhole(xOffset) || !isWhole(yOffset))
        return nullptr;

    // Cairo gives the clipping in the context's coordinates, hence the offsets added below. A clip
    // that is not made of rectangles is reported through the status. A list without rectangles is
    // valid: nothing is visible, and fill() then draws nothing.
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(context);
    auto picture = std::make_unique<eDirectFills::ePicture>();
    picture->xOffset = static_cast<int>(xOffset);
    picture->yOffset = static_cast<int>(yOffset);
    const wxRect whole{0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
    bool usable = clip->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; usable && i < clip->num_rectangles; ++i)
    {
        const cairo_rectangle_t& part = clip->rectangles[i];
        // An edge within a pixel would need partial coverage, which a plain fill cannot give.
        usable = isWhole(part.x) && isWhole(part.y) && isWhole(part.width) && isWhole(part.height);
        const wxRect onPicture =
            wxRect{static_cast<int>(part.x) + picture->xOffset, static_cast<int>(part.y) + picture->yOffset,
                   static_cast<int>(part.width), static_cast<int>(part.height)}
                .Intersect(whole);
        if (usable && !onPicture.IsEmpty())
            picture->clip.push_back(onPicture);
    }
    // Freed before the check, so that the refused case releases the list too.
    cairo_rectangle_list_destroy(clip);
    if (!usable)
        return nullptr;
    picture->surface = cairo_surface_reference(surface);
    // Drawing that cairo still holds back has to reach the memory before the pixels are written
    // directly.
    cairo_surface_flush(surface);
    picture->pixels = cairo_image_surface_get_data(surface);
    picture->stride = cairo_image_surface_get_stride(surface);
    if (!picture->pixels)
    {
        cairo_surface_destroy(picture->surface);
        return nullptr;
    }
    return picture;
}
} // namespace

eDirectFills::eDirectFills(wxDC& dc) : m_picture{directPicture(dc)} {}

// The last direct writes are reported to cairo while the reference still keeps the surface alive.
eDirectFills::~eDirectFills()
{
    if (!m_picture)
        return;
    pause();
    cairo_surface_destroy(m_picture->surface);
}

void eDirectFills::fill(const wxRect& rect, uint32_t rgb)
{
    const uint32_t pixel = 0xFF000000U | rgb; // Opaque, which premultiplying leaves as it is.
    const wxRect onPicture{rect.x + m_picture->xOffset, rect.y + m_picture->yOffset, rect.width, rect.height};
    // A rectangle may cross several parts of the clipping; only its overlap with each is written.
    for (const wxRect& part : m_picture->clip)
    {
        const wxRect filled = onPicture.Intersect(part);
        if (filled.IsEmpty())
            continue;
        // A pixel is as wide as a wide character here, and the C library fills those the fastest way.
        static_assert(sizeof(wchar_t) == sizeof(uint32_t));
        for (int y = filled.y; y <= filled.GetBottom(); ++y)
        {
            // The stride counts bytes, so the row is found in bytes before the cast, while
            // filled.x then counts whole pixels. With a stride of 1600, row 2 starts at byte 3200.
            auto* row = reinterpret_cast<wchar_t*>(m_picture->pixels + static_cast<ptrdiff_t>(y) * m_picture->stride);
            wmemset(row + filled.x, static_cast<wchar_t>(pixel), static_cast<size_t>(filled.width));
        }
    }
}

// Tells cairo that the pixels changed behind its back, so that its next drawing starts from them.
void eDirectFills::pause()
{
    cairo_surface_mark_dirty(m_picture->surface);
}

// Completes what was drawn through the DC in the meantime, so that it cannot land on top of later
// fills.
void eDirectFills::resume()
{
    cairo_surface_flush(m_picture->surface);
}
