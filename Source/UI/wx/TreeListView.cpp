// How wxTreeListCtrl2 looks, and what it does with the mouse and the keyboard.
#include "UI/wx/TreeListCtrl.h"

#include "UI/wx/DialogHelpers.h"
#include "UI/wx/DistinctNames.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/TreeListNode.h"

#include <wx/dcclient.h>
#include <wx/tooltip.h>

namespace
{
constexpr int indent = 16;
constexpr int dragThreshold = 6;
constexpr int horizontalStep = 24;

void fill(wxDC& dc, const wxRect& area, eThemeColour colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(themeColour(colour));
    dc.DrawRectangle(area);
}

void outline(wxDC& dc, const wxRect& area)
{
    dc.SetPen(themeColour(eThemeColour::accent));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(area);
}

void drawChevron(wxDC& dc, const wxRect& area, bool expanded)
{
    const wxPoint right[] = {{-2, -4}, {2, 0}, {-2, 4}};
    const wxPoint down[] = {{-4, -2}, {0, 2}, {4, -2}};
    dc.SetPen(wxPen{themeColour(eThemeColour::dimText), 2});
    dc.DrawLines(3, expanded ? down : right, area.x + area.width / 2, area.y + area.height / 2);
}
}

void wxTreeListCtrl2::bindEvents()
{
    Bind(wxEVT_PAINT, &wxTreeListCtrl2::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &wxTreeListCtrl2::OnKeyDown, this);
    Bind(wxEVT_LEFT_UP, &wxTreeListCtrl2::OnLeftUp, this);
    Bind(wxEVT_MOTION, &wxTreeListCtrl2::OnMotion, this);
    // The toolkit reports the second press of a quick pair as a double click instead of a press,
    // so both must arrive here or the second of two fast clicks would be lost.
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN})
        Bind(type, &wxTreeListCtrl2::OnButtonDown, this);
    for (const auto& type : {wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP,
                             wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &wxTreeListCtrl2::OnScroll, this);
    for (const auto& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
    {
        Bind(type, [this](wxFocusEvent& event) {
            Refresh();
            event.Skip();
        });
    }
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxEvent&) { endDrag(); });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        // Fine wheels send parts of a notch, so the remainder is carried over. With a delta of 120
        // and 3 lines per action, a rotation of 30 adds 90, which is no step yet; the next makes
        // 180, one step, and 60 stay.
        m_wheelRest += event.GetWheelRotation() * event.GetLinesPerAction();
        const int steps = m_wheelRest / event.GetWheelDelta();
        m_wheelRest %= event.GetWheelDelta();
        if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
            scrollTo(m_firstRow - steps, m_offset);
        else
            scrollTo(m_firstRow, m_offset + steps * horizontalStep);
    });
    Bind(wxEVT_SIZE, [this](wxEvent&) {
        const wxSize size = GetClientSize();
        const int height = m_header->GetMinHeight();
        m_header->SetSize(0, 0, size.x, height);
        m_footer->SetSize(0, size.y - height, size.x, height);
        scrollTo(m_firstRow, m_offset); // At once: a bar without room must be gone before GTK lays it out.
    });
}

wxRect wxTreeListCtrl2::rowArea() const
{
    const wxSize size = GetClientSize();
    const int top = m_header->GetMinHeight();
    // The footer is given the header's height, so while shown it takes `top` a second time. A
    // window too low for both yields a height of 0, not a negative one.
    return {0, top, size.x, std::max(size.y - (m_footer->IsShown() ? 2 * top : top), 0)};
}

int wxTreeListCtrl2::rowsPerPage() const
{
    // Counts whole rows only: 205 pixels with rows of 20 give 10. It is at least 1, so that paging
    // moves and the range in ensureVisible stays valid.
    return std::max(rowArea().height / m_rowHeight, 1);
}

