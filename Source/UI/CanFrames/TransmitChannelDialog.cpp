#include "UI/CanFrames/TransmitChannelDialog.h"

#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

namespace
{
constexpr int border = 8;
constexpr uint8_t signedBit = 0x20;
constexpr uint8_t bitCountMask = 0x1F;
}

eCanbusTransmitChannelDialog::eCanbusTransmitChannelDialog(wxWindow* parent, uint8_t format)
    : wxDialog{parent,
               wxID_ANY,
               "Enter custom bit count",
               wxDefaultPosition,
               {333, 190},
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* grid = new wxFlexGridSizer{2, border, border};
    grid->Add(new wxStaticText{this, wxID_ANY, "Bit count:", wxDefaultPosition, {100, -1}, wxALIGN_RIGHT},
              wxSizerFlags().CenterVertical());
    m_bitCount = new wxSpinCtrl{this, wxID_ANY, {}, wxDefaultPosition, {60, -1}, wxSP_ARROW_KEYS, 1, 32, 8};
    m_bitCount->SetMinSize({std::max(60, m_bitCount->GetBestSize().x), -1});
    grid->Add(m_bitCount, wxSizerFlags().Expand());
    grid->Add(new wxStaticText{this, wxID_ANY, "Signess:", wxDefaultPosition, {100, -1}, wxALIGN_RIGHT},
              wxSizerFlags().CenterVertical());
    m_signedness = new wxChoice{this, wxID_ANY, wxDefaultPosition, {90, -1}};
    m_signedness->Append("Unsigned");
    m_signedness->Append("Signed");
    grid->Add(m_signedness, wxSizerFlags().Expand());

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(grid, wxSizerFlags(1).Border(wxALL, border));
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    SetDefaultItem(FindWindow(wxID_OK));

    m_bitCount->SetValue((format & bitCountMask) + 1);
    m_signedness->SetSelection((format & signedBit) ? 1 : 0);
    scaleDialogLayout(this);
}

uint8_t eCanbusTransmitChannelDialog::getFormat() const
{
    // GTK takes typed digits into the value only when the focus leaves.
    long typed = 0;
    int bits = m_bitCount->GetTextValue().ToLong(&typed) ? static_cast<int>(typed) : m_bitCount->GetValue();
    bits = std::clamp(bits, 1, 32);
    return static_cast<uint8_t>(((m_signedness->GetSelection() == 1) ? signedBit : 0) | (bits - 1));
}
