#pragma once

#include "UI/Panes/GridTile.h"

#include <wx/frame.h>

#include <functional>
#include <optional>

class eCommandTable;
class eGridSplitterWindow;
class eTabWindow;
struct eDesktopList;

// The frame that holds the desktop grid and its tabs, with the operations that open, replace and close
// panes. Asking for a pane that the current desktop already shows only activates it.
class eContainerWindow : public wxFrame
{
public:
    // The menu of the desktops' tab strip.
    static void addCommands(eCommandTable& commands);

    eGridSplitterWindow& grid() const { return *m_grid; }
    eTabWindow& desktopTabs() const { return *m_desktopTabs; }

    // All panes must have been closed.
    void showDesktops(eDesktopList list);
    std::vector<eContainerPane*> collectCurrentPanes() const;
    // Wraps around.
    void selectNeighbourDesktop(int offset);

    // These give the pane, or null when it cannot be built or the user cancels the chooser.
    eContainerPane* addNewPaneAtEnd(const ePaneId& id);
    eContainerPane* addNewPane3(const ePaneId& id, ePlacement besideActivePane);
    eContainerPane* replacePane(const ePaneId& id);
    eContainerPane* chooseAndAddNewPaneAtEnd();
    eContainerPane* chooseAndAddNewPane3(ePlacement besideActivePane);
    eContainerPane* replacePane3();

    // Closes the active pane.
    void onClosePane();

    // The toolkit reads a frame's default attributes from a style that it makes anew for each ask, and each paint of
    // the frame asks for its font: they are read once, and again when the system's colours or our theme have changed.
    wxVisualAttributes GetDefaultAttributes() const override;

protected:
    eContainerWindow(const wxString& title, const wxSize& size);

    // Creates the grid and its tabs, for the derived frame to place.
    void createGridSplitter();

private:
    using ePlacer = std::function<void(eContainerPane* pane)>;

    eContainerPane* openPane(const ePaneId& id, const ePlacer& putIntoDesktop);
    eGridTile* leafOf(const eContainerPane* pane) const;
    void onChildFocus(wxChildFocusEvent& event);

    eGridSplitterWindow* m_grid = nullptr;
    eTabWindow* m_desktopTabs = nullptr;
    mutable std::optional<wxVisualAttributes> m_defaultAttributes;
    mutable bool m_attributesDark = false; // The theme that they were read in.
};
