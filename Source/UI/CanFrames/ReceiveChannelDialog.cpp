#include "UI/CanFrames/ReceiveChannelDialog.h"

#include "Common/Prompter.h"
#include "Common/SettingsStore.h"
#include "Common/Trace.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/ScrolledBody.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int nameLimit = 30;
constexpr double valueMinimum = -2147483648.0;
constexpr double valueMaximum = 4294967295.0;
constexpr int valueDigits = 6;

namespace key
{
constexpr const char* testFrameData = "canbusTestFrameDATA";
constexpr const char* testFrameLength = "canbusTestFrameDLC";
constexpr const char* liveCapture = "canbusTestLiveCanpture";
}

constexpr eCanData initialTestFrame{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

// The byte fields are light grey where their byte takes part in the channel and white elsewhere, with black text, in
// both themes, so that the channel's bytes show at a glance; a result outside the frame is red, as a warning.
const wxColour usedByteColour{224, 224, 224};
// The program's text colour, so that the result stays readable on a dark theme.
wxColour resultInRange()
{
    return themeColour(eThemeColour::text);
}
const wxColour resultOutOfRange{255, 0, 0};

int standardBits(int format)
{
    return format == 0 ? 8 : format == 1 ? 16 : 32;
}

wxString hexBytes(const eCanData& bytes)
{
    wxString text;
    for (const uint8_t byte : bytes)
        text += wxString::Format("%02X", byte);
    return text;
}
}

int typedValue(const wxSpinCtrl* spin)
{
    long typed = 0;
    if (!spin->GetTextValue().Strip(wxString::both).ToLong(&typed))
        return spin->GetValue();
    return static_cast<int>(std::clamp<long>(typed, spin->GetMin(), spin->GetMax()));
}

double typedValue(const wxSpinCtrlDouble* spin)
{
    double typed = 0;
    const wxString text = spin->GetTextValue().Strip(wxString::both);
    if (!text.ToCDouble(&typed) && !text.ToDouble(&typed))
        return spin->GetValue();
    return std::clamp(typed, spin->GetMin(), spin->GetMax());
}

eCanbusReceiveChannelDialog::eCanbusReceiveChannelDialog(wxWindow* parent, const wxString& title)
    : eCanbusReceiveChannelDialogBase{parent, title}
{
    SetIcon(theIconLibrary->getIcon("strell_inputCAN"));
    SetDefaultItem(m_ok);
    m_name->SetMaxLength(nameLimit);
    for (wxSpinCtrlDouble* control : {m_factor, m_offset, m_defaultValue, m_timeoutValue})
    {
        if (control == m_defaultValue || control == m_timeoutValue)
            control->SetRange(valueMinimum, valueMaximum);
        control->SetDigits(valueDigits);
        // Wide enough for the widest number of the range with its decimals.
        control->SetMinSize(wxDefaultSize);
        control->InvalidateBestSize();
        control->SetMinSize({std::max(180, control->GetBestSize().x), -1});
    }
    m_units.setListener(this);
    Bind(wxEVT_CHILD_FOCUS, &eCanbusReceiveChannelDialog::onChildFocus, this);
}

eCanbusReceiveChannelDialog::~eCanbusReceiveChannelDialog()
{
    // GTK reports changes while the controls go; they must find the members still there, and do nothing.
    m_closing = true;
    DestroyChildren();
}

void eCanbusReceiveChannelDialog::onChoice(wxCommandEvent& event)
{
    if (event.GetEventObject() == m_endian)
        return onChoiceEndian();
    if (event.GetEventObject() == m_format)
    {
        m_formatEdited = true;
        return onChoiceDataFormat();
    }
    if (event.GetEventObject() == m_type)
    {
        // The shown factor means another stored one for a float, and the values another raw form.
        m_scaleEdited = m_valuesEdited = true;
        return updateResult();
    }
    event.Skip();
}

void eCanbusReceiveChannelDialog::scaleChanged()
{
    if (m_loading)
        return;
    m_scaleEdited = true;
    updateResult();
}

