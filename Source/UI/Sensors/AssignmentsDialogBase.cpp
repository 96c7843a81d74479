/*
 * Builds the controls that both assignment dialogs share: a list that takes the spare height,
 * above a button row that keeps its own. The list is created without columns or lines, which the
 * derived class adds.
 */
#include "UI/Sensors/AssignmentsDialogBase.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>

namespace
{
constexpr int gap = 5;
}

eAssignedResourcesDialogBase::eAssignedResourcesDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                                           const wxPoint& position, const wxSize& size, long style)
    : wxDialog{parent, id, title, position, size, style}
{
    auto* mainSizer = new wxBoxSizer{wxVERTICAL};

    auto* listRow = new wxBoxSizer{wxHORIZONTAL};
    // Report mode is needed, as only there does a list have the columns that the derived class
    // appends.
    const long listStyle = wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES;
    listCtrl = new wxListCtrl{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, listStyle};
    listRow->Add(listCtrl, 3, wxALL | wxEXPAND, gap);
    mainSizer->Add(listRow, 1, wxEXPAND, gap);

    auto* buttonRow = new wxBoxSizer{wxHORIZONTAL};
    auto* buttons = new wxStdDialogButtonSizer;
    buttons->AddButton(new wxButton{this, wxID_OK});
    // Puts the buttons in the platform's order, so it must follow the last AddButton().
    buttons->Realize();
    buttonRow->Add(buttons, 1, wxEXPAND, gap);
    mainSizer->Add(buttonRow, 0, wxEXPAND, gap);
    mainSizer->Add(0, gap, 0, wxEXPAND, gap);

    SetSizer(mainSizer);
    Layout();
    Centre(wxBOTH);
}
