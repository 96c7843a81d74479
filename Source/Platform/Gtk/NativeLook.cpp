#include "Platform/NativeLook.h"

#include <cstdlib>
#include <gtk/gtk.h>
#include <optional>
#include <string>
#include <wx/colour.h>
#include <wx/window.h>

namespace
{
constexpr const char* configFoldersVariable = "XDG_CONFIG_DIRS";
// Where the variable says nothing, the system's defaults are here.
constexpr const char* systemConfigFolder = "/etc/xdg";

// What the variable held before addNativeDefaultsFolder: the outer optional says whether it was changed.
std::optional<std::optional<std::string>> givenConfigFolders;

void putBackConfigFolders()
{
    if (!givenConfigFolders)
        return;
    if (*givenConfigFolders)
        setenv(configFoldersVariable, givenConfigFolders->value().c_str(), 1);
    else
        unsetenv(configFoldersVariable);
    givenConfigFolders.reset();
}
} // namespace

void addNativeDefaultsFolder(const wxString& folder)
{
    // The variable is a list separated by colons.
    if (folder.empty() || folder.Contains(":") || givenConfigFolders)
        return;
    const char* given = std::getenv(configFoldersVariable);
    givenConfigFolders = given ? std::optional<std::string>{given} : std::nullopt;
    const std::string rest = given && *given ? given : systemConfigFolder;
    setenv(configFoldersVariable, (folder.utf8_string() + ":" + rest).c_str(), 1);
}

void useDarkNativeTheme(bool dark)
{
    // The toolkit reads its defaults, and loads its theme, when its settings are first asked for. Until then the
    // process has no other thread that could read the environment while it changes.
    GtkSettings* settings = gtk_settings_get_default();
    putBackConfigFolders();

    // Set, even to what it holds, the property has the toolkit load its theme again.
    gboolean preferred = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &preferred, nullptr);
    if (preferred != gboolean{dark})
        g_object_set(settings, "gtk-application-prefer-dark-theme", gboolean{dark}, nullptr);
}

void useLastingScrollBars()
{
    g_object_set(gtk_settings_get_default(), "gtk-overlay-scrolling", FALSE, nullptr);
}

void styleNativeBars(const wxColour& background)
{
    const wxString css = "menubar, toolbar { background: " + background.GetAsString(wxC2S_HTML_SYNTAX) + "; }" +
                         "menubar { box-shadow: none; }"
                         "menu separator { margin: 2px 0; background: alpha(currentColor, 0.15); }"
                         "toolbar { padding: 1px 3px; }"
                         "toolbar button { padding: 3px 5px; margin: 0; min-width: 16px; min-height: 16px; }"
                         "toolbar separator.vertical { margin: 4px; background: alpha(currentColor, 0.2); }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.utf8_str(), -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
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

bool hasNativeFocusChild(const wxWindow& topLevel)
{
    return gtk_window_get_focus(GTK_WINDOW(topLevel.GetHandle())) != nullptr;
}
