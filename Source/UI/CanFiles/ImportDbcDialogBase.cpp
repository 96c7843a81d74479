/*
 * Builds the DBC import form from top to bottom in one constructor, taking the shared controls
 * from the row builders of eImportDialogBase and making the unit mapping controls itself. The
 * order of the calls matters twice: the controls are created in the order of the tabs, and
 * finishImportForm() comes last because it binds handlers to controls that the row builders must
 * have made by then.
 */
#include "UI/CanFiles/ImportDbcDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int unitButtonsGap = 50;
}

eImportDbcDialogBase::eImportDbcDialogBase(wxWindow* parent, const wxString& title)
    : eImportDialogBase{parent, title, {785, 788}}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};

    // The name row of the layout is hidden: a DBC file names its messages itself.
    wxBoxSizer* names = nameRow();
    sizer->Add(names, wxSizerFlags().Border(wxALL, border));
    auto* nameLine = new wxStaticLine{this};
    sizer->Add(nameLine, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    // The row is made and then hidden, so m_name still points to a real control, which holds
    // "mob_name". A sizer gives hidden items no space, so the bus row moves up to the top.
    sizer->Hide(names);
    nameLine->Hide();

    sizer->Add(busRow(), wxSizerFlags().Border(wxALL, border));
    wxStaticText* mapLabel = formLabel("Unit Mapping file:");
    m_unitMapPath = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER};
    m_loadUnitMap = new wxButton{this, wxID_ANY, "Load..."};
    m_clearUnitMap = new wxButton{this, wxID_ANY, "Clear..."};
    sizer->Add(formRow({mapLabel, m_unitMapPath, m_loadUnitMap, m_clearUnitMap}, border, m_unitMapPath),
               wxSizerFlags().Expand().Border(wxALL, border));
    addFormLine(sizer, border);

    auto* selectRow = new wxBoxSizer{wxHORIZONTAL};
    selectRow->Add(selectionHeading(), wxSizerFlags().Border(wxRIGHT, border));
    auto* checks = new wxBoxSizer{wxVERTICAL};
    // Has to follow selectionHeading(), which creates this check box. SetValue() sends no event,
    // so OnShowFrames() is not called for the initial state.
    m_showFrames->SetValue(true);
    m_warningsOnly = new wxCheckBox{this, wxID_ANY, "Show &warnings only"};
    checks->Add(m_showFrames, wxSizerFlags().Border(wxBOTTOM, border));
    checks->Add(m_warningsOnly);
    selectRow->Add(checks);
    sizer->Add(selectRow, wxSizerFlags().Border(wxALL, border));
    sizer->Add(filterRow(labelWidth), wxSizerFlags().Expand().Border(wxALL, border));

    m_listRow = new wxBoxSizer{wxHORIZONTAL};
    // Proportion 1 gives the list the width that the unit buttons leave.
    m_listRow->Add(listPlaceholder(), wxSizerFlags(1).Expand().Border(wxLEFT, border));
    auto* unitButtons = new wxBoxSizer{wxVERTICAL};
    m_addUnit = new wxButton{this, wxID_ANY, "Add unit"};
    m_allUnits = new wxButton{this, wxID_ANY, "All units..."};
    unitButtons->Add(m_addUnit, wxSizerFlags().Expand());
    unitButtons->AddSpacer(unitButtonsGap);
    unitButtons->Add(m_allUnits, wxSizerFlags().Expand());
    m_listRow->Add(unitButtons, wxSizerFlags().Border(wxLEFT | wxRIGHT, border));
    sizer->Add(m_listRow, wxSizerFlags(1).Expand());
    finishImportForm(sizer);
}
