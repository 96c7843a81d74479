/*
 * Supplies the pieces from which the constructor of an import dialog puts its form together: each
 * builder creates its controls as children of the dialog, keeps them in members for the derived
 * class, and returns a row or control for the caller to place. Once the pieces exist,
 * finishImportForm() adds the foot and connects the events. The handlers do nothing but skip the
 * event, so a derived dialog overrides just those it needs.
 */
#include "UI/CanFiles/ImportDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace
{
constexpr int nameLength = 16;
}

eImportDialogBase::eImportDialogBase(wxWindow* parent, const wxString& title, const wxSize& size)
    : eFormDialog{
          parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL}
{
}

wxBoxSizer* eImportDialogBase::nameRow()
{
    wxStaticText* label = formLabel("Name:");
    m_name = new wxTextCtrl{this, wxID_ANY, "mob_name", wxDefaultPosition, {fieldWidth, -1}};
    m_name->SetMaxLength(nameLength);
    return formRow({label, m_name}, border);
}

wxBoxSizer* eImportDialogBase::busRow()
{
    wxStaticText* label = formLabel("CANbus:");
    m_bus = new wxChoice{this,
                         wxID_ANY,
                         wxDefaultPosition,
                         {fieldWidth, -1},
                         wxArrayString{2, std::array<wxString, 2>{"CAN1", "CAN2"}.data()}};
    // A new wxChoice has no selection, and GetSelection() would give wxNOT_FOUND; index 0 is CAN1.
    m_bus->SetSelection(0);
    return formRow({label, m_bus}, border);
}

wxStaticText* eImportDialogBase::selectionHeading()
{
    wxStaticText* heading = formHeading("Select channels:");
    m_showFrames = new wxCheckBox{this, wxID_ANY, "&Show frames"};
    return heading;
}

wxBoxSizer* eImportDialogBase::filterRow(int labelWidth)
{
    wxStaticText* label = formLabel("&Filter:", labelWidth);
    // Without wxTE_PROCESS_ENTER the field would send no wxEVT_TEXT_ENTER, and OnFilterEnter()
    // would not run.
    m_filter = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    return formRow({label, m_filter}, border, m_filter);
}

wxListBox* eImportDialogBase::listPlaceholder()
{
    m_listPlaceholder = new wxListBox{this, wxID_ANY};
    return m_listPlaceholder;
}

void eImportDialogBase::finishImportForm(wxSizer* sizer)
{
    sizer->Add(buttonRow({{&m_selectAll, "Select &all"}, {&m_selectNone, "Select &none"}}, border),
               wxSizerFlags().Border(wxALL, border));
    addFormLine(sizer, border);
    finishForm(sizer, border);

    // selectionHeading() and filterRow() must have run before this, as m_showFrames and m_filter
    // are null until then. The bound methods are virtual, so the override of a derived class is
    // the one that runs.
    m_showFrames->Bind(wxEVT_CHECKBOX, &eImportDialogBase::OnShowFrames, this);
    m_filter->Bind(wxEVT_TEXT, &eImportDialogBase::OnFilterText, this);
    m_filter->Bind(wxEVT_TEXT_ENTER, &eImportDialogBase::OnFilterEnter, this);
    m_selectAll->Bind(wxEVT_BUTTON, &eImportDialogBase::OnSelectAll, this);
    m_selectNone->Bind(wxEVT_BUTTON, &eImportDialogBase::OnSelectNone, this);
    m_ok->Bind(wxEVT_BUTTON, &eImportDialogBase::OnOK, this);
}

void eImportDialogBase::OnShowFrames(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDialogBase::OnFilterText(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDialogBase::OnFilterEnter(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDialogBase::OnSelectAll(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDialogBase::OnSelectNone(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDialogBase::OnOK(wxCommandEvent& event)
{
    // Skip() lets the click go on to further handlers; an override that leaves it out ends the
    // handling there.
    event.Skip();
}