wxRect wxTreeListCtrl2::cellRect(int row, int column) const
{
    wxRect cell = rowArea();
    cell.y += (row - m_firstRow) * m_rowHeight;
    cell.height = m_rowHeight;
    if (column < 0)
        return cell;
    cell.x = -m_offset;
    for (int i = 0; i < column; ++i)
        cell.x += GetColumnWidth(i);
    cell.width = GetColumnWidth(column);
    return cell;
}

int wxTreeListCtrl2::GetColumnBestWidth(int column) const
{
    const wxFont bold = makeBoldFont(GetFont());
    int best = 0;
    // The visitor returns true for each node, so children of closed rows count too and the width
    // still fits once they are opened.
    m_root->walk([&](const Node& item) {
        if (column < std::ssize(item.texts) && (item.depth >= 0 || column > 0))
        {
            int width = 0;
            GetTextExtent(item.texts[column], &width, nullptr, nullptr, nullptr, item.bold ? &bold : nullptr);
            // Padding on both sides. In column 0 the left one is then replaced by the chevron's
            // room: at depth 1 without an icon, 2 + 2 * 16 + 3 = 37 pixels. This must follow the
            // layout in textCell, or the best width would cut texts.
            width += 2 * eDarkModeHeader::cellPadding + 1;
            // As the row is drawn: the chevron's room at the item's depth, and the icon.
            if (column == 0)
                width += 2 + (item.depth + 1) * indent + 3 - eDarkModeHeader::cellPadding +
                         (item.image >= 0 && item.image < std::ssize(m_images) ? eIconLibrary::iconSize + 5 : 0);
            best = std::max(best, width);
        }
        return true;
    });
    return best;
}

// Rows without children get this room too, because icon and text are placed from its right edge.
// At depth 2 it starts 2 + 2 * 16 = 34 pixels into the first cell. `row` must be a valid index
// into rows().
wxRect wxTreeListCtrl2::buttonRect(int row) const
{
    const wxRect cell = cellRect(row, 0);
    return {cell.x + 2 + rows()[row]->depth * indent, cell.y, indent, cell.height};
}

wxTreeItemId wxTreeListCtrl2::HitTest(wxPoint point, int* column) const
{
    const int row = m_firstRow + (point.y - rowArea().y) / m_rowHeight;
    // A point just above the rows can divide to 0 and would pass for the first row shown, so the
    // area is checked as well.
    if (!rowArea().Contains(point) || row >= std::ssize(rows()))
        return {};
    for (int i = 0; column && i < std::ssize(m_header->columns()); ++i)
    {
        // The last column that starts at or before the point wins, so the empty space after the
        // last column counts as that column. `column` keeps the caller's value when no row is hit.
        if (point.x >= cellRect(row, i).x)
            *column = i;
    }
    return rows()[row];
}

wxRect wxTreeListCtrl2::GetBoundingRect(wxTreeItemId item, int column) const
{
    const int row = rowOf(node(item));
    return row < 0 ? wxRect{} : cellRect(row, column);
}

void wxTreeListCtrl2::updateScrollbars()
{
    m_scrollbarsStale = false;
    scrollTo(m_firstRow, m_offset);
}

void wxTreeListCtrl2::scrollTo(int firstRow, int offset)
{
    const int count = static_cast<int>(rows().size()), width = rowArea().width;
    // The upper limit is negative when the rows do not fill a page, and std::clamp must not be
    // given such a range. 3 rows on a page of 10 give min(firstRow, -7), then max with 0, so the
    // list stays at its top.
    m_firstRow = std::max(std::min(firstRow, count - rowsPerPage()), 0);
    m_offset = std::max(std::min(offset, m_header->totalWidth() - width), 0);
    updateScrollbar(this, wxVERTICAL, m_firstRow, rowsPerPage(), count);
    updateScrollbar(this, wxHORIZONTAL, m_offset, width, m_header->totalWidth());
    m_header->setOffset(m_offset);
    m_footer->setOffset(m_offset);
    Refresh();
}

