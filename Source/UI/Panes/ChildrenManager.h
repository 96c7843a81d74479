#pragma once

#include "Common/Single.h"
#include "UI/Panes/PaneTypes.h"

#include <functional>
#include <memory>
#include <vector>

class eChildrenManagerTimer;
class eContainerPane;
class eContainerWindow;
class eITimerUpdatable;
class eLayoutSection;
class wxXmlNode;

// The desktop manager. It knows the panes of the shown desktop and which of them is active, refreshes
// them every 47 ms, passes notifications on to the panes of all desktops, and loads and stores layouts.
class eChildrenManager
{
public:
    eChildrenManager();
    ~eChildrenManager();

    // Attaches the frame that holds the desktops and starts the timer, which only asks for a tick:
    // the frame calls onRefreshTick from its event queue.
    void init(eContainerWindow& container, std::function<void()> requestRefreshTick);
    void shutdown();

    // The registered panes are those of the shown desktop.
    void addPane(eContainerPane* pane);
    void removePane(eContainerPane* pane);
    void clearPanes();
    void hideAllPanes();
    // Destroys every pane and desktop at once, so no handler of a pane may be running.
    void closeAllPanes();

    void activatePane(eContainerPane* pane);
    // Gives the keyboard focus back to the active pane.
    void reactivateActivePane();
    void activateNextPane(int offset);
    void activateNext() { activateNextPane(+1); }
    void activatePrevious() { activateNextPane(-1); }

    eContainerPane* findActivePane() const;
    eContainerPane* firstPaneOfCurrentDesktop() const;
    // On the shown desktop, and on any.
    eContainerPane* findPaneByType(const wxString& type) const;
    eContainerPane* findAnyPaneByType(const wxString& type) const;
    // The panes of all desktops, each once.
    std::vector<eContainerPane*> collectAllPanes() const;

    void onRefreshTick();
    void setRefreshEnabled(bool enabled) { m_refreshEnabled = enabled; }
    bool isRefreshEnabled() const { return m_refreshEnabled; }
    unsigned tickCount() const { return m_tickCount; }
    void addTimerUpdatable(eITimerUpdatable* updatable);
    void removeTimerUpdatable(eITimerUpdatable* updatable);

    // Has the next tick run rebuildAllPanes, once however often it was asked for.
    void markDataChanged() { m_dataChanged = true; }
    void refreshAllPaneValues(bool markUpdated);
    // Brings channels, channel selections and control rules up to date, then rebuilds every pane.
    void rebuildAllPanes();
    void rebuildPanesOfType(eWindowType windowType);
    void notifyProjectOpened();
    void notifyUndoRedo();

    // Passed on to every layout section.
    void rebindChannels();
    void rebindChannelsByName();

    // Both report a failure to the user. A file that cannot be loaded changes nothing; `instead` tells the user what
    // the caller shows in its place.
    bool loadDesktops(const wxString& path, const wxString& instead = desktopsKept);
    static constexpr const char* desktopsKept = "The desktops stay as they were.";
    static constexpr const char* factoryDesktopsShown = "The factory desktops are shown instead.";
    bool saveDesktops(const wxString& path);

private:
    friend class eLayoutSection;

    eContainerWindow* m_container = nullptr;
    std::unique_ptr<eChildrenManagerTimer> m_timer;
    std::vector<eContainerPane*> m_panes;
    std::vector<eITimerUpdatable*> m_timerUpdatables;
    std::vector<eLayoutSection*> m_sections;
    // Top-level elements of the loaded layout that no section reads; they are stored again as they are.
    std::vector<std::unique_ptr<wxXmlNode>> m_foreignSections;
    unsigned m_tickCount = 0;
    bool m_refreshEnabled = true;
    bool m_inTick = false;
    bool m_dataChanged = false;
};

inline eSingle<eChildrenManager> theChildrenManager;
