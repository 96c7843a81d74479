#include "UI/CanFrames/CanTestData.h"

#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

namespace
{
constexpr int border = 4;
constexpr int selectAllKey = 1; // Ctrl+A
constexpr const char* bar = "|";

bool passesHexFilter(const wxKeyEvent& event)
{
    const int key = event.GetKeyCode();
    // The limit of 128 keeps the codes of special keys and characters beyond ASCII from counting
    // as digits.
    if (wxIsxdigit(key) && key < 128)
        return true;
    switch (key)
    {
    case WXK_BACK:
    case WXK_DELETE:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN:
    // The dialog's own keys: the next field, OK and Cancel.
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE: return true;
    default: return false;
    }
}
}

// "1F" gives 31 and a half-typed "7" gives 7. Text without a leading hex digit, such as an empty
// field, gives 0.
uint8_t parseHexByte(const wxString& text)
{
    const std::string narrow = text.ToStdString();
    return static_cast<uint8_t>(std::strtol(narrow.c_str(), nullptr, 16) & 0xFF);
}

// The ids run on from firstId: the length field, then the capture box, then the byte fields in
// order. The caller has to keep that range free.
eCanTestData::eCanTestData(wxWindow* parent, wxWindow* focusAfterLast, int firstId)
    : m_focusAfterLast{focusAfterLast}, m_box{new wxStaticBoxSizer{wxVERTICAL, parent, "Test data"}}
{
    // From here on the controls become children of the static box, not of the window around it.
    parent = m_box->GetStaticBox();
    auto* top = new wxBoxSizer{wxHORIZONTAL};
    auto* lengthColumn = new wxBoxSizer{wxVERTICAL};
    lengthColumn->Add(new wxStaticText{parent, wxID_ANY, "Length:"});
    m_lengthField = new wxSpinCtrl{parent, firstId, "8", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 0, 8, 8};
    m_lengthField->SetMinSize({std::max(60, m_lengthField->GetBestSize().x), -1});
    lengthColumn->Add(m_lengthField, wxSizerFlags().Border(wxTOP, border));
    top->Add(lengthColumn, wxSizerFlags().Border(wxRIGHT, 2 * border));

    auto* dataColumn = new wxBoxSizer{wxVERTICAL};
    auto* caption = new wxBoxSizer{wxHORIZONTAL};
    caption->Add(new wxStaticText{parent, wxID_ANY, "Data: (hex)"}, wxSizerFlags().CenterVertical());
    caption->AddSpacer(40);
    m_liveCapture = new wxCheckBox{parent, firstId + 1, "Live Capture"};
    caption->Add(m_liveCapture, wxSizerFlags().CenterVertical());
    m_counter = new wxStaticText{parent, wxID_ANY, bar};
    caption->Add(m_counter, wxSizerFlags().CenterVertical().Border(wxLEFT, border));
    dataColumn->Add(caption);

    auto* bytesRow = new wxBoxSizer{wxHORIZONTAL};
    for (int index = 0; index < byteCount; ++index)
    {
        auto* column = new wxBoxSizer{wxVERTICAL};
        auto* field = new wxTextCtrl{parent, firstId + 2 + index, "AA", wxDefaultPosition, wxDefaultSize, wxTE_CENTRE};
        // Two digits and the margins of a GTK entry.
        field->SetMinSize({field->GetTextExtent("WW").x + 24, -1});
        field->SetMaxLength(2);
        // A click that gives a field the focus ends by putting the cursor where it fell, which would leave a full
        // field that takes no digit: the field is selected whole once the button is up.
        field->Bind(wxEVT_LEFT_DOWN, [this, field](wxMouseEvent& event) {
            // A field that already has the focus is not noted, so a second click places the cursor
            // as usual.
            m_clickedInto = wxWindow::FindFocus() == field ? nullptr : field;
            event.Skip();
        });
        field->Bind(wxEVT_LEFT_UP, [this, field](wxMouseEvent& event) {
            event.Skip();
            if (m_clickedInto != field)
                return;
            m_clickedInto = nullptr;
            // Selecting is put off until the button event has been handled in full; done at once,
            // the cursor placement would undo it.
            field->CallAfter([field] { field->SelectAll(); });
        });
        m_byteFields[static_cast<size_t>(index)] = field;
        column->Add(field);
        column->Add(new wxStaticText{parent, wxID_ANY, wxString::Format("%i", index)},
                    wxSizerFlags().CenterHorizontal());
        bytesRow->Add(column, wxSizerFlags().Border(wxRIGHT, 2));
    }
    m_tail = new wxStaticText{parent, wxID_ANY, bar};
    bytesRow->Add(m_tail, wxSizerFlags().Border(wxLEFT | wxTOP, border));
    dataColumn->Add(bytesRow, wxSizerFlags().Border(wxTOP, border));
    top->Add(dataColumn);
    m_box->Add(top, wxSizerFlags().Border(wxALL, border));
}

