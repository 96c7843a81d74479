// The shortcut and icon columns of the desktop's own menus. It needs a display.
#pragma once

#include <wx/string.h>

class wxMenuItem;

// Shows any text at the right edge of an item that is in its menu. The text binds no key, and the item
// loses whatever key the desktop gave it: shortcuts are the program's to dispatch. A separator shows none, and
// answers with an empty text.
void setMenuShortcutText(wxMenuItem& item, const wxString& text);
wxString getMenuShortcutText(const wxMenuItem& item);

// For an item with a bitmap, once it is in its menu. Most desktops would leave the bitmap out.
void alwaysShowMenuItemBitmap(wxMenuItem& item);
