#pragma once

#include "Common/Signal.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Panes/TabsController.h"

#include <wx/window.h>

class eGraphLogWindow;
class eTabWindow;

// The drawing area of the graph log. It shows the current tab, gives the tab strip's commands their meaning and passes
// the mouse on to the viewport.
class eGraphContainer : public wxWindow, public eTabsController
{
public:
    // In `parent`, which scrolls it where its strips need more height than the pane has.
    eGraphContainer(wxWindow* parent, eGraphLogWindow& owner);

    void setTabWindow(eTabWindow* tabWindow);
    // The first tab when none has that name.
    void selectTabByName(const wxString& name);
    // Keeps its tab alive under a dialog.
    std::shared_ptr<eGraphLogDrawer> currentDrawer() const { return m_drawer; }
    const eGraphCanvas& canvas() const { return m_surface.canvas; }

    // When the width is known.
    void resetCursorOnNextPaint() { m_placeCursor = true; }
    // The cursor stays where it was put, and the view is scrolled to show it at the new width.
    void keepCursorOnNextPaint() { m_keepCursor = true; }
    void zoomToSpanOnNextPaint(int millimetres) { m_wantedSpan = millimetres; }

    // Over the selected range, or at the cursor.
    void addBookmark();

    void OnTabChanged(int index, eTabData data, bool byOwner) override;
    eTabData addTab(int index, const wxString& name) override;
    eTabData OnTabDuplicated(int index, eTabData data, const wxString& name) override;
    void OnTabClosed(int index, eTabData data) override;
    void onTabRenamed(int index, eTabData data, const wxString& name, bool newTab) override;
    void onAfterTabRename(int, eTabData) override { SetFocus(); }
    void moveTabLeft(int index, eTabData data) override;
    void moveTabRight(int index, eTabData data) override;
    void onTabClicked() override { SetFocus(); }

private:
    void rebuildTabs(wxString wantedTab);
    void onPaint(wxPaintEvent& event);
    void onMouse(wxMouseEvent& event);
    void updateCursorFromMouse(const wxMouseEvent& event);
    // Each strip as high as its legend needs, and some, and the time strip below them.
    int leastHeight() const;
    void keepLeastHeight();

    eGraphLogWindow& m_owner;
    eTabWindow* m_tabWindow = nullptr;
    eGraphSurface m_surface;
    std::shared_ptr<eGraphLogDrawer> m_drawer;
    bool m_editingTabs = false; // The strip already shows the change being made to the list.
    bool m_placeCursor = true;
    bool m_keepCursor = false;
    std::optional<int> m_wantedSpan;
    bool m_leftPressedHere = false;
    bool m_unbuffered = false;
    int m_lastMouseX = 0;
    eSubscription m_tabsChanged;
};
