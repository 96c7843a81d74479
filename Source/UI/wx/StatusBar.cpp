/*
 * Shows a row of text fields in a font that shrinks when the bar is too narrow for them. A changed
 * field goes through setField, which repaints that field alone or, when it needs more width or its
 * visibility changes, has fitFont choose the font again. Painting and tooltips both take the
 * fields' places from layOutFields, which works them out afresh from the text widths and the
 * window's size. The fields and their two lists of widths share one index.
 */
#include "UI/wx/StatusBar.h"

#include "Platform/PaintRegion.h"
#include "UI/wx/Theme.h"

#include <utility>

namespace
{
constexpr int padding = 6;
// Of the designed font: the smallest that still reads.
constexpr double smallestFontScale = 0.7;
}

eStatusBar::eStatusBar(wxWindow* parent)
    : wxWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_designedFont = GetFont().Scaled(0.88f);
    SetFont(m_designedFont);
    // The height is taken after SetFont, so it follows the designed font, and it stays the same
    // when fitFont picks a smaller one.
    SetMinSize({0, GetCharHeight() + 9});
    Bind(wxEVT_PAINT, &eStatusBar::OnPaint, this);
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        m_placed = true;
        fitFont();
    });
    Bind(wxEVT_MOTION, &eStatusBar::OnMouseMove, this);
}

void eStatusBar::addField(const eStatusBarField& field)
{
    // All three lists grow before setField, which indexes each of them.
    m_fields.emplace_back();
    m_textWidths.push_back(0);
    m_designedWidths.emplace_back();
    setField(static_cast<int>(m_fields.size()) - 1, field);
}

void eStatusBar::setField(int index, const eStatusBarField& field)
{
    if (m_fields.at(index) == field)
        return;
    const bool shownBefore = m_fields[index].visible;
    m_fields[index] = field;
    m_designedWidths[index].reset();
    // The kept width only grows while the font stays: a field that held 90 pixels and now needs 70
    // keeps 90, so its neighbours do not shift with each new text. It can fall again when fitFont
    // measures all fields anew.
    if (const int width = textWidth(field); width > m_textWidths[index] || field.visible != shownBefore)
    {
        m_textWidths[index] = std::max(width, m_textWidths[index]);
        fitFont();
        // The fields move.
        Refresh();
        return;
    }
    // The others stay where they are, and are not drawn again.
    RefreshRect(fieldRect(index));
}

int eStatusBar::textWidth(const eStatusBarField& field) const
{
    return GetTextExtent(field.prefix + field.text).x + 2 * padding;
}

// Measures without padding, which the callers add, and leaves the window's own font alone.
int eStatusBar::widthWith(const eStatusBarField& field, const wxFont& font) const
{
    int width = 0;
    GetTextExtent(field.prefix + field.text, &width, nullptr, nullptr, nullptr, &font);
    return width;
}

void eStatusBar::fitFont()
{
    // Until its parent has placed it, the window has the toolkit's default size, which says nothing of the room.
    const int room = GetClientSize().x;
    if (room <= 0 || !m_placed)
        return;
    const auto neededWith = [this](const wxFont& font) {
        int needed = 0;
        for (const eStatusBarField& each : m_fields)
            needed += each.visible ? widthWith(each, font) + 2 * padding : 0;
        return needed;
    };
    // A field is measured in the designed font once for each text: the texts change one at a time.
    int designedNeed = 0;
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        std::optional<int>& width = m_designedWidths[i];
        if (!width)
            width = widthWith(m_fields[i], m_designedFont);
        designedNeed += m_fields[i].visible ? *width + 2 * padding : 0;
    }
    wxFont font = m_designedFont;
    if (designedNeed > room)
    {
        // With 1000 pixels needed and 800 to fill, the scale starts at 0.8 and goes down by 0.02
        // until the texts fit. At 0.7 the search ends even if they still do not.
        double scale = std::max(smallestFontScale, static_cast<double>(room) / designedNeed);
        // Text does not shrink quite in proportion to its font.
        for (font = m_designedFont.Scaled(static_cast<float>(scale));
             neededWith(font) > room && scale > smallestFontScale;
             font = m_designedFont.Scaled(static_cast<float>(scale)))
            scale = std::max(smallestFontScale, scale - 0.02);
    }
    // The first fit measures the fields anew, as their widths so far were taken before the room was known.
    if (font == GetFont() && std::exchange(m_fitted, true))
        return;
    // Must precede the loop, as textWidth measures in the window's current font.
    SetFont(font);
    for (size_t i = 0; i < m_fields.size(); ++i)
        m_textWidths[i] = textWidth(m_fields[i]);
    Refresh();
}

