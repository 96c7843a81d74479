// The layout of the editor of one channel of a received CAN frame: name, type, data format and byte order, where the
// bits lie (a standard group and a custom group, one of which is shown), scale, unit, default and time-out value, and
// the "Test data" group with the decoded result. The fields scroll where the screen is too low for them; OK and
// Cancel stay in sight. Its handlers let every event pass on.
#pragma once

#include "UI/CanFrames/CanTestData.h"

#include "UI/wx/FormDialog.h"

#include <memory>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class eScrolledBody;
class wxSizer;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxSpinDoubleEvent;
class wxSpinEvent;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

class eCanbusReceiveChannelDialogBase : public eFormDialog
{
protected:
    eCanbusReceiveChannelDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveChannelDialogBase() override;

    virtual void onChoice(wxCommandEvent& event);
    virtual void onByteOffsetSpin(wxSpinEvent& event);
    virtual void onByteOffsetText(wxCommandEvent& event);
    virtual void onExtractBitfield(wxCommandEvent& event);
    virtual void onBitCountSpin(wxSpinEvent& event);
    virtual void onBitCountText(wxCommandEvent& event);
    virtual void onBitPositionSpin(wxSpinEvent& event);
    virtual void onBitPositionText(wxCommandEvent& event);
    virtual void onCustomBitCountSpin(wxSpinEvent& event);
    virtual void onCustomBitCountText(wxCommandEvent& event);
    virtual void onStartBitSpin(wxSpinEvent& event);
    virtual void onStartBitText(wxCommandEvent& event);
    virtual void onFactorSpin(wxSpinDoubleEvent& event);
    virtual void onFactorText(wxCommandEvent& event);
    virtual void onOffsetSpin(wxSpinDoubleEvent& event);
    virtual void onOffsetText(wxCommandEvent& event);
    virtual void onDefaultValueSpin(wxSpinDoubleEvent& event);
    virtual void onDefaultValueText(wxCommandEvent& event);
    virtual void onUsePreviousValue(wxCommandEvent& event);
    virtual void onSetValue(wxCommandEvent& event);
    virtual void onTimeoutValueSpin(wxSpinDoubleEvent& event);
    virtual void onTimeoutValueText(wxCommandEvent& event);
    virtual void onLengthSpin(wxSpinEvent& event);
    virtual void onLengthText(wxCommandEvent& event);
    virtual void onLiveCapture(wxCommandEvent& event);
    virtual void onByteText(wxCommandEvent& event);
    virtual void onByteChar(wxKeyEvent& event);
    virtual void onCancel(wxCommandEvent& event);
    virtual void onOK(wxCommandEvent& event);

    eScrolledBody* m_body;
    wxSizer* m_bodySizer;
    wxSizer* m_nameRow;
    wxTextCtrl* m_name;
    wxChoice* m_type;
    wxChoice* m_format;
    wxChoice* m_endian;
    wxSizer* m_standardGroup;
    wxSpinCtrl* m_byteOffset;
    wxCheckBox* m_extractBitfield;
    wxSpinCtrl* m_bitCount;
    wxSpinCtrl* m_bitPosition;
    wxSizer* m_customGroup;
    wxSpinCtrl* m_customBitCount;
    wxSpinCtrl* m_startBit;
    wxSpinCtrlDouble* m_factor;
    wxSpinCtrlDouble* m_offset;
    wxSizer* m_unitRow;
    wxChoice* m_quantity;
    wxChoice* m_unit;
    wxSizer* m_defaultValueRow;
    wxSpinCtrlDouble* m_defaultValue;
    wxStaticLine* m_defaultValueLine;
    wxStaticText* m_timesOutLabel;
    wxRadioButton* m_usePrevious;
    wxRadioButton* m_setValue;
    wxSpinCtrlDouble* m_timeoutValue;
    std::unique_ptr<eCanTestData> m_testData; // Length, "Data: (hex)", Live Capture, the counter and the bytes.
    wxStaticText* m_result;

private:
    // The sections of the dialog, top to bottom, into m_bodySizer.
    void buildFieldRows(wxWindow* body);
    void buildScaleRows(wxWindow* body);
    void buildTimeoutRows(wxWindow* body);
    void buildTestData(wxWindow* body);
    void bindControls();
};
