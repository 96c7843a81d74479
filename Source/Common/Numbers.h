// Numbers from texts and texts from numbers, and conversions that cannot overflow.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>
#include <wx/string.h>

// The nearest value that T can hold. Fractions are cut towards zero, and NaN gives 0.
template <class T, class From>
constexpr T saturate(From value)
{
    using Limits = std::numeric_limits<T>;
    if constexpr (std::is_floating_point_v<From>)
    {
        if (value != value)
            return 0;
        if (value <= static_cast<From>(Limits::min()))
            return Limits::min();
        return value >= static_cast<From>(Limits::max()) ? Limits::max() : static_cast<T>(value);
    }
    else
    {
        if (std::cmp_less(value, Limits::min()))
            return Limits::min();
        return std::cmp_greater(value, Limits::max()) ? Limits::max() : static_cast<T>(value);
    }
}

// Rounds half away from zero, then saturates.
template <class T = int>
T roundTo(double value)
{
    return saturate<T>(std::round(value));
}

// The whole text must be the number, but for leading blanks. The "try" forms leave `value` alone when it is not.
bool tryParseInt(const wxString& text, int& value);      // Decimal.
bool tryParseIntOrHex(const wxString& text, int& value); // Decimal, or hexadecimal after "0x".
int parseInt(const wxString& text, int fallback);        // Decimal, or hexadecimal after "0x".

// Either "." or "," is the decimal separator, in any locale. Only finite numbers are read.
bool tryParseDouble(const wxString& text, double& value);
double parseDouble(const wxString& text, double fallback);
float parseFloat(const wxString& text, float fallback);

// "0" or "1".
bool parseBool(const wxString& text, bool fallback);

// RRGGBB or RRGGBBAA to 0xRRGGBBAA. The alpha is FF when it is not given or `opaque` is set.
uint32_t parseHexColour(const wxString& text, uint32_t fallback, bool opaque);

// Only decimal digits (or none at all), or "0x" and hexadecimal digits.
bool isNumberText(const wxString& text);
bool isNumberText(std::string_view text);
inline bool isNumberText(const char* text)
{
    return isNumberText(std::string_view{text});
}

// Reads as far as the digits go; 0 without any.
int parseNumberText(const wxString& text);

// 0 to 15, or 0xFF for any other character.
uint8_t hexCharValue(wxUniChar character);

wxString intToString(int value);
wxString boolToString(bool value);

// For files: the fewest decimals, up to 9, that come within 1e-9 of the value, and always a ".".
wxString doubleToString(double value);

// For the screen: that many decimals after the locale's separator.
wxString formatDecimals(double value, int decimals);

// 1, 10, 100 and 1000 for 0 to 3 decimal places; 0 for more.
int decimalScale(unsigned places);
