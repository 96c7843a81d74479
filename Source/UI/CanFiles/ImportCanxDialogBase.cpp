/*
 * Lays the CANX import dialog out in one vertical sizer, from the message name down to the part
 * that finishImportForm adds. It creates the base identifier's controls itself and takes the other
 * rows from its base class. The list's place is held by a placeholder in a sizer of its own, so
 * that a derived class can swap in the real list.
 */
#include "UI/CanFiles/ImportCanxDialogBase.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <array>

namespace
{
// The largest 11-bit identifier, 2^11 - 1 or 2047.
constexpr int maxStandardId = 0x7FF;
}

eImportCANXDialogBase::eImportCANXDialogBase(wxWindow* parent, const wxString& title)
    : eImportDialogBase{parent, title, {442, 682}}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    const auto addRow = [&](wxSizer* row) { sizer->Add(row, wxSizerFlags().Border(wxALL, border)); };

    addRow(nameRow());
    addFormLine(sizer, border);

    addRow(busRow());
    wxStaticText* baseLabel = formLabel("Base ID (hex):");
    m_baseSpin =
        new wxSpinCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, maxStandardId, 0};
    m_baseSpin->SetMinSize({std::max(fieldWidth, m_baseSpin->GetBestSize().x), -1});
    m_idType = new wxChoice{this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxArrayString{2, std::array<wxString, 2>{"Standard", "Extended"}.data()}};
    // A wxChoice starts with nothing selected; "Standard" fits the range just given to the spin
    // control.
    m_idType->SetSelection(0);
    addRow(formRow({baseLabel, m_baseSpin, m_idType}, border));
    addFormLine(sizer, border);

    wxStaticText* select = selectionHeading();
    addRow(formRow({select, m_showFrames}, border));
    sizer->Add(filterRow(0), wxSizerFlags().Expand().Border(wxALL, border));

    m_listSizer = new wxBoxSizer{wxVERTICAL};
    m_listSizer->Add(listPlaceholder(), wxSizerFlags(1).Expand());
    // The only row with a proportion here.
    sizer->Add(m_listSizer, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT, border));
    finishImportForm(sizer);
}
