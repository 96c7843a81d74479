#include "Platform/NativePixels.h"

#include <wx/dc.h>
#include <wx/dcgraph.h>
#include <wx/graphics.h>
#include <wx/window.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include <cairo-xlib.h>
#include <cairo.h>
#include <gtk/gtk.h>
#include <sys/shm.h>
// Last, for their macros.
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <gdk/gdkx.h>

struct eNativePixels::eShared
{
    GdkDisplay* gdkDisplay = nullptr;
    Display* display = nullptr;
    XShmSegmentInfo segment{};
    size_t bytes = 0;
    unsigned long lastPut = 0; // The serial number of the request that last put the picture; 0 for none.
};

namespace
{
using eShared = eNativePixels::eShared;

cairo_t* contextOf(wxDC& dc)
{
    wxGraphicsContext* graphics = dc.GetGraphicsContext();
    return graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
}

std::unique_ptr<eShared> shareWithServer(size_t bytes)
{
    GdkDisplay* gdkDisplay = gdk_display_get_default();
    if (!gdkDisplay || !GDK_IS_X11_DISPLAY(gdkDisplay))
        return nullptr;
    Display* display = GDK_DISPLAY_XDISPLAY(gdkDisplay);
    if (!XShmQueryExtension(display))
        return nullptr;

    auto shared = std::make_unique<eShared>();
    shared->gdkDisplay = gdkDisplay;
    shared->display = display;
    shared->bytes = bytes;
    XShmSegmentInfo& segment = shared->segment;
    segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (segment.shmid < 0)
        return nullptr;
    void* address = shmat(segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1))
    {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        return nullptr;
    }
    segment.shmaddr = static_cast<char*>(address);
    segment.readOnly = True;

    // A server on another machine refuses the segment.
    gdk_x11_display_error_trap_push(gdkDisplay);
    const Status attached = XShmAttach(display, &segment);
    XSync(display, False);
    const bool failed = gdk_x11_display_error_trap_pop(gdkDisplay) != 0 || !attached;
    // The segment goes once both sides have let go of it.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    if (failed)
    {
        shmdt(address);
        return nullptr;
    }
    return shared;
}

// False where the picture cannot go to the server this way: then cairo draws it.
bool putShared(eShared& shared, cairo_t* context, int width, int height, int stride)
{
    cairo_surface_t* target = context ? cairo_get_target(context) : nullptr;
    if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_XLIB ||
        cairo_xlib_surface_get_display(target) != shared.display)
        return false;

    // The pixels are taken as they are: 24 bits of colour, no alpha, in the byte order of this machine.
    Visual* visual = cairo_xlib_surface_get_visual(target);
    const int depth = cairo_xlib_surface_get_depth(target);
    constexpr unsigned long redMask = 0xFF0000, greenMask = 0x00FF00, blueMask = 0x0000FF;
    if (!visual || depth != 24 || visual->red_mask != redMask || visual->green_mask != greenMask ||
        visual->blue_mask != blueMask || ImageByteOrder(shared.display) != LSBFirst)
        return false;

    // Only a move, by whole pixels: a scaled screen is drawn by cairo.
    cairo_matrix_t matrix;
    cairo_get_matrix(context, &matrix);
    double scaleX = 1, scaleY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    const double originX = matrix.x0 + offsetX, originY = matrix.y0 + offsetY;
    if (matrix.xx != 1 || matrix.yy != 1 || matrix.xy != 0 || matrix.yx != 0 || scaleX != 1 || scaleY != 1 ||
        originX != std::floor(originX) || originY != std::floor(originY))
        return false;

    cairo_rectangle_list_t* clips = cairo_copy_clip_rectangle_list(context);
    XImage* image = clips->status == CAIRO_STATUS_SUCCESS
                        ? XShmCreateImage(shared.display, visual, depth, ZPixmap, shared.segment.shmaddr,
                                          &shared.segment, stride, height)
                        : nullptr;
    // The columns beyond the width that pad each row are never put.
    const bool fits = image && image->bits_per_pixel == 32 && image->bytes_per_line == stride * 4;
    if (fits)
    {
        cairo_surface_flush(target);
        const Drawable drawable = cairo_xlib_surface_get_drawable(target);

        std::vector<XRectangle> parts;
        for (int i = 0; i < clips->num_rectangles; ++i)
        {
            const cairo_rectangle_t& clip = clips->rectangles[i];
            const int left = std::max(0, static_cast<int>(std::floor(clip.x)));
            const int top = std::max(0, static_cast<int>(std::floor(clip.y)));
            const int right = std::min(width, static_cast<int>(std::ceil(clip.x + clip.width)));
            const int bottom = std::min(height, static_cast<int>(std::ceil(clip.y + clip.height)));
            if (left < right && top < bottom)
                parts.push_back({static_cast<short>(left), static_cast<short>(top),
                                 static_cast<unsigned short>(right - left), static_cast<unsigned short>(bottom - top)});
        }
        GC gc = XCreateGC(shared.display, drawable, 0, nullptr);
        for (size_t i = 0; i < parts.size(); ++i)
        {
            // The server tells when it has copied the last part: until then the pixels must not change.
            const XRectangle& part = parts[i];
            XShmPutImage(shared.display, drawable, gc, image, part.x, part.y, part.x + static_cast<int>(originX),
                         part.y + static_cast<int>(originY), part.width, part.height, i + 1 == parts.size());
        }
        if (!parts.empty())
            shared.lastPut = NextRequest(shared.display) - 1;
        XFreeGC(shared.display, gc);
        // The server copies the picture while the toolkit finishes its paint.
        XFlush(shared.display);
        cairo_surface_mark_dirty(target);
    }
    if (image)
    {
        // Only the description is freed: the pixels and the segment are ours.
        image->data = nullptr;
        image->obdata = nullptr;
        XDestroyImage(image);
    }
    cairo_rectangle_list_destroy(clips);

    return fits;
}
} // namespace

