/*
 * Opens, replaces and closes panes by changing the current desktop's tile tree and then telling
 * the children manager which pane is active. Adding and replacing both go through openPane, which
 * builds or finds the pane and calls back a small function that puts it into the tree. The chooser
 * variants ask for a pane type first and then take the same path. Focus changes inside a pane feed
 * back into the active pane, which the next operation starts from. createGridSplitter has to run
 * before any of this, since the grid and tab pointers are null until then.
 */
#include "UI/Panes/ContainerWindow.h"

#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ChoosePaneType.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/Theme.h"

#include <utility>

eContainerWindow::eContainerWindow(const wxString& title, const wxSize& size)
    : wxFrame{nullptr, wxID_ANY, title, wxDefaultPosition, size}
{
    Bind(wxEVT_CHILD_FOCUS, &eContainerWindow::onChildFocus, this);
    // This only empties the cache, and the next ask fills it again. The event is skipped so that
    // other handlers still see the change.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        m_defaultAttributes.reset();
        event.Skip();
    });
}

wxVisualAttributes eContainerWindow::GetDefaultAttributes() const
{
    // The handler above answers only the system's event; a change of our own theme is noticed
    // here, by comparing the flag with the one the attributes were read under.
    if (!m_defaultAttributes || m_attributesDark != isDarkTheme)
    {
        m_defaultAttributes = wxFrame::GetDefaultAttributes();
        m_attributesDark = isDarkTheme;
    }
    return *m_defaultAttributes;
}

namespace
{
// Both strings go to the tab strip and to the registration of its commands, so the two calls must
// keep using the same ones.
constexpr const char* desktopTabTitle = "Desktop";
constexpr const char* desktopTabsPlace = "Desktop tabs";
}

void eContainerWindow::addCommands(eCommandTable& commands)
{
    eTabWindow::addCommands(commands, desktopTabsPlace, desktopTabTitle);
}

void eContainerWindow::createGridSplitter()
{
    m_grid = new eGridSplitterWindow{this};
    // The tabs are given a reference to the grid, so the grid has to be made first.
    m_desktopTabs = new eTabWindow{this, *m_grid, desktopTabTitle, desktopTabsPlace};
}

void eContainerWindow::showDesktops(eDesktopList list)
{
    for (auto& desktop : list.desktops)
    {
        // The name is read before the desktop is moved away. Tabs and desktops are appended in
        // step, so a tab's index is also its desktop's.
        m_desktopTabs->appendTab(desktop->name, nullptr, false);
        m_grid->appendDesktop(std::move(desktop));
    }
    m_desktopTabs->selectTab(list.activeIndex, true);
}

std::vector<eContainerPane*> eContainerWindow::collectCurrentPanes() const
{
    eDesktop* desktop = m_grid->currentDesktop();
    return desktop ? desktop->root.collectPanes() : std::vector<eContainerPane*>{};
}

void eContainerWindow::selectNeighbourDesktop(int offset)
{
    // Adding the count keeps the sum from going negative: with 3 tabs, index 0 and offset -1 it is
    // (0 + 3 - 1) % 3 = 2. This holds for offsets down to minus the count.
    if (const int count = m_desktopTabs->tabs().count(); count > 0)
        m_desktopTabs->selectTab((m_desktopTabs->getSelectedIndex() + count + offset) % count, false);
}

eContainerPane* eContainerWindow::openPane(const ePaneId& id, const ePlacer& putIntoDesktop)
{
    if (!m_grid->currentDesktop())
        return nullptr;
    eContainerPane* pane = m_grid->findOrCreatePane(id);
    if (!pane)
        return nullptr;

    // A pane that already has a tile skips all this, so the callback runs only for a pane that is
    // new to the desktop. A drag is ended before the tree changes under it.
    if (!leafOf(pane))
    {
        m_grid->endDrag();
        putIntoDesktop(pane);
        m_grid->relayout();
        theChildrenManager->addPane(pane);
        pane->Layout();
        pane->Show();
    }
    theChildrenManager->activatePane(pane);
    return pane;
}

