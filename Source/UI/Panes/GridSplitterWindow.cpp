/*
 * Shows one desktop at a time as a tree of tiles whose leaves point to pane windows, and keeps
 * trees, windows and tabs in step. A loaded desktop has its leaves checked on arrival and gets its
 * panes when it is first shown or searched for a pane type. Switching saves the old desktop's
 * settings into its leaves, hides its panes, then lays out, fills and shows the new one's. The
 * grid window is the parent of the panes, while leaves hold plain pointers, and one pane may stand
 * in leaves of several desktops. For that reason settings live in the leaf, and a pane is
 * destroyed only after a search of the remaining desktops.
 */
#include "UI/Panes/GridSplitterWindow.h"

#include "Common/Trace.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/wx/Theme.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/region.h>
#include <wx/toplevel.h>

#include <algorithm>

eContainerPane* findPane(const std::vector<eContainerPane*>& panes, const ePaneId& id)
{
    const auto found = std::ranges::find(panes, id, &eContainerPane::paneId);
    return found == panes.end() ? nullptr : *found;
}

eGridSplitterWindow::eGridSplitterWindow(wxWindow* parent)
{
    // With this style the system does not erase the background first, so onPaint has to fill
    // whatever the panes leave uncovered.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS, "gridSplitter");
    SetOwnBackgroundColour(drawnColour(eDrawnColour::desktopBackground));
    SetMinSize({minimumPaneSize, minimumPaneSize});
    Bind(wxEVT_PAINT, &eGridSplitterWindow::onPaint, this);
    Bind(wxEVT_SIZE, &eGridSplitterWindow::onSize, this);
    // Once for all the panes that ask at a time, and never under a drag.
    Bind(wxEVT_PANE_WIDTHS_CHANGED, [this](wxCommandEvent&) {
        if (std::exchange(m_layoutAsked, true))
            return;
        CallAfter([this] {
            // Cleared before the layout, so that a pane whose widths change because of it can ask
            // for another one.
            m_layoutAsked = false;
            if (!m_drag)
                relayout();
        });
    });
    bindMouse();
}

void eGridSplitterWindow::appendDesktop(std::unique_ptr<eDesktop> desktop)
{
    eGridTile& root = m_desktops.emplace_back(std::move(desktop))->root;
    std::vector<ePaneId> ids;
    // leaves() returns a list of its own, so detaching a leaf does not disturb the loop. The
    // detached tile dies at once, as nobody takes the returned pointer.
    for (eGridTile* leaf : root.leaves())
    {
        // Brought to the factory's form before the comparison, so that two spellings of one pane
        // count as duplicates if the factory gives them the same id.
        leaf->paneId = thePaneFactory->idOfPaneFor(leaf->paneId);
        if (thePaneFactory->knows(leaf->paneId.type) && std::ranges::find(ids, leaf->paneId) == ids.end())
            ids.push_back(leaf->paneId);
        else
            leaf->parent->detachTile(*leaf);
    }
    root.collapseSingleChildLists();
}

void eGridSplitterWindow::buildPanes(eDesktop& desktop)
{
    if (std::exchange(desktop.panesBuilt, true))
        return;
    eGridTile& root = desktop.root;
    for (eGridTile* leaf : root.leaves())
    {
        eContainerPane* pane = findOrCreatePane(leaf->paneId);
        // A window has one place and size, so a pane can fill only one leaf of a desktop. A second
        // leaf that leads to the same pane is dropped.
        if (pane && !root.findTileOfPane(pane))
            leaf->pane = pane;
        else
            leaf->parent->detachTile(*leaf);
    }
    root.collapseSingleChildLists();
}

void eGridSplitterWindow::switchDesktop(int index)
{
    endDrag();
    // Has to run while m_current is still the old desktop, since the panes' present state belongs
    // to that desktop's leaves.
    saveCurrentSettings();
    theChildrenManager->hideAllPanes();
    theChildrenManager->clearPanes();

    m_current = m_desktops.at(index).get();
    buildPanes(*m_current);
    // Laid out while the panes are still hidden, so that they appear in their places and do not
    // jump there.
    relayout();
    for (eGridTile* leaf : m_current->root.leaves())
    {
        // Needs no null check: buildPanes has dropped the leaves that got no pane. A shared pane
        // takes on this desktop's settings here.
        leaf->pane->loadSettings(leaf->settings);
        leaf->pane->Show();
        theChildrenManager->addPane(leaf->pane);
    }
    theChildrenManager->activatePane(theChildrenManager->firstPaneOfCurrentDesktop());
    restoreFocus();
}

