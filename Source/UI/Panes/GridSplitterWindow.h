#pragma once

#include "UI/Panes/GridDrag.h"
#include "UI/Panes/TabsController.h"

#include <wx/window.h>

// The desktop grid: the parent of all panes. It holds the desktops, shows the current one, lets the
// user drag splitters and move panes by their captions, and is the controller of the desktop tabs.
// Desktops may share a pane, which lives for as long as one of them shows it.
class eGridSplitterWindow : public wxWindow, public eTabsController
{
public:
    static constexpr int minimumPaneSize = 20;

    explicit eGridSplitterWindow(wxWindow* parent);

    const eDesktops& desktops() const { return m_desktops; }
    // Null while there is no desktop.
    eDesktop* currentDesktop() const { return m_current; }

    // Takes a loaded desktop, whose panes are built when it is first shown. A leaf goes at once when no pane of
    // its type can be built or its pane is on that desktop already.
    void appendDesktop(std::unique_ptr<eDesktop> desktop);
    // Gives the leaves of a loaded desktop their panes, hidden. A leaf goes when its pane cannot be built.
    void buildPanes(eDesktop& desktop);
    void switchDesktop(int index);
    void destroyAllPanes();
    // Brings the tiles up to date with their panes, before the desktops are written.
    void saveCurrentSettings();

    // The panes of the desktops that have them built.
    std::vector<eContainerPane*> collectAllPanes() const;
    // The first pane of that type on any desktop in their order, building the panes of a desktop that holds one.
    eContainerPane* findAnyPaneByType(const wxString& type);
    // The pane of any desktop with that id, else a new one; null when none can be built.
    eContainerPane* findOrCreatePane(const ePaneId& request);
    // Hides a pane that left the current desktop. When no desktop shows it any more it is destroyed,
    // though only once the running handlers, which may be its own, have returned.
    void releasePane(eContainerPane* pane);

    // Gives the keyboard back to the active pane, or to the grid, so that keys still reach the frame.
    void restoreFocus();
    // Places the panes of the current desktop and draws the grid again.
    void relayout();
    // The paints that drew any part of the grid that no pane covers.
    unsigned paintCount() const { return m_paintCount; }
    // Gives up a drag that is under way; due before the tree changes.
    void endDrag();

    void OnTabChanged(int index, eTabData, bool byOwner) override;
    eTabData addTab(int index, const wxString& name) override;
    eTabData OnTabDuplicated(int index, eTabData, const wxString& name) override;
    void OnTabClosed(int index, eTabData) override;
    void onTabRenamed(int index, eTabData, const wxString& name, bool newTab) override;
    void onAfterTabRename(int index, eTabData) override;
    void moveTabLeft(int index, eTabData) override;
    void moveTabRight(int index, eTabData) override;

private:
    struct eDrag
    {
        enum class eKind
        {
            Splitter,
            PaneMove,
        };

        eKind kind;
        eGridTile* tile; // The tile before the splitter, or the leaf that moves.
        wxPoint pressPosition;
        int pressLength = 0;
    };

    bool containsPane(const eContainerPane* pane) const;
    // Gives each pane of the current desktop its place; true when one of them moved or changed its size.
    bool placePanes();
    void onPaint(wxPaintEvent& event);
    void onSize(wxSizeEvent& event);

    // The mouse, in GridSplitterMouse.cpp.
    void bindMouse();
    void connectCaption(eContainerPane* pane);
    void onCaptionMouse(eContainerPane* pane, wxMouseEvent& event);
    void onLeftDown(wxMouseEvent& event);
    void onMotion(wxMouseEvent& event);
    void onLeftUp(wxMouseEvent& event);
    void beginDrag(const eDrag& drag, const wxCursor& cursor);
    void dragSplitter(const wxPoint& position);
    void showDropIndicator(const wxPoint& position);

    eDesktops m_desktops;
    eDesktop* m_current = nullptr;
    std::optional<eDrag> m_drag;
    wxWindow* m_dropIndicator = nullptr;
    bool m_relayoutPending = false;
    bool m_layoutAsked = false; // By a pane whose widths changed.
    // The size that the panes were last placed for.
    wxSize m_placedSize;
    unsigned m_paintCount = 0;
};

// The first of the panes with that id, or null.
eContainerPane* findPane(const std::vector<eContainerPane*>& panes, const ePaneId& id);
