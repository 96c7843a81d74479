#pragma once

#include <wx/string.h>

#include <array>
#include <cstdint>
#include <span>

// How log and scope files name a unit: its revision byte, two zeros and its five serial bytes.
using eIdentityStamp = std::array<uint8_t, 8>;

// A unit's serial number, of 8 or 12 digits.
class eSerialNumber
{
public:
    static eSerialNumber fromBytes(std::span<const uint8_t, 5> bytes);

    // The number is valid afterwards exactly when `text` is 8 or 12 decimal digits.
    void setText(const wxString& text);

    bool isValid() const { return !m_digits.empty(); }
    bool isLongForm() const;
    uint64_t getValue() const { return m_value; }

    // "1234-5678" or "123-4567-89012"; empty when the number is not valid.
    wxString getFormattedText() const;

private:
    wxString m_digits;
    uint64_t m_value = 0;
};

// True for an empty text too.
bool isAllDigits(const wxString& text);

// "A", "B1", "XA" and so on.
wxString revisionText(uint8_t revisionByte);

// "S/N:1234-5678, Rev.B1".
wxString formatSerialAndRevision(std::span<const uint8_t, 8> identityStamp);
