// How a value in the eight data bytes of a CAN frame, and its scaling, are written as the attributes of a CANX
// channel: its type, byte offset and bit position, and an integer multiplier, divider, offset and decimal places.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <wx/string.h>

// The most bits that a CANX channel carries.
constexpr int maxCanxBitCount = 32;
// The longest channel id that an import takes, in UTF-16 code units.
constexpr size_t maxCanxIdLength = 30;

struct eCanxPlacement
{
    std::string type; // "u8" to "s64-be".
    int byteOffset = 0;
    int bitPosition = 0;
    int bitCount = 0;
    bool whole = false; // The value fills its type: only the type and byte offset are written.
};

// The field of `bitCount` bits whose least significant bit is `startBit` when the data bytes are read as one
// 64-bit number in the field's byte order (little-endian: bit k in byte k / 8; big-endian: bit k in byte 7 - k / 8).
// The type is the smallest of 8, 16, 32 and 64 bits that holds the field. Nothing when the field is not 1 to 32
// bits inside bits 0 to 63.
std::optional<eCanxPlacement> placeCanxField(int startBit, int bitCount, bool littleEndian, bool isSigned);

struct eCanxScaling
{
    int multiplier = 1;
    int divider = 1;
    int decimalPlaces = 0;
    int offset = 0; // In units of the last decimal place.
};

// The value is raw x factor + offset; the CANX form is (raw x multiplier / divider + offset) / 10^decimalPlaces.
// Decimal places follow the factor's resolution and the offset's decimals, up to 3.
eCanxScaling canxScaling(double factor, double offset);

// The name cut to the longest id an import takes, and made distinct from those in `used` (compared without regard
// to case), to which it is added.
wxString canxChannelId(const wxString& name, std::set<wxString>& used);
