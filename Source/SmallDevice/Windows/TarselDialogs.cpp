#include "SmallDevice/Windows/TarselDialogs.h"

#include "Common/Prompter.h"
#include "SmallDevice/StreamState.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

namespace
{
constexpr int radioId = 1000;
constexpr int firstDataId = 1002;
constexpr int gap = 10;
}

uint32_t readHexField(const wxString& text)
{
    unsigned long value = 0;
    return text.ToULong(&value, 16) ? static_cast<uint32_t>(value) : 0;
}

eTSSpeedDialog::eTSSpeedDialog(wxWindow* parent, const wxString& title) : wxDialog(parent, wxID_ANY, title)
{
    bindDialogHelp(this, eHelpTopic::smallDeviceBitRate);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(2 * gap);
    m_failed = new wxStaticText(this, wxID_ANY, "Autodetection failed.");
    // Red in both themes: the failure is what the user must see first.
    m_failed->SetForegroundColour(wxColour(255, 0, 0));
    m_failed->SetFont(GetFont().Bold());
    sizer->Add(m_failed, 0, wxLEFT | wxRIGHT, 2 * gap);
    sizer->Add(new wxStaticText(this, wxID_ANY, "Select CANbus bit rate:"), 0, wxALL, gap);
    const char* labels[] = {"&Auto", "&1 Mbps", "&500 kbps", "&250 kbps", "125 kbps", "&Offline"};
    for (size_t i = 0; i < m_radios.size(); ++i)
    {
        m_radios[i] =
            new wxRadioButton(this, radioId, labels[i], wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        sizer->Add(m_radios[i], 0, wxLEFT | wxRIGHT | wxBOTTOM, gap);
    }
    m_radios[0]->SetValue(true);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxALL, gap);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(sizer);
    m_failed->Hide();
    setWindowIcon(this);
    SetClientSize(wxSize(512, 307));
    scaleDialogLayout(this);
}

bool eTSSpeedDialog::isAuto() const
{
    return m_radios[0]->GetValue();
}

bool eTSSpeedDialog::isOffline() const
{
    return m_radios[5]->GetValue();
}

int eTSSpeedDialog::getSelectedIndex() const
{
    for (int i = 1; i <= 4; ++i)
        if (m_radios[static_cast<size_t>(i)]->GetValue())
            return i - 1;
    return 0;
}

void eTSSpeedDialog::showAutodetectionFailed()
{
    m_failed->Show();
    GetSizer()->Layout();
    Fit();
}

eTSChangeSpeedDialog::eTSChangeSpeedDialog(wxWindow* parent, bool devicesPresent, bool oldKeypad, int rateIndex,
                                           bool fixedRateDevice)
    : wxDialog(parent, wxID_ANY, "Change bit rate"), m_oldKeypad(oldKeypad)
{
    bindDialogHelp(this, eHelpTopic::smallDeviceBitRate);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(2 * gap);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, "Specify bit rate:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    const wxString rates[] = {"1 Mbps", "500 kbps", "250 kbps", "125 kbps"};
    m_choice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 4, rates);
    m_choice->SetMinSize(wxSize(100, -1));
    row->Add(m_choice);
    sizer->Add(row, 0, wxLEFT | wxRIGHT, 2 * gap);
    m_permanent =
        new wxCheckBox(this, wxID_ANY, "Also permanently change bit rate of all HALVORN small devices and keypads");
    m_permanent->SetValue(true);
    sizer->Add(m_permanent, 0, wxALL, 2 * gap);
    sizer->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(sizer);
    setWindowIcon(this);
    // 512 wide at least, and as high as its content.
    SetClientSize(wxSize(std::max(GetClientSize().x, 512), GetClientSize().y));
    scaleDialogLayout(this);
    fitDialogToContent(this, true);
    m_permanent->Enable(devicesPresent);
    if (fixedRateDevice)
    {
        m_permanent->Enable(false);
        m_permanent->SetValue(false);
    }
    m_choice->SetSelection(rateIndex);
    Bind(wxEVT_BUTTON, &eTSChangeSpeedDialog::OnOk, this, wxID_OK);
}

int eTSChangeSpeedDialog::getSelectedIndex() const
{
    return m_choice->GetSelection();
}

bool eTSChangeSpeedDialog::getAlsoPermanent() const
{
    return m_permanent->GetValue();
}

void eTSChangeSpeedDialog::OnOk(wxCommandEvent&)
{
    if (m_choice->GetSelection() == 0 && m_oldKeypad)
    {
        showMessageBox("INFO: 1 Mbps not available on old keypads.", wxOK | wxICON_WARNING);
        return;
    }
    EndModal(wxID_OK);
}

