#pragma once

#include "Platform/NativeMenu.h"
#include "UI/wx/KeyBindings.h"

class wxMenu;
class wxWindow;

// Appends an item with an icon of the library and the action's current shortcut. The shortcut is only
// shown: the key is for a key handler to match. A check item has no icon.
wxMenuItem* appendMenuItem(wxMenu& menu, int commandId, const wxString& label, const wxString& iconName = {},
                           eKey action = eKEY_NONE, bool checkItem = false);

// Appends an item that the caller has made, with an icon of the library.
void appendMenuItem(wxMenu& menu, wxMenuItem* item, const wxString& iconName);

// The chosen command, or wxID_NONE. For the main frame: the toolkit's own function would also swallow the commands that
// are posted to the window while the menu is open, the refresh tick among them.
int chooseFromPopupMenu(wxWindow& window, wxMenu& menu);
