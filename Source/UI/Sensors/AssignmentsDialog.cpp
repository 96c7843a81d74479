#include "UI/Sensors/AssignmentsDialog.h"

#include "Core/Communication.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/wupdlock.h>

#include <algorithm>

namespace
{
constexpr int designedWidth = 1000;
constexpr int designedHeight = 920;
constexpr int resourceColumnWidth = 115;
constexpr int textColumnWidth = 400;
constexpr int gap = 5;
// The line colours are pale in either theme, so their text is always dark.
const wxColour lineText{0, 0, 0};

template <typename Dialog>
void runAssignments(wxWindow* parent)
{
    const eAutoConnectPause pause;
    Dialog dialog{parent};
    showModalPaused(dialog);
}
} // namespace

eAssignedResourcesDialog::eAssignedResourcesDialog(wxWindow* parent, const wxString& title, const wxString& enumeration,
                                                   const wxString& firstColumn, eResourceType type)
    : wxDialog{parent,        wxID_ANY,
               title,         wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL},
      m_list{new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES}}
{
    SetIcon(theIconLibrary->getIcon("table"));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(m_list, 1, wxALL | wxEXPAND, gap);
    sizer->Add(CreateStdDialogButtonSizer(wxOK), 0, wxALL | wxEXPAND, gap);
    SetSizer(sizer);

    m_list->AppendColumn(firstColumn, wxLIST_FORMAT_LEFT, dpiScaleX(resourceColumnWidth));
    m_list->AppendColumn("Function", wxLIST_FORMAT_LEFT, dpiScaleX(textColumnWidth));
    m_list->AppendColumn("Details", wxLIST_FORMAT_LEFT, dpiScaleX(textColumnWidth));
    fillList(type, enumeration);
    // The designed widths are the least: a longer name widens its column.
    for (int column = 0; column < m_list->GetColumnCount(); ++column)
    {
        const int designed = m_list->GetColumnWidth(column);
        m_list->SetColumnWidth(column, wxLIST_AUTOSIZE);
        m_list->SetColumnWidth(column, std::max(designed, m_list->GetColumnWidth(column)));
    }

    setClampedSizeCentred(this, dpiScaleX(designedWidth), dpiScaleX(designedHeight));
    m_list->SetFocus();
}

void eAssignedResourcesDialog::fillList(eResourceType type, const wxString& enumeration)
{
    const wxWindowUpdateLocker freeze{m_list};
    for (const eAssignmentRow& row : readAssignmentRows(type, enumeration))
        addRow(row);
}

void eAssignedResourcesDialog::addRow(const eAssignmentRow& row)
{
    const long item = m_list->InsertItem(m_list->GetItemCount(), row.resource);
    m_list->SetItem(item, 1, row.function);
    m_list->SetItem(item, 2, row.state);
    m_list->SetItemBackgroundColour(item, row.colour);
    m_list->SetItemTextColour(item, lineText);
}

void showAssignedInputs(wxWindow* parent)
{
    runAssignments<eAssignedInputsDialog>(parent);
}

void showAssignedOutputs(wxWindow* parent)
{
    runAssignments<eAssignedOutputsDialog>(parent);
}
