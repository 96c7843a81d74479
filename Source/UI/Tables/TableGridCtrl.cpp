#include "UI/Tables/TableGridCtrl.h"

#include "Common/Numbers.h"
#include "Platform/DisplaySurface.h"
#include "UI/Tables/TableTextCtrl.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/log.h>
#include <wx/scrolbar.h>

#include <optional>

namespace
{
constexpr int unlimitedHeight = 9999;
// The bar that an embedded grid draws below its columns when they scroll.
constexpr int embeddedBarHeight = 10;
constexpr size_t fewRectangles = 8;

// Beyond that many rectangles in the stale region, finding the boxes would cost more than painting the grid.
constexpr size_t manyRectangles = 32;

int64_t areaOf(const wxRect& rect)
{
    return int64_t{rect.width} * rect.height;
}

// Boxes that cover the region, few enough to be painted each with a clip of its own: a region of many rectangles makes
// each fill pass through all of them. Two boxes become one where that adds little area, so that the long strips of a
// moved cross-hair stay apart from the cell that a key changed, and the grid is not painted whole for them.
std::vector<wxRect> coveringBoxes(const wxRegion& region)
{
    std::vector<wxRect> boxes;
    for (wxRegionIterator part{region}; part && boxes.size() <= manyRectangles; ++part)
        boxes.push_back(part.GetRect());
    if (boxes.size() > manyRectangles)
        return {region.GetBox()};
    for (bool joined = true; joined;)
    {
        joined = false;
        for (size_t i = 0; i < boxes.size() && !joined; ++i)
            for (size_t j = i + 1; j < boxes.size() && !joined; ++j)
            {
                const wxRect both = boxes[i].Union(boxes[j]);
                if (areaOf(both) <= 2 * (areaOf(boxes[i]) + areaOf(boxes[j])))
                {
                    boxes[i] = both;
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
    }
    if (boxes.size() > fewRectangles)
        return {region.GetBox()};
    return boxes;
}
} // namespace

eTableGridCtrl::eTableGridCtrl(wxWindow* parent, eTableConfig* config, bool embedded) : m_embedded{embedded}
{
    // The program gave the keys their actions at its start, before it read the user's; a grid of its own, in a dialog
    // or a test, has them with their defaults.
    addKeyActions();
    if (embedded)
    {
        Hide();
        m_request.maxFontSize = eLayoutRequest::minFontSize;
        m_request.leastFontSize = eLayoutRequest::readableFontSize;
        m_request.scrollBarSize = embeddedBarHeight;
        m_request.available = {parent->GetClientSize().x, unlimitedHeight};
    }
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxWANTS_CHARS);
    m_editor.setConfig(config);
    m_font = GetFont();
    if (embedded)
        return;

    m_xBar = new wxScrollBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_HORIZONTAL};
    m_yBar = new wxScrollBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSB_VERTICAL};
    m_request.scrollBarSize = std::max(m_yBar->GetBestSize().x, m_xBar->GetBestSize().y);
    for (const auto& [bar, axis] : {std::pair{m_xBar, eAxis::x}, {m_yBar, eAxis::y}})
    {
        bar->Hide();
        for (const auto& type :
             {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP,
              wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
            bar->Bind(type, [this, axis](wxScrollEvent& event) { onScrollBar(axis, event.GetPosition()); });
    }

    Bind(wxEVT_PAINT, &eTableGridCtrl::onPaint, this);
    Bind(wxEVT_MOUSEWHEEL, &eTableGridCtrl::onWheel, this);
    Bind(wxEVT_KEY_DOWN, &eTableGridCtrl::onKeyDown, this);
    Bind(wxEVT_CHAR_HOOK, &eTableGridCtrl::onCharHook, this);
    for (const auto& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOTION})
        Bind(type, &eTableGridCtrl::onMouse, this);
    for (const auto& type : {wxEVT_SET_FOCUS, wxEVT_KILL_FOCUS})
        Bind(type, [this](wxFocusEvent& event) {
            CallAfter(&eTableGridCtrl::refreshGrid);
            event.Skip();
        });
    Bind(wxEVT_SIZE, [this](wxSizeEvent&) {
        if (GetClientSize() != m_request.available)
            commitEdit(true);
        refreshGrid();
    });
}