void wxTreeListCtrl2::ensureVisible(int row)
{
    // Scrolls no further than needed. With 10 rows to a page and m_firstRow at 3, row 25 allows 16
    // to 25 and scrolls to 16, row 2 scrolls to 2, and row 8 changes nothing.
    if (row >= 0)
        scrollTo(std::clamp(m_firstRow, row - rowsPerPage() + 1, row), m_offset);
}

void wxTreeListCtrl2::OnScroll(wxScrollWinEvent& event)
{
    const int position = GetScrollPos(event.GetOrientation());
    if (event.GetOrientation() == wxVERTICAL)
        scrollTo(position, m_offset);
    else
        scrollTo(m_firstRow, position);
}

void wxTreeListCtrl2::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{this};
    dc.SetBackground(themeColour(eThemeColour::window));
    dc.Clear();
    const int end = std::min(m_firstRow + rowsPerPage() + 1, static_cast<int>(rows().size()));
    for (int row = m_firstRow; row < end; ++row)
        paintRow(dc, row);
}

// Later drawing covers earlier, so the background comes first and the outline last. Stripes go by
// the row's index in the whole list and therefore move with the rows when scrolling.
void wxTreeListCtrl2::paintRow(wxDC& dc, int row)
{
    const Node& item = *rows()[row];
    if (item.selected)
        fill(dc, cellRect(row, -1), HasFocus() ? eThemeColour::selection : eThemeColour::inactiveSelection);
    else if (row % 2 && (m_style & wxTR_ROW_LINES))
        fill(dc, cellRect(row, -1), eThemeColour::stripe);

    const wxRect button = buttonRect(row);
    if (!item.children.empty())
        drawChevron(dc, button, item.expanded);
    if (item.image >= 0 && item.image < std::ssize(m_images))
        dc.DrawBitmap(m_images[item.image].GetBitmapFor(this), button.GetRight() + 3,
                      button.y + (button.height - eIconLibrary::iconSize) / 2, true);

    dc.SetFont(item.bold ? makeBoldFont(GetFont()) : GetFont());
    dc.SetTextForeground(themeColour(eThemeColour::text));
    for (int column = 0; column < std::min(std::ssize(item.texts), std::ssize(m_header->columns())); ++column)
    {
        const wxRect cell = textCell(row, column);
        drawCellText(dc, shownText(dc, item, column, cell.width), cell, m_header->columns()[column].alignment);
    }

    // The drop row gets its outline even without the focus, and on that row it replaces the
    // outline of the current cell.
    if (row == m_dropRow)
        outline(dc, cellRect(row, -1));
    else if (&item == m_current && m_currentColumn >= 0 && HasFocus())
        outline(dc, cellRect(row, m_currentColumn));
}

wxRect wxTreeListCtrl2::textCell(int row, int column) const
{
    wxRect cell = cellRect(row, column).Deflate(eDarkModeHeader::cellPadding, 0);
    if (column != 0)
        return cell;
    const Node& item = *rows()[row];
    int textLeft = buttonRect(row).GetRight() + 3;
    if (item.image >= 0 && item.image < std::ssize(m_images))
        textLeft += eIconLibrary::iconSize + 5;
    // GetRight is the last pixel inside, hence the + 1. In a column too narrow for indent and icon
    // the width turns negative, and any text then counts as too wide.
    return {textLeft, cell.y, cell.GetRight() + 1 - textLeft, cell.height};
}

wxString wxTreeListCtrl2::shownText(const wxDC& dc, const Node& item, int column, int width) const
{
    const wxString& text = item.texts[column];
    if (column != 0 || !item.parent || dc.GetTextExtent(text).x <= width)
        return text;
    std::vector<wxString> siblings;
    for (const auto& sibling : item.parent->children)
    {
        if (!sibling->texts.empty())
            siblings.push_back(sibling->texts[0]);
    }
    return shortenDistinctly(text, siblings, width, dc);
}

