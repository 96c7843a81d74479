#include "UI/wx/ListRowsPainter.h"

#include "Platform/ShapedText.h"
#include "UI/wx/TextDrawing.h"

#include <wx/control.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>
#include <unordered_map>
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
// Where it puts a heading's text: this far inside the heading's edges, in pixels.
constexpr int headingTextMargin = 6;
// More heading buttons than the views of a list show; a window resized again and again makes new ones.
constexpr size_t maxHeadingButtons = 64;
// More texts than a list shows at a time; those of a long list scrolled through are measured again.
constexpr size_t maxKeptWidths = 4096;

// The list's windows of rows and of headings, which paint them. Both are plain windows of the toolkit's own classes,
// known only by their addresses.
wxWindow* childAt(wxListCtrl& list, const void* address)
{
    for (wxWindow* child : list.GetChildren())
        if (static_cast<void*>(child) == address)
            return child;
    return nullptr;
}

wxSize textSize(wxDC& dc, const wxString& text)
{
    if (const std::optional<wxSize> size = shapedTextSize(dc, text))
        return *size;
    return dc.GetTextExtent(text);
}

// A row in sight, at its place in the window, in its text colour.
struct eShownRow
{
    wxRect rect;
    wxColour text;
    std::vector<wxString> cells;
};

// `ruleAbove`: the row above the first is scrolled out of sight but for its rule.
void drawRules(wxDC& dc, const wxListCtrl& list, const std::vector<int>& edges, const std::vector<eShownRow>& rows,
               bool ruleAbove, wxSize window)
{
    // The rules under the rows reach across the window from its left edge, past the last column, and those between
    // the columns from its top to the rule under the last row.
    std::vector<int> rulesAt; // Of the rules under the rows.
    std::vector<int> columnRulesAt;
    const int rulesEnd = std::max(edges.back(), window.x);
    const int lastRule = rows.back().rect.GetBottom();
    if (list.HasFlag(wxLC_HRULES))
    {
        if (ruleAbove)
            rulesAt.push_back(rows.front().rect.y - 1);
        for (const eShownRow& row : rows)
            rulesAt.push_back(row.rect.GetBottom());
    }
    if (list.HasFlag(wxLC_VRULES))
        for (size_t column = 1; column < edges.size(); ++column)
            columnRulesAt.push_back(edges[column] - (column + 1 < edges.size() ? ruleInset : 0));
    const wxColour colour = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    dc.SetPen(wxPen{colour});
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context)
    {
        for (const int y : rulesAt)
            dc.DrawLine(0, y, rulesEnd, y);
        for (const int x : columnRulesAt)
            dc.DrawLine(x, -1, x, lastRule + 1);
        return;
    }
    // The X server rasterises a stroked line as trapezoids, pixel by pixel, and fills rectangles on pixel edges at
    // once. A line of the pen covers the pixels between its ends whole, and those at its ends in part, by its round
    // caps: the pixels between are filled, and the ends in sight stroked, as short lines whose caps cover the same.
    // That is the left end of each rule under a row; the list's own painting leaves the rules between the columns
    // without the end under the last row.
    std::vector<wxPoint2DDouble> endStarts;
    std::vector<wxPoint2DDouble> endEnds;
    wxGraphicsPath between = context->CreatePath();
    for (const int y : rulesAt)
    {
        if (y >= 0 && y < window.y)
        {
            endStarts.emplace_back(0, y);
            endEnds.emplace_back(1, y);
        }
        between.AddRectangle(1, y, rulesEnd - 1, 1);
    }
    for (const int x : columnRulesAt)
        between.AddRectangle(x, 0, 1, lastRule + 1);
    if (!endStarts.empty())
        context->StrokeLines(endStarts.size(), endStarts.data(), endEnds.data());
    // Without a pen, the rectangles are not moved by the half pixel that centres a line on its pixels.
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush{colour});
    context->FillPath(between, wxWINDING_RULE);
}

