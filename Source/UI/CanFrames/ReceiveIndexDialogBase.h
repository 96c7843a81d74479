// The layout of the index editor of a compound received frame: the index in hexadecimal, the "Test data" group and
// OK and Cancel. Its handlers let every event pass on.
#pragma once

#include "UI/CanFrames/CanTestData.h"

#include "UI/wx/FormDialog.h"

#include <memory>

class wxButton;
class wxSpinCtrl;
class wxSpinEvent;

class eCanbusReceiveIndexDialogBase : public eFormDialog
{
protected:
    eCanbusReceiveIndexDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveIndexDialogBase() override;

    virtual void OnIndexSpin(wxSpinEvent& event);
    virtual void OnIndexText(wxCommandEvent& event);
    virtual void OnLengthSpin(wxSpinEvent& event);
    virtual void OnLengthText(wxCommandEvent& event);
    virtual void OnLiveCapture(wxCommandEvent& event);
    virtual void OnByteText(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxSpinCtrl* m_index;
    std::unique_ptr<eCanTestData> m_testData;
};
