/*
 * Tab strip commands become edits of theGraphTabs, paint events settle the view and draw the
 * current tab, and mouse events go on to the tab's drawer or the viewport. Edits begun in the
 * strip set m_editingTabs, so that the list's changed signal rebuilds the strip only for changes
 * made elsewhere. Requests that need the width wait in members until the next paint, which takes
 * each once. m_drawer is set only in OnTabChanged, and painting and the mouse need it, so a tab
 * must be selected first.
 */
#include "UI/Graphs/GraphContainer.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Core/Communication.h"
#include "Model/Log/LogStore.h"
#include "Platform/NativePixels.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/GraphTabs.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/OwnAttributes.h"

#include <wx/dcclient.h>

#include <cmath>

namespace
{
// The cast is unchecked: tab data must be an eGraphLogDrawer, as the methods below make it.
eGraphTab& tabOf(const eTabData& data)
{
    return static_cast<eGraphLogDrawer&>(*data).tab();
}

// Of a strip, beside the lines of its legend.
constexpr int leastStripHeight = 50;
constexpr int legendPadding = 8;
}

eGraphContainer::eGraphContainer(wxWindow* parent, eGraphLogWindow& owner)
    : wxWindow{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE, "panel"},
      m_owner{owner}, m_surface{eGraphResources{owner.GetFont()}}
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    ownInheritedFontAndColour(*this);
    Bind(wxEVT_PAINT, &eGraphContainer::onPaint, this);
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_DCLICK,
                             wxEVT_RIGHT_DOWN, wxEVT_MOTION})
        Bind(type, &eGraphContainer::onMouse, this);
}

void eGraphContainer::setTabWindow(eTabWindow* tabWindow)
{
    m_tabWindow = tabWindow;
    rebuildTabs({});
    // Subscribed after the first rebuild, because the handler reads the tab's name from m_drawer.
    m_tabsChanged = theGraphTabs->changed.subscribe([this] {
        if (!m_editingTabs)
            rebuildTabs(m_drawer->tab().name);
    });
}

void eGraphContainer::selectTabByName(const wxString& name)
{
    rebuildTabs(name);
}

// `wantedTab` is a copy, so it outlives the drawer it was read from. The count is taken before the
// tab is appended and so is that tab's index: with A, B, C and C wanted, it is 2. Without a match
// it stays 0.
void eGraphContainer::rebuildTabs(wxString wantedTab)
{
    m_tabWindow->removeAllTabs();
    int wantedIndex = 0;
    for (const std::shared_ptr<eGraphTab>& tab : theGraphTabs->tabs())
    {
        if (tab->name == wantedTab)
            wantedIndex = m_tabWindow->tabs().count();
        m_tabWindow->appendTab(tab->name, std::make_shared<eGraphLogDrawer>(tab), false);
    }
    m_tabWindow->selectTab(wantedIndex, true);
}

void eGraphContainer::OnTabChanged(int, eTabData data, bool)
{
    m_drawer = std::static_pointer_cast<eGraphLogDrawer>(data);
    Refresh();
}

eTabData eGraphContainer::addTab(int, const wxString& name)
{
    // Holds until the return value is made, so a change signalled within the call does not rebuild
    // the strip.
    const eScopedValue editing{m_editingTabs, true};
    return std::make_shared<eGraphLogDrawer>(theGraphTabs->addGraphTab(eGraphTab{name}));
}

eTabData eGraphContainer::OnTabDuplicated(int index, eTabData data, const wxString& name)
{
    const eScopedValue editing{m_editingTabs, true};
    eGraphTab copy = tabOf(data);
    copy.name = name;
    return std::make_shared<eGraphLogDrawer>(theGraphTabs->insertGraphTab(std::move(copy), index + 1));
}

void eGraphContainer::OnTabClosed(int, eTabData data)
{
    const eScopedValue editing{m_editingTabs, true};
    theGraphTabs->removeGraphTab(tabOf(data));
}

void eGraphContainer::onTabRenamed(int, eTabData data, const wxString& name, bool)
{
    const eScopedValue editing{m_editingTabs, true};
    theGraphTabs->renameGraphTab(tabOf(data), name);
}

void eGraphContainer::moveTabLeft(int, eTabData data)
{
    const eScopedValue editing{m_editingTabs, true};
    theGraphTabs->moveGraphTabLeft(tabOf(data));
}

void eGraphContainer::moveTabRight(int, eTabData data)
{
    const eScopedValue editing{m_editingTabs, true};
    theGraphTabs->moveGraphTabRight(tabOf(data));
}

void eGraphContainer::addBookmark()
{
    eGraphViewport& viewport = m_owner.viewport();
    // Read before the prompt opens, so the bookmark keeps its place whatever happens to the
    // selection meanwhile. Without a selection both ends are the cursor.
    const eTickRange span = viewport.range().value_or(eTickRange{viewport.cursorTick(), viewport.cursorTick()});
    const int startTick = saturate<int>(span.first);
    const int endTick = saturate<int>(span.last);

    const wxString text = thePrompter->askText({"Enter bookmark text:"}).value_or(wxString{});
    theLogStore->addBookmark(startTick, endTick, text);
    theCommManager->addBookmarkPacket(startTick, endTick, text);
    viewport.clearSelection();
}

