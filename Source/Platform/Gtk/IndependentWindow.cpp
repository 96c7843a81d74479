#include "Platform/IndependentWindow.h"

#include <gtk/gtk.h>
#include <wx/window.h>

// A modal dialog takes the input of the windows in its window group only; a window in a group of its own keeps it.
void keepUsableBesideModalDialogs(wxWindow& topLevel)
{
    if (!GTK_IS_WINDOW(topLevel.GetHandle()))
        return;
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(topLevel.GetHandle()));
    g_object_unref(group); // The window keeps it.
}
