/*
 * Applies each change to the list of tabs and tells the controller of it. The selection is kept as
 * an index, so each insertion, removal or swap also has to correct m_selected, or it would come to
 * mean another tab.
 */
#include "UI/Panes/TabList.h"

#include <algorithm>

eTabList::eTabList(eTabsController& controller, const wxString& title) : m_controller{controller}, m_title{title} {}

void eTabList::append(const wxString& name, eTabData data)
{
    m_tabs.push_back({name, std::move(data)});
}

void eTabList::clear()
{
    m_tabs.clear();
    m_selected = -1;
}

void eTabList::select(int index, bool byOwner)
{
    if (!contains(index))
        return;
    m_selected = index;
    m_controller.OnTabChanged(index, m_tabs[index].data, byOwner);
}

bool eTabList::newTab()
{
    if (!m_controller.canAddTab())
        return false;

    const int index = count();
    // The first tab gets the bare title. With one tab there and the title "Graph", index is 1 and
    // the least number 2, which gives "Graph2".
    const wxString name = m_tabs.empty() ? m_title : makeUniqueName(m_title, index + 1);
    // The tab is listed with null data before the controller is called, so the list already has
    // its name and count during addTab.
    append(name, nullptr);
    eTabData data = m_controller.addTab(index, name);
    m_tabs.at(index).data = std::move(data);
    select(index, false);
    return true;
}

bool eTabList::duplicateTab(int index)
{
    if (!contains(index) || !m_controller.canDuplicateTab(index, m_tabs[index].data))
        return false;

    const wxString name = makeUniqueName(m_tabs[index].name, 2);
    m_tabs.insert(m_tabs.begin() + index + 1, {name, nullptr});
    // Keeps the selection on its tab while the controller is called; the new tab is selected only
    // once it has its data.
    if (m_selected > index)
        ++m_selected;
    eTabData data = m_controller.OnTabDuplicated(index, m_tabs[index].data, name);
    m_tabs.at(index + 1).data = std::move(data);
    select(index + 1, false);
    return true;
}

void eTabList::closeTab(int index)
{
    if (!contains(index) || count() == 1)
        return;

    // A copy, because the entry is erased before the last call needs its data.
    const eTabData data = m_tabs[index].data;
    m_controller.onTabClosing(index, data);
    // The selection leaves the tab before it is erased. Closing the selected tab 1 of three
    // selects 2, which becomes 1 after the erasure; closing the last one selects its left
    // neighbour.
    if (index == m_selected)
        select(contains(index + 1) ? index + 1 : index - 1, false);

    m_tabs.erase(m_tabs.begin() + index);
    if (m_selected > index)
        --m_selected;
    m_controller.OnTabClosed(index, data);
}

void eTabList::moveLeft(int index)
{
    if (!contains(index) || !contains(index - 1))
        return;
    swap(index, index - 1);
    // The controller gets the old index, but the data of the tab that moved, which now stands at
    // index - 1.
    m_controller.moveTabLeft(index, m_tabs[index - 1].data);
}

void eTabList::moveRight(int index)
{
    if (!contains(index) || !contains(index + 1))
        return;
    swap(index, index + 1);
    m_controller.moveTabRight(index, m_tabs[index + 1].data);
}

void eTabList::rename(int index, const wxString& text, bool newTab)
{
    if (!contains(index))
        return;

    const eTabData data = m_tabs[index].data;
    const wxString name = text.Strip(wxString::both);
    if (!name.empty() && m_controller.canRenameTab(index, data, name))
    {
        m_tabs[index].name = name;
        m_controller.onTabRenamed(index, data, name, newTab);
    }
    // Called for a blank or refused name too, so the controller hears of the end of each rename of
    // an existing tab.
    m_controller.onAfterTabRename(index, data);
}

wxString eTabList::makeUniqueName(const wxString& base, unsigned minimum) const
{
    const size_t prefixLength = base.find_last_not_of("0123456789") + 1; // npos + 1 is 0: all digits.
    unsigned long last = 1;
    if (!base.substr(prefixLength).ToULong(&last))
        last = 1;

    // Counts on from the number at the end of the base: "Log7" gives "Log8", or "Log9" if that is
    // taken. Without such a number the least one applies, so "Map" with 2 gives "Map2".
    for (unsigned long number = std::max<unsigned long>(last + 1, minimum);; ++number)
    {
        const wxString name = wxString::Format("%s%lu", base.substr(0, prefixLength), number);
        if (std::ranges::find(m_tabs, name, &eTab::name) == m_tabs.end())
            return name;
    }
}

void eTabList::swap(int first, int second)
{
    std::swap(m_tabs[first], m_tabs[second]);
    if (m_selected == first)
        m_selected = second;
    else if (m_selected == second)
        m_selected = first;
}
