/*
 * Fills a list dialog with the rows that readAssignmentRows() returns for a resource type, then
 * fits the columns and the window to them. The constructor does all of this, so the list stays as
 * it was at that moment until the dialog closes. The two show functions share runAssignments() and
 * differ only in the dialog class they give it.
 */
#include "UI/Sensors/AssignmentsDialog.h"

#include "Core/Communication.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/listctrl.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
constexpr int designedWidth = 1000;
constexpr int designedHeight = 920;
constexpr int resourceColumnWidth = 115;
constexpr int textColumnWidth = 400;
// The line colours are pale in either theme, so their text is always dark.
const wxColour lineText{0, 0, 0};

// The pause is declared before the dialog and so destroyed after it: it covers the building, the
// modal run and the destruction of the dialog.
template <typename Dialog>
void runAssignments(wxWindow* parent)
{
    const eAutoConnectPause pause{theCommManager->state()};
    Dialog dialog{parent};
    showModalPaused(dialog);
}
} // namespace

eAssignedResourcesDialog::eAssignedResourcesDialog(wxWindow* parent, const wxString& title, const wxString& enumeration,
                                                   const wxString& firstColumn, eResourceType type)
    : eAssignedResourcesDialogBase{parent,        wxID_ANY,
                                   title,         wxDefaultPosition,
                                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL}
{
    SetIcon(theIconLibrary->getIcon("table"));
    bindDialogHelp(this, type == eResourceType::input ? eHelpTopic::assignedInputs : eHelpTopic::assignedOutputs);

    listCtrl->AppendColumn(firstColumn, wxLIST_FORMAT_LEFT, dpiScaleX(resourceColumnWidth));
    listCtrl->AppendColumn("Function", wxLIST_FORMAT_LEFT, dpiScaleX(textColumnWidth));
    listCtrl->AppendColumn("Details", wxLIST_FORMAT_LEFT, dpiScaleX(textColumnWidth));
    // Filled before the columns are fitted, because wxLIST_AUTOSIZE measures the texts already in
    // the list.
    fillList(type, enumeration);
    // The designed widths are the least: a longer name widens its column.
    for (int column = 0; column < listCtrl->GetColumnCount(); ++column)
    {
        // Read first, because autosizing overwrites it. A column designed at 400 ends at 520 if
        // its longest text needs 520, and returns to 400 if that needs only 90.
        const int designed = listCtrl->GetColumnWidth(column);
        listCtrl->SetColumnWidth(column, wxLIST_AUTOSIZE);
        listCtrl->SetColumnWidth(column, std::max(designed, listCtrl->GetColumnWidth(column)));
    }

    setClampedSizeCentred(this, dpiScaleX(designedWidth), dpiScaleX(designedHeight));
    // The base class keeps no pointer to its button, so it is found by its identifier.
    SetDefaultItem(FindWindow(wxID_OK));
    // The list would keep Enter for its rows, which have nothing to open: Enter presses OK wherever the focus is.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        // Other keys, and Enter with a modifier, are skipped so that the toolkit still handles
        // them, Escape among them.
        if ((key == WXK_RETURN || key == WXK_NUMPAD_ENTER) && !event.HasAnyModifiers())
            EndModal(wxID_OK);
        else
            event.Skip();
    });
    listCtrl->SetFocus();
}

void eAssignedResourcesDialog::fillList(eResourceType type, const wxString& enumeration)
{
    // Holds back repainting until the last row is in; its destructor lets the list draw again.
    const wxWindowUpdateLocker freeze{listCtrl};
    for (const eAssignmentRow& row : readAssignmentRows(type, enumeration))
        addRow(row);
}

void eAssignedResourcesDialog::addRow(const eAssignmentRow& row)
{
    // Inserting at the current count appends, so the lines keep the order of the rows.
    const long item = listCtrl->InsertItem(listCtrl->GetItemCount(), row.resource);
    listCtrl->SetItem(item, 1, row.function);
    listCtrl->SetItem(item, 2, row.state);
    listCtrl->SetItemBackgroundColour(item, row.colour);
    listCtrl->SetItemTextColour(item, lineText);
}

void showAssignedInputs(wxWindow* parent)
{
    runAssignments<eAssignedInputsDialog>(parent);
}

void showAssignedOutputs(wxWindow* parent)
{
    runAssignments<eAssignedOutputsDialog>(parent);
}
