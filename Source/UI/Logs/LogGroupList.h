#pragma once

#include "Model/Channels/UnitRegistry.h"
#include "Model/Image/StorageType.h"
#include "UI/Logs/LogGroupRows.h"

#include <wx/listctrl.h>

#include <array>
#include <map>
#include <optional>

// The list control of a text log. It asks for the rows in view only, and repaints only those whose value has changed.
// A repaint of values alone is drawn here, from the kept pictures of their characters, where the list would draw
// nothing but those values in the rows' colours: the same pixels, without the list laying out each new value twice.
class eLogGroupList : public wxListCtrl
{
public:
    enum eColumn
    {
        nameColumn,
        valueColumn,
        unitColumn
    };

    explicit eLogGroupList(wxWindow* parent);
    ~eLogGroupList() override;

    const std::vector<eLogGroupEntry>& rows() const { return m_rows; }
    void setRows(std::vector<eLogGroupEntry> rows);
    void refreshLiveValues();

    // The width of a name column in which no name is cut.
    int widestName() const { return m_widestName; }
    // The width of a value column in which none of the values shown so far was cut; it grows as wider values come.
    int widestValue() const { return m_widestValue; }

    wxString OnGetItemText(long row, long column) const override;
    int OnGetItemImage(long row) const override;
    wxItemAttr* OnGetItemAttr(long row) const override;

    // How often the texts of a column were asked for, which is how often the list measured and drew them.
    unsigned textRequests(eColumn column) const { return m_textRequests[column]; }
    // How many repaints of values alone the list left to this one.
    unsigned ownValuePaints() const { return m_ownValuePaints; }

private:
    // What a row shows that can change while the rows stay the same.
    struct eLook
    {
        wxString value;
        int colour = 0;

        bool operator==(const eLook&) const = default;
    };

    // All that a row's value text depends on but for what the description fixes.
    struct eValueSource
    {
        const eChannelDef* channel = nullptr;
        std::optional<int64_t> raw;
        double multiplier = 0;
        double offset = 0;
        double divider = 0;
        uint8_t precision = 0;
        int radix = 0;
        eStorageType storage = eStorageType::undefined;
        eUnitRef unit;

        bool operator==(const eValueSource&) const = default;
    };

    class ePaintScope;

    // Brings the row's look up to date, and says whether it changed. A value that stands still is not formatted again.
    bool updateLook(size_t row, bool& sameColour);
    // The paint would show nothing beyond the value column.
    bool paintsValuesOnly(const wxRegion& update) const;
    // Draws the values in the update region as the list would, unless the list would draw more there than the values
    // (a selection, the focus, a value cut short): then it draws nothing, and returns false.
    bool paintValues(const wxRegion& update);
    void addIcon(const eChannelDef& channel);
    // The most that the value can take in the list: each digit as the widest digit, so that a number is measured
    // once for each of its shapes ("-00.0"), and not at each new value.
    int valueWidth(const wxString& value);
    // The row's name as it fits its column: rows that share a beginning keep what tells them apart.
    const wxString& shownName(long row) const;
    void showCutNameInToolTip(wxPoint point);

    std::vector<eLogGroupEntry> m_rows;
    std::vector<eLook> m_looks;
    std::vector<eValueSource> m_valueSources; // What each row's look was made from.
    std::map<wxString, int> m_firstImages;    // By icon name; one image for each graph colour follows.
    int m_widestName = 0;
    int m_widestValue = 0;
    std::map<wxString, int> m_valueWidths; // By shape.
    wxUniChar m_widestDigit;
    mutable std::vector<wxString> m_shownNames; // For the room below.
    mutable int m_shownNamesRoom = -1;
    mutable wxItemAttr m_attributes;
    wxWindow* m_rowWindow = nullptr;
    // While a paint shows values alone, the list gets no name, icon or unit to measure and draw where nothing shows.
    bool m_valuesOnly = false;
    mutable std::array<unsigned, 3> m_textRequests{};
    unsigned m_ownValuePaints = 0;
};