void paintWithoutBuffer(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    // On a scaled screen cairo draws the picture, and the texts over it, which must not be seen in between.
    if (!own || !GDK_IS_X11_WINDOW(own) || gdk_window_get_scale_factor(own) != 1)
        return;
    // The toolkit paints a window of the server's own without a buffer when told to.
    if (!gdk_window_ensure_native(own))
        return;
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_widget_set_double_buffered(widget, false);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

bool paintOnItsOwn(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    GdkWindow* own = widget ? gtk_widget_get_window(widget) : nullptr;
    return own && GDK_IS_X11_WINDOW(own) && gdk_window_ensure_native(own);
}

struct eThemeBackground::eKept
{
    cairo_surface_t* picture = nullptr;
    GtkStyleContext* style = nullptr; // Held, with a handler that marks the picture stale when the style changes.
    gulong changedHandler = 0;
    bool stale = true;
    std::array<int, 6> place{}; // The window's offset and size, and the ancestor's size.

    ~eKept() { release(); }
    void release()
    {
        if (picture)
            cairo_surface_destroy(std::exchange(picture, nullptr));
        if (style)
        {
            g_signal_handler_disconnect(style, changedHandler);
            g_object_unref(std::exchange(style, nullptr));
        }
    }
    void follow(GtkStyleContext* wanted)
    {
        if (style == wanted)
            return;
        release();
        style = static_cast<GtkStyleContext*>(g_object_ref(wanted));
        changedHandler = g_signal_connect(
            style, "changed",
            G_CALLBACK(+[](GtkStyleContext*, gpointer kept) { static_cast<eKept*>(kept)->stale = true; }), this);
        stale = true;
    }
};

eThemeBackground::eThemeBackground() : m_kept{std::make_unique<eKept>()} {}

eThemeBackground::~eThemeBackground() = default;

void eThemeBackground::draw(wxDC& dc, const wxWindow& window, const wxWindow& ancestor)
{
    cairo_t* context = contextOf(dc);
    GtkWidget* own = window.GetHandle();
    GtkWidget* under = ancestor.GetHandle();
    int x = 0, y = 0;
    if (!context || !own || !under || !gtk_widget_translate_coordinates(own, under, 0, 0, &x, &y))
        return;
    eKept& kept = *m_kept;
    kept.follow(gtk_widget_get_style_context(under));
    const std::array place{x,
                           y,
                           gtk_widget_get_allocated_width(own),
                           gtk_widget_get_allocated_height(own),
                           gtk_widget_get_allocated_width(under),
                           gtk_widget_get_allocated_height(under)};
    if (kept.stale || !kept.picture || kept.place != place)
    {
        if (kept.picture)
            cairo_surface_destroy(kept.picture);
        kept.picture = cairo_surface_create_similar(cairo_get_target(context), CAIRO_CONTENT_COLOR_ALPHA,
                                                    std::max(place[2], 1), std::max(place[3], 1));
        cairo_t* drawing = cairo_create(kept.picture);
        gtk_render_background(kept.style, drawing, -x, -y, place[4], place[5]);
        cairo_destroy(drawing);
        kept.place = place;
        kept.stale = false;
    }
    cairo_save(context);
    cairo_set_source_surface(context, kept.picture, 0, 0);
    cairo_paint(context);
    cairo_restore(context);
}

namespace
{
void drawPixels(cairo_t* context, const uint32_t* pixels, int width, int height, int stride)
{
    // A source is only read.
    auto* bytes = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels));
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        bytes, CAIRO_FORMAT_RGB24, width, height, static_cast<int>((stride > 0 ? stride : width) * sizeof *pixels));
    cairo_save(context);
    cairo_set_source_surface(context, source, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(context), CAIRO_FILTER_NEAREST);
    cairo_paint(context);
    cairo_restore(context);
    cairo_surface_finish(source);
    cairo_surface_destroy(source);
}
} // namespace