void eGraphContainer::onPaint(wxPaintEvent&)
{
    eGraphViewport& viewport = m_owner.viewport();
    // The width comes first, because the zoom, the cursor and the scrolling below depend on it.
    viewport.setWidth(GetClientSize().x - graphStyle::plotLeft);
    if (const std::optional<int> span = std::exchange(m_wantedSpan, std::nullopt))
        viewport.zoomToSpan(*span);
    const bool live = theCommManager->liveLog().liveLogging;
    const bool keep = std::exchange(m_keepCursor, false);
    const double cursorBefore = viewport.cursorTick();
    const double scrollBefore = viewport.scrollPosition();
    // The exchange stands first so that the request is used up in live logging too. Placing the
    // cursor outranks keeping it.
    if (std::exchange(m_placeCursor, false) || live)
        viewport.placeCursor(live);
    else if (keep)
        viewport.bringCursorIntoView();
    // The read-outs and the scroll bar were given the cursor and the view before the width was known.
    if (!live && (viewport.cursorTick() != cursorBefore || viewport.scrollPosition() != scrollBefore))
        CallAfter([this] { m_owner.updateView(); });

    // The canvas is the buffer: it shows each picture whole, at once. The window is changed once it is on the screen.
    if (!std::exchange(m_unbuffered, true))
        CallAfter([this] { paintWithoutBuffer(*this); });
    wxPaintDC dc{this};
    m_drawer->paint(dc, GetClientSize(), m_surface, viewport, m_owner.isActive());
    if (leastHeight() != GetMinSize().y)
        CallAfter(&eGraphContainer::keepLeastHeight);
}

int eGraphContainer::leastHeight() const
{
    if (!m_drawer)
        return 0;
    // Strips share the height in their proportions, so the one that needs most for its share sets it.
    double height = 0;
    for (const eGraphRow& row : m_drawer->tab().rows)
    {
        // With a line height of 15, six items need 6 * 15 + 8 = 98 pixels; at a share of 0.25 the
        // whole must be 392 high. Two items need only 38, so the least of 50 counts, and at a
        // share of 0.75 that asks for 67. The 392 wins. A share of zero is passed over, as it
        // cannot be divided by.
        const int least =
            std::max(leastStripHeight, row.itemCount() * m_surface.resources.legendLineHeight + legendPadding);
        if (row.heightFraction > 0)
            height = std::max(height, least / row.heightFraction);
    }
    return static_cast<int>(std::ceil(height)) + graphStyle::timeStripHeight;
}

// Outside the paint event: the scrolled parent lays itself out again.
void eGraphContainer::keepLeastHeight()
{
    const int least = leastHeight();
    // Several paints may have queued this call before the first one ran; the later ones end here.
    if (least == GetMinSize().y)
        return;
    SetMinSize({-1, least});
    GetParent()->FitInside();
    GetParent()->Layout();
}

void eGraphContainer::updateCursorFromMouse(const wxMouseEvent& event)
{
    // The click that closes a dialog or a menu can end over the plot.
    const bool pressed = event.LeftDown() || event.LeftDClick() || (m_leftPressedHere && event.LeftIsDown());
    // The old state is needed to tell a release that ends a press made here from a stray one,
    // which counts as a move. It is kept up in live logging too, though the viewport is then left
    // alone. The double click is tested first, since it also counts as pressed.
    const bool wasPressed = std::exchange(m_leftPressedHere, pressed);
    const ePointerAction action = event.LeftDClick()             ? ePointerAction::doubleClick
                                  : event.LeftUp() && wasPressed ? ePointerAction::release
                                  : pressed                      ? ePointerAction::drag
                                                                 : ePointerAction::move;
    if (!theCommManager->liveLog().liveLogging)
        m_owner.viewport().updateCursorFromMouse(action, event.GetX() - graphStyle::plotLeft, event.ShiftDown());
}

void eGraphContainer::onMouse(wxMouseEvent& event)
{
    if (event.ButtonDown())
        SetFocus();

    // Positive when the mouse goes left: from 120 to 110 gives 10. Taken at every event, so that a
    // pan starts from the last position and does not jump.
    const int moved = std::exchange(m_lastMouseX, event.GetX()) - event.GetX();
    if (event.RightDown())
    {
        // The shared pointer returned here keeps the drawer alive until the call ends, even if the
        // current tab changes during it.
        currentDrawer()->showContextMenu(*this, event.GetY(), m_surface.resources.legendLineHeight);
    }
    else if (event.MiddleDClick())
    {
        m_owner.zoomExtents();
    }
    else if (event.MiddleIsDown())
    {
        if (event.Dragging() && !theCommManager->liveLog().liveLogging)
            m_owner.viewport().pan(moved);
    }
    else if (!m_drawer->onMouse(*this, event))
    {
        updateCursorFromMouse(event);
    }

    // Moving means motion with no button held, so mere hovering does not update the whole view.
    if (!event.Moving())
        m_owner.updateView();
}