eTableGridCtrl::~eTableGridCtrl()
{
    cancelEdit(false);
    if (m_textWindow)
        m_textWindow->Destroy();
}

void eTableGridCtrl::setConfig(eTableConfig* config)
{
    cancelEdit(false);
    m_editor.setConfig(config);
    refreshGrid();
}

void eTableGridCtrl::setLayoutSlack(float columnSlack, float rowSlack)
{
    m_request.columnSlack = columnSlack;
    m_request.rowSlack = rowSlack;
}

void eTableGridCtrl::setFollowLive(bool follow)
{
    if (std::exchange(m_followLive, follow) == follow)
        return;
    cancelEdit(isEditing());
    m_editor.selection().collapse();
    refreshGrid();
}

void eTableGridCtrl::updateLayout()
{
    if (!m_embedded)
        m_request.available = GetClientSize();
    m_request.tableSize = {};
    if (m_editor.hasCells())
    {
        const eTableConfig& config = m_editor.config();
        m_request.tableSize = {config.getColumns(), config.getRows()};
        m_request.cellFormat = config.getNumberFormat();
        m_request.xFormat = config.getAxisFormat(eAxis::x);
        m_request.yFormat = config.getAxisFormat(eAxis::y);
    }
    if (m_request == m_layout.request)
        return;

    const wxPoint hostOrigin = m_layout.origin;
    m_layout.layout(*this, m_request);
    if (m_embedded)
        m_layout.origin = hostOrigin;
    m_revealCursor = true;
}

bool eTableGridCtrl::isDrawnActive() const
{
    if (m_embedded)
        return m_hostEditing;
    return m_host ? m_host->isTableActive() : HasFocus() || isEditing();
}

eTableScene eTableGridCtrl::captureScene()
{
    updateLayout();
    if (m_editor.hasCells())
    {
        eTableConfig& config = m_editor.config();
        config.updateValueRange();
        // What is being typed is meant for the cells that were selected when the typing began.
        if (m_followLive && !isEditing())
            m_editor.selection().follow(config.getXCursor(), config.getYCursor());
        // Otherwise the view stays where the scroll bars or the wheel have put it.
        const eCellPosition cursor = m_editor.selection().cursor();
        if (std::exchange(m_revealCursor, false) || std::exchange(m_revealedCursor, cursor) != cursor)
            m_layout.scrollTo(cursor);
    }
    return {m_editor, m_layout, {isDrawnActive(), m_followLive}};
}

void eTableGridCtrl::refreshGrid()
{
    const eTableScene previous = std::exchange(m_scene, captureScene());
    updateScrollBars();
    if (const wxRegion changed = m_scene.differenceTo(previous); !changed.IsEmpty())
    {
        if (m_embedded)
            GetParent()->Refresh();
        else
        {
            m_stale.Union(changed);
            for (wxRegionIterator part{changed}; part; ++part)
                RefreshRect(part.GetRect(), false);
        }
    }
    if (!m_scene.hasSameContent(previous))
        contentChanged.emit();
}

void eTableGridCtrl::updateScrollBars()
{
    if (m_embedded)
        return;
    const wxSize room = m_layout.room();
    const eLineLayout& columns = m_layout.columns;
    const eLineLayout& rows = m_layout.rows;
    // The toolkit cannot draw a bar shorter than its buttons and thumb.
    const bool hasCells = m_editor.hasCells();
    m_xBar->Show(hasCells && columns.scrolls() && room.x >= m_xBar->GetBestSize().x);
    m_yBar->Show(hasCells && rows.scrolls() && room.y >= m_yBar->GetBestSize().y);
    if (m_xBar->IsShown())
    {
        m_xBar->SetSize(0, m_layout.barsAt().y, room.x, m_layout.scrollBars.y);
        m_xBar->SetScrollbar(columns.firstFull, columns.fullCount, columns.count, std::max(columns.fullCount - 1, 1));
    }
    // The rows count from the bottom, and the bar from the top.
    if (m_yBar->IsShown())
    {
        m_yBar->SetSize(m_layout.barsAt().x, 0, m_layout.scrollBars.x, room.y);
        m_yBar->SetScrollbar(rows.count - rows.fullCount - rows.firstFull, rows.fullCount, rows.count,
                             std::max(rows.fullCount - 1, 1));
    }
}

