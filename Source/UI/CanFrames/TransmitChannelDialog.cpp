#include "UI/CanFrames/TransmitChannelDialog.h"

#include "UI/wx/DialogHelpers.h"

#include <wx/choice.h>
#include <wx/spinctrl.h>

namespace
{
constexpr uint8_t signedBit = 0x20;
constexpr uint8_t bitCountMask = 0x1F;
}

eCanbusTransmitChannelDialog::eCanbusTransmitChannelDialog(wxWindow* parent, uint8_t format)
    : eCanbusTransmitChannelDialogBase{parent, "Enter custom bit count"}
{
    SetDefaultItem(m_ok);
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
