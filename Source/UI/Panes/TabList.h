#pragma once

#include "UI/Panes/TabsController.h"

#include <vector>

// One tab: its name and what its owner keeps with it.
struct eTab
{
    wxString name;
    eTabData data;
};

// The tabs of a strip without their window: names, order and selection, and what the controller is
// told of each change.
class eTabList
{
public:
    static constexpr int maximumTabCount = 20;

    // The title is the base of the names of new tabs.
    eTabList(eTabsController& controller, const wxString& title);

    eTabsController& controller() const { return m_controller; }
    const wxString& title() const { return m_title; }
    int count() const { return static_cast<int>(m_tabs.size()); }
    bool contains(int index) const { return index >= 0 && index < count(); }
    const eTab& operator[](int index) const { return m_tabs.at(index); }
    // count() when no tab is current.
    int selectedIndex() const { return m_selected < 0 ? count() : m_selected; }

    // The owner's changes, of which the controller is not told.
    void append(const wxString& name, eTabData data);
    void clear();

    void select(int index, bool byOwner);

    // The user's commands. The first two select the new tab, and are false when the controller refuses.
    bool newTab();
    bool duplicateTab(int index);
    void closeTab(int index);
    void moveLeft(int index);
    void moveRight(int index);
    // Ends a rename; a blank text keeps the name.
    void rename(int index, const wxString& text, bool newTab);

private:
    wxString makeUniqueName(const wxString& base, unsigned minimum) const;
    void swap(int first, int second);

    eTabsController& m_controller;
    wxString m_title;
    std::vector<eTab> m_tabs;
    int m_selected = -1;
};