void eTableGridCtrl::scrollView(eAxis axis, int lines)
{
    commitEdit(true);
    (axis == eAxis::x ? m_layout.columns : m_layout.rows).scrollBy(lines);
    refreshGrid();
}

void eTableGridCtrl::onScrollBar(eAxis axis, int position)
{
    const eLineLayout& lines = axis == eAxis::x ? m_layout.columns : m_layout.rows;
    const int first = axis == eAxis::x ? position : lines.count - lines.fullCount - position;
    if (first != lines.firstFull)
        scrollView(axis, first - lines.firstFull);
}

// The wheel scrolls the rows, and the columns when turned sideways, with Shift, or where all rows are in view.
void eTableGridCtrl::onWheel(wxMouseEvent& event)
{
    const bool sideways = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL;
    const eAxis axis = sideways || event.ShiftDown() || !m_layout.rows.scrolls() ? eAxis::x : eAxis::y;
    if (!m_editor.hasCells() || !(axis == eAxis::x ? m_layout.columns : m_layout.rows).scrolls())
        return event.Skip();

    m_wheelRotation += event.GetWheelRotation();
    const int notches = m_wheelRotation / std::max(event.GetWheelDelta(), 1);
    m_wheelRotation -= notches * event.GetWheelDelta();
    // Turned away from the user, the wheel shows what lies above, which are the higher rows, and to the left.
    const int lines = notches * std::max(event.GetLinesPerAction(), 1);
    if (lines != 0)
        scrollView(axis, axis == eAxis::y || sideways ? lines : -lines);
}

void eTableGridCtrl::updateCanvas()
{
    const wxSize size = GetClientSize();
    // The pixels in memory that the display server shares are shown without a conversion, a copy or a picture of
    // the toolkit's in between; a scaled screen has a bitmap of its scale.
    const bool onPixels = GetDPIScaleFactor() == 1;
    if (onPixels ? m_pixels.width() != size.x || m_pixels.height() != size.y
                 : !m_canvas.IsOk() || m_canvas.GetLogicalSize() != size)
    {
        if (onPixels)
        {
            m_pixels.resize(size.x, size.y);
            m_canvas = wxBitmap{};
        }
        else
        {
            m_canvas.CreateWithDIPSize(ToDIP(size), GetDPIScaleFactor(), 24);
            m_pixels.resize(0, 0);
        }
        m_stale = wxRect{size};
    }
    if (m_stale.IsEmpty())
        return;

    std::optional<wxMemoryDC> onBitmap;
    const std::unique_ptr<wxDC> drawing = onPixels ? m_pixels.drawingContext() : nullptr;
    wxDC& dc = drawing ? *drawing : onBitmap.emplace(m_canvas);
    // Where many cells changed, as when the value range moved and every cell's colour with it, their box is painted
    // whole. What lies in a box besides the stale parts is painted as it was.
    for (const wxRect& box : coveringBoxes(m_stale))
    {
        dc.DestroyClippingRegion();
        dc.SetDeviceClippingRegion(box);
        const wxRegion only{box};
        wxRegion background{box};
        background.Subtract(m_scene.opaqueCells(only));
        const wxColour colour = eTableScene::backgroundColour();
        if (eDirectFills direct{dc}; direct.fills() && colour.IsSolid())
            for (wxRegionIterator part{background}; part; ++part)
                direct.fill(part.GetRect(),
                            uint32_t{colour.Red()} << 16 | uint32_t{colour.Green()} << 8 | colour.Blue());
        else
        {
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(colour);
            for (wxRegionIterator part{background}; part; ++part)
                dc.DrawRectangle(part.GetRect());
        }
        m_scene.paint(dc, m_font, &only);
    }
    m_stale.Clear();
}

void eTableGridCtrl::onPaint(wxPaintEvent&)
{
    if (wxRect{GetClientSize()}.IsEmpty())
        return;
    // The canvas is the buffer, which each paint puts on the screen whole where it is asked to. The window is changed
    // once it is on the screen.
    if (!std::exchange(m_unbuffered, true))
        CallAfter([this] { paintWithoutBuffer(*this); });
    updateCanvas();
    if (m_canvas.IsOk())
        wxPaintDC{this}.DrawBitmap(m_canvas, 0, 0);
    else
        m_pixels.show(*this);
}

