#pragma once

#include <wx/window.h>

class eCommandTable;
class eContainerPane;

// The bar at the top of a pane. It shows the pane's icon, caption and active state, activates the pane
// when clicked and offers the pane menu.
class eContainerPaneCaption : public wxWindow
{
public:
    // A press this far from the left edge opens the menu; beyond it, it starts to move the pane.
    static constexpr int iconAreaWidth = 20;

    explicit eContainerPaneCaption(eContainerPane& pane);

    bool AcceptsFocus() const override { return false; }

private:
    void onPaint(wxPaintEvent& event);
    void onMouseDown(wxMouseEvent& event);

    eContainerPane& m_pane;
};

// The pane menu's own entries: adding a panel beside the active one.
void addPaneMenuCommands(eCommandTable& commands);
