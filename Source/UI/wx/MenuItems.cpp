/*
 * Builds menu items with an optional picture and a shortcut text, and runs a popup menu that hands
 * back the chosen id.
 */
#include "UI/wx/MenuItems.h"

#include "UI/wx/IconLibrary.h"

#include <wx/menu.h>

wxMenuItem* appendMenuItem(wxMenu& menu, int commandId, const wxString& label, const wxString& iconName, eKey action,
                           bool checkItem)
{
    auto* item = new wxMenuItem{&menu, commandId, label, {}, checkItem ? wxITEM_CHECK : wxITEM_NORMAL};
    appendMenuItem(menu, item, checkItem ? wxString{} : iconName);
    setMenuShortcutText(*item, theKeyBindings->shortcutText(action));
    return item;
}

void appendMenuItem(wxMenu& menu, wxMenuItem* item, const wxString& iconName)
{
    const bool hasIcon = !iconName.empty();
    if (hasIcon)
        item->SetBitmap(theIconLibrary->getBundle(iconName));
    menu.Append(item);
    if (hasIcon)
        alwaysShowMenuItemBitmap(*item);
}

int chooseFromPopupMenu(wxWindow& window, wxMenu& menu)
{
    int chosen = wxID_NONE;
    const auto onCommand = [&chosen](wxCommandEvent& event) { chosen = event.GetId(); };
    // PopupMenu returns once the menu has closed, so the handler may refer to a local. It does not
    // skip the event, which therefore goes no further.
    menu.Bind(wxEVT_MENU, onCommand);
    window.PopupMenu(&menu);
    menu.Unbind(wxEVT_MENU, onCommand);
    return chosen;
}
