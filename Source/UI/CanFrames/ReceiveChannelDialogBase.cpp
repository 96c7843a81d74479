#include "UI/CanFrames/ReceiveChannelDialogBase.h"

#include "UI/wx/ScrolledBody.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{394, 720};
constexpr int border = 5;
constexpr int labelWidth = 100;
constexpr int nameLength = 16;
constexpr double scaleLimit = 1000000;

namespace controlId
{
constexpr int byteOffset = 1000;
constexpr int extractBitfield = 1001;
constexpr int bitCount = 1002;
constexpr int bitPosition = 1003;
constexpr int customBitCount = 1004;
constexpr int startBit = 1005;
constexpr int value = 1006; // Factor, Offset, Default value and the time-out value.
constexpr int usePrevious = 1008;
constexpr int setValue = 1009;
constexpr int firstTestData = 1010; // Length, Live Capture, then the eight bytes.
}

// A row of its own with a label; its control is added by the caller.
wxSizer* addRow(wxWindow* body, wxSizer* into, const wxString& label)
{
    auto* line = new wxBoxSizer{wxHORIZONTAL};
    auto* text = new wxStaticText{body, wxID_ANY, label};
    text->SetMinSize({std::max(labelWidth, text->GetBestSize().x), -1});
    line->Add(text, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    into->Add(line, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    return line;
}

wxChoice* addChoice(wxWindow* body, wxSizer* line, std::initializer_list<const char*> items)
{
    auto* control = new wxChoice{body, wxID_ANY};
    for (const char* item : items)
        control->Append(item);
    control->SetSelection(0);
    control->SetMinSize({std::max(120, control->GetBestSize().x), -1});
    line->Add(control, wxSizerFlags().CenterVertical());
    return control;
}

// GTK draws a spin control's arrows inside it: the designed widths of 50 and 60 leave no room for digits.
wxSpinCtrl* addSpin(wxWindow* body, wxSizer* line, int id, int minimum, int maximum, int initial)
{
    auto* control =
        new wxSpinCtrl{body, id, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, minimum, maximum, initial};
    control->SetMinSize({std::max(110, control->GetBestSize().x), -1});
    line->Add(control, wxSizerFlags().CenterVertical());
    return control;
}

wxSpinCtrlDouble* addNumber(wxWindow* body, wxSizer* line)
{
    auto* control = new wxSpinCtrlDouble{
        body, controlId::value, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, -scaleLimit, scaleLimit, 0, 1};
    control->SetDigits(3);
    control->SetMinSize({std::max(180, control->GetBestSize().x), -1});
    line->Add(control, wxSizerFlags(1).CenterVertical());
    return control;
}

wxStaticLine* addSeparator(wxWindow* body, wxSizer* sizer)
{
    auto* line = new wxStaticLine{body};
    sizer->Add(line, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    return line;
}
}

eCanbusReceiveChannelDialogBase::eCanbusReceiveChannelDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL}
{
    m_body = new eScrolledBody{this};
    m_body->SetScrollRate(0, 10);
    wxWindow* const body = m_body->content();
    m_bodySizer = new wxBoxSizer{wxVERTICAL};
    buildFieldRows(body);
    buildScaleRows(body);
    buildTimeoutRows(body);
    buildTestData(body);
    body->SetSizer(m_bodySizer);
    auto* top = new wxBoxSizer{wxVERTICAL};
    top->Add(m_body, wxSizerFlags(1).Expand());
    top->Add(m_buttons, wxSizerFlags().Expand().Border(wxALL, border));
    finishLayout(top);
    bindControls();
}

// The name, the type, and where the value lies in the frame: by byte offset and bitfield, or by start bit.
void eCanbusReceiveChannelDialogBase::buildFieldRows(wxWindow* body)
{
    wxSizer* const sizer = m_bodySizer;
    m_nameRow = addRow(body, sizer, "Name:");
    m_name = new wxTextCtrl{body, wxID_ANY};
    m_name->SetMinSize({180, -1});
    m_name->SetMaxLength(nameLength);
    m_nameRow->Add(m_name, wxSizerFlags(1).CenterVertical());
    addSeparator(body, sizer);
    m_type = addChoice(body, addRow(body, sizer, "Type:"), {"unsigned", "signed ", "float"});
    m_format = addChoice(body, addRow(body, sizer, "Data format:"), {"8bit", "16bit", "32bit", "custom"});
    m_endian = addChoice(body, addRow(body, sizer, "Endian:"), {"little", "BIG"});

    m_standardGroup = new wxBoxSizer{wxVERTICAL};
    m_byteOffset = addSpin(body, addRow(body, m_standardGroup, "Byte offset:"), controlId::byteOffset, 0, 7, 0);
    m_extractBitfield = new wxCheckBox{body, controlId::extractBitfield, "Extract bitfield:"};
    m_standardGroup->Add(m_extractBitfield, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    wxSizer* line = addRow(body, m_standardGroup, "Bit count:");
    m_bitCount = addSpin(body, line, controlId::bitCount, 1, 16, 1);
    line->Add(new wxStaticText{body, wxID_ANY, " Bit position:"},
              wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, border));
    m_bitPosition = addSpin(body, line, controlId::bitPosition, 0, 15, 0);
    sizer->Add(m_standardGroup);

    m_customGroup = new wxBoxSizer{wxVERTICAL};
    line = addRow(body, m_customGroup, "Bit count:");
    m_customBitCount = addSpin(body, line, controlId::customBitCount, 1, 32, 16);
    line->Add(new wxStaticText{body, wxID_ANY, " Start bit:"},
              wxSizerFlags().CenterVertical().Border(wxLEFT | wxRIGHT, border));
    m_startBit = addSpin(body, line, controlId::startBit, 0, 63, 0);
    sizer->Add(m_customGroup);
    addSeparator(body, sizer);
}

// Factor, offset, quantity and unit, and the default value.
void eCanbusReceiveChannelDialogBase::buildScaleRows(wxWindow* body)
{
    wxSizer* const sizer = m_bodySizer;
    m_factor = addNumber(body, addRow(body, sizer, "Factor:"));
    m_offset = addNumber(body, addRow(body, sizer, "Offset:"));
    m_unitRow = addRow(body, sizer, "Quantity/Unit:");
    m_quantity = addChoice(body, m_unitRow, {"Distance", "Time"});
    m_unitRow->AddSpacer(border);
    m_unit = addChoice(body, m_unitRow, {"km", "m", "mi"});
    addSeparator(body, sizer);
    m_defaultValueRow = addRow(body, sizer, "Default value:");
    m_defaultValue = addNumber(body, m_defaultValueRow);
    m_defaultValueLine = addSeparator(body, sizer);
}

void eCanbusReceiveChannelDialogBase::buildTimeoutRows(wxWindow* body)
{
    wxSizer* const sizer = m_bodySizer;
    m_timesOutLabel = new wxStaticText{body, wxID_ANY, "If message times out:"};
    sizer->Add(m_timesOutLabel, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    m_usePrevious = new wxRadioButton{
        body, controlId::usePrevious, "use the previous value", wxDefaultPosition, wxDefaultSize, wxRB_GROUP};
    m_usePrevious->SetValue(true);
    sizer->Add(m_usePrevious, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    auto* line = new wxBoxSizer{wxHORIZONTAL};
    m_setValue = new wxRadioButton{body, controlId::setValue, "set value:"};
    m_setValue->SetMinSize({std::max(labelWidth, m_setValue->GetBestSize().x), -1});
    line->Add(m_setValue, wxSizerFlags().CenterVertical());
    m_timeoutValue = addNumber(body, line);
    sizer->Add(line, wxSizerFlags().Border(wxLEFT | wxRIGHT | wxTOP, border));
    addSeparator(body, sizer);
}

// The test data with its result, and the dialog's buttons, which the test data enables.
void eCanbusReceiveChannelDialogBase::buildTestData(wxWindow* body)
{
    makeButtons();
    m_testData = std::make_unique<eCanTestData>(body, m_ok, controlId::firstTestData);
    auto* resultRow = new wxBoxSizer{wxHORIZONTAL};
    wxWindow* box = m_testData->box()->GetStaticBox();
    resultRow->Add(new wxStaticText{box, wxID_ANY, "Result:"}, wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_result = new wxStaticText{box, wxID_ANY, "127"};
    m_result->SetFont(wxFontInfo(12));
    resultRow->Add(m_result, wxSizerFlags().CenterVertical());
    m_testData->box()->Add(resultRow, wxSizerFlags().Border(wxALL, border));
    m_bodySizer->Add(m_testData->box(), wxSizerFlags().Expand().Border(wxALL, border));
}

void eCanbusReceiveChannelDialogBase::bindControls()
{
    // Each field reaches its own handlers, so that the editor knows which of the four values the user touched.
    using eBase = eCanbusReceiveChannelDialogBase;
    for (wxChoice* each : {m_type, m_format, m_endian, m_quantity, m_unit})
        each->Bind(wxEVT_CHOICE, &eBase::onChoice, this);
    m_byteOffset->Bind(wxEVT_SPINCTRL, &eBase::onByteOffsetSpin, this);
    m_byteOffset->Bind(wxEVT_TEXT, &eBase::onByteOffsetText, this);
    m_extractBitfield->Bind(wxEVT_CHECKBOX, &eBase::onExtractBitfield, this);
    m_bitCount->Bind(wxEVT_SPINCTRL, &eBase::onBitCountSpin, this);
    m_bitCount->Bind(wxEVT_TEXT, &eBase::onBitCountText, this);
    m_bitPosition->Bind(wxEVT_SPINCTRL, &eBase::onBitPositionSpin, this);
    m_bitPosition->Bind(wxEVT_TEXT, &eBase::onBitPositionText, this);
    m_customBitCount->Bind(wxEVT_SPINCTRL, &eBase::onCustomBitCountSpin, this);
    m_customBitCount->Bind(wxEVT_TEXT, &eBase::onCustomBitCountText, this);
    m_startBit->Bind(wxEVT_SPINCTRL, &eBase::onStartBitSpin, this);
    m_startBit->Bind(wxEVT_TEXT, &eBase::onStartBitText, this);
    m_factor->Bind(wxEVT_SPINCTRLDOUBLE, &eBase::onFactorSpin, this);
    m_factor->Bind(wxEVT_TEXT, &eBase::onFactorText, this);
    m_offset->Bind(wxEVT_SPINCTRLDOUBLE, &eBase::onOffsetSpin, this);
    m_offset->Bind(wxEVT_TEXT, &eBase::onOffsetText, this);
    m_defaultValue->Bind(wxEVT_SPINCTRLDOUBLE, &eBase::onDefaultValueSpin, this);
    m_defaultValue->Bind(wxEVT_TEXT, &eBase::onDefaultValueText, this);
    m_usePrevious->Bind(wxEVT_RADIOBUTTON, &eBase::onUsePreviousValue, this);
    m_setValue->Bind(wxEVT_RADIOBUTTON, &eBase::onSetValue, this);
    m_timeoutValue->Bind(wxEVT_SPINCTRLDOUBLE, &eBase::onTimeoutValueSpin, this);
    m_timeoutValue->Bind(wxEVT_TEXT, &eBase::onTimeoutValueText, this);
    m_testData->lengthField()->Bind(wxEVT_SPINCTRL, &eBase::onLengthSpin, this);
    m_testData->lengthField()->Bind(wxEVT_TEXT, &eBase::onLengthText, this);
    m_testData->liveCapture()->Bind(wxEVT_CHECKBOX, &eBase::onLiveCapture, this);
    for (int index = 0; index < eCanTestData::byteCount; ++index)
    {
        m_testData->byteField(index)->Bind(wxEVT_TEXT, &eBase::onByteText, this);
        m_testData->byteField(index)->Bind(wxEVT_CHAR, &eBase::onByteChar, this);
    }
    m_cancel->Bind(wxEVT_BUTTON, &eBase::onCancel, this);
    m_ok->Bind(wxEVT_BUTTON, &eBase::onOK, this);
}

eCanbusReceiveChannelDialogBase::~eCanbusReceiveChannelDialogBase()
{
    // The controls go before the test data that knows them.
    DestroyChildren();
}

// Every handler lets the event pass on.
void eCanbusReceiveChannelDialogBase::onChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onByteOffsetSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onByteOffsetText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onExtractBitfield(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onBitCountSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onBitCountText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onBitPositionSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onBitPositionText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onCustomBitCountSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onCustomBitCountText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onStartBitSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onStartBitText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onFactorSpin(wxSpinDoubleEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onFactorText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onOffsetSpin(wxSpinDoubleEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onOffsetText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onDefaultValueSpin(wxSpinDoubleEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onDefaultValueText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onUsePreviousValue(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onSetValue(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onTimeoutValueSpin(wxSpinDoubleEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onTimeoutValueText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onLengthSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onLengthText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onLiveCapture(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onByteText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onByteChar(wxKeyEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onCancel(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveChannelDialogBase::onOK(wxCommandEvent& event)
{
    event.Skip();
}
