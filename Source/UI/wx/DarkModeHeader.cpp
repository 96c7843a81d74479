/*
 * Draws a list's column header in the theme's colours and lets the user drag the column borders.
 * Positions are not stored: columnLeft adds them up from the widths and the scroll offset, and
 * painting, hit testing and dragging all rely on it. A drag runs from OnMouse through
 * setColumnWidth, which reports the new width through onResized.
 */
#include "UI/wx/DarkModeHeader.h"

#include "UI/wx/Theme.h"

namespace
{
constexpr int narrowestColumn = 24;
constexpr int widestColumn = 4000;
constexpr int grabDistance = 4;
}

void drawCellText(wxDC& dc, const wxString& text, wxRect cell, wxAlignment alignment)
{
    if (text.empty() || cell.width <= 0)
        return;
    // Measured in the font selected in dc, so the caller must set it first.
    const wxString shown = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, cell.width, wxELLIPSIZE_FLAGS_NONE);
    dc.DrawLabel(shown, cell, alignment | wxALIGN_CENTER_VERTICAL);
}

eDarkModeHeader::eDarkModeHeader(wxWindow* parent, wxListCtrl* list) : wxWindow(parent, wxID_ANY)
{
    // wxAutoBufferedPaintDC requires this style.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetMinSize({0, GetCharHeight() + 8});
    Bind(wxEVT_PAINT, &eDarkModeHeader::OnPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MOTION})
        Bind(type, &eDarkModeHeader::OnMouse, this);
    // The capture is already gone here, so the drag ends without ReleaseMouse.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxEvent&) { m_dragged = -1; });

    if (!list)
        return;
    for (int i = 0; i < list->GetColumnCount(); ++i)
    {
        wxListItem column;
        column.SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_FORMAT);
        list->GetColumn(i, column);
        const bool right = column.GetAlign() == wxLIST_FORMAT_RIGHT;
        addColumn({column.GetText(), list->GetColumnWidth(i), right ? wxALIGN_RIGHT : wxALIGN_LEFT});
    }
    // The list's columns are copied once, above; from then on widths go from the header to the
    // list. The captured pointer must stay valid as long as the header can be resized.
    onResized = [list](int index, int width) { list->SetColumnWidth(index, width); };
}

void eDarkModeHeader::addColumn(const Column& column)
{
    m_columns.push_back(column);
    Refresh();
}

void eDarkModeHeader::setColumnTitle(int index, const wxString& title)
{
    if (std::exchange(m_columns.at(index).title, title) != title)
        Refresh();
}

void eDarkModeHeader::setColumnWidth(int index, int width)
{
    width = std::clamp(width, narrowestColumn, widestColumn);
    // An unchanged width is not reported, so dragging on below the minimum of 24 calls onResized
    // no more.
    if (std::exchange(m_columns.at(index).width, width) == width)
        return;
    Refresh();
    if (onResized)
        onResized(index, width);
}

int eDarkModeHeader::totalWidth() const
{
    // The left edge of the column after the last is the right end of them all. With widths 100 and
    // 80 and an offset of 30 it is 150, and adding the offset back gives 180.
    return columnLeft(static_cast<int>(m_columns.size())) + m_offset;
}

void eDarkModeHeader::setOffset(int pixels)
{
    if (std::exchange(m_offset, pixels) != pixels)
        Refresh();
}

int eDarkModeHeader::columnLeft(int index) const
{
    int x = -m_offset;
    // The index may equal the number of columns, but not exceed it.
    for (const Column& column : std::span{m_columns}.first(index))
        x += column.width;
    return x;
}

int eDarkModeHeader::borderAt(int x) const
{
    for (int i = 0; i < std::ssize(m_columns); ++i)
    {
        // Column i is grabbed at its right border, up to 4 pixels to either side.
        if (std::abs(x - columnLeft(i + 1)) <= grabDistance)
            return i;
    }
    return -1;
}

void eDarkModeHeader::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetBackground(themeColour(eThemeColour::panel));
    dc.Clear();
    dc.SetFont(GetFont());
    dc.SetTextForeground(themeColour(eThemeColour::dimText));
    dc.SetPen(themeColour(eThemeColour::line));

    const wxSize size = GetClientSize();
    for (int i = 0; i < std::ssize(m_columns); ++i)
    {
        const wxRect cell{columnLeft(i), 0, m_columns[i].width, size.y};
        drawCellText(dc, m_columns[i].title, cell.Deflate(cellPadding, 0), m_columns[i].alignment);
        dc.DrawLine(cell.GetRight(), 4, cell.GetRight(), size.y - 4);
    }
    dc.DrawLine(0, size.y - 1, size.x, size.y - 1);
}

void eDarkModeHeader::OnMouse(wxMouseEvent& event)
{
    if (m_dragged < 0)
    {
        const int border = borderAt(event.GetX());
        SetCursor(border < 0 ? wxNullCursor : wxCursor{wxCURSOR_SIZEWE});
        if (event.LeftDown() && border >= 0)
        {
            m_dragged = border;
            // With the mouse captured, the drag goes on when the pointer leaves the header.
            CaptureMouse();
        }
    }
    else if (event.LeftUp())
    {
        m_dragged = -1;
        ReleaseMouse();
    }
    else
        setColumnWidth(m_dragged, event.GetX() - columnLeft(m_dragged));
}
