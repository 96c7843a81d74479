#include "Platform/NativeLook.h"

#include <gtk/gtk.h>

void useDarkNativeTheme(bool dark)
{
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", gboolean{dark}, nullptr);
}

void syncWithWindowSystem()
{
    gdk_display_sync(gdk_display_get_default());
}
