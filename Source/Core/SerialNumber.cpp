/*
 * Turns the bytes of an identity stamp into a serial number and a revision text, with setText
 * deciding which serial numbers are valid.
 */
#include "Core/SerialNumber.h"

namespace
{
constexpr size_t shortLength = 8;
constexpr size_t longLength = 12;
constexpr size_t serialInStamp = 3;
constexpr int letterCount = 26;
}

// The bytes are big-endian. 00 12 34 56 78 gives the short form 12345678, while 01 00 00 00 00 is
// 2^32 and gives 004294967296.
eSerialNumber eSerialNumber::fromBytes(std::span<const uint8_t, 5> bytes)
{
    unsigned long long number = 0;
    for (const uint8_t byte : bytes)
        number = number << 8 | byte;

    // The short form is BCD. A nibble above 9 prints as a letter and too large a number as 13 digits: both are invalid.
    eSerialNumber serial;
    serial.setText(wxString::Format(bytes[0] == 0 ? "%08llX" : "%012llu", number));
    return serial;
}

void eSerialNumber::setText(const wxString& text)
{
    // Cleared first, so that rejected text leaves no digits behind.
    m_digits.clear();
    unsigned long long value = 0;
    if ((text.length() != shortLength && text.length() != longLength) || !isAllDigits(text) ||
        !text.ToULongLong(&value))
        return;
    m_digits = text;
    m_value = value;
}

bool eSerialNumber::isLongForm() const
{
    return m_digits.length() == longLength;
}

wxString eSerialNumber::getFormattedText() const
{
    if (!isValid())
        return {};
    // Groups of 3, 4 and 5 digits: 004-2949-67296.
    if (isLongForm())
        return m_digits.Left(3) + '-' + m_digits.Mid(3, 4) + '-' + m_digits.Mid(7);
    return m_digits.Left(4) + '-' + m_digits.Mid(4);
}

// True for an empty text too, which setText rejects by its length.
bool isAllDigits(const wxString& text)
{
    return text.find_first_not_of("0123456789") == wxString::npos;
}

// The upper six bits are the letter and the lower two the digit. Byte 109 holds letter 27 and
// digit 1, which gives XB1. The highest letter, 63, still falls within the three prefixes.
wxString revisionText(uint8_t revisionByte)
{
    constexpr const char* prefixes[] = {"", "X", "Y"};
    const int letter = revisionByte >> 2;
    const int digit = revisionByte & 3;
    wxString text = prefixes[letter / letterCount];
    text << static_cast<char>('A' + letter % letterCount);
    if (digit != 0)
        text << digit;
    return text;
}

wxString formatSerialAndRevision(std::span<const uint8_t, 8> identityStamp)
{
    const auto serial = eSerialNumber::fromBytes(identityStamp.subspan<serialInStamp>());
    return wxString::Format("S/N:%s, Rev.%s", serial.getValue() != 0 ? serial.getFormattedText() : wxString{"N/A"},
                            revisionText(identityStamp[0]));
}
