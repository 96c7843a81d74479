/*
 * Turns key presses and releases into moves between panes and desktops. Presses come in through
 * onPaneKeyDown and start or use the state of the held Tab; releases come in through the event
 * filter, which completes a lone Tab or a lone Alt. The held-key flags link the two paths, so
 * whatever takes the keyboard away between press and release has to clear them.
 */
#include "UI/Panes/PaneNavigation.h"

#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/ContainerWindow.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/wx/KeyBindings.h"

#include <utility>

namespace
{
ePlacement directionOfKey(int keyCode)
{
    switch (keyCode)
    {
    case WXK_LEFT: return PLACE_LEFT;
    case WXK_RIGHT: return PLACE_RIGHT;
    case WXK_UP: return PLACE_ABOVE;
    case WXK_DOWN: return PLACE_BELOW;
    default: return PLACE_NONE;
    }
}

using eNavigationKey = eKeyRow<void (*)(eContainerWindow&)>;

constexpr eNavigationKey navigationKeys[] = {
    {127,
     closePanelKeyId,
     "Desktops->Close panel",
     {.key = WXK_F4, .ctrl = true},
     [](eContainerWindow& container) { container.onClosePane(); }},
    {131,
     "eKEY_GLOBAL_NEXT_DESKTOP2",
     "Desktops->Next desktop #2",
     {.key = WXK_PAGEDOWN, .ctrl = true},
     [](eContainerWindow& container) { container.selectNeighbourDesktop(+1); }},
    {132,
     "eKEY_GLOBAL_PREVIOUS_DESKTOP2",
     "Desktops->Previous desktop #2",
     {.key = WXK_PAGEUP, .ctrl = true},
     [](eContainerWindow& container) { container.selectNeighbourDesktop(-1); }},
};

eContainerPane* findTargetPane(const eGridSplitterWindow& grid, int arrowKey)
{
    eContainerPane* active = theChildrenManager->findActivePane();
    if (!active)
        return theChildrenManager->firstPaneOfCurrentDesktop();
    // The pane's own answer goes first; the tile tree is searched only when it has none. The
    // active pane must have a tile on the current desktop, because the tile found is dereferenced
    // at once.
    if (eContainerPane* named = active->getNeighbourPane(arrowKey))
        return named;
    const eGridTile* leaf =
        findNeighbourLeaf(*grid.currentDesktop()->root.findTileOfPane(active), directionOfKey(arrowKey));
    return leaf ? leaf->pane : nullptr;
}
} // namespace

ePaneNavigation::ePaneNavigation(eContainerWindow& container, std::function<void()> onLoneAlt)
    : m_container{container}, m_onLoneAlt{std::move(onLoneAlt)}
{
    wxEvtHandler::AddFilter(this);
}

ePaneNavigation::~ePaneNavigation()
{
    // The filter chain holds a plain pointer to this object, so it has to be taken out before the
    // object goes.
    wxEvtHandler::RemoveFilter(this);
}

bool ePaneNavigation::onPaneKeyDown(const wxKeyEvent& event)
{
    // HasModifiers does not count Shift, so Shift+Tab starts a hold as well, while Ctrl+Tab and
    // Alt+Tab pass on.
    if (!event.HasModifiers() && event.GetKeyCode() == WXK_TAB)
    {
        // The key repeats while it is held.
        if (!std::exchange(m_tabHeld, true))
        {
            m_movedWhileTabHeld = false;
            // Kept from the press, because Shift may be let go before Tab; the release looks at
            // both moments.
            m_shiftedTab = event.ShiftDown();
        }
        return true;
    }
    // With Ctrl down, an arrow is left to the key table below even while Tab is held.
    if (m_tabHeld && !event.ControlDown() && onArrowWhileTabHeld(event))
        return true;

    return runKeyRow(navigationKeys, eKeyContext::global, event, m_container);
}

bool ePaneNavigation::onArrowWhileTabHeld(const wxKeyEvent& event)
{
    const ePlacement direction = directionOfKey(event.GetKeyCode());
    if (direction == PLACE_NONE)
        return false;

    if (event.ShiftDown())
    {
        // Cleared before the choice of a pane begins, so that a later release of Tab does not also
        // cycle to the next pane.
        forgetHeldKeys();
        m_container.chooseAndAddNewPane3(direction);
    }
    else if (eContainerPane* target = findTargetPane(m_container.grid(), event.GetKeyCode()))
    {
        // Set only when there is a pane to go to. An arrow without a target is still consumed, but
        // the release of Tab then cycles as usual.
        m_movedWhileTabHeld = true;
        theChildrenManager->activatePane(target);
    }
    return true;
}

void ePaneNavigation::forgetHeldKeys()
{
    m_tabHeld = false;
    m_altPressed = false;
}

int ePaneNavigation::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_CHAR_HOOK)
    {
        const auto& key = static_cast<const wxKeyEvent&>(event);
        // Worked out afresh for each key press, so another key pressed after Alt clears the flag
        // and Alt no longer counts as alone.
        m_altPressed = key.GetKeyCode() == WXK_ALT && !key.ControlDown() && !key.ShiftDown() && comesFromContainer(key);
    }
    else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MOUSEWHEEL)
    {
        m_altPressed = false;
    }
    else if (type == wxEVT_KEY_UP && onKeyUp(static_cast<const wxKeyEvent&>(event)))
    {
        // The release of a lone Alt stops here and does not reach its window; the release of Tab
        // is skipped and travels on.
        return Event_Processed;
    }
    return Event_Skip;
}

bool ePaneNavigation::onKeyUp(const wxKeyEvent& event)
{
    // The exchange stands before the test of m_movedWhileTabHeld, so the hold ends on every
    // release of Tab, whether or not an arrow was used.
    if (event.GetKeyCode() == WXK_TAB && std::exchange(m_tabHeld, false) && !m_movedWhileTabHeld)
        theChildrenManager->activateNextPane(m_shiftedTab || event.ShiftDown() ? -1 : +1);

    if (event.GetKeyCode() != WXK_ALT || !std::exchange(m_altPressed, false))
        return false;
    m_onLoneAlt();
    return true;
}

bool ePaneNavigation::comesFromContainer(const wxEvent& event) const
{
    return wxGetTopLevelParent(dynamic_cast<wxWindow*>(event.GetEventObject())) == &m_container;
}

void addPaneNavigationCommands(eCommandTable& commands)
{
    addKeyRows(commands, commandPlace::menu, navigationKeys);
    // These moves depend on Tab being held and have no row in navigationKeys, so their key texts
    // are written out here.
    for (const auto& [key, side] :
         {std::pair{"Up", "above"}, {"Down", "below"}, {"Left", "on the left"}, {"Right", "on the right"}})
        commands.add({.label = wxString{"Go to the panel "} + side, .fixedKeyText = wxString{"Tab+"} + key});
}
