#pragma once

// The main frame's menus and tool bar: which commands they hold, in what order. Each item's label, icon and key are
// its command's, and both hold only the commands that the command table knows.

#include "UI/wx/KeyBindings.h"

#include <vector>

class eDarkModeMenuBar;
class wxMenu;
class wxMenuItem;
class wxToolBar;

struct eMenuEntry;

// Builds the menus, and remembers which key action belongs to which of their commands.
class eMainMenus
{
public:
    explicit eMainMenus(eDarkModeMenuBar& menuBar);

    // Null when no menu has the command; the first item when two have it.
    wxMenuItem* findItem(int commandId) const;
    // Enables each item as its command is now.
    void updateEnabled();
    // After the key bindings have changed.
    void updateShortcutTexts();

private:
    struct eItem
    {
        wxMenuItem* item;
        eKey action;
    };

    wxMenu* buildMenu(const std::vector<eMenuEntry>& entries);

    std::vector<eItem> m_items;
};

void buildToolBar(wxToolBar& toolBar);
// Enables each tool as its command is now.
void updateToolBar(wxToolBar& toolBar);
