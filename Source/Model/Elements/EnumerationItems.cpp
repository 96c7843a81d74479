/*
 * Keeps enumeration items sorted by value, so that an insertion can find its place by binary
 * search.
 */
#include "Model/Elements/EnumerationItems.h"

#include <algorithm>

wxString eEnumerationItem::colourText() const
{
    // Red is in the low byte, so 0xFF3366CC gives "CC6633"; alpha is dropped.
    return wxString::Format("%02X%02X%02X", colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF);
}

bool eEnumerationItems::isValueFree(int value, int exceptedIndex) const
{
    const auto found = std::ranges::find(m_items, value, &eEnumerationItem::value);
    // The excepted item may keep its own value.
    return found == m_items.end() || found - m_items.begin() == exceptedIndex;
}

int eEnumerationItems::insertItem(const eEnumerationItem& item)
{
    // An equal value goes in before the existing one.
    const auto place = std::ranges::lower_bound(m_items, item.value, {}, &eEnumerationItem::value);
    const auto index = static_cast<int>(place - m_items.begin());
    m_items.insert(place, item);
    return index;
}