void drawNativePixels(wxDC& dc, const uint32_t* pixels, int width, int height, int stride)
{
    cairo_t* context = contextOf(dc);
    wxCHECK_RET(context, "The device context cannot be drawn on.");
    drawPixels(context, pixels, width, height, stride);
}

eNativePixels::eNativePixels() = default;

eNativePixels::~eNativePixels()
{
    releaseShared();
}

eNativePixels::eNativePixels(eNativePixels&& other) noexcept
{
    *this = std::move(other);
}

eNativePixels& eNativePixels::operator=(eNativePixels&& other) noexcept
{
    if (this == &other)
        return *this;
    releaseShared();
    m_width = std::exchange(other.m_width, 0);
    m_height = std::exchange(other.m_height, 0);
    m_stride = std::exchange(other.m_stride, 0);
    m_pixels = std::exchange(other.m_pixels, nullptr);
    m_shared = std::move(other.m_shared);
    m_sharingRefused = other.m_sharingRefused;
    m_ownPixels = std::move(other.m_ownPixels);
    return *this;
}

void eNativePixels::releaseShared()
{
    if (!m_shared)
        return;
    // The server lets go of the segment before it goes from this side.
    XShmDetach(m_shared->display, &m_shared->segment);
    XSync(m_shared->display, False);
    shmdt(m_shared->segment.shmaddr);
    m_shared.reset();
}

void eNativePixels::resize(int width, int height)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    constexpr int rowAlignment = 4; // Pixels: 16 bytes.
    m_stride = (m_width + rowAlignment - 1) / rowAlignment * rowAlignment;
    const size_t count = static_cast<size_t>(m_stride) * m_height;
    const size_t bytes = std::max<size_t>(count, 1) * sizeof(uint32_t);
    if (m_shared && m_shared->bytes >= bytes)
        return;

    releaseShared();
    if (!m_sharingRefused)
        m_shared = shareWithServer(bytes);
    m_sharingRefused = !m_shared;
    if (m_shared)
    {
        m_ownPixels = {};
        m_pixels = reinterpret_cast<uint32_t*>(m_shared->segment.shmaddr);
        return;
    }
    m_ownPixels.resize(count);
    m_pixels = m_ownPixels.data();
}

uint32_t* eNativePixels::pixels()
{
    // The server reads the segment while it carries out the request, and tells with an event when it is done; any
    // event or reply that came since says so too. The event loop has most often read it before the next change, or
    // it waits, unread, on the connection. Only where it has not come yet is there a round trip.
    if (m_shared && m_shared->lastPut != 0)
    {
        Display* display = m_shared->display;
        const unsigned long lastPut = std::exchange(m_shared->lastPut, 0);
        const auto copied = [&] { return lastPut <= LastKnownRequestProcessed(display); };
        if (!copied())
        {
            XEventsQueued(display, QueuedAfterReading);
            if (!copied())
                XSync(display, False);
        }
    }
    return m_pixels;
}

namespace
{
void showPixels(eShared* shared, cairo_t* context, const uint32_t* pixels, int width, int height, int stride)
{
    if (!pixels || width == 0 || height == 0)
        return;
    wxCHECK_RET(context, "There is nothing to draw the pixels on.");
    if (!shared || !putShared(*shared, context, width, height, stride))
        drawPixels(context, pixels, width, height, stride);
}
} // namespace

void eNativePixels::show(wxDC& dc)
{
    showPixels(m_shared.get(), contextOf(dc), m_pixels, m_width, m_height, m_stride);
}

void eNativePixels::show(wxWindow& window)
{
    showPixels(m_shared.get(), window.GTKPaintContext(), m_pixels, m_width, m_height, m_stride);
}

namespace
{
// The toolkit's context takes no size from a context of cairo's, and a DC clips to that size.
struct eContextSize : wxGraphicsContext
{
    static constexpr wxDouble wxGraphicsContext::*width = &eContextSize::m_width;
    static constexpr wxDouble wxGraphicsContext::*height = &eContextSize::m_height;
};

void setSize(wxGraphicsContext& context, int width, int height)
{
    context.*eContextSize::width = width;
    context.*eContextSize::height = height;
}
} // namespace

std::unique_ptr<wxDC> eNativePixels::drawingContext()
{
    if (m_width == 0 || m_height == 0)
        return nullptr;
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels()), CAIRO_FORMAT_RGB24, m_width,
                                            m_height, static_cast<int>(m_stride * sizeof *m_pixels));
    cairo_t* context = cairo_create(surface);
    cairo_surface_destroy(surface);
    wxGraphicsContext* graphics = wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(context);
    cairo_destroy(context);
    if (!graphics)
        return nullptr;
    setSize(*graphics, m_width, m_height);
    // As on a bitmap: lines of an odd width lie on whole pixels.
    graphics->EnableOffset(true);
    return std::make_unique<wxGCDC>(graphics);
}
