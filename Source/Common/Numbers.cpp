/*
 * Converts between texts and numbers without depending on the locale, except in the formatting for
 * display. Texts are first narrowed to ASCII, and most parsers then share one template that
 * accepts a text as a whole or not at all. That template leaves its target alone on failure, so
 * the callers with a fallback simply pass the fallback as the target.
 */
#include "Common/Numbers.h"

#include "Common/Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace
{
// Numbers are ASCII. Anything else becomes a character that no number holds.
std::string narrow(const wxString& text)
{
    // The length is kept and a NUL stays a question mark too, so a foreign character makes a parse
    // fail instead of vanishing.
    std::string result(text.length(), '?');
    const wchar_t* wide = text.wc_str();
    for (size_t i = 0; i < result.size(); ++i)
    {
        if (wide[i] > 0 && wide[i] < 0x80)
            result[i] = static_cast<char>(wide[i]);
    }
    return result;
}

bool hasHexPrefix(std::string_view text)
{
    // A bare "0x" does not count as a prefix, since no digit follows it.
    return text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"));
}

template <class T, class... Base>
bool parseWhole(std::string_view text, T& value, Base... base)
{
    // from_chars takes neither leading blanks nor a plus sign, so both are removed here. "+-5"
    // keeps its plus and is refused; otherwise it would read as -5.
    text = skipSpaces(text);
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    T parsed{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed, base...);
    // from_chars stops quietly at the first foreign character, hence the test of the end: "12a" is
    // refused. It also reads "inf" and "nan", which isfinite turns away.
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}
}

bool tryParseInt(const wxString& text, int& value)
{
    return parseWhole(narrow(text), value, 10);
}

bool tryParseIntOrHex(const wxString& text, int& value)
{
    const std::string digits = narrow(text);
    // from_chars does not know the "0x", so it is cut off. The value must fit a signed int:
    // "0xFFFFFFFF" is refused.
    return hasHexPrefix(digits) ? parseWhole(digits.substr(2), value, 16) : parseWhole(digits, value, 10);
}

int parseInt(const wxString& text, int fallback)
{
    tryParseIntOrHex(text, fallback);
    return fallback;
}

bool tryParseDouble(const wxString& text, double& value)
{
    std::string digits = narrow(text);
    // There is no grouping of thousands: "1,234.5" becomes "1.234.5" and is refused at the second
    // point.
    std::ranges::replace(digits, ',', '.');
    return parseWhole(digits, value);
}

double parseDouble(const wxString& text, double fallback)
{
    tryParseDouble(text, fallback);
    return fallback;
}

float parseFloat(const wxString& text, float fallback)
{
    const double value = parseDouble(text, fallback);
    // A double such as 1e39 is beyond a float, and converting it would be undefined.
    return std::abs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : fallback;
}

bool parseBool(const wxString& text, bool fallback)
{
    return text == L"0" ? false : text == L"1" ? true : fallback;
}

uint32_t parseHexColour(const wxString& text, uint32_t fallback, bool opaque)
{
    constexpr size_t rgbDigits = 6;
    // Without this return, the appended alpha alone would be read as the colour 0xFF.
    if (text.empty())
        return fallback;
    // "102030" becomes "102030FF" and gives 0x102030FF. With opaque set, "10203040" loses its own
    // alpha and gives the same.
    const std::string digits = narrow(opaque || text.length() <= rgbDigits ? text.Left(rgbDigits) + "FF" : text);
    parseWhole(digits, fallback, 16);
    return fallback;
}

bool isNumberText(const wxString& text)
{
    return isNumberText(std::string_view{narrow(text)});
}

bool isNumberText(std::string_view text)
{
    if (hasHexPrefix(text))
        return text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string_view::npos;
    return text.find_first_not_of("0123456789") == std::string_view::npos;
}

int parseNumberText(const wxString& text)
{
    const std::string digits = narrow(text);
    const bool hex = hasHexPrefix(digits);
    // strtoll stops at the first character that is no digit and clamps to its own range; saturate
    // then clamps to int, so "99999999999" gives 2147483647.
    return saturate<int>(std::strtoll(digits.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10));
}

uint8_t hexCharValue(wxUniChar character)
{
    uint8_t value = 0xFF;
    parseWhole(narrow(wxString{character}), value, 16);
    return value;
}

wxString intToString(int value)
{
    return std::to_wstring(value);
}

wxString boolToString(bool value)
{
    return value ? "1" : "0";
}

wxString doubleToString(double value)
{
    constexpr int mostDecimals = 9;
    // Room for the longest double: a sign, 309 digits, the point and 9 decimals make 320
    // characters.
    char text[std::numeric_limits<double>::max_exponent10 + mostDecimals + 4];
    for (int decimals = 0;; ++decimals)
    {
        const char* end = std::to_chars(text, std::end(text), value, std::chars_format::fixed, decimals).ptr;
        double written = 0;
        std::from_chars(text, end, written);
        // 1.5 is written as "2", which is 0.5 off, and then as "1.5", which ends the loop. The
        // limit on decimals also ends it for NaN, for which the comparison is false.
        if (decimals == mostDecimals || std::abs(written - value) < 1e-9)
            return wxString::FromAscii(text, end - text);
    }
}

// The displays format their readings several times a second: the narrow printf writes the same characters as the
// toolkit's wide one, in a fraction of its time.
wxString formatDecimals(double value, int decimals)
{
    std::array<char, 64> text;
    const int length = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    // A locale whose decimal point is no ASCII character is the toolkit's to convert; so is a text this long.
    const std::string_view written{text.data(), static_cast<size_t>(std::max(length, 0))};
    // The length is tested before the characters are scanned: snprintf returns the length that the
    // whole text needs, so the view may reach past the array.
    if (length < 0 || written.size() >= text.size() ||
        std::ranges::any_of(written, [](char character) { return static_cast<unsigned char>(character) >= 0x80; }))
        return wxString::Format("%.*f", decimals, value);
    return wxString::FromAscii(written.data(), written.size());
}

int decimalScale(unsigned places)
{
    constexpr int scales[] = {1, 10, 100, 1000};
    return places < std::size(scales) ? scales[places] : 0;
}
