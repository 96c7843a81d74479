#include "UI/CanFrames/ReceiveIndexDialog.h"

#include "Common/Trace.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/checkbox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

int typedHexValue(const wxSpinCtrl* spin)
{
    wxString text = spin->GetTextValue().Strip(wxString::both);
    if (text.StartsWith("0x") || text.StartsWith("0X"))
        text = text.Mid(2);
    unsigned long value = 0;
    if (text.empty() || !text.ToULong(&value, 16))
        return spin->GetValue();
    return static_cast<int>(std::min<unsigned long>(value, static_cast<unsigned long>(spin->GetMax())));
}

eCanbusReceiveIndexDialog::eCanbusReceiveIndexDialog(wxWindow* parent, const wxString& title)
    : eCanbusReceiveIndexDialogBase{parent, title}
{
    SetIcon(theIconLibrary->getIcon("strell_inputCAN"));
    SetDefaultItem(m_ok);
    m_index->SetBase(16);
    // In base 16 GTK wants room for "0x0000".
    m_index->InvalidateBestSize();
    m_index->SetMinSize({std::max(m_index->GetMinSize().x, m_index->GetBestSize().x), -1});
    for (int index = 0; index < eCanTestData::byteCount; ++index)
        m_testData->byteField(index)->Bind(wxEVT_CHAR, [this](wxKeyEvent& event) { m_testData->filterKey(event); });
    Bind(wxEVT_CHILD_FOCUS, &eCanbusReceiveIndexDialog::OnChildFocus, this);
}

eCanbusReceiveIndexDialog::~eCanbusReceiveIndexDialog()
{
    // Focus and text events that GTK raises while the controls go must still find this dialog whole.
    DestroyChildren();
}

void eCanbusReceiveIndexDialog::prepare(uint16_t index)
{
    m_testData->show(m_testData->bytes(), m_testData->length());
    setIndex(index);
    m_testData->liveCapture()->SetValue(true);
    m_testData->startCapture();
    scaleDialogLayout(this);
    fitDialogToContent(this, true);
    m_index->SetFocus();
}

uint16_t eCanbusReceiveIndexDialog::getIndex() const
{
    return static_cast<uint16_t>(typedHexValue(m_index));
}

void eCanbusReceiveIndexDialog::setIndex(uint16_t index)
{
    m_index->SetValue(index);
}

void eCanbusReceiveIndexDialog::onLogBlob(uint8_t, eByteSpan data)
{
    const std::optional<eCaptureBlob> blob = parseCaptureBlob(data);
    if (!blob)
    {
        debugTrace("[eCanbusReceiveIndexDialog] Live Capture data: expected %i bytes (got %i)\n",
                   static_cast<int>(captureBlob::size), static_cast<int>(data.size()));
        return;
    }
    m_testData->takeBlob(*blob);
}

void eCanbusReceiveIndexDialog::OnLiveCapture(wxCommandEvent& event)
{
    if (event.IsChecked())
        m_testData->startCapture();
    else
        m_testData->stopCapture();
}

void eCanbusReceiveIndexDialog::OnByteText(wxCommandEvent& event)
{
    m_testData->takeTypedByte(event.GetEventObject());
}

void eCanbusReceiveIndexDialog::OnChildFocus(wxChildFocusEvent& event)
{
    m_testData->onFocusMoved(event.GetWindow());
}

void eCanbusReceiveIndexDialog::OnCancel(wxCommandEvent&)
{
    m_testData->stopCapture();
    EndModal(wxID_CANCEL);
}

void eCanbusReceiveIndexDialog::OnOK(wxCommandEvent&)
{
    m_testData->stopCapture();
    EndModal(wxID_OK);
}