void eCanbusReceiveChannelDialog::valuesChanged()
{
    if (m_loading)
        return;
    m_valuesEdited = true;
    updateResult();
}

void eCanbusReceiveChannelDialog::onLengthSpin(wxSpinEvent& event)
{
    m_testData->setLength(event.GetPosition());
    updateResult();
}

void eCanbusReceiveChannelDialog::onLengthText(wxCommandEvent&)
{
    if (m_closing)
        return;
    m_testData->setLength(typedValue(m_testData->lengthField()));
    updateResult();
}

void eCanbusReceiveChannelDialog::onLiveCapture(wxCommandEvent& event)
{
    if (event.IsChecked())
        return startCapture();
    stopCapture();
    updateResult();
}

void eCanbusReceiveChannelDialog::onByteText(wxCommandEvent& event)
{
    if (m_closing)
        return;
    if (m_testData->takeTypedByte(event.GetEventObject()))
        updateResult();
}

void eCanbusReceiveChannelDialog::onByteChar(wxKeyEvent& event)
{
    m_testData->filterKey(event);
}

void eCanbusReceiveChannelDialog::onChildFocus(wxChildFocusEvent& event)
{
    if (!m_closing)
        m_testData->onFocusMoved(event.GetWindow());
}

void eCanbusReceiveChannelDialog::relayout()
{
    m_body->Layout();
    m_body->FitInside();
    Layout();
}

void eCanbusReceiveChannelDialog::fitToScreen()
{
    // As tall as the fields where the screen has room, and scrolling where it has not.
    const wxSize content = m_bodySizer->GetMinSize();
    const int buttons = GetSizer()->GetMinSize().y - m_body->GetMinSize().y;
    const int room = getClientAreaLimit().y - buttons;
    const int scrollBar = content.y > room ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    m_body->SetMinSize({content.x + scrollBar, std::min(content.y, std::max(room, 100))});
    relayout();
}

int eCanbusReceiveChannelDialog::formatBits() const
{
    return standardBits(m_format->GetSelection());
}

void eCanbusReceiveChannelDialog::loadTestData()
{
    eCanData bytes = initialTestFrame;
    int length = eCanTestData::byteCount;
    const wxString text = theSettingsStore->read(key::testFrameData, hexBytes(initialTestFrame));
    long storedLength = 0;
    if (text.length() == 2 * bytes.size() && theSettingsStore->read(key::testFrameLength, "8").ToLong(&storedLength) &&
        storedLength >= 0 && storedLength <= eCanTestData::byteCount)
    {
        length = static_cast<int>(storedLength);
        for (size_t index = 0; index < bytes.size(); ++index)
            bytes[index] = parseHexByte(text.Mid(2 * index, 2));
    }
    m_testData->show(bytes, length);
    m_testData->liveCapture()->SetValue(theSettingsStore->read(key::liveCapture, "1") != "0");
}

void eCanbusReceiveChannelDialog::saveTestData() const
{
    theSettingsStore->write(key::testFrameData, hexBytes(m_testData->bytes()));
    theSettingsStore->write(key::testFrameLength, wxString::Format("%i", m_testData->length()));
    theSettingsStore->write(key::liveCapture, m_testData->liveCapture()->GetValue() ? "1" : "0");
}

