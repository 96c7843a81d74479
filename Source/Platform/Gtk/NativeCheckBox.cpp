#include "Platform/NativeCheckBox.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/image.h>

namespace
{
// A style context of the node, under `parent` when there is one; owned by the caller.
GtkStyleContext* styleOf(GtkWidgetPath* path, GType type, const char* name, GtkStyleContext* parent, int scale)
{
    gtk_widget_path_append_type(path, type);
    gtk_widget_path_iter_set_object_name(path, -1, name);
    GtkStyleContext* style = gtk_style_context_new();
    gtk_style_context_set_path(style, path);
    if (parent)
        gtk_style_context_set_parent(style, parent);
    gtk_style_context_set_scale(style, scale);
    return style;
}

GtkStateFlags stateFlags(eNativeCheck state, bool current)
{
    int flags = current ? GTK_STATE_FLAG_PRELIGHT : GTK_STATE_FLAG_NORMAL;
    if (state == eNativeCheck::checked)
        flags |= GTK_STATE_FLAG_CHECKED;
    else if (state == eNativeCheck::undetermined)
        flags |= GTK_STATE_FLAG_INCONSISTENT;
    return static_cast<GtkStateFlags>(flags);
}

// The surface's premultiplied ARGB pixels as an image with alpha.
wxImage imageOf(cairo_surface_t* surface)
{
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    wxImage image{width, height, false};
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < height; ++y)
    {
        const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < width; ++x, rgb += 3, ++alpha)
        {
            const uint32_t pixel = row[x];
            const unsigned a = pixel >> 24;
            const auto unmultiply = [a](unsigned c) {
                return static_cast<unsigned char>(a ? (c * 255 + a / 2) / a : 0);
            };
            rgb[0] = unmultiply((pixel >> 16) & 0xff);
            rgb[1] = unmultiply((pixel >> 8) & 0xff);
            rgb[2] = unmultiply(pixel & 0xff);
            *alpha = static_cast<unsigned char>(a);
        }
    }
    return image;
}
} // namespace

wxBitmap nativeCheckBoxPicture(wxSize size, double scale, eNativeCheck state, bool current)
{
    // The theme's icons are loaded for the style's scale: a picture drawn at 1 and magnified would blur the tick.
    const int styleScale = std::max(1, static_cast<int>(scale + 0.5));
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(size.x * scale + 0.5)),
                                   std::max(1, static_cast<int>(size.y * scale + 0.5)));
    cairo_surface_set_device_scale(surface, scale, scale);
    cairo_t* cr = cairo_create(surface);

    GtkWidgetPath* path = gtk_widget_path_new();
    GtkStyleContext* button = styleOf(path, GTK_TYPE_CHECK_BUTTON, "checkbutton", nullptr, styleScale);
    GtkStyleContext* check = styleOf(path, G_TYPE_NONE, "check", button, styleScale);
    gtk_style_context_set_state(check, stateFlags(state, current));
    // The size that the toolkit gives is the box's with its border, without its margins: it fills the picture. The
    // tick takes the box's own size, in the middle.
    gtk_render_background(check, cr, 0, 0, size.x, size.y);
    gtk_render_frame(check, cr, 0, 0, size.x, size.y);
    int width = 0;
    int height = 0;
    gtk_style_context_get(check, GTK_STATE_FLAG_NORMAL, "min-width", &width, "min-height", &height, nullptr);
    width = std::clamp(width, 1, size.x);
    height = std::clamp(height, 1, size.y);
    gtk_render_check(check, cr, (size.x - width) / 2.0, (size.y - height) / 2.0, width, height);
    g_object_unref(check);
    g_object_unref(button);
    gtk_widget_path_unref(path);
    cairo_destroy(cr);

    const wxImage image = imageOf(surface);
    cairo_surface_destroy(surface);
    return wxBitmap{image, 32, scale};
}