eTSFrameToTransmitDialog::eTSFrameToTransmitDialog(wxWindow* parent, const eTSCanFrame& frame)
    : wxDialog(parent, wxID_ANY, "Edit transmit CAN frame"), m_frame(frame)
{
    bindDialogHelp(this, eHelpTopic::smallDeviceTraces);
    const wxTextValidator hex{wxFILTER_XDIGITS};
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->AddSpacer(gap);
    auto* grid = new wxFlexGridSizer(2, gap / 2, gap);

    grid->Add(new wxStaticText(this, wxID_ANY, "&ID: (hex)"), 0, wxALIGN_CENTER_VERTICAL);
    m_id = new wxTextCtrl(this, 1000, canIdDigits(frame.id), wxDefaultPosition, wxSize(90, -1), 0, hex);
    m_id->SetMaxLength(8);
    grid->Add(m_id);

    grid->Add(new wxStaticText(this, wxID_ANY, "&Length:"), 0, wxALIGN_CENTER_VERTICAL);
    m_length = new wxSpinCtrl(this, 1001, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 8, frame.length);
    grid->Add(m_length);

    m_dataLabel = new wxStaticText(this, wxID_ANY, "&Data: (hex)");
    grid->Add(m_dataLabel, 0, wxALIGN_CENTER_VERTICAL);
    auto* dataRow = new wxBoxSizer(wxHORIZONTAL);
    for (size_t i = 0; i < m_data.size(); ++i)
    {
        auto* column = new wxBoxSizer(wxVERTICAL);
        m_data[i] = new wxTextCtrl(this, static_cast<int>(firstDataId + i), wxString::Format("%02X", frame.data[i]),
                                   wxDefaultPosition, wxSize(40, -1), 0, hex);
        m_data[i]->SetMaxLength(2);
        m_dataLabels[i] = new wxStaticText(this, wxID_ANY, wxString::Format("%zu", i), wxDefaultPosition, wxDefaultSize,
                                           wxALIGN_CENTRE_HORIZONTAL);
        column->Add(m_data[i]);
        column->Add(m_dataLabels[i], 0, wxEXPAND);
        dataRow->Add(column, 0, wxRIGHT, 2);
    }
    grid->Add(dataRow);

    // Cycling with its frequency and pause on one row, sending by hand under it, which keeps the dialog narrow.
    grid->Add(new wxStaticText(this, wxID_ANY, "Activation:"), 0, wxALIGN_TOP | wxTOP, gap / 2);
    auto* activation = new wxBoxSizer(wxVERTICAL);
    auto* cycling = new wxBoxSizer(wxHORIZONTAL);
    m_cycle = new wxRadioButton(this, 1010, "&Cycle", wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    cycling->Add(m_cycle, 0, wxALIGN_CENTER_VERTICAL);
    cycling->Add(new wxStaticText(this, wxID_ANY, "&Frequency:"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    m_frequency = new wxSpinCtrl(this, 1011, {}, wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 20,
                                 std::clamp<int>(frame.frequency, 1, 20));
    cycling->Add(m_frequency, 0, wxLEFT, gap / 2);
    cycling->Add(new wxStaticText(this, wxID_ANY, "Hz"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap / 2);
    m_paused = new wxCheckBox(this, 1012, "&Paused");
    m_paused->SetValue(frame.paused);
    cycling->Add(m_paused, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    activation->Add(cycling);
    m_manual = new wxRadioButton(this, 1013, "&Manual (SPACE)");
    activation->Add(m_manual, 0, wxTOP, gap / 2);
    grid->Add(activation);
    (frame.cyclic ? m_cycle : m_manual)->SetValue(true);

    grid->Add(new wxStaticText(this, wxID_ANY, "Message type:"), 0, wxALIGN_CENTER_VERTICAL);
    auto* type = new wxBoxSizer(wxHORIZONTAL);
    m_extended = new wxCheckBox(this, 1014, "&Extended");
    m_extended->SetValue(frame.id & eCanFrame::extendedFlag);
    type->Add(m_extended, 0, wxALIGN_CENTER_VERTICAL);
    m_rtr = new wxCheckBox(this, 1015, "&Remote Request (RTR)");
    m_rtr->SetValue(frame.rtr);
    type->Add(m_rtr, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, gap);
    grid->Add(type);

    grid->Add(new wxStaticText(this, wxID_ANY, "C&omment:"), 0, wxALIGN_CENTER_VERTICAL);
    m_comment = new wxTextCtrl(this, 1016, frame.comment);
    grid->Add(m_comment, 1, wxEXPAND);
    grid->AddGrowableCol(1);
    sizer->Add(grid, 1, wxEXPAND | wxLEFT | wxRIGHT, gap);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(sizer);
    setWindowIcon(this);
    scaleDialogLayout(this);
    showDataFields();
    // As high as its rows need, with no blank band above the buttons.
    fitDialogToContent(this, true);

    m_paused->Enable(frame.cyclic);
    m_frequency->Enable(frame.cyclic);
    // The typing starts with the id; the toolkit would give the keyboard to the OK button.
    m_id->SetFocus();
    m_id->SelectAll();
    Bind(wxEVT_TEXT, &eTSFrameToTransmitDialog::OnIdText, this, 1000);
    Bind(wxEVT_CHECKBOX, &eTSFrameToTransmitDialog::OnExtended, this, 1014);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { updateDataFields(); }, 1015);
    Bind(
        wxEVT_SPINCTRL, [this](wxCommandEvent&) { updateDataFields(); }, 1001);
    Bind(wxEVT_RADIOBUTTON, &eTSFrameToTransmitDialog::OnActivation, this, 1010);
    Bind(wxEVT_RADIOBUTTON, &eTSFrameToTransmitDialog::OnActivation, this, 1013);
    Bind(wxEVT_TEXT, &eTSFrameToTransmitDialog::OnDataText, this, firstDataId, firstDataId + 7);
    Bind(wxEVT_CHILD_FOCUS, &eTSFrameToTransmitDialog::OnChildFocus, this);
    Bind(wxEVT_BUTTON, &eTSFrameToTransmitDialog::OnOk, this, wxID_OK);
}

void eTSFrameToTransmitDialog::OnDataText(wxCommandEvent& event)
{
    const size_t i = static_cast<size_t>(event.GetId() - firstDataId);
    const wxString text = m_data[i]->GetValue();
    m_frame.data[i] = static_cast<uint8_t>(readHexField(text));
    if (text.length() != 2)
        return;
    // Two digits make the byte: the typing goes on in the next field, or in the activation after the last one.
    wxWindow* next = static_cast<int>(i) + 1 == m_length->GetValue() || i + 1 == m_data.size()
                         ? static_cast<wxWindow*>(m_cycle->GetValue() ? m_cycle : m_manual)
                         : m_data[i + 1];
    next->SetFocus();
}

void eTSFrameToTransmitDialog::OnChildFocus(wxChildFocusEvent& event)
{
    event.Skip();
    // A single digit typed into a field reads as two once the focus has moved on.
    for (size_t i = 0; i < m_data.size(); ++i)
        m_data[i]->ChangeValue(wxString::Format("%02X", m_frame.data[i]));
    // After the click that focused it has placed the cursor, so that the digits typed replace the byte.
    for (wxTextCtrl* field : m_data)
        if (event.GetWindow() == field)
            CallAfter([field] { field->SelectAll(); });
}

// The dialog fits its rows again as the data row hides or comes back, its top staying where it is, so that the box
// just clicked stays under the pointer.
void eTSFrameToTransmitDialog::updateDataFields()
{
    showDataFields();
    const wxPoint topLeft = GetPosition();
    fitDialogToContent(this, false);
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect area = wxDisplay{display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)}.GetClientArea();
    Move(GetPosition().x, std::max(area.y, std::min(topLeft.y, area.GetBottom() + 1 - GetSize().y)));
}

void eTSFrameToTransmitDialog::showDataFields()
{
    const int shown = m_rtr->GetValue() ? 0 : m_length->GetValue();
    for (size_t i = 0; i < m_data.size(); ++i)
    {
        m_data[i]->Show(static_cast<int>(i) < shown);
        m_dataLabels[i]->Show(static_cast<int>(i) < shown);
    }
    m_dataLabel->Show(shown > 0);
    Layout();
}

void eTSFrameToTransmitDialog::OnIdText(wxCommandEvent&)
{
    const wxString text = m_id->GetValue();
    if (text.length() > 3 || (text.length() == 3 && text[0] > '7'))
        m_extended->SetValue(true);
}

void eTSFrameToTransmitDialog::OnExtended(wxCommandEvent&)
{
    const uint32_t id = readHexField(m_id->GetValue());
    m_id->ChangeValue(m_extended->GetValue() ? wxString::Format("%08X", id & eCanFrame::idMask)
                                             : wxString::Format("%03X", id & 0x7FF));
}

void eTSFrameToTransmitDialog::OnActivation(wxCommandEvent&)
{
    m_paused->Enable(m_cycle->GetValue());
    m_frequency->Enable(m_cycle->GetValue());
}

void eTSFrameToTransmitDialog::OnOk(wxCommandEvent&)
{
    // Read on OK: pasted text never went through the character filter.
    const uint32_t id = readHexField(m_id->GetValue());
    m_frame.id = m_extended->GetValue() ? (id & eCanFrame::idMask) | eCanFrame::extendedFlag : id & 0x7FF;
    for (size_t i = 0; i < m_data.size(); ++i)
        m_frame.data[i] = static_cast<uint8_t>(readHexField(m_data[i]->GetValue()));
    m_frame.length = static_cast<uint8_t>(m_length->GetValue());
    m_frame.rtr = m_rtr->GetValue();
    m_frame.frequency = static_cast<uint8_t>(m_frequency->GetValue());
    m_frame.cyclic = m_cycle->GetValue();
    m_frame.paused = m_frame.cyclic && m_paused->GetValue();
    m_frame.active = !(m_frame.cyclic && m_frame.paused);
    m_frame.comment = m_comment->GetValue();
    EndModal(wxID_OK);
}