// The texts, a column at a time inside its clip. `widths` are those of texts measured before in the DC's font.
void drawTexts(wxDC& dc, const wxListCtrl& list, const std::vector<int>& edges, std::vector<eShownRow>& rows,
               std::unordered_map<wxString, int>& widths)
{
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    const int indent = list.FromDIP(textIndent);
    const int room = indent + list.FromDIP(textRightMargin);
    const int textOffset = list.FromDIP(textTop);
    wxColour textColour;
    for (int column = 0; column + 1 < int(edges.size()); ++column)
    {
        const int width = edges[size_t(column) + 1] - edges[size_t(column)];
        if (width <= room)
            continue;
        // Texts that fit stay inside their column; only a column with shortened ones is clipped, as a shortened text
        // may still be wider.
        bool shortened = false;
        for (eShownRow& row : rows)
        {
            wxString& text = row.cells[size_t(column)];
            if (text.empty())
                continue;
            auto [known, isNew] = widths.try_emplace(text, 0);
            if (isNew)
                known->second = textSize(dc, text).x;
            if (known->second > width - room)
            {
                text = wxControl::Ellipsize(text, dc, wxELLIPSIZE_END, width - room);
                shortened = true;
            }
        }
        if (shortened)
            dc.SetClippingRegion(edges[size_t(column)], rows.front().rect.y, width,
                                 rows.back().rect.GetBottom() + 1 - rows.front().rect.y);
        for (const eShownRow& row : rows)
        {
            const wxString& text = row.cells[size_t(column)];
            if (text.empty())
                continue;
            // Setting the colour hands the font to the graphics context again.
            if (row.text != textColour)
            {
                textColour = row.text;
                dc.SetTextForeground(textColour);
            }
            drawTextUnmeasured(dc, text, {edges[size_t(column)] + indent, row.rect.y + textOffset});
        }
        if (shortened)
            dc.DestroyClippingRegion();
    }
}

} // namespace

eListRowsPainter::eListRowsPainter(wxListCtrl& list, eRowOf rowOf)
    : m_list{list}, m_rows{childAt(list, list.m_mainWin)},
      m_headings{childAt(list, list.m_headerWin)}, m_rowOf{std::move(rowOf)}
{
    // Where the toolkit's list is not the one known here, it paints itself.
    if (m_rows)
    {
        // Both painters cover every pixel of their windows: the toolkit need not clear them before.
        m_rowsBackground = m_rows->GetBackgroundStyle();
        m_rows->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_rows->Bind(wxEVT_PAINT, &eListRowsPainter::paint, this);
        m_rows->Bind(wxEVT_SET_FOCUS, &eListRowsPainter::onFocus, this);
        m_rows->Bind(wxEVT_KILL_FOCUS, &eListRowsPainter::onFocus, this);
        m_rows->Bind(wxEVT_DESTROY, &eListRowsPainter::onDestroyed, this);
    }
    if (m_headings)
    {
        m_headingsBackground = m_headings->GetBackgroundStyle();
        m_headings->SetBackgroundStyle(wxBG_STYLE_PAINT);
        m_headings->Bind(wxEVT_PAINT, &eListRowsPainter::paintHeadings, this);
        m_headings->Bind(wxEVT_SYS_COLOUR_CHANGED, &eListRowsPainter::onLookChanged, this);
        m_headings->Bind(wxEVT_DPI_CHANGED, &eListRowsPainter::onLookChanged, this);
        m_headings->Bind(wxEVT_DESTROY, &eListRowsPainter::onDestroyed, this);
    }
}

eListRowsPainter::~eListRowsPainter()
{
    if (m_rows)
    {
        m_rows->SetBackgroundStyle(m_rowsBackground);
        m_rows->Unbind(wxEVT_PAINT, &eListRowsPainter::paint, this);
        m_rows->Unbind(wxEVT_SET_FOCUS, &eListRowsPainter::onFocus, this);
        m_rows->Unbind(wxEVT_KILL_FOCUS, &eListRowsPainter::onFocus, this);
        m_rows->Unbind(wxEVT_DESTROY, &eListRowsPainter::onDestroyed, this);
    }
    if (m_headings)
    {
        m_headings->SetBackgroundStyle(m_headingsBackground);
        m_headings->Unbind(wxEVT_PAINT, &eListRowsPainter::paintHeadings, this);
        m_headings->Unbind(wxEVT_SYS_COLOUR_CHANGED, &eListRowsPainter::onLookChanged, this);
        m_headings->Unbind(wxEVT_DPI_CHANGED, &eListRowsPainter::onLookChanged, this);
        m_headings->Unbind(wxEVT_DESTROY, &eListRowsPainter::onDestroyed, this);
    }
}

