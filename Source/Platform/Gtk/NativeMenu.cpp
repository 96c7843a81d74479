// GTK can show only keys that it could also bind, so the text is painted into the item's label.

#include "Platform/NativeMenu.h"

#include <gtk/gtk.h>
#include <wx/menuitem.h>

namespace
{
constexpr const char* textKey = "vellix-shortcut";
constexpr const char* unmeasuredKey = "vellix-shortcut-unmeasured";
constexpr const char* watchedKey = "vellix-shortcut-menu";
constexpr int gapAfterLabel = 28;
constexpr int rightMargin = 6;
constexpr double textOpacity = 0.6;

// None for a separator, which has no label, and for an item not in a menu.
GtkWidget* labelOf(const wxMenuItem& item)
{
    GtkWidget* widget = item.GetMenuItem();
    return widget && GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr;
}

const char* textOf(GtkWidget* label)
{
    return label ? static_cast<const char*>(g_object_get_data(G_OBJECT(label), textKey)) : nullptr;
}

GtkRequisition measure(PangoLayout* layout)
{
    GtkRequisition size;
    pango_layout_get_pixel_size(layout, &size.width, &size.height);
    return size;
}

gboolean drawShortcut(GtkWidget* label, cairo_t* context, gpointer)
{
    PangoLayout* layout = gtk_widget_create_pango_layout(label, textOf(label));
    const GtkRequisition size = measure(layout);

    GtkStyleContext* style = gtk_widget_get_style_context(label);
    GdkRGBA colour;
    gtk_style_context_get_color(style, gtk_style_context_get_state(style), &colour);
    colour.alpha *= textOpacity;
    gdk_cairo_set_source_rgba(context, &colour);
    cairo_move_to(context, gtk_widget_get_allocated_width(label) - size.width - rightMargin,
                  (gtk_widget_get_allocated_height(label) - size.height) / 2);
    pango_cairo_show_layout(context, layout);
    g_object_unref(layout);
    return GDK_EVENT_PROPAGATE;
}

void makeRoomForShortcut(GtkWidget* label, gpointer)
{
    g_object_set_data(G_OBJECT(label), unmeasuredKey, nullptr);
    PangoLayout* layout = gtk_widget_create_pango_layout(label, textOf(label));
    const int labelWidth = measure(gtk_label_get_layout(GTK_LABEL(label))).width;
    gtk_widget_set_size_request(label, labelWidth + gapAfterLabel + measure(layout).width + rightMargin, -1);
    g_object_unref(layout);
}

void measureIfUnmeasured(GtkWidget* item, gpointer)
{
    GtkWidget* label = GTK_IS_BIN(item) ? gtk_bin_get_child(GTK_BIN(item)) : nullptr;
    if (label && g_object_get_data(G_OBJECT(label), unmeasuredKey))
        makeRoomForShortcut(label, nullptr);
}

// The menu is shown before it is sized.
void measureBeforeShowing(GtkWidget* menu, gpointer)
{
    gtk_container_foreach(GTK_CONTAINER(menu), measureIfUnmeasured, nullptr);
}

// Measuring gives the label a font context of its own, which costs more than all else that a menu's building does:
// the labels of a menu that is not shown are measured when it first is.
void makeRoomForShortcutOnce(GtkWidget* item, GtkWidget* label)
{
    GtkWidget* menu = gtk_widget_get_parent(item);
    if (!menu || !GTK_IS_MENU(menu) || gtk_widget_get_visible(menu))
        return makeRoomForShortcut(label, nullptr);
    g_object_set_data(G_OBJECT(label), unmeasuredKey, GINT_TO_POINTER(1));
    if (!g_object_get_data(G_OBJECT(menu), watchedKey))
    {
        g_object_set_data(G_OBJECT(menu), watchedKey, GINT_TO_POINTER(1));
        g_signal_connect(menu, "show", G_CALLBACK(measureBeforeShowing), nullptr);
    }
}

void removeAccelerators(GtkWidget* item)
{
    GList* closures = gtk_widget_list_accel_closures(item);
    for (GList* entry = closures; entry; entry = entry->next)
    {
        auto* closure = static_cast<GClosure*>(entry->data);
        if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure))
            gtk_accel_group_disconnect(group, closure);
    }
    g_list_free(closures);
}
}

void setMenuShortcutText(wxMenuItem& item, const wxString& text)
{
    GtkWidget* label = labelOf(item);
    if (!label)
        return;
    removeAccelerators(item.GetMenuItem());

    const bool first = !textOf(label);
    if (first)
    {
        // It would show "-/-" for the key that was removed.
        if (GTK_IS_ACCEL_LABEL(label))
            g_object_set(label, "accel-widget", nullptr, "accel-closure", nullptr, nullptr);
        g_signal_connect_after(label, "draw", G_CALLBACK(drawShortcut), nullptr);
        g_signal_connect_after(label, "style-updated", G_CALLBACK(makeRoomForShortcut), nullptr);
    }
    g_object_set_data_full(G_OBJECT(label), textKey, g_strdup(text.utf8_str()), g_free);
    if (first)
        makeRoomForShortcutOnce(item.GetMenuItem(), label);
    else
        makeRoomForShortcut(label, nullptr);
}

void alwaysShowMenuItemBitmap(wxMenuItem& item)
{
    g_object_set(item.GetMenuItem(), "always-show-image", TRUE, nullptr);
}

wxString getMenuShortcutText(const wxMenuItem& item)
{
    const char* text = textOf(labelOf(item));
    return text ? wxString::FromUTF8(text) : wxString{};
}
