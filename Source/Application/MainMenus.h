#pragma once

// The main frame's menus and tool bar. Both hold only the commands that the command table knows.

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

    // Null when no menu has the command.
    wxMenuItem* findItem(int commandId) const;
    // -1 when no menu has the action.
    int commandForAction(int action) const;
    void enable(int commandId, bool enabled);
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
