#pragma once

#include "UI/Logs/LogGroupRows.h"

#include <wx/listctrl.h>

#include <map>

// The list control of a text log. It asks for the rows in view only, and repaints only those whose value has changed.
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

    const std::vector<eLogGroupEntry>& rows() const { return m_rows; }
    void setRows(std::vector<eLogGroupEntry> rows);
    void refreshLiveValues();

    // The width of a name column in which no name is cut.
    int widestName() const { return m_widestName; }

    wxString OnGetItemText(long row, long column) const override;
    int OnGetItemImage(long row) const override;
    wxItemAttr* OnGetItemAttr(long row) const override;

private:
    // What a row shows that can change while the rows stay the same.
    struct eLook
    {
        wxString value;
        int colour = 0;

        bool operator==(const eLook&) const = default;
    };

    eLook currentLook(size_t row) const;
    void addIcon(const eChannelDef& channel);

    std::vector<eLogGroupEntry> m_rows;
    std::vector<eLook> m_looks;
    std::map<wxString, int> m_firstImages; // By icon name; one image for each graph colour follows.
    int m_widestName = 0;
    mutable wxItemAttr m_attributes;
};