eContainerPane* eContainerWindow::addNewPaneAtEnd(const ePaneId& id)
{
    return openPane(id, [this](eContainerPane* pane) {
        eGridTile& root = m_grid->currentDesktop()->root;
        root.append(eGridTile::makeLeaf(pane->paneId(), pane)).p = eGridTile::defaultLength;
    });
}

eContainerPane* eContainerWindow::addNewPane3(const ePaneId& id, ePlacement besideActivePane)
{
    const eContainerPane* anchor = theChildrenManager->findActivePane();
    if (!anchor)
        anchor = theChildrenManager->firstPaneOfCurrentDesktop();
    if (!anchor)
        return addNewPaneAtEnd(id);

    // The callback runs before openPane returns, so capturing locals by reference is sound. The
    // anchor must have a tile in the current desktop, as the result of leafOf is dereferenced.
    return openPane(id, [&](eContainerPane* pane) {
        insertTile(*leafOf(anchor), besideActivePane, eGridTile::makeLeaf(pane->paneId(), pane));
    });
}

eContainerPane* eContainerWindow::replacePane(const ePaneId& id)
{
    eContainerPane* old = theChildrenManager->findActivePane();
    if (!old)
        return nullptr;

    return openPane(id, [&](eContainerPane* pane) {
        // The new pane takes over the old one's tile, and with it the place in the tree. The old
        // pane is released only once the tile no longer points to it. If the requested pane is
        // already shown, none of this runs and the old one stays.
        eGridTile& leaf = *leafOf(old);
        leaf.pane = pane;
        leaf.paneId = pane->paneId();
        m_grid->releasePane(old);
    });
}

// A connect can reload the desktops under the chooser, so nothing is looked up before it has closed.
eContainerPane* eContainerWindow::chooseAndAddNewPaneAtEnd()
{
    const std::optional<ePaneId> chosen = eChoosePaneType::choose(this);
    return chosen ? addNewPaneAtEnd(*chosen) : nullptr;
}

eContainerPane* eContainerWindow::chooseAndAddNewPane3(ePlacement besideActivePane)
{
    const std::optional<ePaneId> chosen = eChoosePaneType::choose(this);
    return chosen ? addNewPane3(*chosen, besideActivePane) : nullptr;
}

eContainerPane* eContainerWindow::replacePane3()
{
    // Checked first so that the user is not asked in vain. The pointer is not kept: replacePane
    // looks the active pane up again after the chooser.
    if (!theChildrenManager->findActivePane())
        return nullptr;
    const std::optional<ePaneId> chosen = eChoosePaneType::choose(this);
    return chosen ? replacePane(*chosen) : nullptr;
}

void eContainerWindow::onClosePane()
{
    eContainerPane* pane = theChildrenManager->findActivePane();
    eContainerPane* first = theChildrenManager->firstPaneOfCurrentDesktop();
    if (!pane)
    {
        theChildrenManager->activatePane(first);
        return;
    }

    // Activation moves on before the tile is removed: forward from the first pane, backward from
    // any other.
    theChildrenManager->activateNextPane(pane == first ? +1 : -1);
    removeTile(*leafOf(pane));
    m_grid->releasePane(pane);
    m_grid->relayout();
}

eGridTile* eContainerWindow::leafOf(const eContainerPane* pane) const
{
    eDesktop* desktop = m_grid->currentDesktop();
    return desktop ? desktop->root.findTileOfPane(pane) : nullptr;
}

void eContainerWindow::onChildFocus(wxChildFocusEvent& event)
{
    event.Skip();

    // The event can arrive after the focus has been sent on elsewhere: where it is now is what counts.
    wxWindow* focused = FindFocus();
    // Walks up from the focused control to the pane around it and stops at the top-level window. A
    // pane without a tile in the current desktop is passed over.
    for (wxWindow* window = focused; window && !window->IsTopLevel(); window = window->GetParent())
    {
        auto* pane = dynamic_cast<eContainerPane*>(window);
        if (pane && leafOf(pane))
        {
            pane->setFocusWindow(focused);
            theChildrenManager->activatePane(pane);
            return;
        }
    }
}
