#pragma once

#include "UI/Graphs/GraphTab.h"

#include <wx/gdicmn.h>

class eGraphCanvas;
class eGraphLettering;
class eGraphResources;

// The channel's name without that of its group, and how fast it is logged: "RPM (25 Hz)".
wxString legendName(const eChannelSelection& selection);

// The lines in a row's top left corner, one for each channel entry: the selection mark, a bracket around the entries
// of one axis, the icon, the name, the value at the cursor and the unit.
class eGraphLegend
{
public:
    eGraphLegend(const eGraphTab& tab, int rowIndex, const wxRect& rowRect, eGraphResources& resources);

    void setValueText(int item, const wxString& text) { m_valueTexts.at(item) = text; }
    bool covers(int y) const { return y < m_backdrop.GetBottom(); }
    // Its texts lie in it, and it ends within the row.
    const wxRect& backdrop() const { return m_backdrop; }

    void drawBackdrop(eGraphCanvas& canvas) const;
    void draw(eGraphLettering& lettering, bool paneActive) const;
    // The line's name as it is drawn beside its value: its channel's name, shortened where it must be, and how fast it
    // is logged.
    wxString shownName(int item) const;
    // Where a line's name is shortened, and the whole name.
    struct eCutName
    {
        wxRect line;
        wxString whole;
    };
    std::vector<eCutName> cutNames() const;

private:
    int lineTop(int item) const;
    void drawSelectionMark(eGraphCanvas& canvas, int item, bool filled) const;
    void drawBracket(eGraphCanvas& canvas, int axis, int firstItem) const;
    void drawLine(eGraphLettering& lettering, int item, const eChannelSelection& selection) const;
    int valueEnd() const;
    int nameRoom(int item, const eChannelSelection& selection) const;
    wxString shownName(const eChannelSelection& selection, int room) const;

    const eGraphTab& m_tab;
    int m_rowIndex;
    const eGraphRow& m_row;
    eGraphResources& m_resources;
    wxRect m_rowRect;
    wxRect m_backdrop;
    std::vector<wxString> m_valueTexts;
    std::vector<wxString> m_names; // Of the tab's channels, from which a shortened name must stay apart.
    int m_unitRoom;                // At the backdrop's right end; the values end where it begins.
};