// The keyboard as the list itself follows it: the toolkit's focused window can differ while none of ours is active.
void eListRowsPainter::onFocus(wxFocusEvent& event)
{
    m_focused = event.GetEventType() == wxEVT_SET_FOCUS;
    event.Skip();
}

void eListRowsPainter::onDestroyed(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == m_rows)
        m_rows = nullptr;
    if (event.GetEventObject() == m_headings)
        m_headings = nullptr;
    event.Skip();
}

// The theme draws its buttons otherwise now.
void eListRowsPainter::onLookChanged(wxEvent& event)
{
    m_buttons.clear();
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

    // The rows' backgrounds, and their texts by row.
    std::vector<eShownRow> rows;
    rows.reserve(size_t(end - first));
    const long current = m_list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED);
    const int focusFlags = m_focused ? int{wxCONTROL_FOCUSED} : 0;
    dc.SetPen(*wxTRANSPARENT_PEN);
    // Rows of one background one after the other are filled at once.
    wxRect fill;
    wxColour fillColour;
    const auto flushFill = [&] {
        if (!fill.IsEmpty())
        {
            dc.SetBrush(wxBrush{fillColour});
            dc.DrawRectangle(fill);
        }
        fill = {};
    };
    for (long item = first; item < end; ++item)
    {
        eShownRow& row = rows.emplace_back();
        row.rect = {edges.front(), topRow.y + int(item - top) * pitch, edges.back() - edges.front(), pitch};
        // As the list's own painting does, from the line above the row to its rule.
        const wxRect background{row.rect.x, row.rect.y - 1, row.rect.width, pitch};
        eRow shown = m_rowOf ? m_rowOf(item) : eRow{};
        row.text = shown.colours.text.IsOk() ? shown.colours.text : ownText;
        if (m_list.GetItemState(item, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)
        {
            flushFill();
            row.text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
            wxRendererNative::Get().DrawItemSelectionRect(m_rows, dc, background,
                                                          wxCONTROL_SELECTED | focusFlags |
                                                              (item == current ? int{wxCONTROL_CURRENT} : 0));
        }
        else if (shown.colours.background.IsOk())
        {
            if (!fill.IsEmpty() && (fillColour != shown.colours.background || fill.GetBottom() + 1 != background.y))
                flushFill();
            if (fill.IsEmpty())
            {
                fill = background;
                fillColour = shown.colours.background;
            }
            else
                fill.height += background.height;
        }
        else
            flushFill();
        if (shown.cells.empty())
            for (int column = 0; column < columns; ++column)
                shown.cells.push_back(m_list.GetItemText(item, column));
        shown.cells.resize(size_t(columns));
        row.cells = std::move(shown.cells);
    }
    flushFill();

    if (!rows.empty())
    {
        drawRules(dc, m_list, edges, rows, first > 0, m_rows->GetClientSize());
        dc.SetFont(m_list.GetFont());
        if (const wxString font = dc.GetFont().GetNativeFontInfoDesc();
            font != m_widthsFont || m_textWidths.size() > maxKeptWidths)
        {
            m_textWidths.clear();
            m_widthsFont = font;
        }
        drawTexts(dc, m_list, edges, rows, m_textWidths);
    }

    // The list frames its current row while it has the keyboard.
    if (m_focused && current >= first && current < end)
    {
        const wxRect& row = rows[size_t(current - first)].rect;
        wxRendererNative::Get().DrawItemSelectionRect(m_rows, dc, {row.x, row.y - 1, row.width, pitch},
                                                      wxCONTROL_CURRENT | wxCONTROL_FOCUSED);
    }
}

