/*
 * Keeps the list of graph tabs and converts it to and from the layout's XML. Loading goes from tab
 * to row to axis, drops rows without channels and normalizes the heights once a tab is complete;
 * saving writes the same nesting. Changes of the list or of a name end in the `changed` signal,
 * emitted once the list is consistent again. Tabs are shared pointers, so one that a caller still
 * holds outlives its removal.
 */
#include "UI/Graphs/GraphTabs.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"

namespace
{
constexpr double percent = 100;
// Above 0, so that a stored height of 0 can neither hide a row nor make the sum of the heights 0.
constexpr double leastHeightFraction = 0.01;
constexpr double greatestHeightFraction = 100;

// `room` is how many entries the row can still take; further graphs of the axis are skipped.
eGraphAxis readAxis(const wxXmlNode* node, int room)
{
    eGraphAxis axis{getXmlAttr(node, "unit")};
    axis.autoscale = parseInt(getXmlAttr(node, "autoscale"), 1) == 1;
    axis.min = parseDouble(getXmlAttr(node, "min"), axis.min);
    axis.max = parseDouble(getXmlAttr(node, "max"), axis.max);
    for (const wxXmlNode* graph : xmlChildren(node))
    {
        if (std::ssize(axis.selections) < room)
            axis.selections.emplace_back().setName(getXmlAttr(graph, "id"));
    }
    return axis;
}

// Old layouts have "graph" elements directly in a group, or in place of one.
eGraphRow readRow(const wxXmlNode* node)
{
    eGraphRow row;
    // "25.000" gives 0.25, and a missing height counts as 100 percent, so rows without heights
    // come out equal.
    row.heightFraction = std::clamp(parseDouble(getXmlAttr(node, "height"), percent) / percent, leastHeightFraction,
                                    greatestHeightFraction);
    if (node->GetName() == "graph")
        row.addChannelByName(getXmlAttr(node, "id"));
    // An element of another name gives an empty row, which readTab drops.
    if (node->GetName() != "group")
        return row;

    for (const wxXmlNode* child : xmlChildren(node))
    {
        if (child->GetName() == "graph")
            row.addChannelByName(getXmlAttr(child, "id"));
        else if (child->GetName() == "axis")
            row.axes.push_back(readAxis(child, eGraphRow::maxItems - row.itemCount()));
    }
    return row;
}

eGraphTab readTab(const wxXmlNode* node)
{
    eGraphTab tab{getXmlAttr(node, "name")};
    for (const wxXmlNode* child : xmlChildren(node))
    {
        if (eGraphRow row = readRow(child); row.itemCount() > 0)
            tab.addRow(std::move(row));
    }
    tab.normalizeRowHeights();
    return tab;
}

void writeRow(wxXmlNode* tab, const eGraphRow& row)
{
    // Three equal rows are each stored as "33.333"; loading makes up for the lost remainder by
    // normalizing. The text has a decimal point in every locale.
    wxXmlNode* group = addXmlChild(tab, "group", {{"height", wxString::FromCDouble(row.heightFraction * percent, 3)}});
    for (const eGraphAxis& axis : row.axes)
    {
        wxXmlNode* node = addXmlChild(group, "axis",
                                      {{"unit", axis.unit},
                                       {"autoscale", intToString(axis.autoscale)},
                                       {"min", doubleToString(axis.min)},
                                       {"max", doubleToString(axis.max)}});
        for (const eChannelSelection& selection : axis.selections)
            addXmlChild(node, "graph", {{"id", selection.storedName()}});
    }
}
}

eGraphTabs::eGraphTabs() : eLayoutSection{"graphLog"}
{
    // Creates the first tab, so that the list is not empty even before a layout is loaded.
    eGraphTabs::load(nullptr);
}

ptrdiff_t eGraphTabs::indexOf(const eGraphTab& tab) const
{
    // Finds the tab by its address, as names may repeat. A tab that is not in the list gives the
    // list's size.
    return std::ranges::find(m_tabs, &tab, &std::shared_ptr<eGraphTab>::get) - m_tabs.begin();
}

std::shared_ptr<eGraphTab> eGraphTabs::insertGraphTab(eGraphTab tab, size_t index)
{
    auto stored = std::make_shared<eGraphTab>(std::move(tab));
    m_tabs.insert(m_tabs.begin() + std::min(index, m_tabs.size()), stored);
    changed.emit();
    return stored;
}

void eGraphTabs::removeGraphTab(const eGraphTab& tab)
{
    const ptrdiff_t index = indexOf(tab);
    // The last remaining tab cannot be removed.
    if (index == std::ssize(m_tabs) || m_tabs.size() == 1)
        return;
    // From here on `tab` may be destroyed, unless someone else shares it.
    m_tabs.erase(m_tabs.begin() + index);
    changed.emit();
}

void eGraphTabs::moveGraphTab(const eGraphTab& tab, int direction)
{
    const ptrdiff_t index = indexOf(tab);
    // The maximum also catches a tab that is not in the list: among 3 tabs its index is 3, and
    // moving it left would otherwise pass as 2.
    if (index + direction < 0 || std::max(index, index + direction) >= std::ssize(m_tabs))
        return;
    std::swap(m_tabs[index], m_tabs[index + direction]);
    changed.emit();
}

void eGraphTabs::renameGraphTab(eGraphTab& tab, const wxString& name)
{
    tab.name = name;
    changed.emit();
}

void eGraphTabs::load(const wxXmlNode* element)
{
    // The tabs are replaced, not updated, so pointers from before no longer belong to the list.
    m_tabs.clear();
    for (const wxXmlNode* node : xmlChildren(element, "tab"))
        m_tabs.push_back(std::make_shared<eGraphTab>(readTab(node)));
    if (m_tabs.empty())
        m_tabs.push_back(std::make_shared<eGraphTab>("Tab 1"));
    changed.emit();
}

void eGraphTabs::save(wxXmlNode& element) const
{
    for (const std::shared_ptr<eGraphTab>& tab : m_tabs)
    {
        wxXmlNode* node = addXmlChild(&element, "tab", {{"name", tab->name}});
        for (const eGraphRow& row : tab->rows)
            writeRow(node, row);
    }
}

void eGraphTabs::forEachRow(void (eGraphRow::*action)())
{
    for (const std::shared_ptr<eGraphTab>& tab : m_tabs)
        std::ranges::for_each(tab->rows, action);
}
