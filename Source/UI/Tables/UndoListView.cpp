/*
 * Shows the undo history as a virtual one-column list that holds no copy of the steps. The list
 * control asks for the text and look of a row when it draws it, and both answers are worked out
 * from the history's current count and position. A change of the history leads to a recount and a
 * repaint.
 */
#include "UI/Tables/UndoListView.h"

#include "Model/Undo/UndoHistory.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/Theme.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
constexpr int minColumnWidth = 300;

// Asks the history for the rows in view only: it has no limit, and grows with every key press in a table.
class eUndoList : public wxListCtrl
{
public:
    explicit eUndoList(wxWindow* parent)
        : wxListCtrl{parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES}
    {
        AppendColumn("Operation", wxLIST_FORMAT_LEFT, minColumnWidth);
        m_undone.SetTextColour(drawnColour(eDrawnColour::undoneStep));
        m_newestApplied.SetBackgroundColour(drawnColour(eDrawnColour::newestStep));
        m_newestApplied.SetTextColour(drawnColour(eDrawnColour::newestStepText));
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            SetColumnWidth(0, std::max(GetClientSize().x, minColumnWidth));
            event.Skip();
        });
        refreshList();
    }

    wxString OnGetItemText(long row, long) const override
    {
        return stepOf(row) < 0 ? wxString{} : theUndoHistory->stepName(stepOf(row));
    }

    // The position counts the applied steps. With 5 steps and position 3, rows 0 and 1 are steps 4
    // and 3, drawn as undone; row 2 is step 2, the newest applied; the rest return null and keep
    // the default look.
    wxItemAttr* OnGetItemAttr(long row) const override
    {
        const int position = theUndoHistory->position();
        return stepOf(row) >= position ? &m_undone : stepOf(row) == position - 1 ? &m_newestApplied : nullptr;
    }

private:
    static int stepOf(long row) { return theUndoHistory->count() - 1 - static_cast<int>(row); }

    void refreshList()
    {
        SetItemCount(theUndoHistory->count());
        // An undo can move the position and leave the count as it was, so the rows are repainted
        // in any case.
        Refresh();
    }

    mutable wxItemAttr m_undone;
    mutable wxItemAttr m_newestApplied;
    eSubscription m_historyChanged = theUndoHistory->changed.subscribe([this] { refreshList(); });
};
} // namespace

eUndoListView::eUndoListView(wxWindow* parent) : eContainerPane{parent}
{
    setIcon("table");
    setCaption("Undo List");
    setHelpTopic(helpTopicName(eHelpTopic::undoList));

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    addCaptionBar(sizer);
    auto* list = new eUndoList{this};
    sizer->Add(list, 1, wxEXPAND);
    SetSizer(sizer);
    setFocusWindow(list);
}