void eCanbusReceiveChannelDialog::prepare(const eReceiveChannel& channel, bool)
{
    m_loading = true;
    m_resultReady = false;
    m_original = channel;
    loadTestData();
    m_loaded = loadChannel(channel);
    const eReceiveChannelSettings& s = m_loaded;

    m_name->ChangeValue(s.name);
    m_type->SetSelection(static_cast<int>(s.type));
    m_format->SetSelection(static_cast<int>(s.format));
    m_endian->SetSelection(s.littleEndian ? 0 : 1);
    // The ranges of the loaded format come first, so that no value is clamped by the layout's.
    if (s.format == eDataFormat::custom)
    {
        m_bitCount->SetRange(1, 32);
        m_bitPosition->SetRange(0, 63);
        m_byteOffset->SetRange(0, 7);
    }
    else
    {
        const int bits = standardBits(static_cast<int>(s.format));
        m_bitCount->SetRange(1, bits);
        m_bitPosition->SetRange(0, bits - 1);
        m_byteOffset->SetRange(0, 8 - bits / 8);
    }
    m_byteOffset->SetValue(s.byteOffset);
    m_bitCount->SetValue(s.bitCount);
    m_bitPosition->SetValue(s.bitPosition);
    m_extractBitfield->SetValue(s.extractBitfield);
    m_customBitCount->SetValue(s.customBitCount);
    m_startBit->SetValue(s.startBit);
    m_factor->SetValue(s.factor);
    m_offset->SetValue(s.offset);
    m_defaultValue->SetValue(s.defaultValue);
    m_timeoutValue->SetValue(s.timeoutValue);
    (s.keepPrevious ? m_usePrevious : m_setValue)->SetValue(true);
    m_units.setupForUnit(true, s.unitId, m_quantity, m_unit);
    extractBitfieldChanged();

    if (m_testData->liveCapture()->GetValue())
        startCapture();
    else
        m_resultReady = true;
    scaleDialogLayout(this);
    fitToScreen();
    fitDialogToContent(this, true);
    m_loading = false;
    m_scaleEdited = m_valuesEdited = m_formatEdited = false;
    updateResult();
    m_name->SetFocus();
}

eReceiveChannelSettings eCanbusReceiveChannelDialog::settings() const
{
    eReceiveChannelSettings s;
    s.name = m_name->GetValue();
    s.type = static_cast<eChannelType>(std::max(m_type->GetSelection(), 0));
    s.format = static_cast<eDataFormat>(std::max(m_format->GetSelection(), 0));
    s.littleEndian = m_endian->GetSelection() == 0;
    s.byteOffset = typedValue(m_byteOffset);
    s.extractBitfield = m_extractBitfield->GetValue();
    s.bitCount = typedValue(m_bitCount);
    s.bitPosition = typedValue(m_bitPosition);
    s.customBitCount = typedValue(m_customBitCount);
    s.startBit = typedValue(m_startBit);
    s.factor = typedValue(m_factor);
    s.offset = typedValue(m_offset);
    s.defaultValue = typedValue(m_defaultValue);
    s.timeoutValue = typedValue(m_timeoutValue);
    s.keepPrevious = m_usePrevious->GetValue();
    s.unitId = m_units.getUnitIndex();
    s.scaleEdited = m_scaleEdited;
    s.valuesEdited = m_valuesEdited;
    s.formatEdited = m_formatEdited;
    if (!m_scaleEdited)
    {
        s.factor = m_loaded.factor;
        s.offset = m_loaded.offset;
    }
    if (!m_valuesEdited)
    {
        s.defaultValue = m_loaded.defaultValue;
        s.timeoutValue = m_loaded.timeoutValue;
    }
    return s;
}

void eCanbusReceiveChannelDialog::storeChannel(eReceiveChannel& channel) const
{
    ::storeChannel(settings(), channel);
}

void eCanbusReceiveChannelDialog::extractBitfieldChanged()
{
    const bool extract = m_extractBitfield->GetValue();
    m_bitCount->Enable(extract);
    m_bitPosition->Enable(extract);
    onChoiceDataFormat();
}

void eCanbusReceiveChannelDialog::onChoiceDataFormat()
{
    const int format = m_format->GetSelection();
    const bool custom = format == static_cast<int>(eDataFormat::custom);
    m_bodySizer->Show(m_standardGroup, !custom, true);
    m_bodySizer->Show(m_customGroup, custom, true);
    if (!custom)
    {
        const int bits = standardBits(format);
        debugTrace("onChoiceDataFormat: dataFormat=%i, maxCount=%i\n", format, bits);
        const int count = typedValue(m_bitCount);
        const int position = typedValue(m_bitPosition);
        const int offset = typedValue(m_byteOffset);
        m_bitCount->SetRange(1, bits);
        m_bitPosition->SetRange(0, bits - 1);
        m_byteOffset->SetRange(0, 8 - bits / 8);
        m_byteOffset->SetValue(std::min(offset, 8 - bits / 8));
        if (m_extractBitfield->GetValue())
        {
            m_bitCount->SetValue(std::min(count, bits));
            m_bitPosition->SetValue(std::min(position, bits - m_bitCount->GetValue()));
        }
        else
        {
            m_bitCount->SetValue(bits);
            m_bitPosition->SetValue(0);
        }
    }
    relayout();
    updateByteColours();
}

