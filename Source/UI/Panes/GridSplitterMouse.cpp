// The desktop grid's mouse handling: splitter drags and pane moves.

#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/ContainerPaneCaption.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/wx/IdleHandling.h"
#include "UI/wx/Theme.h"

#include <wx/panel.h>

#include <utility>

namespace
{
// A click on a caption should not flash the drop indicator.
constexpr int moveThreshold = 4;

// A horizontal list sets its tiles side by side, so its splitter moves left and right. A null tile
// means that the mouse is on no splitter, and the window then falls back to its default cursor.
wxCursor splitterCursor(const eGridTile* tileBeforeSplitter)
{
    if (!tileBeforeSplitter)
        return wxNullCursor;
    return tileBeforeSplitter->parent->horizontal ? wxCURSOR_SIZEWE : wxCURSOR_SIZENS;
}
} // namespace

void eGridSplitterWindow::bindMouse()
{
    Bind(wxEVT_LEFT_DOWN, &eGridSplitterWindow::onLeftDown, this);
    // The second press of a quick pair arrives as a double click and not as a press, so without
    // this line it would start no drag.
    Bind(wxEVT_LEFT_DCLICK, &eGridSplitterWindow::onLeftDown, this);
    Bind(wxEVT_MOTION, &eGridSplitterWindow::onMotion, this);
    Bind(wxEVT_LEFT_UP, &eGridSplitterWindow::onLeftUp, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { endDrag(); });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        if (!m_drag)
            SetCursor(wxNullCursor);
    });
    // However fast the mouse moves, the panes are laid out once per idle pass.
    receiveIdleEvents(*this);
    Bind(wxEVT_IDLE, [this](wxIdleEvent& event) {
        event.Skip();
        if (m_relayoutPending)
            relayout();
    });
}

void eGridSplitterWindow::connectCaption(eContainerPane* pane)
{
    wxWindow* caption = pane->captionBar();
    if (!caption)
        return;
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_MOTION})
        caption->Bind(type, [this, pane](wxMouseEvent& event) { onCaptionMouse(pane, event); });
}

void eGridSplitterWindow::onCaptionMouse(eContainerPane* pane, wxMouseEvent& event)
{
    // Skipped before the early return, so that the caption's own handling goes on whether or not a
    // move begins here.
    event.Skip();
    if (m_drag || !m_current)
        return;

    const bool onGrip = event.GetX() > eContainerPaneCaption::iconAreaWidth;
    pane->captionBar()->SetCursor(onGrip ? wxCursor{wxCURSOR_SIZING} : wxNullCursor);
    eGridTile* leaf = m_current->root.findTileOfPane(pane);
    // The event counts from the caption and the drag from the grid, which receives the later mouse
    // events through the capture. A press at (30, 5) on a leaf at (200, 50) is therefore kept as
    // (230, 55).
    if (leaf && onGrip && event.LeftDown())
        beginDrag({eDrag::eKind::PaneMove, leaf, leaf->rect.GetPosition() + event.GetPosition()}, wxCURSOR_SIZING);
}

void eGridSplitterWindow::onLeftDown(wxMouseEvent& event)
{
    if (m_drag || !m_current)
        return;
    if (eGridTile* tile = hitTestSplitter(m_current->root, event.GetPosition()))
        beginDrag({eDrag::eKind::Splitter, tile, event.GetPosition(), tile->w}, splitterCursor(tile));
}

void eGridSplitterWindow::onMotion(wxMouseEvent& event)
{
    if (!m_drag)
        SetCursor(splitterCursor(m_current ? hitTestSplitter(m_current->root, event.GetPosition()) : nullptr));
    else if (m_drag->kind == eDrag::eKind::Splitter)
        dragSplitter(event.GetPosition());
    else
        showDropIndicator(event.GetPosition());
}

void eGridSplitterWindow::onLeftUp(wxMouseEvent& event)
{
    if (!m_drag)
        return;

    if (m_drag->kind == eDrag::eKind::Splitter)
    {
        dragSplitter(event.GetPosition());
    }
    else if (const eDropTarget target = dropHitTest(m_current->root, *m_drag->tile, event.GetPosition());
             target.placement != PLACE_NONE)
    {
        // removeTile runs before insertTile reads the target's parent, which the removal may have
        // changed. The target itself stays valid, because collapsing a list moves the pointers to
        // tiles and not the tiles.
        insertTile(*target.leaf, target.placement, removeTile(*m_drag->tile));
    }
    endDrag();
    relayout();
}

void eGridSplitterWindow::beginDrag(const eDrag& drag, const wxCursor& cursor)
{
    m_drag = drag;
    SetCursor(cursor);
    CaptureMouse();
}

void eGridSplitterWindow::endDrag()
{
    if (!m_drag)
        return;
    // Cleared first, so that a call made while the steps below run finds no drag and returns.
    m_drag.reset();
    delete std::exchange(m_dropIndicator, nullptr);
    SetCursor(wxNullCursor);
    // When the capture was lost, there is nothing left to release, and wxWidgets asserts on a
    // release without a capture.
    if (HasCapture())
        ReleaseMouse();
}

void eGridSplitterWindow::dragSplitter(const wxPoint& position)
{
    eGridTile& tile = *m_drag->tile;
    const wxPoint moved = position - m_drag->pressPosition;
    // Measured from the press and not from the last motion, so clamping and rounding do not add
    // up. With a length of 200 at the press, a mouse 40 pixels further on asks for 240, whatever
    // was asked in between.
    const int requested = m_drag->pressLength + (tile.parent->horizontal ? moved.x : moved.y);
    const std::optional<int> length = clampTileLength(tile, requested, minimumPaneSize);
    if (!length || *length == tile.w)
        return;
    resizeTile(tile, *length, minimumPaneSize);
    m_relayoutPending = true;
}

void eGridSplitterWindow::showDropIndicator(const wxPoint& position)
{
    const wxPoint moved = position - m_drag->pressPosition;
    if (!m_dropIndicator)
    {
        // Two pixels across and one down make 3, which shows nothing; two and two make 4, which
        // does. Once the indicator exists the distance no longer counts, so it stays when the
        // mouse returns to where it was pressed.
        if (std::abs(moved.x) + std::abs(moved.y) < moveThreshold)
            return;
        // Made anew for each move, because only the youngest child is painted over all panes.
        m_dropIndicator = new wxPanel{this};
        m_dropIndicator->SetBackgroundColour(drawnColour(eDrawnColour::dropIndicator));
    }
    m_dropIndicator->SetSize(dropHitTest(m_current->root, *m_drag->tile, position).rect);
}
