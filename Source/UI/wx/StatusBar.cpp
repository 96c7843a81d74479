#include "UI/wx/StatusBar.h"

#include "UI/wx/Theme.h"

namespace
{
constexpr int padding = 6;
}

eStatusBar::eStatusBar(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetFont(GetFont().Scaled(0.88f));
    SetMinSize({0, GetCharHeight() + 9});
    Bind(wxEVT_PAINT, &eStatusBar::OnPaint, this);
    Bind(wxEVT_MOTION, &eStatusBar::OnMouseMove, this);
}

void eStatusBar::addField(const eStatusBarField& field)
{
    m_fields.emplace_back();
    m_textWidths.push_back(0);
    setField(static_cast<int>(m_fields.size()) - 1, field);
}

void eStatusBar::setField(int index, const eStatusBarField& field)
{
    if (m_fields.at(index) == field)
        return;
    m_fields[index] = field;
    m_textWidths[index] = std::max(m_textWidths[index], GetTextExtent(field.prefix + field.text).x + 2 * padding);
    Refresh();
}

void eStatusBar::setFieldText(int index, const wxString& text)
{
    setFieldTextColours(index, text, field(index).textColour, field(index).background);
}

void eStatusBar::setFieldTextColours(int index, const wxString& text, const wxColour& textColour,
                                     const wxColour& background)
{
    eStatusBarField changed = field(index);
    changed.text = text;
    changed.textColour = textColour;
    changed.background = background;
    setField(index, changed);
}

// On a narrow screen the fields give up, evenly, the room that their texts do not need.
std::vector<wxRect> eStatusBar::layOutFields() const
{
    const auto spareRoom = [this](size_t i) { return std::max(dpiScaleX(m_fields[i].width) - m_textWidths[i], 0); };
    int needed = 0, spare = 0;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        needed += m_fields[i].visible ? m_textWidths[i] : 0;
        spare += m_fields[i].visible ? spareRoom(i) : 0;
    }
    const wxSize size = GetClientSize();
    const int granted = std::clamp(size.x - needed, 0, spare);

    std::vector<wxRect> places;
    for (int x = 0; const eStatusBarField& each : m_fields)
    {
        const size_t i = places.size();
        const int width = each.visible ? m_textWidths[i] + spareRoom(i) * granted / std::max(spare, 1) : 0;
        places.emplace_back(x, 1, width, size.y - 1);
        x += width;
    }
    return places;
}

void eStatusBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetBackground(themeColour(eThemeColour::window));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetPen(themeColour(eThemeColour::line));
    dc.DrawLine(0, 0, GetClientSize().x, 0);

    const std::vector<wxRect> places = layOutFields();
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const eStatusBarField& each = m_fields[i];
        if (!each.visible)
            continue;
        if (each.background.IsOk())
        {
            const wxDCPenChanger noOutline{dc, *wxTRANSPARENT_PEN};
            dc.SetBrush(each.background);
            dc.DrawRectangle(places[i]);
        }
        dc.SetTextForeground(each.textColour.IsOk() ? each.textColour : themeColour(eThemeColour::text));
        dc.DrawLabel(each.prefix + each.text, places[i].Deflate(padding, 0), each.alignment | wxALIGN_CENTER_VERTICAL);
        dc.DrawLine(places[i].GetTopRight(), places[i].GetBottomRight() + wxPoint{0, 1});
    }
}

void eStatusBar::OnMouseMove(wxMouseEvent& event)
{
    const std::vector<wxRect> places = layOutFields();
    const auto under = std::ranges::find_if(places, [&](wxRect place) { return place.Contains(event.GetPosition()); });
    const wxString tip = under == places.end() ? wxString{} : m_fields[under - places.begin()].tooltip;
    if (tip != GetToolTipText())
        SetToolTip(tip);
}