void eGridSplitterWindow::destroyAllPanes()
{
    endDrag();
    // Forgotten before the tiles and panes go, so that a size or paint event in between finds no
    // desktop.
    m_current = nullptr;
    m_desktops.clear();

    // The children include the panes that were released and are still waiting for their destruction.
    const std::vector<wxWindow*> children{GetChildren().begin(), GetChildren().end()};
    // Goes through a copy, because a child that is destroyed takes itself out of GetChildren().
    for (wxWindow* child : children)
        child->Destroy();
    Refresh();
}

void eGridSplitterWindow::saveCurrentSettings()
{
    if (!m_current)
        return;
    for (eGridTile* leaf : m_current->root.leaves())
        leaf->pane->saveSettings(leaf->settings);

    // A pane may have changed its path since its leaves were made.
    for (const auto& desktop : m_desktops)
    {
        for (eGridTile* leaf : desktop->root.leaves())
        {
            // A desktop not yet built has no panes in its leaves, and these keep the ids they were
            // loaded with.
            if (leaf->pane)
                leaf->paneId = leaf->pane->paneId();
        }
    }
}

std::vector<eContainerPane*> eGridSplitterWindow::collectAllPanes() const
{
    std::vector<eContainerPane*> panes;
    for (const auto& desktop : m_desktops)
    {
        for (eContainerPane* pane : desktop->root.collectPanes())
        {
            if (std::ranges::find(panes, pane) == panes.end())
                panes.push_back(pane);
        }
    }
    return panes;
}

eContainerPane* eGridSplitterWindow::findAnyPaneByType(const wxString& type)
{
    for (const auto& desktop : m_desktops)
    {
        // The leaves are asked first, so that a desktop without that type is not built for
        // nothing. If the building yields no such pane, the search goes on with the next desktop.
        const auto leaves = desktop->root.leaves();
        if (std::ranges::none_of(leaves, [&](const eGridTile* leaf) { return leaf->paneId.type == type; }))
            continue;
        buildPanes(*desktop);
        for (eContainerPane* pane : desktop->root.collectPanes())
        {
            if (pane->typeName() == type)
                return pane;
        }
    }
    return nullptr;
}

bool eGridSplitterWindow::containsPane(const eContainerPane* pane) const
{
    return std::ranges::any_of(m_desktops, [&](const auto& desktop) { return desktop->root.findTileOfPane(pane); });
}

eContainerPane* eGridSplitterWindow::findOrCreatePane(const ePaneId& request)
{
    // Finds panes of built desktops only, since the leaves of the others have no pane yet.
    if (eContainerPane* existing = findPane(collectAllPanes(), thePaneFactory->idOfPaneFor(request)))
        return existing;

    eContainerPane* pane = thePaneFactory->createPaneByType(this, request);
    // Done once, at creation. A shared pane that was connected again for each desktop would handle
    // each mouse event several times.
    if (pane)
        connectCaption(pane);
    return pane;
}

void eGridSplitterWindow::releasePane(eContainerPane* pane)
{
    endDrag();
    theChildrenManager->removePane(pane);
    pane->Hide();
    // The caller takes the pane out of the tree first. While a leaf still points to it, it is
    // merely hidden.
    if (!containsPane(pane))
        wxTheApp->ScheduleForDestruction(pane);
    if (!theChildrenManager->findActivePane())
        SetFocus();
}

void eGridSplitterWindow::relayout()
{
    placePanes();
    Refresh();
}

bool eGridSplitterWindow::placePanes()
{
    m_relayoutPending = false;
    // Noted even without a desktop, so that onSize can tell a real change of size from a repeated
    // layout.
    m_placedSize = GetClientSize();
    if (!m_current)
        return false;
    // A pane that states no width of its own keeps what a splitter would leave it, so that none disappears beside
    // panes that do.
    m_current->root.layoutTile(GetClientRect(), [](const eGridTile& leaf) {
        return leaf.pane ? eGridTile::eWidthNeed{std::max(leaf.pane->leastReadableWidth(), minimumPaneSize),
                                                 leaf.pane->givesWayFirst(), leaf.pane->wholeContentWidth()}
                         : eGridTile::eWidthNeed{minimumPaneSize};
    });
    bool moved = false;
    for (const eGridTile* leaf : m_current->root.leaves())
    {
        // Panes already in place are left alone, which spares them a resize and lets onSize skip
        // the repaint.
        if (leaf->pane->GetRect() == leaf->rect)
            continue;
        leaf->pane->SetSize(leaf->rect);
        moved = true;
    }
    return moved;
}

