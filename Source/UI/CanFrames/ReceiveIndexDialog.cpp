#include "UI/CanFrames/ReceiveIndexDialog.h"

#include "Common/Trace.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
constexpr int border = 8;
}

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
    : wxDialog{parent,     wxID_ANY,
               title,      wxDefaultPosition,
               {394, 266}, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    SetIcon(theIconLibrary->getIcon("strell_inputCAN"));
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(new wxStaticText{this, wxID_ANY, "Index (hex):", wxDefaultPosition, {100, -1}, wxALIGN_RIGHT},
             wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_index = new wxSpinCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 0xFFFF, 0};
    m_index->SetMinSize({std::max(120, m_index->GetBestSize().x), -1});
    m_index->SetBase(16);
    row->Add(m_index, wxSizerFlags().CenterVertical());
    sizer->Add(row, wxSizerFlags().Border(wxALL, border));
    sizer->Add(new wxStaticLine{this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));

    auto* buttons = CreateStdDialogButtonSizer(wxOK | wxCANCEL);
    m_testData = std::make_unique<eCanTestData>(this, FindWindow(wxID_OK));
    sizer->Add(m_testData->box(), wxSizerFlags().Expand().Border(wxALL, border));
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    SetDefaultItem(FindWindow(wxID_OK));

    m_testData->liveCapture()->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        if (event.IsChecked())
            m_testData->startCapture();
        else
            m_testData->stopCapture();
    });
    Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) { m_testData->onFocusMoved(event.GetWindow()); });
    Bind(wxEVT_BUTTON, &eCanbusReceiveIndexDialog::onButton, this, wxID_OK);
    Bind(wxEVT_BUTTON, &eCanbusReceiveIndexDialog::onButton, this, wxID_CANCEL);
}

eCanbusReceiveIndexDialog::~eCanbusReceiveIndexDialog()
{
    // The test data's controls are bound to it.
    DestroyChildren();
}

void eCanbusReceiveIndexDialog::prepare(uint16_t index)
{
    m_testData->show(m_testData->bytes(), m_testData->length());
    m_index->SetValue(index);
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

void eCanbusReceiveIndexDialog::onButton(wxCommandEvent& event)
{
    m_testData->stopCapture();
    EndModal(event.GetId());
}
