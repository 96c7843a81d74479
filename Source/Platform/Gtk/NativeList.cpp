/*
 * Reaches the GtkTreeView inside a wxDataViewCtrl to set its row layout, repaint it or detach its
 * model.
 */
#include "Platform/NativeList.h"

#include <gtk/gtk.h>
#include <wx/dataview.h>

bool useUniformRowHeights(wxDataViewCtrl& view)
{
    GtkTreeView* tree = GTK_TREE_VIEW(view.GtkGetTreeView());
    for (unsigned int c = 0; c < view.GetColumnCount(); ++c)
    {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, static_cast<int>(c));
        if (!column || gtk_tree_view_column_get_sizing(column) != GTK_TREE_VIEW_COLUMN_FIXED)
            return false;
    }
    // GTK requires fixed sizing of every column for this mode, so one other column returns false
    // before anything changes.
    gtk_tree_view_set_fixed_height_mode(tree, TRUE);
    return true;
}

void repaintRows(wxDataViewCtrl& view)
{
    gtk_widget_queue_draw(GTK_WIDGET(view.GtkGetTreeView()));
}

void forgetRows(wxDataViewCtrl& view)
{
    gtk_tree_view_set_model(GTK_TREE_VIEW(view.GtkGetTreeView()), nullptr);
}
