/*
 * Measures in pixels whether a menu item's label and its shortcut fit side by side, using the GTK
 * label inside the native item and a layout of the shortcut's text made for that label.
 */
#include "Support/Windows/MenuRoom.h"

#include "Platform/NativeMenu.h"

#include <gtk/gtk.h>
#include <wx/menuitem.h>

namespace
{
int pixelWidth(PangoLayout* layout)
{
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    return width;
}
} // namespace

int missingShortcutRoom(const wxMenuItem& item)
{
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.GetMenuItem()));
    PangoLayout* shortcut = gtk_widget_create_pango_layout(label, getMenuShortcutText(item).utf8_str());
    const int needed = pixelWidth(gtk_label_get_layout(GTK_LABEL(label))) + pixelWidth(shortcut);
    g_object_unref(shortcut);
    // Above zero, room is missing: 120 and 60 in a label of 170 give 10.
    return needed - gtk_widget_get_allocated_width(label);
}

int desktopShortcutWidth(const wxMenuItem& item)
{
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item.GetMenuItem()));
    return GTK_IS_ACCEL_LABEL(label) ? static_cast<int>(gtk_accel_label_get_accel_width(GTK_ACCEL_LABEL(label))) : 0;
}