eListRowsPainter::eHeadingButton& eListRowsPainter::headingButton(int width, int height, int flags)
{
    const auto key = std::tuple{width, height, flags};
    if (const auto known = m_buttons.find(key); known != m_buttons.end())
        return known->second;
    if (m_buttons.size() >= maxHeadingButtons)
        m_buttons.clear();
    // Drawn on nothing, so that the picture lays over the window as the theme's drawing would.
    wxImage clear{width, height};
    clear.InitAlpha();
    std::fill_n(clear.GetAlpha(), size_t(width) * size_t(height), 0);
    wxBitmap button{clear, 32};
    {
        wxMemoryDC dc{button};
        wxRendererNative::Get().DrawHeaderButton(m_headings, dc, wxRect{0, 0, width, height}, flags);
    }
    return m_buttons.emplace(key, eHeadingButton{button, {}}).first->second;
}

void eListRowsPainter::paintHeadings(wxPaintEvent& event)
{
    // Images beside the headings, a sort arrow and a layout from the right the list draws itself.
    const int columns = m_list.GetColumnCount();
    std::vector<wxListItem> items(static_cast<size_t>(columns));
    bool ownPainting = m_list.GetSortIndicator() >= 0 || m_headings->GetLayoutDirection() == wxLayout_RightToLeft ||
                       m_headings->GetContentScaleFactor() != 1;
    for (int column = 0; column < columns && !ownPainting; ++column)
    {
        items[size_t(column)].SetMask(wxLIST_MASK_TEXT | wxLIST_MASK_WIDTH | wxLIST_MASK_FORMAT | wxLIST_MASK_IMAGE);
        m_list.GetColumn(column, items[size_t(column)]);
        ownPainting = items[size_t(column)].GetImage() >= 0;
    }
    if (ownPainting)
        return event.Skip();

    wxPaintDC dc{m_headings};
    dc.SetFont(m_headings->GetFont());
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(m_headings->GetForegroundColour());
    // The headings scroll sideways with the rows.
    int unit = 0;
    int start = 0;
    m_list.GetScrollPixelsPerUnit(&unit, nullptr);
    m_list.GetViewStart(&start, nullptr);
    const int scrolled = unit * start;
    const wxSize size = m_headings->GetClientSize();
    const int end = size.x + scrolled;
    const int disabled = m_list.IsEnabled() ? 0 : int{wxCONTROL_DISABLED};
    const int margin = headingTextMargin;
    // A picture handed to the graphics context is copied each time, and one made for it once.
    wxGraphicsContext* context = dc.GetGraphicsContext();
    const auto drawButton = [&](int width, int flags, int at) {
        eHeadingButton& button = headingButton(width, size.y, flags);
        if (!context)
            return dc.DrawBitmap(button.picture, at, 0, true);
        if (button.forContext.IsNull())
            button.forContext = context->CreateBitmap(button.picture);
        context->DrawBitmap(button.forContext, at, 0, width, size.y);
    };

    int x = 0;
    for (int column = 0; column < columns && x < end; ++column)
    {
        const wxListItem& item = items[size_t(column)];
        const int width = item.GetWidth();
        // The theme draws the first heading otherwise.
        const int flags = disabled | (column == 0 ? int{wxCONTROL_SPECIAL} : 0);
        if (width > 0)
            drawButton(width, flags, x - scrolled);
        if (const wxString& text = item.GetText(); !text.empty() && width > 0)
        {
            const wxSize label = textSize(dc, text);
            int aligned = x;
            // Aligned only where there is room for it.
            if (label.x + 2 * margin < width)
            {
                if (item.GetAlign() == wxLIST_FORMAT_CENTRE)
                    aligned = x + (width - label.x - 2 * margin) / 2;
                else if (item.GetAlign() == wxLIST_FORMAT_RIGHT)
                    aligned = x + width - label.x - 2 * margin;
            }
            dc.SetClippingRegion(x - scrolled, 0, width, size.y);
            drawTextUnmeasured(dc, text, {aligned + margin - scrolled, (size.y - label.y) / 2});
            dc.DestroyClippingRegion();
        }
        x += width;
    }
    // What is left right of the last heading is one more button, as the theme draws the last.
    if (x < end)
        drawButton(end - x, wxCONTROL_DIRTY, x - scrolled);
}