void eCanbusReceiveChannelDialog::clampBitPosition()
{
    if (m_closing)
        return;
    const int bits = formatBits();
    const int limit = bits - std::min(bits, typedValue(m_bitCount));
    if (typedValue(m_bitPosition) > limit)
        m_bitPosition->SetValue(limit);
    updateResult();
}

void eCanbusReceiveChannelDialog::clampBitCount()
{
    if (m_closing)
        return;
    const int limit = formatBits() - typedValue(m_bitPosition);
    if (typedValue(m_bitCount) > limit)
        m_bitCount->SetValue(std::max(limit, 1));
    updateResult();
}

void eCanbusReceiveChannelDialog::updateByteColours()
{
    if (m_closing)
        return;
    const std::array<bool, 8> used = highlightedBytes(settings());
    for (int index = 0; index < eCanTestData::byteCount; ++index)
    {
        wxTextCtrl* field = m_testData->byteField(index);
        const wxColour colour = used[static_cast<size_t>(index)] ? usedByteColour : *wxWHITE;
        if (field->GetBackgroundColour() != colour)
        {
            field->SetBackgroundColour(colour);
            field->SetForegroundColour(*wxBLACK);
            field->Refresh();
        }
    }
    updateResult();
}

void eCanbusReceiveChannelDialog::updateResult()
{
    if (!m_resultReady || m_closing)
        return;
    const eChannelPreview preview =
        previewChannel(settings(), m_testData->bytes(), m_testData->length(), m_units.getUnitName());
    const wxColour colour = preview.inFrame ? resultInRange() : resultOutOfRange;
    if (m_result->GetForegroundColour() != colour)
        m_result->SetForegroundColour(colour);
    if (m_result->GetLabel() != preview.text)
    {
        m_result->SetLabel(preview.text);
        relayout();
    }
    m_result->Refresh();
}

wxString eCanbusReceiveChannelDialog::resultText() const
{
    return m_result->GetLabel();
}

bool eCanbusReceiveChannelDialog::resultInFrame() const
{
    return m_result->GetForegroundColour() != resultOutOfRange;
}

void eCanbusReceiveChannelDialog::startCapture()
{
    if (m_testData->isCapturing())
        return;
    m_testData->startCapture();
    m_resultReady = false;
    m_result->SetForegroundColour(resultInRange());
    m_result->SetLabel("??");
    relayout();
}

void eCanbusReceiveChannelDialog::stopCapture()
{
    if (!m_testData->isCapturing())
        return;
    m_testData->stopCapture();
    m_resultReady = true;
}

void eCanbusReceiveChannelDialog::onLogBlob(uint8_t, eByteSpan data)
{
    const std::optional<eCaptureBlob> blob = parseCaptureBlob(data);
    if (!blob)
    {
        debugTrace("[eCanbusReceiveChannelDialog] Live Capture data: expected %i bytes (got %i)\n",
                   static_cast<int>(captureBlob::size), static_cast<int>(data.size()));
        return;
    }
    if (m_testData->takeBlob(*blob))
    {
        m_resultReady = true;
        updateResult();
    }
}

void eCanbusReceiveChannelDialog::onOK(wxCommandEvent&)
{
    if (!m_units.validate())
        return;
    if (const wxString problem = nameProblem ? nameProblem(m_name->GetValue()) : wxString{}; !problem.empty())
    {
        showMessageBox(problem, wxOK | wxICON_ERROR);
        m_name->SetFocus();
        return;
    }
    close(wxID_OK);
}

void eCanbusReceiveChannelDialog::onCancel(wxCommandEvent&)
{
    close(wxID_CANCEL);
}

void eCanbusReceiveChannelDialog::close(int answer)
{
    stopCapture();
    saveTestData();
    EndModal(answer);
}
