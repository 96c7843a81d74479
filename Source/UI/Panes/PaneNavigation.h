#pragma once

#include <wx/event.h>
#include <wx/eventfilter.h>

#include <functional>

class eCommandTable;
class eContainerWindow;

// The key that closes the active pane, which its caption's menu shows.
inline constexpr const char* closePanelKeyId = "eKEY_GLOBAL_CLOSE_PANE";

// The keys that move between panes. Tab alone cycles when it is released; while it is held an arrow
// goes to the neighbouring pane, and with Shift adds a pane on that side. A lone Alt goes to the menus.
class ePaneNavigation : public wxEventFilter
{
public:
    ePaneNavigation(eContainerWindow& container, std::function<void()> onLoneAlt);
    ~ePaneNavigation() override;

    // For every key pressed in the frame; true when the key was meant for the navigation.
    bool onPaneKeyDown(const wxKeyEvent& event);
    // The release of a held key may go to another window.
    void forgetHeldKeys();

    // Key releases do not travel up to the frame, so they are taken from the application's events.
    int FilterEvent(wxEvent& event) override;

private:
    bool onArrowWhileTabHeld(const wxKeyEvent& event);
    bool onKeyUp(const wxKeyEvent& event);
    bool comesFromContainer(const wxEvent& event) const;

    eContainerWindow& m_container;
    std::function<void()> m_onLoneAlt;
    bool m_tabHeld = false;
    bool m_movedWhileTabHeld = false;
    bool m_shiftedTab = false;
    bool m_altPressed = false;
};

// Lists the keys that the navigation handles.
void addPaneNavigationCommands(eCommandTable& commands);