void eStatusBar::setFieldText(int index, const wxString& text)
{
    setFieldTextColours(index, text, field(index).textColour, field(index).background);
}

void eStatusBar::setFieldTextColours(int index, const wxString& text, const wxColour& textColour,
                                     const wxColour& background)
{
    // Works on a copy, so that setField can compare it with the stored field and do nothing when
    // they are equal.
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
    // For example, texts of 100 and 150 in fields of 200 and 350 leave 100 and 200 to spare. In a
    // window of 500, 250 of those 300 are granted, and the fields become 183 and 316 wide. When
    // the texts alone exceed the window, nothing is granted and the last fields run past its edge.
    const int granted = std::clamp(size.x - needed, 0, spare);

    std::vector<wxRect> places;
    for (int x = 0; const eStatusBarField& each : m_fields)
    {
        const size_t i = places.size();
        const int width = each.visible ? m_textWidths[i] + spareRoom(i) * granted / std::max(spare, 1) : 0;
        // A hidden field gets a place of no width, which keeps the indexes in step. Row 0 is left
        // to the line along the top.
        places.emplace_back(x, 1, width, size.y - 1);
        x += width;
    }
    return places;
}

void eStatusBar::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    const wxRegion update = paintedRegion(dc, GetUpdateRegion());
    ++m_paintCount;
    m_lastPaintedBox = update.IsEmpty() ? wxRect{GetClientSize()} : update.GetBox();
    dc.SetBackground(themeColour(eThemeColour::window));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetPen(themeColour(eThemeColour::line));
    dc.DrawLine(0, 0, GetClientSize().x, 0);

    const std::vector<wxRect> places = layOutFields();
    for (size_t i = 0; i < m_fields.size(); ++i)
    {
        const eStatusBarField& each = m_fields[i];
        if (!each.visible || (!update.IsEmpty() && update.Contains(places[i]) == wxOutRegion))
            continue;
        if (each.background.IsOk())
        {
            // Lasts for this block only: the separator below needs the line pen again.
            const wxDCPenChanger noOutline{dc, *wxTRANSPARENT_PEN};
            dc.SetBrush(each.background);
            dc.DrawRectangle(places[i]);
        }
        dc.SetTextForeground(each.textColour.IsOk() ? each.textColour : themeColour(eThemeColour::text));
        dc.DrawLabel(each.prefix + each.text, places[i].Deflate(padding, 0), each.alignment | wxALIGN_CENTER_VERTICAL);
        // DrawLine leaves out its end point, hence the extra pixel.
        dc.DrawLine(places[i].GetTopRight(), places[i].GetBottomRight() + wxPoint{0, 1});
    }
}

void eStatusBar::OnMouseMove(wxMouseEvent& event)
{
    const std::vector<wxRect> places = layOutFields();
    // A hidden field's empty rectangle contains no point, so its tooltip cannot appear.
    const auto under = std::ranges::find_if(places, [&](wxRect place) { return place.Contains(event.GetPosition()); });
    const wxString tip = under == places.end() ? wxString{} : m_fields[under - places.begin()].tooltip;
    if (tip != GetToolTipText())
        SetToolTip(tip);
}
