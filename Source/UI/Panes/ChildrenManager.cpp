/*
 * Keeps the list of the shown desktop's panes, moves the activation among them and drives their
 * refreshes. The timer merely calls the function given to init; the work is done in onRefreshTick,
 * which first rebuilds if data was marked as changed, then refreshes the panes, then calls the
 * timer updatables. Operations on the shown desktop walk m_panes, while rebuilds and notifications
 * walk the panes that the container's grid collects. Without a container, between shutdown and the
 * next init, the lookups fall back to m_panes or find nothing.
 */
#include "UI/Panes/ChildrenManager.h"

#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/UberBuffer.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/Panes/CursorNote.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/TabWindow.h"
#include "UI/Panes/TimerUpdatable.h"

#include <wx/timer.h>
#include <wx/xml/xml.h>

#include <algorithm>
#include <utility>

namespace
{
constexpr int refreshPeriodMs = 47;
// Panes that need no fast refresh get one at every third tick, about every 141 ms.
constexpr unsigned ticksPerSlowRefresh = 3;

eContainerPane* findByType(const std::vector<eContainerPane*>& panes, const wxString& type)
{
    const auto found = std::ranges::find(panes, type, &eContainerPane::typeName);
    return found == panes.end() ? nullptr : *found;
}

// A pane's operation can show a message box, under which anything may happen to the desktops.
template <typename Operation>
void forEachPane(const std::vector<eContainerPane*>& panes, Operation operation)
{
    // Walks a copy made of weak references: a pane destroyed by an earlier operation reads as null
    // and is passed over, and a change to the list itself cannot invalidate the loop.
    for (const wxWeakRef<eContainerPane>& pane : std::vector<wxWeakRef<eContainerPane>>{panes.begin(), panes.end()})
    {
        if (pane)
            std::invoke(operation, *pane);
    }
}
} // namespace

class eChildrenManagerTimer : public wxTimer
{
public:
    explicit eChildrenManagerTimer(std::function<void()> onExpiry) : m_onExpiry{std::move(onExpiry)} {}

    void Notify() override { m_onExpiry(); }

private:
    std::function<void()> m_onExpiry;
};

// Defaulted here, where eChildrenManagerTimer is complete, because the header only declares it and
// unique_ptr must be able to delete it.
eChildrenManager::eChildrenManager() = default;
eChildrenManager::~eChildrenManager() = default;

void eChildrenManager::init(eContainerWindow& container, std::function<void()> requestRefreshTick)
{
    m_container = &container;
    m_timer = std::make_unique<eChildrenManagerTimer>(std::move(requestRefreshTick));
    m_timer->Start(refreshPeriodMs);
}

void eChildrenManager::shutdown()
{
    // Comes before m_container is reset, as closing the panes reaches the tabs and the grid
    // through it.
    closeAllPanes();
    m_timer.reset();
    m_container = nullptr;
}

void eChildrenManager::addPane(eContainerPane* pane)
{
    debugTrace("addPane: %s\n", pane->caption());
    m_panes.push_back(pane);
}

void eChildrenManager::removePane(eContainerPane* pane)
{
    // It may come back from another desktop, and must not arrive as a second active pane.
    if (std::erase(m_panes, pane) > 0)
        pane->setActive(false);
}

void eChildrenManager::clearPanes()
{
    // The list is emptied before the first setActive, so code called from there finds no
    // registered pane.
    for (eContainerPane* pane : std::exchange(m_panes, {}))
        pane->setActive(false);
}

void eChildrenManager::hideAllPanes()
{
    forEachPane(m_panes, &eContainerPane::Hide);
}

void eChildrenManager::closeAllPanes()
{
    // The pointers go first, so that the list never holds a pane that the grid has already
    // destroyed.
    m_panes.clear();
    if (!m_container)
        return;
    m_container->desktopTabs().removeAllTabs();
    m_container->grid().destroyAllPanes();
}

void eChildrenManager::activatePane(eContainerPane* pane)
{
    // A pane that is not registered is ignored. The previous pane is switched off before the new
    // one is switched on, so two are not active at once.
    if (std::ranges::find(m_panes, pane) == m_panes.end() || pane->isActive())
        return;
    if (eContainerPane* previous = findActivePane())
        previous->setActive(false);
    pane->setActive(true);
}

void eChildrenManager::reactivateActivePane()
{
    if (eContainerPane* pane = findActivePane())
    {
        // activatePane returns early for a pane that is already active, hence the direct switch
        // off and on.
        pane->setActive(false);
        pane->setActive(true);
    }
}

