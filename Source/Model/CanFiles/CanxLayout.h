// How a value's scaling and name are written as the attributes of a CANX channel: an integer multiplier, divider,
// offset and decimal places, and an id that an import takes. Where its bits lie is canxChannelLayout's.
#pragma once

#include <set>
#include <wx/string.h>

// The most bits that a CANX channel carries.
constexpr int maxCanxBitCount = 32;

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
wxString distinctCanxId(const wxString& name, std::set<wxString>& used);
