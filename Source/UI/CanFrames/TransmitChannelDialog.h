// Asks for a transmitted channel's format that the fixed choices lack: a bit count of 1 to 32 and the signedness. The
// answer is the channel's format byte: bit count less one in bits 0 to 4, bit 5 for signed.
#pragma once

#include "UI/CanFrames/TransmitChannelDialogBase.h"

class eCanbusTransmitChannelDialog : public eCanbusTransmitChannelDialogBase
{
public:
    eCanbusTransmitChannelDialog(wxWindow* parent, uint8_t format);

    uint8_t getFormat() const;
};
