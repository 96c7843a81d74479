#pragma once

#include <wx/string.h>

#include <cstdint>
#include <vector>

// One item of a user's enumeration: its value, its text and the colour it is shown in.
struct eEnumerationItem
{
    static constexpr uint32_t white = 0xFFFFFFFF;

    int value = 0;
    wxString text;
    uint32_t colour = white; // Red in the low byte, then green, blue and alpha.

    // "RRGGBB"
    wxString colourText() const;
};

// The items of a user's enumeration, in the order of their values.
class eEnumerationItems
{
public:
    static constexpr size_t maxItems = 200;
    static constexpr int noItem = -1;

    const std::vector<eEnumerationItem>& items() const { return m_items; }
    int count() const { return static_cast<int>(m_items.size()); }
    int proposedValue() const { return m_items.empty() ? 0 : m_items.back().value + 1; }
    bool isValueFree(int value, int exceptedIndex = noItem) const;

    // Answers with the item's place.
    int insertItem(const eEnumerationItem& item);
    void removeItem(int index) { m_items.erase(m_items.begin() + index); }

    // For the values that have no item; its own value means nothing.
    eEnumerationItem defaultItem{0, "?"};

private:
    std::vector<eEnumerationItem> m_items;
};