// A text cut short is read whole in the tool tip of its cell.
void wxTreeListCtrl2::showCutTextInToolTip(wxPoint point)
{
    int column = -1;
    const Node* item = node(HitTest(point, &column));
    wxString whole;
    if (item && column >= 0 && column < std::ssize(item->texts))
    {
        wxClientDC dc{this};
        dc.SetFont(item->bold ? makeBoldFont(GetFont()) : GetFont());
        if (dc.GetTextExtent(item->texts[column]).x > textCell(rowOf(item), column).width)
            whole = item->texts[column];
    }
    if (whole.empty())
        UnsetToolTip();
    else if (!GetToolTip() || GetToolTip()->GetTip() != whole)
        SetToolTip(whole);
}

void wxTreeListCtrl2::activate(Node* item)
{
    wxTreeEvent event{wxEVT_TREE_ITEM_ACTIVATED};
    event.SetItem(item);
    // The handler may have taken the item out of the list, so its row is looked up after `send`
    // and before `expanded` is read.
    if (!send(std::move(event)) && rowOf(item) >= 0)
        setExpanded(item, !item->expanded);
}

void wxTreeListCtrl2::showMenu(wxPoint point)
{
    wxTreeEvent event{wxEVT_TREE_ITEM_MENU};
    event.SetItem(m_current);
    event.SetPoint(point);
    send(std::move(event));
}

// Right opens a row and Left closes it. Where that does not apply they move between columns, or Left to the parent.
void wxTreeListCtrl2::moveSideways(int direction)
{
    const bool opening = direction > 0;
    // Right on an open row, or Left on a closed one, falls through to the column move. From
    // m_currentColumn 2 Left goes to 1; from 0 it would reach -1, so the parent is selected
    // instead.
    if (GetCurrentColumn() == 0 && !m_current->children.empty() && m_current->expanded != opening)
        setExpanded(m_current, opening);
    else if (m_currentColumn >= 0 && m_currentColumn + direction >= 0)
        SetCurrentColumn(m_currentColumn + direction);
    else if (!opening)
        SelectItem(m_current->parent);
}

void wxTreeListCtrl2::OnKeyDown(wxKeyEvent& event)
{
    wxTreeEvent offered{wxEVT_TREE_KEY_DOWN};
    offered.SetItem(m_current);
    offered.SetKeyEvent(event);
    if (send(std::move(offered)) || HandleAsNavigationKey(event))
        return;
    if (rows().empty() || event.AltDown())
        return event.Skip();

    const int row = rowOf(m_current), last = static_cast<int>(rows().size()) - 1;
    // Clamping needs at least one row, which the test above ensures. Without a current row `row`
    // is -1: Down goes to 0, Up to -2 and so to 0, and Page Down with 10 rows to a page goes to 9.
    const auto moveTo = [&](int target) { setCurrent(rows()[std::clamp(target, 0, last)], event.ShiftDown(), false); };
    const int key = event.GetKeyCode();
    switch (key)
    {
    case WXK_UP: return moveTo(row - 1);
    case WXK_DOWN: return moveTo(row + 1);
    case WXK_PAGEUP: return moveTo(row - rowsPerPage());
    case WXK_PAGEDOWN: return moveTo(row + rowsPerPage());
    case WXK_HOME: return moveTo(0);
    case WXK_END: return moveTo(last);
    }

    if (row < 0)
        event.Skip();
    else if (key == WXK_LEFT || key == WXK_RIGHT)
        moveSideways(key == WXK_LEFT ? -1 : 1);
    else if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)
        activate(m_current);
    else if (key == WXK_MENU || key == WXK_WINDOWS_MENU)
        showMenu(cellRect(row, GetCurrentColumn()).GetBottomLeft());
    else if (key == 'A' && event.ControlDown() && (m_style & wxTR_MULTIPLE))
    {
        m_anchor = rows().front();
        setCurrent(rows().back(), true, false);
    }
    else
        event.Skip();
}

