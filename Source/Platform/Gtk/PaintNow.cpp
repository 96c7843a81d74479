/*
 * Carries out a window's pending repaints at once, without waiting for the event loop, then
 * flushes them to the display.
 */
#include "Platform/PaintNow.h"

#include <wx/window.h>

#include <gtk/gtk.h>

void paintNow(wxWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    if (!widget || !gtk_widget_get_mapped(widget) || window.GetClientSize().x <= 0 || window.GetClientSize().y <= 0)
        return;
    GdkWindow* drawn = window.GTKGetDrawingWindow();
    if (!drawn)
        drawn = gtk_widget_get_window(widget);
    // TRUE takes the child windows along.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gdk_window_process_updates(drawn, TRUE);
    G_GNUC_END_IGNORE_DEPRECATIONS
    gdk_display_flush(gtk_widget_get_display(widget));
}