void eChildrenManager::activateNextPane(int offset)
{
    const auto panes = m_container ? m_container->collectCurrentPanes() : std::vector<eContainerPane*>{};
    if (panes.empty())
        return;
    const ptrdiff_t count = std::ssize(panes);
    // Without an active pane find gives the end, which the remainder turns into position 0. Adding
    // count keeps a step backwards in range: with 4 panes, position 0 and offset -1, -1 % 4 + 4
    // gives 3.
    const ptrdiff_t position = (std::ranges::find(panes, findActivePane()) - panes.begin()) % count;
    activatePane(panes[((position + offset) % count + count) % count]);
}

eContainerPane* eChildrenManager::findActivePane() const
{
    const auto found = std::ranges::find_if(m_panes, &eContainerPane::isActive);
    return found == m_panes.end() ? nullptr : *found;
}

eContainerPane* eChildrenManager::firstPaneOfCurrentDesktop() const
{
    const auto panes = m_container ? m_container->collectCurrentPanes() : std::vector<eContainerPane*>{};
    return panes.empty() ? nullptr : panes.front();
}

eContainerPane* eChildrenManager::findPaneByType(const wxString& type) const
{
    return findByType(m_panes, type);
}

eContainerPane* eChildrenManager::findAnyPaneByType(const wxString& type) const
{
    return m_container ? m_container->grid().findAnyPaneByType(type) : findByType(m_panes, type);
}

std::vector<eContainerPane*> eChildrenManager::collectAllPanes() const
{
    return m_container ? m_container->grid().collectAllPanes() : m_panes;
}

void eChildrenManager::onRefreshTick()
{
    // Stands before the checks below, so a rebuild runs even while refreshing is disabled. The
    // flag is cleared first, so a mark set during the rebuild is kept for the next tick.
    if (std::exchange(m_dataChanged, false))
        rebuildAllPanes();
    // A message box shown by a pane runs its own event loop, from which another tick can arrive
    // while this one is unfinished.
    if (m_inTick || !m_refreshEnabled)
        return;

    const eScopedValue inTick{m_inTick, true};
    const bool slowPanesAreDue = ++m_tickCount % ticksPerSlowRefresh == 0;
    const wxString cursorNote = cursorNoteText();
    forEachPane(m_panes, [&](eContainerPane& pane) {
        if (pane.showsCursorValues())
            pane.setCaptionNote(cursorNote);
        if (slowPanesAreDue || pane.needsFastRefresh())
            pane.refreshLiveValues();
    });

    // By index, because an updatable may remove itself.
    for (size_t i = 0; i < m_timerUpdatables.size(); ++i)
        m_timerUpdatables[i]->onTimerUpdate();
}

void eChildrenManager::addTimerUpdatable(eITimerUpdatable* updatable)
{
    m_timerUpdatables.push_back(updatable);
}

void eChildrenManager::removeTimerUpdatable(eITimerUpdatable* updatable)
{
    // Takes out one registration; an updatable that is not in the list is ignored.
    if (const auto found = std::ranges::find(m_timerUpdatables, updatable); found != m_timerUpdatables.end())
        m_timerUpdatables.erase(found);
}

void eChildrenManager::refreshAllPaneValues(bool markUpdated)
{
    forEachPane(m_panes, [&](eContainerPane& pane) {
        if (markUpdated)
        {
            pane.setUpdateFlag(true);
            // Only queues a repaint, so the paint comes after refreshValues below.
            pane.Refresh();
        }
        pane.refreshValues();
    });
}

void eChildrenManager::rebuildAllPanes()
{
    theUberBuffer->postOpenProject();
    theAdapterRegistry->updateChannels();
    rebindChannelsByName();
    theProjectStructure->evaluateControlRules();
    forEachPane(collectAllPanes(), &eContainerPane::rebuild);
}

void eChildrenManager::rebuildPanesOfType(eWindowType windowType)
{
    // A list of its own, so the filtering leaves the registered panes alone.
    std::vector<eContainerPane*> panes = collectAllPanes();
    std::erase_if(panes, [&](const eContainerPane* pane) { return pane->windowType() != windowType; });
    forEachPane(panes, &eContainerPane::rebuild);
}

void eChildrenManager::notifyProjectOpened()
{
    forEachPane(collectAllPanes(), &eContainerPane::onProjectOpened);
}

void eChildrenManager::notifyUndoRedo()
{
    forEachPane(collectAllPanes(), &eContainerPane::afterUndoRedo);
}