void wxTreeListCtrl2::OnButtonDown(wxMouseEvent& event)
{
    SetFocus();
    // A press left over from before must not start a drag, nor reduce the selection at the next
    // release.
    m_pressedAt.reset();
    int column = 0;
    Node* item = node(HitTest(event.GetPosition(), &column));
    if (!item)
        return;
    if (m_currentColumn >= 0)
        SetCurrentColumn(column);

    // The order of the cases matters: the chevron comes before the double click, so two fast
    // clicks on it toggle the row twice instead of activating it.
    if (event.RightDown())
    {
        // On a selected row the others stay selected, so the menu can be for them all.
        setCurrent(item, false, item->selected);
        showMenu(event.GetPosition());
    }
    else if (!item->children.empty() && buttonRect(rowOf(item)).Contains(event.GetPosition()))
        setExpanded(item, !item->expanded);
    else if (event.LeftDClick() && !event.HasAnyModifiers())
        activate(item);
    else if (event.ControlDown() && item->selected && (m_style & wxTR_MULTIPLE))
    {
        item->selected = false;
        const std::vector<wxTreeItemId> rest = GetSelections();
        m_current = rest.empty() ? nullptr : node(rest.back());
        Refresh();
        wxTreeEvent changed{wxEVT_TREE_SEL_CHANGED};
        changed.SetItem(m_current);
        send(std::move(changed));
    }
    else
    {
        // A press on a selected row keeps the others until the release, so that they can be dragged together.
        if (!event.HasAnyModifiers())
            m_pressedAt = event.GetPosition();
        setCurrent(item, event.ShiftDown(), event.ControlDown() || (item->selected && !event.ShiftDown()));
    }
}

void wxTreeListCtrl2::OnMotion(wxMouseEvent& event)
{
    // Only vertical movement counts, and it must pass the threshold: 6 pixels are still a click, 7
    // begin a drag.
    if (m_pressedAt && event.LeftIsDown() && std::abs(event.GetY() - m_pressedAt->y) > dragThreshold)
    {
        // Cleared first, so the handler is asked once per press and OnLeftUp no longer reduces the
        // selection.
        m_pressedAt.reset();
        wxTreeEvent begin{wxEVT_TREE_BEGIN_DRAG, GetId()};
        begin.SetItem(m_current);
        begin.SetEventObject(this);
        // Vetoed in advance: a drag begins only if a handler calls Allow.
        begin.Veto();
        ProcessWindowEvent(begin);
        m_dragging = begin.IsAllowed();
        if (m_dragging)
            CaptureMouse();
    }
    if (!m_dragging)
        return showCutTextInToolTip(event.GetPosition());
    // 1 below the rows, -1 above them and 0 among them, so a mouse move beyond an edge scrolls by
    // one row.
    const int beyond = (event.GetY() > rowArea().GetBottom()) - (event.GetY() < rowArea().y);
    scrollTo(m_firstRow + beyond, m_offset);
    // Comes after scrolling, because HitTest counts from m_firstRow. The repaint that scrollTo
    // asked for happens later and finds the new row.
    m_dropRow = rowOf(node(HitTest(event.GetPosition())));
}

void wxTreeListCtrl2::OnLeftUp(wxMouseEvent& event)
{
    // A press still waiting here did not become a drag, so it was a plain click and only the
    // current row stays selected.
    if (std::exchange(m_pressedAt, std::nullopt) && m_current && GetSelections().size() > 1)
        setCurrent(m_current, false, false);
    if (!m_dragging)
        return;
    // Done before the event is sent, so that a handler that opens a dialog does not find the mouse
    // still captured.
    endDrag();

    // A drop outside the control is the way to call a drag off.
    if (!GetClientRect().Contains(event.GetPosition()))
        return;
    wxTreeEvent end{wxEVT_TREE_END_DRAG};
    end.SetItem(HitTest(event.GetPosition()));
    end.SetPoint(event.GetPosition());
    send(std::move(end));
}

void wxTreeListCtrl2::endDrag()
{
    // This also runs when the capture has already been lost, and ReleaseMouse must not be called
    // without it.
    if (HasCapture())
        ReleaseMouse();
    m_dragging = false;
    m_dropRow = -1;
    Refresh();
}
