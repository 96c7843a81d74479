// The editor of one channel of a received CAN frame: its name, where its bits lie in the eight data bytes, how they
// are read and scaled, its unit, its default and what happens when the frame stops. A test frame, typed or captured
// live, shows the value that the settings give.
#pragma once

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Log/LogStore.h"
#include "UI/CanFrames/CanTestData.h"
#include "UI/Properties/QuantityUnitHelper.h"

#include <wx/dialog.h>

#include <functional>
#include <memory>

class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxScrolledWindow;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxStaticText;
class wxTextCtrl;

class eCanbusReceiveChannelDialog : public wxDialog, public eILogBlobListener, private eIUnitChangedListener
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
    void buildLayout();
    void relayout();
    void fitToScreen();
    void loadTestData();
    void saveTestData() const;
    void onUnitChanged() override { updateResult(); }
    void onFormatChanged();
    void onExtractBitfield();
    void clampBitPosition();
    void clampBitCount();
    void updateByteColours();
    void updateResult();
    void startCapture();
    void stopCapture();
    void onButton(wxCommandEvent& event);
    int formatBits() const;

    eReceiveChannelSettings m_loaded;
    eReceiveChannel m_original;
    bool m_resultReady = false;
    bool m_loading = true;
    bool m_scaleEdited = false;
    bool m_valuesEdited = false;
    bool m_closing = false;

    wxScrolledWindow* m_body = nullptr;
    wxSizer* m_bodySizer = nullptr;
    wxTextCtrl* m_name = nullptr;
    wxChoice* m_type = nullptr;
    wxChoice* m_format = nullptr;
    wxChoice* m_endian = nullptr;
    wxSizer* m_standardGroup = nullptr;
    wxSpinCtrl* m_byteOffset = nullptr;
    wxCheckBox* m_extractBitfield = nullptr;
    wxSpinCtrl* m_bitCount = nullptr;
    wxSpinCtrl* m_bitPosition = nullptr;
    wxSizer* m_customGroup = nullptr;
    wxSpinCtrl* m_customBitCount = nullptr;
    wxSpinCtrl* m_startBit = nullptr;
    wxSpinCtrlDouble* m_factor = nullptr;
    wxSpinCtrlDouble* m_offset = nullptr;
    wxChoice* m_quantity = nullptr;
    wxChoice* m_unit = nullptr;
    wxSpinCtrlDouble* m_defaultValue = nullptr;
    wxRadioButton* m_usePrevious = nullptr;
    wxRadioButton* m_setValue = nullptr;
    wxSpinCtrlDouble* m_timeoutValue = nullptr;
    wxStaticText* m_result = nullptr;
    std::unique_ptr<eCanTestData> m_testData;
    eQuantityUnitHelper m_units;
};

// A spin control's typed text as a number, or its value when the text is none: GTK commits typed text late.
int typedValue(const wxSpinCtrl* spin);
double typedValue(const wxSpinCtrlDouble* spin);