void eGridSplitterWindow::restoreFocus()
{
    if (theChildrenManager->findActivePane())
        theChildrenManager->reactivateActivePane();
    else
        SetFocus();
}

void eGridSplitterWindow::onPaint(wxPaintEvent&)
{
    // The panes cover all but the splitters, and a pane that repaints has the grid's draw called under it too.
    wxRegion uncovered = GetUpdateRegion();
    // What remains once the shown children are taken away is splitters or, on an empty desktop,
    // bare grid. Hidden panes do not count as cover.
    for (const wxWindow* child : GetChildren())
        if (child->IsShown())
            uncovered.Subtract(child->GetRect());
    if (uncovered.IsEmpty())
        return;
    ++m_paintCount;
    const bool isEmpty = !m_current || m_current->root.children.empty();
    const wxColour splitter = drawnColour(eDrawnColour::desktopSplitter);
    wxPaintDC dc{this};
    dc.SetBackground(isEmpty ? GetBackgroundColour() : splitter);
    dc.Clear();
}

// The frame lays out its children again at times without changing the grid's size: the panes stay where they are
// then, and unless one of them has to move, nothing is drawn again.
void eGridSplitterWindow::onSize(wxSizeEvent&)
{
    const auto* frame = dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(this));
    if (frame && frame->IsIconized())
        return;
    // Compared before placePanes runs, because that call overwrites m_placedSize. It also stands
    // first in the condition below, so that the panes are placed whether or not the size changed.
    const bool resized = GetClientSize() != m_placedSize;
    if (placePanes() || resized)
        Refresh();
}

void eGridSplitterWindow::OnTabChanged(int index, eTabData, bool)
{
    debugTrace("OnTabChanged\n");
    switchDesktop(index);
}

eTabData eGridSplitterWindow::addTab(int index, const wxString& name)
{
    auto desktop = std::make_unique<eDesktop>();
    desktop->name = name;
    // There are no leaves to build. OnTabDuplicated relies on this too, since the leaves it copies
    // bring their panes along.
    desktop->panesBuilt = true;
    m_desktops.insert(m_desktops.begin() + index, std::move(desktop));
    return nullptr;
}

eTabData eGridSplitterWindow::OnTabDuplicated(int index, eTabData, const wxString& name)
{
    debugTrace("OnTabDuplicated\n");
    // The copy shares the original's panes.
    buildPanes(*m_desktops.at(index));
    addTab(index + 1, name);
    const eDesktop& original = *m_desktops.at(index);
    eDesktop& copy = *m_desktops.at(index + 1);
    copy.storedSize = original.storedSize;
    copy.root.copyChildrenFrom(original.root);
    return nullptr;
}

void eGridSplitterWindow::OnTabClosed(int index, eTabData)
{
    debugTrace("OnTabClosed\n");
    // Collected before the erase destroys the tiles. The erase in turn comes before containsPane,
    // so that the closed desktop no longer counts as a user of its panes.
    const std::vector<eContainerPane*> panes = m_desktops.at(index)->root.collectPanes();
    m_desktops.erase(m_desktops.begin() + index);
    for (eContainerPane* pane : panes)
    {
        if (!containsPane(pane))
            releasePane(pane);
    }
}

void eGridSplitterWindow::onTabRenamed(int index, eTabData, const wxString& name, bool)
{
    m_desktops.at(index)->name = name;
}

void eGridSplitterWindow::onAfterTabRename(int, eTabData)
{
    debugTrace("onAfterTabRename\n");
    restoreFocus();
}

void eGridSplitterWindow::moveTabLeft(int index, eTabData)
{
    // The pointers change places and the desktops stay where they are, so m_current still points
    // to the desktop that is shown. The leftmost tab must not be passed: at() throws for the index
    // before it.
    std::swap(m_desktops.at(index), m_desktops.at(index - 1));
}

void eGridSplitterWindow::moveTabRight(int index, eTabData)
{
    std::swap(m_desktops.at(index), m_desktops.at(index + 1));
}