wxRect eTableGridCtrl::cellRect(eCellPosition position) const
{
    return m_layout.cellRect(position);
}

wxSize eTableGridCtrl::getRequiredSize()
{
    updateLayout();
    return m_layout.required;
}

void eTableGridCtrl::setOrigin(int x, int y)
{
    updateLayout();
    m_layout.origin = {x + m_layout.margin(), y};
}

void eTableGridCtrl::relayoutToWidth(int width)
{
    if (std::exchange(m_request.available.x, width) == width)
        return;
    cancelEdit(isEditing());
    refreshGrid();
}

void eTableGridCtrl::paintGrid(wxDC& dc, bool active)
{
    m_hostEditing = active;
    m_scene = captureScene();
    wxRect visible;
    dc.GetClippingBox(visible);
    const wxRegion only{visible};
    m_scene.paint(dc, m_font, &only);
    if (const wxRect track = embeddedBarTrack(); !track.IsEmpty())
    {
        const wxDCPenChanger noOutline{dc, *wxTRANSPARENT_PEN};
        const wxDCBrushChanger brush{dc, wxColour{drawnColour(eDrawnColour::tableHeader)}};
        dc.DrawRectangle(track);
        dc.SetBrush(wxColour{drawnColour(eDrawnColour::tableHeaderText)});
        const wxRect thumb = embeddedBarThumb();
        dc.DrawRoundedRectangle(thumb.Deflate(0, 2), 3);
    }
}

wxRect eTableGridCtrl::embeddedBarTrack() const
{
    if (!m_embedded || !m_layout.columns.scrolls() || m_layout.scrollBars.y == 0)
        return {};
    const wxRect cells = m_layout.cellArea();
    return {cells.x, m_layout.origin.y + m_layout.required.y, cells.width, m_layout.scrollBars.y};
}

wxRect eTableGridCtrl::embeddedBarThumb() const
{
    const wxRect track = embeddedBarTrack();
    const eLineLayout& columns = m_layout.columns;
    if (track.IsEmpty() || columns.count == 0)
        return {};
    const int left = track.x + track.width * columns.firstFull / columns.count;
    const int right = track.x + track.width * (columns.firstFull + columns.fullCount) / columns.count;
    return {left, track.y, std::max(right - left, 1), track.height};
}

int eTableGridCtrl::embeddedHeight()
{
    updateLayout();
    return m_layout.required.y + (m_layout.columns.scrolls() ? m_layout.scrollBars.y : 0);
}

eTableTextCtrl* eTableGridCtrl::textCtrl() const
{
    return static_cast<eTableTextCtrl*>(m_textWindow.get());
}

bool eTableGridCtrl::isEditing() const
{
    return textCtrl() && textCtrl()->isOpen();
}

void eTableGridCtrl::startEditAtCursor(const wxString& firstCharacter)
{
    const eCellPosition cursor = m_editor.selection().cursor();
    if (cursor.isCorner())
        return m_editor.selection().selectAll();
    if (m_editor.readOnly || (!cursor.isCell() && !m_editor.canReshape()))
        return;

    wxLogStatus("Cursor px = %d, py = %d", cursor.column, cursor.row);
    const eTableConfig& config = m_editor.config();
    const eAxis axis = cursor.row < 0 ? eAxis::x : eAxis::y;
    const wxString value =
        cursor.isCell() ? config.formatCellValue(config.getCell(cursor.column, cursor.row))
                        : formatDecimals(config.getBin(axis, cursor.along(axis)), config.getAxisFormat(axis).decimals);
    if (!m_textWindow)
        m_textWindow = new eTableTextCtrl{surface(), *this};
    m_layout.scrollTo(cursor);
    textCtrl()->open(cellRect(cursor), m_layout.fontSize, !cursor.isCell(),
                     firstCharacter.empty() ? value : firstCharacter, firstCharacter.empty());
}

void eTableGridCtrl::commitEdit(bool takeFocus)
{
    if (!isEditing())
        return;
    const wxString text = textCtrl()->GetValue();
    cancelEdit(takeFocus);
    m_editor.commitText(text);
    refreshGrid();
}

void eTableGridCtrl::cancelEdit(bool takeFocus)
{
    if (!isEditing())
        return;
    textCtrl()->close();
    if (takeFocus)
        surface()->SetFocus();
}
