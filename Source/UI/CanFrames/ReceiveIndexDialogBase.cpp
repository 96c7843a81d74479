#include "UI/CanFrames/ReceiveIndexDialogBase.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
// The size that the dialog is made at.
const wxSize designedSize{394, 266};
constexpr int border = 8;
constexpr int indexId = 1000;
constexpr int firstTestDataId = 1001; // Length, Live Capture, then the eight bytes.
}

eCanbusReceiveIndexDialogBase::eCanbusReceiveIndexDialogBase(wxWindow* parent, const wxString& title)
    : eFormDialog{parent, title, designedSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    row->Add(new wxStaticText{this, wxID_ANY, "Index (hex):", wxDefaultPosition, {100, -1}, wxALIGN_RIGHT},
             wxSizerFlags().CenterVertical().Border(wxRIGHT, border));
    m_index = new wxSpinCtrl{this, indexId, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 0xFFFF, 0};
    // Room for "0x00a5" beside GTK's arrows.
    m_index->SetMinSize({std::max(120, m_index->GetBestSize().x), -1});
    row->Add(m_index, wxSizerFlags().CenterVertical());
    sizer->Add(row, wxSizerFlags().Border(wxALL, border));
    addFormLine(sizer, border);

    makeButtons();
    m_testData = std::make_unique<eCanTestData>(this, m_ok, firstTestDataId);
    sizer->Add(m_testData->box(), wxSizerFlags().Expand().Border(wxALL, border));
    sizer->Add(m_buttons, wxSizerFlags().Expand().Border(wxALL, border));
    finishLayout(sizer);

    m_index->Bind(wxEVT_SPINCTRL, &eCanbusReceiveIndexDialogBase::OnIndexSpin, this);
    m_index->Bind(wxEVT_TEXT, &eCanbusReceiveIndexDialogBase::OnIndexText, this);
    m_testData->lengthField()->Bind(wxEVT_SPINCTRL, &eCanbusReceiveIndexDialogBase::OnLengthSpin, this);
    m_testData->lengthField()->Bind(wxEVT_TEXT, &eCanbusReceiveIndexDialogBase::OnLengthText, this);
    m_testData->liveCapture()->Bind(wxEVT_CHECKBOX, &eCanbusReceiveIndexDialogBase::OnLiveCapture, this);
    for (int index = 0; index < eCanTestData::byteCount; ++index)
        m_testData->byteField(index)->Bind(wxEVT_TEXT, &eCanbusReceiveIndexDialogBase::OnByteText, this);
    m_cancel->Bind(wxEVT_BUTTON, &eCanbusReceiveIndexDialogBase::OnCancel, this);
    m_ok->Bind(wxEVT_BUTTON, &eCanbusReceiveIndexDialogBase::OnOK, this);
}

eCanbusReceiveIndexDialogBase::~eCanbusReceiveIndexDialogBase()
{
    // The controls go before the test data that knows them.
    DestroyChildren();
}

void eCanbusReceiveIndexDialogBase::OnIndexSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnIndexText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnLengthSpin(wxSpinEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnLengthText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnLiveCapture(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnByteText(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}

void eCanbusReceiveIndexDialogBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
