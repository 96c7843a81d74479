// Asks for the multiplexer value of one index of a compound received frame, beside the test data that the frame's
// live capture brings. Only the value leaves the dialog.
#pragma once

#include "Model/Log/LogStore.h"
#include "UI/CanFrames/ReceiveIndexDialogBase.h"

class wxChildFocusEvent;

class eCanbusReceiveIndexDialog : public eCanbusReceiveIndexDialogBase, public eILogBlobListener
{
public:
    eCanbusReceiveIndexDialog(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveIndexDialog() override;

    void prepare(uint16_t index);
    uint16_t getIndex() const;
    void setIndex(uint16_t index);

    // A capture blob handed on by the frame editor.
    void onLogBlob(uint8_t blobId, eByteSpan data) override;

    eCanTestData& testData() { return *m_testData; }

private:
    // The index is read when OK is pressed.
    void OnIndexSpin(wxSpinEvent&) override {}
    void OnIndexText(wxCommandEvent&) override {}
    void OnLiveCapture(wxCommandEvent& event) override;
    void OnByteText(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;
    void OnChildFocus(wxChildFocusEvent& event);
};

// A spin control's typed text read in base 16, as the control itself reads it: an optional "0x", limited to its range.
int typedHexValue(const wxSpinCtrl* spin);
