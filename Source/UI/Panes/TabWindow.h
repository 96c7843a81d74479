#pragma once

#include "UI/Panes/TabList.h"

#include <wx/window.h>

#include <vector>

class eCommandTable;
class eNameEditor;

// A strip of tabs that the user can select, add, duplicate, rename, move and delete. Its minimum height
// is set, so a sizer only has to expand it.
class eTabWindow : public wxWindow
{
public:
    // The tab menu shows the commands of that place, which addCommands() has added.
    eTabWindow(wxWindow* parent, eTabsController& controller, const wxString& title, const wxString& place);
    static void addCommands(eCommandTable& commands, const wxString& place, const wxString& title);

    static int tabHeight();

    const eTabList& tabs() const { return m_tabs; }
    // The number of tabs when none is current.
    int getSelectedIndex() const { return m_tabs.selectedIndex(); }
    wxRect tabRect(int index) const;
    // The tab's name as it is drawn: in a strip too narrow for every name whole, shortened so that tabs still tell
    // themselves apart. The whole name is in the tab's tool tip.
    const wxString& shownName(int index) const;

    // Neither tells the controller, except that the first tab can be selected as it is appended.
    void appendTab(const wxString& name, eTabData data, bool selectIfOnly);
    void removeAllTabs();

    // selectTab tells the controller even when the tab is current already; setCurrentTab does not.
    void selectTab(int index, bool byOwner);
    void setCurrentTab(int index, bool byOwner);

    // The commands of the tab menu.
    void newTab();
    void duplicateTab(int index);
    void closeTab(int index);
    void moveTabLeft(int index);
    void moveTabRight(int index);
    void startRename(int index, bool newTab);

    bool isEditing() const { return m_renamedIndex >= 0; }
    void commitRenames();

    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void showMenu(int index, const wxPoint& position);
    void setHoveredTab(int index);
    void showCutNameInToolTip(int index);
    int tabAt(const wxPoint& position) const;
    void endRename(const wxString& text);

    // The widths and names of the tabs for the strip's width, its names and the tab that is renamed.
    struct eLayout
    {
        int room = -1;
        std::vector<wxString> names;
        int renamedIndex = -1;
        std::vector<int> widths;
        std::vector<wxString> shownNames;
    };
    const eLayout& layout() const;

    eTabList m_tabs;
    mutable eLayout m_layout;
    wxString m_place;
    eNameEditor* m_editor = nullptr;
    int m_hoveredIndex = -1;
    int m_renamedIndex = -1;
    bool m_renamingNewTab = false;
};
