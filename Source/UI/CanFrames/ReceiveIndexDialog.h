// Asks for the multiplexer value of one index of a compound received frame, beside the test data that the frame's
// live capture brings. Only the value leaves the dialog.
#pragma once

#include "Model/Log/LogStore.h"
#include "UI/CanFrames/CanTestData.h"

#include <wx/dialog.h>

#include <memory>

class wxSpinCtrl;

class eCanbusReceiveIndexDialog : public wxDialog, public eILogBlobListener
{
public:
    eCanbusReceiveIndexDialog(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveIndexDialog() override;

    void prepare(uint16_t index);
    uint16_t getIndex() const;

    // A capture blob handed on by the frame editor.
    void onLogBlob(uint8_t blobId, eByteSpan data) override;

    eCanTestData& testData() { return *m_testData; }

private:
    void onButton(wxCommandEvent& event);

    wxSpinCtrl* m_index;
    std::unique_ptr<eCanTestData> m_testData;
};

// A spin control's typed text read in base 16, as the control itself reads it: an optional "0x", limited to its range.
int typedHexValue(const wxSpinCtrl* spin);
