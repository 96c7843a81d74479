#include "UI/CanFiles/ImportDbcDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace
{
constexpr int border = 5;
constexpr int fieldWidth = 120;
constexpr int nameLength = 16;
constexpr int unitButtonsGap = 50;
}

eImportDbcDialogBase::eImportDbcDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                           const wxPoint& position, const wxSize& size, long style)
    : eFormDialog{parent, id, title, position, size, style}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};

    // The name row of the layout is hidden: a DBC file names its messages itself.
    wxStaticText* nameLabel = formLabel("Name:");
    m_name = new wxTextCtrl{this, wxID_ANY, "mob_name", wxDefaultPosition, {fieldWidth, -1}};
    m_name->SetMaxLength(nameLength);
    wxBoxSizer* nameRow = formRow({nameLabel, m_name}, border);
    sizer->Add(nameRow, wxSizerFlags().Border(wxALL, border));
    auto* nameLine = new wxStaticLine{this};
    sizer->Add(nameLine, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    sizer->Hide(nameRow);
    nameLine->Hide();

    // Each label is made before its control, which follows it in the tab order.
    wxStaticText* busLabel = formLabel("CANbus:");
    m_bus = new wxChoice{this,
                         wxID_ANY,
                         wxDefaultPosition,
                         {fieldWidth, -1},
                         wxArrayString{2, std::array<wxString, 2>{"CAN1", "CAN2"}.data()}};
    m_bus->SetSelection(0);
    sizer->Add(formRow({busLabel, m_bus}, border), wxSizerFlags().Border(wxALL, border));

    wxStaticText* mapLabel = formLabel("Unit Mapping file:");
    m_unitMapPath = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    m_loadUnitMap = new wxButton{this, wxID_ANY, "Load..."};
    m_clearUnitMap = new wxButton{this, wxID_ANY, "Clear..."};
    sizer->Add(formRow({mapLabel, m_unitMapPath, m_loadUnitMap, m_clearUnitMap}, border, m_unitMapPath),
               wxSizerFlags().Expand().Border(wxALL, border));
    addFormLine(sizer, border);

    auto* selectRow = new wxBoxSizer{wxHORIZONTAL};
    wxStaticText* select = formHeading("Select channels:");
    selectRow->Add(select, wxSizerFlags().Border(wxRIGHT, border));
    auto* checks = new wxBoxSizer{wxVERTICAL};
    m_showFrames = new wxCheckBox{this, wxID_ANY, "&Show frames"};
    m_showFrames->SetValue(true);
    m_warningsOnly = new wxCheckBox{this, wxID_ANY, "Show &warnings only"};
    checks->Add(m_showFrames, wxSizerFlags().Border(wxBOTTOM, border));
    checks->Add(m_warningsOnly);
    selectRow->Add(checks);
    sizer->Add(selectRow, wxSizerFlags().Border(wxALL, border));

    wxStaticText* filterLabel = formLabel("&Filter:");
    m_filter = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    sizer->Add(formRow({filterLabel, m_filter}, border, m_filter), wxSizerFlags().Expand().Border(wxALL, border));

    m_listRow = new wxBoxSizer{wxHORIZONTAL};
    m_listPlaceholder = new wxListBox{this, wxID_ANY};
    m_listRow->Add(m_listPlaceholder, wxSizerFlags(1).Expand().Border(wxLEFT, border));
    auto* unitButtons = new wxBoxSizer{wxVERTICAL};
    m_addUnit = new wxButton{this, wxID_ANY, "Add unit"};
    m_allUnits = new wxButton{this, wxID_ANY, "All units..."};
    unitButtons->Add(m_addUnit, wxSizerFlags().Expand());
    unitButtons->AddSpacer(unitButtonsGap);
    unitButtons->Add(m_allUnits, wxSizerFlags().Expand());
    m_listRow->Add(unitButtons, wxSizerFlags().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(m_listRow, wxSizerFlags(1).Expand());

    sizer->Add(buttonRow({{&m_selectAll, "Select &all"}, {&m_selectNone, "Select &none"}}, border),
               wxSizerFlags().Border(wxALL, border));
    addFormLine(sizer, border);
    finishForm(sizer, border);

    m_bus->Bind(wxEVT_CHOICE, &eImportDbcDialogBase::OnBusChoice, this);
    m_filter->Bind(wxEVT_TEXT, &eImportDbcDialogBase::OnFilterText, this);
    m_filter->Bind(wxEVT_TEXT_ENTER, &eImportDbcDialogBase::OnFilterTextEnter, this);
    m_loadUnitMap->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnLoadUnitMap, this);
    m_clearUnitMap->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnClearUnitMap, this);
    m_showFrames->Bind(wxEVT_CHECKBOX, &eImportDbcDialogBase::OnShowFrames, this);
    m_warningsOnly->Bind(wxEVT_CHECKBOX, &eImportDbcDialogBase::OnShowWarningsOnly, this);
    m_addUnit->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnAddUnit, this);
    m_allUnits->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnAllUnits, this);
    m_selectAll->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnSelectAll, this);
    m_selectNone->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnSelectNone, this);
    m_ok->Bind(wxEVT_BUTTON, &eImportDbcDialogBase::OnOK, this);
}

void eImportDbcDialogBase::OnBusChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnFilterText(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnFilterTextEnter(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnLoadUnitMap(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnClearUnitMap(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnShowFrames(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnShowWarningsOnly(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnAddUnit(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnAllUnits(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnSelectAll(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnSelectNone(wxCommandEvent& event)
{
    event.Skip();
}

void eImportDbcDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
