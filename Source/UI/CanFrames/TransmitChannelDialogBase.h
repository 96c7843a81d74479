// The layout of the custom format dialog of a transmitted channel: a bit count and a signedness over OK and Cancel.
// Its handlers let every event pass on, so that OK and Cancel end the dialog.
#pragma once

#include "UI/wx/FormDialog.h"

class wxButton;
class wxChoice;
class wxSpinCtrl;
class wxSpinEvent;

class eCanbusTransmitChannelDialogBase : public eFormDialog
{
protected:
    eCanbusTransmitChannelDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusTransmitChannelDialogBase() override;

    virtual void OnBitCountSpin(wxSpinEvent& event);
    virtual void OnBitCountText(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxSpinCtrl* m_bitCount;
    wxChoice* m_signedness;
};
