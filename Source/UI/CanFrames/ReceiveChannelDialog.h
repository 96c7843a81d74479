// The editor of one channel of a received CAN frame: its name, where its bits lie in the eight data bytes, how they
// are read and scaled, its unit, its default and what happens when the frame stops. A test frame, typed or captured
// live, shows the value that the settings give.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Log/LogStore.h"
#include "UI/CanFrames/ReceiveChannelDialogBase.h"
#include "UI/Properties/QuantityUnitHelper.h"

#include <functional>

class wxChildFocusEvent;

class eCanbusReceiveChannelDialog : public eCanbusReceiveChannelDialogBase,
                                    public eILogBlobListener,
                                    private eIUnitChangedListener
{
public:
    eCanbusReceiveChannelDialog(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveChannelDialog() override;

    // What is wrong with a name, or nothing; asked on OK. Without it any name passes.
    std::function<wxString(const wxString&)> nameProblem;

    void prepare(const eReceiveChannel& channel, bool isNew);
    // Writes what the user set into the channel. A value that the user left alone keeps its stored form.
    void storeChannel(eReceiveChannel& channel) const;

    void onLogBlob(uint8_t blobId, eByteSpan data) override;

    // The "Result:" text as it is shown.
    wxString resultText() const;
    bool resultInFrame() const;
    eCanTestData& testData() { return *m_testData; }

    // The settings as the controls hold them, typed text included.
    eReceiveChannelSettings settings() const;

private:
    void onChoice(wxCommandEvent& event) override;
    void onByteOffsetSpin(wxSpinEvent&) override { updateByteColours(); }
    void onByteOffsetText(wxCommandEvent&) override { updateByteColours(); }
    void onExtractBitfield(wxCommandEvent&) override { extractBitfieldChanged(); }
    void onBitCountSpin(wxSpinEvent&) override { clampBitPosition(); }
    void onBitCountText(wxCommandEvent&) override { clampBitPosition(); }
    void onBitPositionSpin(wxSpinEvent&) override { clampBitCount(); }
    void onBitPositionText(wxCommandEvent&) override { clampBitCount(); }
    void onCustomBitCountSpin(wxSpinEvent&) override { updateByteColours(); }
    void onCustomBitCountText(wxCommandEvent&) override { updateByteColours(); }
    void onStartBitSpin(wxSpinEvent&) override { updateByteColours(); }
    void onStartBitText(wxCommandEvent&) override { updateByteColours(); }
    void onFactorSpin(wxSpinDoubleEvent&) override { scaleChanged(); }
    void onFactorText(wxCommandEvent&) override { scaleChanged(); }
    void onOffsetSpin(wxSpinDoubleEvent&) override { scaleChanged(); }
    void onOffsetText(wxCommandEvent&) override { scaleChanged(); }
    void onDefaultValueSpin(wxSpinDoubleEvent&) override { valuesChanged(); }
    void onDefaultValueText(wxCommandEvent&) override { valuesChanged(); }
    void onTimeoutValueSpin(wxSpinDoubleEvent&) override { valuesChanged(); }
    void onTimeoutValueText(wxCommandEvent&) override { valuesChanged(); }
    void onLengthSpin(wxSpinEvent& event) override;
    void onLengthText(wxCommandEvent& event) override;
    void onLiveCapture(wxCommandEvent& event) override;
    void onByteText(wxCommandEvent& event) override;
    void onByteChar(wxKeyEvent& event) override;
    void onCancel(wxCommandEvent& event) override;
    void onOK(wxCommandEvent& event) override;
    void onChildFocus(wxChildFocusEvent& event);
    void onUnitChanged() override { updateResult(); }

    void onChoiceEndian() { updateByteColours(); }
    void onChoiceDataFormat();
    void extractBitfieldChanged();
    void scaleChanged();
    void valuesChanged();
    void relayout();
    void fitToScreen();
    void loadTestData();
    void saveTestData() const;
    void clampBitPosition();
    void clampBitCount();
    void updateByteColours();
    void updateResult();
    void startCapture();
    void stopCapture();
    void close(int answer);
    int formatBits() const;

    eReceiveChannelSettings m_loaded;
    eReceiveChannel m_original;
    bool m_resultReady = false;
    bool m_loading = true;
    bool m_scaleEdited = false;
    bool m_valuesEdited = false;
    bool m_formatEdited = false;
    bool m_closing = false;
    eQuantityUnitHelper m_units;
};

// A spin control's typed text as a number, or its value when the text is none: GTK commits typed text late.
int typedValue(const wxSpinCtrl* spin);
double typedValue(const wxSpinCtrlDouble* spin);