void eCanTestData::setText(wxTextCtrl* field, const wxString& text)
{
    // Only what changed is drawn again, and the program's writes raise no text events.
    if (field->GetValue() != text)
        field->ChangeValue(text);
}

void eCanTestData::writeBytes()
{
    for (size_t index = 0; index < m_bytes.size(); ++index)
        setText(m_byteFields[index], wxString::Format("%02X", m_bytes[index]));
}

// During a capture the bytes are kept but not displayed; stopCapture or the next captured frame
// writes the fields.
void eCanTestData::show(const eCanData& bytes, int length)
{
    m_bytes = bytes;
    m_length = std::clamp(length, 0, byteCount);
    m_lengthField->SetValue(m_length);
    if (!m_capturing)
        writeBytes();
}

void eCanTestData::startCapture()
{
    if (m_capturing)
        return;
    m_capturing = true;
    for (wxTextCtrl* field : m_byteFields)
        setText(field, "??");
}

// Brings back the last captured bytes, or the earlier ones if no frame arrived.
void eCanTestData::stopCapture()
{
    if (!m_capturing)
        return;
    m_capturing = false;
    writeBytes();
}

// The counter is updated even when no capture runs; the bytes are taken only during one and from a
// blob that has a frame. The result tells whether they were taken.
bool eCanTestData::takeBlob(const eCaptureBlob& blob)
{
    // Shows the last two digits: 1205 becomes "(05)".
    const wxString counter = wxString::Format("(%02i)", static_cast<int>(blob.counter % 100));
    if (m_counter->GetLabel() != counter)
        m_counter->SetLabel(counter);
    if (!m_tail->GetLabel().empty())
        m_tail->SetLabel({});
    if (!m_capturing || !blob.hasFrame())
        return false;
    m_bytes = blob.data;
    m_length = blob.length;
    if (m_lengthField->GetValue() != m_length)
        m_lengthField->SetValue(m_length);
    writeBytes();
    return true;
}

void eCanTestData::onFocusMoved(wxWindow* focused)
{
    if (!m_capturing)
        writeBytes();
    const int index = fieldIndex(focused);
    if (index < 0)
        return;
    // A full field accepts no further digit, so its text is selected for the next one to replace
    // it.
    m_byteFields[static_cast<size_t>(index)]->SelectAll();
}

int eCanTestData::fieldIndex(const wxObject* field) const
{
    for (size_t index = 0; index < m_byteFields.size(); ++index)
    {
        if (m_byteFields[index] == field)
            return static_cast<int>(index);
    }
    return -1;
}

// A key that is not skipped goes no further, so unwanted characters never reach the field.
void eCanTestData::filterKey(wxKeyEvent& event) const
{
    if (event.GetKeyCode() == selectAllKey)
    {
        if (auto* field = dynamic_cast<wxTextCtrl*>(event.GetEventObject()))
            field->SelectAll();
        return;
    }
    if (passesHexFilter(event))
        event.Skip();
}

// Stores the byte after each change: typing "1" and then "F" gives 1, then 31, and the second
// digit moves the focus on. False means that the object is not one of the byte fields.
bool eCanTestData::takeTypedByte(const wxObject* field)
{
    const int index = fieldIndex(field);
    if (index < 0)
        return false;
    wxTextCtrl* typed = m_byteFields[static_cast<size_t>(index)];
    m_bytes[static_cast<size_t>(index)] = parseHexByte(typed->GetValue());
    if (typed->GetValue().length() == 2)
    {
        if (index + 1 < byteCount)
        {
            wxTextCtrl* next = m_byteFields[static_cast<size_t>(index + 1)];
            next->SetFocus();
            next->SelectAll();
        }
        else if (m_focusAfterLast)
        {
            m_focusAfterLast->SetFocus();
        }
    }
    return true;
}

// Changes the stored length only; the length field is left as it is.
void eCanTestData::setLength(int length)
{
    m_length = std::clamp(length, 0, byteCount);
}
