#include "UI/wx/ListRowsPainter.h"

#include "Platform/ShapedText.h"
#include "UI/wx/TextDrawing.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <vector>

namespace
{
// Where the list's own painting puts a text in its cell, in pixels at 96 dpi: from the cell's left edge and from the
// row's top, and what it leaves free at the right before it shortens the text.
constexpr int textIndent = 2;
constexpr int textTop = 1;
constexpr int textRightMargin = 6;
// And where it draws the rule between two columns: left of the next column's edge by this. The last is on its edge.
constexpr int ruleInset = 2;

// The list's window of rows, which paints them, as opposed to that of its headings. Both are plain windows of the
// toolkit's own classes, known only by their addresses.
wxWindow* rowsWindowOf(wxListCtrl& list)
{
    for (wxWindow* child : list.GetChildren())
        if (static_cast<void*>(child) == static_cast<void*>(list.m_mainWin))
            return child;
    return nullptr;
}

wxSize textSize(wxDC& dc, const wxString& text)
{
    if (const std::optional<wxSize> size = shapedTextSize(dc, text))
        return *size;
    return dc.GetTextExtent(text);
}
} // namespace

eListRowsPainter::eListRowsPainter(wxListCtrl& list, eColoursOf coloursOf)
    : m_list{list}, m_rows{rowsWindowOf(list)}, m_coloursOf{std::move(coloursOf)}
{
    // Where the toolkit's list is not the one known here, it paints itself.
    if (!m_rows)
        return;
    m_rows->Bind(wxEVT_PAINT, &eListRowsPainter::paint, this);
    m_rows->Bind(wxEVT_SET_FOCUS, &eListRowsPainter::onFocus, this);
    m_rows->Bind(wxEVT_KILL_FOCUS, &eListRowsPainter::onFocus, this);
    m_rows->Bind(wxEVT_DESTROY, &eListRowsPainter::onRowsDestroyed, this);
}

eListRowsPainter::~eListRowsPainter()
{
    if (!m_rows)
        return;
    m_rows->Unbind(wxEVT_PAINT, &eListRowsPainter::paint, this);
    m_rows->Unbind(wxEVT_SET_FOCUS, &eListRowsPainter::onFocus, this);
    m_rows->Unbind(wxEVT_KILL_FOCUS, &eListRowsPainter::onFocus, this);
    m_rows->Unbind(wxEVT_DESTROY, &eListRowsPainter::onRowsDestroyed, this);
}

// The keyboard as the list itself follows it: the toolkit's focused window can differ while none of ours is active.
void eListRowsPainter::onFocus(wxFocusEvent& event)
{
    m_focused = event.GetEventType() == wxEVT_SET_FOCUS;
    event.Skip();
}

void eListRowsPainter::onRowsDestroyed(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == m_rows)
        m_rows = nullptr;
    event.Skip();
}

