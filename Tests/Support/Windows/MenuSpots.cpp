/*
 * Builds the list of places in a pane that raise a pop-up menu, each as a name and a function that
 * opens it. menuSpotsOf looks inside the pane for the kinds of window it knows, works out points
 * in the client coordinates of each, and adds the tools and buttons from toolMenuSpotsOf last.
 * Nothing is clicked while the list is built: the points are fixed then, and input goes out only
 * when a caller runs a spot's open. A layout that changes in between therefore calls for a new
 * list.
 */
#include "Support/Windows/MenuSpots.h"

#include "Support/Windows/WindowTest.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/Graphs/LogUserWindow.h"
#include "UI/Logs/LogGroupList.h"
#include "UI/Logs/TuneDisplay/TuneDisplayPanel.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/TabWindow.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/button.h>
#include <wx/toolbar.h>
#include <wx/weakref.h>

wxPoint centreOf(const wxRect& rect)
{
    return rect.GetPosition() + rect.GetSize() / 2;
}

eMenuSpot clickSpot(wxWindow* window, wxPoint point, const std::string& name, int button)
{
    // The window is held weakly, so a spot that outlives its window does nothing when it is
    // opened.
    return {name, [window = wxWeakRef<wxWindow>{window}, point, button] {
                if (window)
                    clickAt(window, point, button);
            }};
}

eMenuSpot toolSpot(wxToolBar* bar, int toolId, const std::string& name, const std::function<void()>& before)
{
    // The callback runs ahead of the check on the bar, so a bar that goes away during it is
    // noticed.
    return {name, [bar = wxWeakRef<wxToolBar>{bar}, toolId, before] {
                if (before)
                    before();
                // The raw pointer is enough here: the call waits in the bar's own event queue,
                // which is dropped with the bar.
                if (bar)
                    bar->CallAfter([bar = bar.get(), toolId] { bar->OnLeftClick(toolId, false); });
            }};
}

namespace
{
// The pane's tools that open a menu, and the buttons and commands of the project tree that do.
std::vector<eMenuSpot> toolMenuSpotsOf(eContainerPane& pane, const std::function<void()>& loadLog)
{
    std::vector<eMenuSpot> spots;
    for (wxToolBar* bar : findWindows<wxToolBar>(&pane))
    {
        // It asks what to do with the log that is loaded, and opens a file straight away when none is.
        if (dynamic_cast<eLogUserWindow*>(&pane) && bar->FindById(logTool::openLog))
            spots.push_back(toolSpot(bar, logTool::openLog, "the open tool, with a log loaded", loadLog));
        for (size_t index = 0; index < bar->GetToolsCount(); ++index)
        {
            const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(index));
            if (tool->GetLabel() == "More commands...")
                spots.push_back(toolSpot(bar, tool->GetId(), "the tool of more commands"));
        }
    }
    if (auto* tree = dynamic_cast<eProjectTreeWindow*>(&pane))
    {
        // These open on a plain press, hence button 1 in place of clickSpot's default of 3.
        for (wxButton* button : findWindows<wxButton>(tree))
        {
            if (button->GetLabel() == "Add")
                spots.push_back(clickSpot(button, centreOf(button->GetClientRect()), "the add button", 1));
        }
        // No control raises the view menu, but its command is bound.
        spots.push_back({"the view menu", [tree = wxWeakRef<eProjectTreeWindow>{tree}] {
                             // The event is copied into a queue, so open returns before the menu
                             // shows, and the caller has to run events until it does.
                             if (tree)
                                 tree->GetEventHandler()->AddPendingEvent(
                                     wxCommandEvent{wxEVT_MENU, eProjectTreeWindow::viewMenuId});
                         }});
    }
    return spots;
}

} // namespace

std::vector<eMenuSpot> menuSpotsOf(eContainerPane& pane, const std::function<void()>& loadLog)
{
    std::vector<eMenuSpot> spots;
    for (eTableGridCtrl* grid : findWindows<eTableGridCtrl>(&pane))
    {
        spots.push_back(clickSpot(grid, centreOf(grid->cellRect({0, 0})), "a cell of the table"));
        if (grid->editor().canReshape())
            spots.push_back(clickSpot(grid, centreOf(grid->cellRect({0, -1})), "a bin of the table"));
    }
    // The project tree's rows have no menu: its commands are buttons.
    for (wxTreeListCtrl2* tree : findWindows<wxTreeListCtrl2>(&pane))
    {
        const std::vector<wxTreeItemId> items = tree->GetItemChildren(tree->GetRootItem());
        // An empty tree has no first row to click, so it adds no spot.
        if (!items.empty() && !dynamic_cast<eProjectTreeWindow*>(&pane))
            spots.push_back(
                clickSpot(tree, centreOf(tree->GetBoundingRect(items.front(), 0)), "the first row of the tree"));
    }
    for (eLogGroupList* list : findWindows<eLogGroupList>(&pane))
    {
        // GetItemRect fills the rectangle, and the spot is left out when it reports none.
        if (wxRect row; list->GetItemCount() > 0 && list->GetItemRect(0, row))
            spots.push_back(clickSpot(list, centreOf(row), "the first row of the list"));
    }
    for (eGraphContainer* graph : findWindows<eGraphContainer>(&pane))
    {
        // The foot lies 8 pixels above the time strip: in a graph 300 pixels high, a strip of 20
        // would put the click at y 272.
        const wxSize size = graph->GetClientSize();
        // With no rows only the first offers more than a new one.
        spots.push_back(
            clickSpot(graph, {size.x / 2, size.y - graphStyle::timeStripHeight - 8}, "the foot of the last row"));
        spots.push_back(clickSpot(graph, {graphStyle::plotLeft + 40, 8}, "the first line of the legend"));
    }
    if (auto* tuneDisplay = dynamic_cast<eTuneDisplayPanel*>(&pane))
    {
        // The pane and the tune display are one object here, so the caption's foot serves as a
        // point in the panel's own client area.
        const wxPoint captionFoot = pane.captionBar()->GetRect().GetBottomLeft();
        spots.push_back(clickSpot(tuneDisplay, captionFoot + wxPoint{40, 10}, "the lambda bars"));
        spots.push_back(clickSpot(tuneDisplay, centreOf(tuneDisplay->GetClientRect()), "a cell of the tune display"));
    }
    for (eTabWindow* strip : findWindows<eTabWindow>(&pane))
    {
        const wxRect last = strip->tabRect(strip->tabs().count() - 1);
        spots.push_back(clickSpot(strip, strip->tabRect(0).GetPosition() + wxPoint{9, 9}, "the first tab"));
        // The free part must reach past the point clicked: with the last tab ending at 180, a
        // strip 200 pixels wide gets no spot, and one of 201 gets it at x 200.
        if (last.GetRight() + 20 < strip->GetClientSize().x)
            spots.push_back(clickSpot(strip, {last.GetRight() + 20, 9}, "the free part of the tab strip"));
    }
    std::ranges::copy(toolMenuSpotsOf(pane, loadLog), std::back_inserter(spots));
    return spots;
}
