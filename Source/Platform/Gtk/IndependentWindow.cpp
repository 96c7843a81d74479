#include "Platform/IndependentWindow.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace
{
constexpr char ownGroupKey[] = "vellix-own-window-group";

// A window realized while a modal dialog runs is moved by the toolkit into the default group and given a grab of its
// own there, which outlives the window's hiding: the dialog under it took no input any more. The window goes back to
// its own group, which ends the grabs that it holds in the default one.
void backToOwnGroup(GtkWidget* widget, gpointer)
{
    auto* group = static_cast<GtkWindowGroup*>(g_object_get_data(G_OBJECT(widget), ownGroupKey));
    if (group && gtk_window_get_group(GTK_WINDOW(widget)) != group)
        gtk_window_group_add_window(group, GTK_WINDOW(widget));
    if (gtk_widget_has_grab(widget))
        gtk_grab_remove(widget);
}
}

// A modal dialog takes the input of the windows in its window group only; a window in a group of its own keeps it.
void keepUsableBesideModalDialogs(wxWindow& topLevel)
{
    if (!GTK_IS_WINDOW(topLevel.GetHandle()))
        return;
    GtkWidget* widget = topLevel.GetHandle();
    GtkWindowGroup* group = gtk_window_group_new();
    gtk_window_group_add_window(group, GTK_WINDOW(widget));
    g_object_set_data_full(G_OBJECT(widget), ownGroupKey, group, g_object_unref); // The window keeps it.
    g_signal_connect_after(widget, "realize", G_CALLBACK(backToOwnGroup), nullptr);
    g_signal_connect_after(widget, "map", G_CALLBACK(backToOwnGroup), nullptr);
    // The toolkit closes a frame from its close box only while no modal dialog runs, a dialog always.
    topLevel.SetExtraStyle(topLevel.GetExtraStyle() | wxTOPLEVEL_EX_DIALOG);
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