void eListRowsPainter::paint(wxPaintEvent&)
{
    wxPaintDC dc{m_rows};
    dc.SetBackground(wxBrush{m_list.GetBackgroundColour()});
    dc.Clear();
    const long count = m_list.GetItemCount();
    const int columns = m_list.GetColumnCount();
    const long top = m_list.GetTopItem();
    wxRect topRow;
    if (count == 0 || columns == 0 || top < 0 || !m_list.GetItemRect(top, topRow) || topRow.height <= 0)
        return;
    int pitch = topRow.height;
    if (wxRect next; top + 1 < count && m_list.GetItemRect(top + 1, next) && next.y > topRow.y)
        pitch = next.y - topRow.y;
    // The list gives its rows' places in its own client area, which the headings share.
    topRow.Offset(-m_rows->GetPosition());

    // The rows that the paint's area touches, and the columns' edges.
    const wxRect area = m_rows->GetUpdateClientRect().Intersect(wxRect{m_rows->GetClientSize()});
    const long first = std::max(top, top + (area.y - topRow.y) / pitch);
    const long end = std::min(count, top + (area.GetBottom() - topRow.y) / pitch + 1);
    std::vector<int> edges{topRow.x};
    for (int column = 0; column < columns; ++column)
        edges.push_back(edges.back() + m_list.GetColumnWidth(column));

    const wxColour ownText = m_list.GetForegroundColour();
    const bool horizontalRules = m_list.HasFlag(wxLC_HRULES);
    const bool verticalRules = m_list.HasFlag(wxLC_VRULES);
    const wxPen rulePen{wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT)};

    // The rows' backgrounds and rules, and their texts by row, as the list gives them.
    struct eRow
    {
        wxRect rect;
        wxColour text;
        std::vector<wxString> cells;
    };
    std::vector<eRow> rows;
    const long current = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const int focusFlags = m_focused ? int{wxCONTROL_FOCUSED} : 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    for (long item = first; item < end; ++item)
    {
        eRow& row = rows.emplace_back();
        row.rect = {edges.front(), topRow.y + int(item - top) * pitch, edges.back() - edges.front(), pitch};
        // As the list's own painting does, from the line above the row to its rule.
        const wxRect background{row.rect.x, row.rect.y - 1, row.rect.width, pitch};
        const eRowColours colours = m_coloursOf ? m_coloursOf(item) : eRowColours{};
        row.text = colours.text.IsOk() ? colours.text : ownText;
        if (m_list.GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
        {
            row.text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
            wxRendererNative::Get().DrawItemSelectionRect(m_rows, dc, background,
                                                          wxCONTROL_SELECTED | focusFlags |
                                                              (item == current ? int{wxCONTROL_CURRENT} : 0));
        }
        else if (colours.background.IsOk())
        {
            dc.SetBrush(wxBrush{colours.background});
            dc.DrawRectangle(background);
        }
        for (int column = 0; column < columns; ++column)
            row.cells.push_back(m_list.GetItemText(item, column));
    }
    dc.SetPen(rulePen);
    // The rules under the rows reach across the window from its left edge, past the last column, and those between
    // the columns from its top.
    const int rulesEnd = std::max(edges.back(), m_rows->GetClientSize().x);
    if (horizontalRules && !rows.empty())
    {
        // That of the row above, scrolled out of sight but for its rule.
        if (first > 0)
            dc.DrawLine(0, rows.front().rect.y - 1, rulesEnd, rows.front().rect.y - 1);
        for (const eRow& row : rows)
            dc.DrawLine(0, row.rect.GetBottom(), rulesEnd, row.rect.GetBottom());
    }
    if (verticalRules && !rows.empty())
        for (size_t column = 1; column < edges.size(); ++column)
        {
            const int x = edges[column] - (column + 1 < edges.size() ? ruleInset : 0);
            dc.DrawLine(x, -1, x, rows.back().rect.GetBottom() + 1);
        }

    // The texts, a column at a time inside its clip.
    dc.SetFont(m_list.GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int indent = m_list.FromDIP(textIndent);
    const int room = indent + m_list.FromDIP(textRightMargin);
    const int textOffset = m_list.FromDIP(textTop);
    for (int column = 0; column < columns && !rows.empty(); ++column)
    {
        const int width = edges[size_t(column) + 1] - edges[size_t(column)];
        if (width <= room)
            continue;
        dc.SetClippingRegion(edges[size_t(column)], rows.front().rect.y, width,
                             rows.back().rect.GetBottom() + 1 - rows.front().rect.y);
        for (eRow& row : rows)
        {
            wxString& text = row.cells[size_t(column)];
            if (text.empty())
                continue;
            if (textSize(dc, text).x > width - room)
                text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width - room);
            dc.SetTextForeground(row.text);
            drawTextUnmeasured(dc, text, {edges[size_t(column)] + indent, row.rect.y + textOffset});
        }
        dc.DestroyClippingRegion();
    }

    // The list frames its current row while it has the keyboard.
    if (m_focused && current >= first && current < end)
    {
        const wxRect& row = rows[size_t(current - first)].rect;
        wxRendererNative::Get().DrawItemSelectionRect(m_rows, dc, {row.x, row.y - 1, row.width, pitch},
                                                      wxCONTROL_CURRENT | wxCONTROL_FOCUSED);
    }
}
