#include "Platform/NativeLook.h"

#include <gtk/gtk.h>
#include <wx/window.h>

void useDarkNativeTheme(bool dark)
{
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", gboolean{dark}, nullptr);
}

void syncWithWindowSystem()
{
    gdk_display_sync(gdk_display_get_default());
}

bool nativeMenuBarHasKeyboard(const wxWindow& menuBar)
{
    return gtk_menu_shell_get_selected_item(GTK_MENU_SHELL(menuBar.GetHandle())) != nullptr;
}

void setNativeMenuBarKeyboard(wxWindow& menuBar, bool take)
{
    GtkMenuShell* shell = GTK_MENU_SHELL(menuBar.GetHandle());
    if (!take)
        return gtk_menu_shell_cancel(shell);

    // As its mnemonic would: merely selecting the first menu does not route the keys to it.
    GList* menus = gtk_container_get_children(GTK_CONTAINER(shell));
    if (menus)
        gtk_widget_mnemonic_activate(GTK_WIDGET(menus->data), false);
    g_list_free(menus);
}
