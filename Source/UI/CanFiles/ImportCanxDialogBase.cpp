#include "UI/CanFiles/ImportCanxDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace
{
constexpr int border = 5;
constexpr int fieldWidth = 120;
constexpr int nameLength = 16;
constexpr int maxStandardId = 0x7FF;
}

eImportCANXDialogBase::eImportCANXDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                             const wxPoint& position, const wxSize& size, long style)
    : eFormDialog{parent, id, title, position, size, style}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    const auto addRow = [&](std::initializer_list<wxWindow*> windows) {
        sizer->Add(formRow(windows, border), wxSizerFlags().Border(wxALL, border));
    };

    // Each label is made before its control, which follows it in the tab order.
    wxStaticText* nameLabel = formLabel("Name:");
    m_name = new wxTextCtrl{this, wxID_ANY, "mob_name", wxDefaultPosition, {fieldWidth, -1}};
    m_name->SetMaxLength(nameLength);
    addRow({nameLabel, m_name});
    addFormLine(sizer, border);

    wxStaticText* busLabel = formLabel("CANbus:");
    m_bus = new wxChoice{this,
                         wxID_ANY,
                         wxDefaultPosition,
                         {fieldWidth, -1},
                         wxArrayString{2, std::array<wxString, 2>{"CAN1", "CAN2"}.data()}};
    m_bus->SetSelection(0);
    addRow({busLabel, m_bus});
    wxStaticText* baseLabel = formLabel("Base ID (hex):");
    m_baseSpin =
        new wxSpinCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, maxStandardId, 0};
    m_baseSpin->SetMinSize({std::max(fieldWidth, m_baseSpin->GetBestSize().x), -1});
    m_idType = new wxChoice{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxArrayString{2, std::array<wxString, 2>{"Standard", "Extended"}.data()}};
    m_idType->SetSelection(0);
    addRow({baseLabel, m_baseSpin, m_idType});
    addFormLine(sizer, border);

    wxStaticText* select = formHeading("Select channels:");
    m_showFrames = new wxCheckBox{this, wxID_ANY, "&Show frames"};
    addRow({select, m_showFrames});
    wxStaticText* filterLabel = formLabel("&Filter:", 0);
    m_filter = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    sizer->Add(formRow({filterLabel, m_filter}, border, m_filter), wxSizerFlags().Expand().Border(wxALL, border));

    m_listSizer = new wxBoxSizer{wxVERTICAL};
    m_listPlaceholder = new wxListBox{this, wxID_ANY};
    m_listSizer->Add(m_listPlaceholder, wxSizerFlags(1).Expand());
    sizer->Add(m_listSizer, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, border));

    sizer->Add(buttonRow({{&m_selectAll, "Select &all"}, {&m_selectNone, "Select &none"}}, border),
               wxSizerFlags().Border(wxALL, border));
    addFormLine(sizer, border);
    finishForm(sizer, border);

    m_bus->Bind(wxEVT_CHOICE, &eImportCANXDialogBase::OnChoice, this);
    m_idType->Bind(wxEVT_CHOICE, &eImportCANXDialogBase::OnChoice, this);
    m_baseSpin->Bind(wxEVT_SPINCTRL, &eImportCANXDialogBase::OnBaseIdSpin, this);
    m_baseSpin->Bind(wxEVT_TEXT, &eImportCANXDialogBase::OnBaseIdText, this);
    m_showFrames->Bind(wxEVT_CHECKBOX, &eImportCANXDialogBase::OnShowFrames, this);
    m_filter->Bind(wxEVT_TEXT, &eImportCANXDialogBase::OnFilterText, this);
    m_filter->Bind(wxEVT_TEXT_ENTER, &eImportCANXDialogBase::OnFilterEnter, this);
    m_selectAll->Bind(wxEVT_BUTTON, &eImportCANXDialogBase::OnSelectAll, this);
    m_selectNone->Bind(wxEVT_BUTTON, &eImportCANXDialogBase::OnSelectNone, this);
    m_ok->Bind(wxEVT_BUTTON, &eImportCANXDialogBase::OnOK, this);
}

void eImportCANXDialogBase::OnChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnBaseIdSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnBaseIdText(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnShowFrames(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnFilterText(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnFilterEnter(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnSelectAll(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnSelectNone(wxCommandEvent& event)
{
    event.Skip();
}

void eImportCANXDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
