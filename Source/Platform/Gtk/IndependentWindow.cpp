#include "Platform/IndependentWindow.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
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

void keepInFrontOf(wxWindow& topLevel, wxWindow* owner)
{
    if (!GTK_IS_WINDOW(topLevel.GetHandle()))
        return;
    GtkWindow* parent = owner && GTK_IS_WINDOW(owner->GetHandle()) ? GTK_WINDOW(owner->GetHandle()) : nullptr;
    gtk_window_set_transient_for(GTK_WINDOW(topLevel.GetHandle()), parent);
}

wxWindow* frontOwner(const wxWindow& topLevel)
{
    if (!GTK_IS_WINDOW(topLevel.GetHandle()))
        return nullptr;
    GtkWindow* parent = gtk_window_get_transient_for(GTK_WINDOW(topLevel.GetHandle()));
    if (!parent)
        return nullptr;
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetHandle() == GTK_WIDGET(parent))
            return window;
    return nullptr;
}
