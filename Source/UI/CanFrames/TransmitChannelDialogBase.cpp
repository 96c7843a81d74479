#include "UI/CanFrames/TransmitChannelDialogBase.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{333, 190};
constexpr int border = 8;
constexpr int labelWidth = 100;
constexpr int bitCountId = 1000;
}

eCanbusTransmitChannelDialogBase::eCanbusTransmitChannelDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* grid = new wxFlexGridSizer{2, border, border};
    grid->Add(new wxStaticText{this, wxID_ANY, "Bit count:", wxDefaultPosition, {labelWidth, -1}, wxALIGN_RIGHT},
              wxSizerFlags().CenterVertical());
    m_bitCount = new wxSpinCtrl{this, bitCountId, {}, wxDefaultPosition, {60, -1}, wxSP_ARROW_KEYS, 1, 32, 8};
    // GTK draws the arrows inside the field: 60 pixels leave no room for the digits.
    m_bitCount->SetMinSize({std::max(60, m_bitCount->GetBestSize().x), -1});
    grid->Add(m_bitCount, wxSizerFlags().Expand());
    grid->Add(new wxStaticText{this, wxID_ANY, "Signess:", wxDefaultPosition, {labelWidth, -1}, wxALIGN_RIGHT},
              wxSizerFlags().CenterVertical());
    m_signedness = new wxChoice{this, wxID_ANY, wxDefaultPosition, {90, -1}};
    m_signedness->Append("Unsigned");
    m_signedness->Append("Signed");
    m_signedness->SetSelection(0);
    grid->Add(m_signedness, wxSizerFlags().Expand());

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(grid, wxSizerFlags(1).Border(wxALL, border));
    finishForm(sizer, border);

    m_bitCount->Bind(wxEVT_SPINCTRL, &eCanbusTransmitChannelDialogBase::OnBitCountSpin, this);
    m_bitCount->Bind(wxEVT_TEXT, &eCanbusTransmitChannelDialogBase::OnBitCountText, this);
    m_bitCount->Bind(wxEVT_TEXT_ENTER, &eCanbusTransmitChannelDialogBase::OnBitCountText, this);
    m_ok->Bind(wxEVT_BUTTON, &eCanbusTransmitChannelDialogBase::OnOK, this);
}

eCanbusTransmitChannelDialogBase::~eCanbusTransmitChannelDialogBase()
{
    // Events that the controls raise while they go reach the handlers of this class, which let them pass.
    DestroyChildren();
}

void eCanbusTransmitChannelDialogBase::OnBitCountSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusTransmitChannelDialogBase::OnBitCountText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusTransmitChannelDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
