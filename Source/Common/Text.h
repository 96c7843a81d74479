// Texts: their UTF-8 form, splitting, comparing.
#pragma once

#include "Common/Bytes.h"

#include <array>
#include <string>
#include <string_view>

// Makes narrow strings and file names UTF-8 whatever the locale says. Called first thing in every program.
void useUtf8Everywhere();

eBytes toUtf8(const wxString& text);
size_t utf8Length(const wxString& text);

// The UTF-8 form of a text, written into `to`. A character that UTF-8 cannot carry becomes U+FFFD.
void toUtf8(const wxString& text, std::string& to);

// The longest prefix of a UTF-8 text that ends on a character and takes at most `bytes`.
std::string_view utf8Prefix(std::string_view text, size_t bytes);

// Turns the UTF-8 form of a text into that of text.Lower(), as the present locale lowers each character. The ASCII
// characters that the locale keeps in ASCII are lowered byte by byte; a text with others takes the trip through the
// toolkit. Made once for many texts: the locale is asked when it is made.
class eUtf8Lowering
{
public:
    eUtf8Lowering();

    void lower(std::string_view text, std::string& to) const;

private:
    std::array<char, 0x80> m_ascii{}; // 0 for a character that the locale does not lower into ASCII.
};

// Bytes that are no UTF-8 become U+FFFD; the rest of the text survives them.
wxString fromUtf8(eByteSpan bytes);
// The same into a string whose room is kept.
void decodeUtf8Into(eByteSpan bytes, wxString& to);

// UTF-8 when all of it is, and otherwise ISO 8859-1: one byte, one character.
wxString fromUtf8OrLatin1(eByteSpan bytes);

// ISO 8859-1 into `to`, one byte, one character.
void widenLatin1(eByteSpan bytes, std::wstring& to);

// The text of a fixed-size field: up to its first zero byte, or all of it.
wxString stringFromFixedUtf8(eByteSpan field);

// The longest prefix whose UTF-8 form fits.
wxString truncateToUtf8Length(const wxString& text, size_t bytes);

wxString trimmed(wxString text);
std::string_view skipSpaces(std::string_view text);

// The trimmed pieces between separators, empty ones included; none for a blank text.
std::vector<wxString> splitAndTrim(const wxString& text, wxUniChar separator);

wxString joinStrings(std::span<const wxString> texts, const wxString& separator);
wxString padRight(wxString text, size_t width);
bool endsWithNoCase(const wxString& text, const wxString& suffix);

// -1, 0 or 1. Runs of digits compare by value and letters without regard to case: "out2" comes before "Out10".
int naturalCompareNoCase(const wxString& a, const wxString& b);
// The same order for texts in a one-byte code page that keeps ASCII, whose other characters `decode` gives.
int naturalCompareNoCase(std::string_view a, std::string_view b, wchar_t (*decode)(unsigned char));

wxString chooseSingularPlural(int count, const wxString& singular, const wxString& plural);

// The local time as "2026_0314_0926", for default file names.
wxString makeTimestampName();
