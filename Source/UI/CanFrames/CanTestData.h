// The "Test data" group of the channel and index editors: a length, eight data bytes typed in hexadecimal, and the
// live capture that fills them from the frame on the bus. The dialog owns the controls and routes their events here;
// this keeps the bytes.
#pragma once

#include "Model/CanFrames/CaptureBlob.h"

#include <array>

class wxCheckBox;
class wxKeyEvent;
class wxObject;
class wxWindow;
class wxSpinCtrl;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class eCanTestData
{
public:
    static constexpr int byteCount = 8;

    // Creates the group's controls in the dialog. `focusAfterLast` gets the focus once the last byte is complete. The
    // controls take the identifiers from `firstId` on: Length, Live Capture, then the eight bytes.
    eCanTestData(wxWindow* parent, wxWindow* focusAfterLast, int firstId);

    wxStaticBoxSizer* box() const { return m_box; }

    void show(const eCanData& bytes, int length);
    const eCanData& bytes() const { return m_bytes; }
    int length() const { return m_length; }

    // While capturing, the fields show "??" until a blob brings a frame.
    void startCapture();
    void stopCapture();
    bool isCapturing() const { return m_capturing; }

    // A capture blob as the frame editor hands it on, after the log store's delivery. A blob without a frame changes
    // only the counter. True when the blob's frame became the test data.
    bool takeBlob(const eCaptureBlob& blob);

    // Whenever the focus moves inside the dialog: shows the kept bytes, so that "a" typed becomes "0A".
    void onFocusMoved(wxWindow* focused);

    // The character filter of the byte fields: hexadecimal digits, editing keys and the dialog's own keys pass.
    void filterKey(wxKeyEvent& event) const;
    // After the user changed a byte field's text: keeps its byte and, with two digits, leads on to the next field.
    // False when `field` is none of the eight.
    bool takeTypedByte(const wxObject* field);
    // After the user changed the Length field.
    void setLength(int length);

    wxCheckBox* liveCapture() const { return m_liveCapture; }
    wxSpinCtrl* lengthField() const { return m_lengthField; }
    wxTextCtrl* byteField(int index) const { return m_byteFields[static_cast<size_t>(index)]; }

private:
    void writeBytes();
    void setText(wxTextCtrl* field, const wxString& text);
    int fieldIndex(const wxObject* field) const;

    wxWindow* m_focusAfterLast;
    wxStaticBoxSizer* m_box;
    wxSpinCtrl* m_lengthField;
    wxCheckBox* m_liveCapture;
    wxStaticText* m_counter;
    wxStaticText* m_tail;
    std::array<wxTextCtrl*, byteCount> m_byteFields{};
    wxTextCtrl* m_clickedInto = nullptr; // The field that a click is giving the focus to.

    eCanData m_bytes{};
    int m_length = byteCount;
    bool m_capturing = false;
};

// "AB" as a byte, as strtol reads it in base 16: digits up to the first other character, 0 when none.
uint8_t parseHexByte(const wxString& text);
