/*
 * Converts between wxString and UTF-8 or Latin-1 bytes, and holds the helpers for trimming,
 * splitting, case and natural order. The decoders share one function that takes a character off
 * the front of a span and gives U+FFFD for malformed input, so that decoding goes on after an
 * error. The lengths in bytes rest on one rule for the encoded size. The conversions assume that a
 * wchar_t holds a whole code point. The case functions use the C locale's character type, so the
 * locale has to be set up before them.
 */
#include "Common/Text.h"

#include <algorithm>
#include <bit>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <langinfo.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
constexpr wchar_t replacementCharacter = 0xFFFD;

// A lone surrogate counts as 3 bytes, as does the replacement character that is written for it.
size_t encodedLength(wchar_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

// Takes one character from the front of a run that is not empty.
wchar_t decodeCharacter(eByteSpan& bytes)
{
    const uint8_t lead = bytes[0];
    // The count of leading one bits is the length of the sequence, and the shifted mask removes
    // them from the lead. E2 82 AC has length 3: the lead gives 2, then 0x82, then 0x20AC.
    const size_t length = lead < 0x80 ? 1 : std::countl_one(lead);
    wchar_t character = lead < 0x80 ? lead : lead & 0xFF >> length;
    size_t taken = 1;
    // Stops at a byte that continues nothing and leaves it for the next call. At least the lead is
    // taken, so callers that loop until the span is empty come to an end. Leads of F8 and above
    // claim more than 4 bytes and so fail the length test below.
    for (; taken < std::min({length, bytes.size(), size_t{4}}) && (bytes[taken] & 0xC0) == 0x80; ++taken)
        character = character << 6 | (bytes[taken] & 0x3F);
    bytes = bytes.subspan(taken);

    const bool isSurrogate = character >= 0xD800 && character <= 0xDFFF;
    // A lone 0x80 looks like a sequence of length 1 with the value 0, which the other tests would
    // let pass.
    const bool isStrayContinuation = (lead & 0xC0) == 0x80;
    // Comparing with the encoded length refuses overlong forms: C0 80 gives 0, which needs 1 byte
    // and not 2.
    const bool wellFormed = taken == length && encodedLength(character) == length && character <= 0x10FFFF;
    return wellFormed && !isSurrogate && !isStrayContinuation ? character : replacementCharacter;
}

bool isDigit(wchar_t character)
{
    return character >= '0' && character <= '9';
}

// Takes the digits from the front of the text and returns them without their leading zeros.
template <class View>
View takeNumber(View& text)
{
    View digits = text.substr(0, std::ranges::find_if_not(text, isDigit) - text.begin());
    text.remove_prefix(digits.size());
    // "007" gives "7", and "000" gives an empty view, which ranks below any other number.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

// Sorting long lists of names asks this often: ASCII letters need no trip to the locale.
wint_t lowerCase(wchar_t character)
{
    if (character < 0x80)
        return character >= 'A' && character <= 'Z' ? character + ('a' - 'A') : character;
    return std::towlower(character);
}

template <class T>
int order(const T& a, const T& b)
{
    return (a > b) - (a < b);
}
}

void useUtf8Everywhere()
{
    // Only the character type is set, so number formats stay as they were. If the environment's
    // locale is missing or not UTF-8, the neutral UTF-8 one takes its place.
    if (!std::setlocale(LC_CTYPE, "") || std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        std::setlocale(LC_CTYPE, "C.UTF-8");
    wxConvLibcPtr = wxConvCurrent = wxConvFileName = &wxConvUTF8;
}

eBytes toUtf8(const wxString& text)
{
    const wxScopedCharBuffer encoded = text.utf8_str();
    return {encoded.data(), encoded.data() + encoded.length()};
}

size_t utf8Length(const wxString& text)
{
    size_t length = 0;
    for (const wchar_t character : text.ToStdWstring())
        length += encodedLength(character);
    return length;
}

// Replaces what the string held but can reuse its memory, which helps a caller that converts many
// texts.
void toUtf8(const wxString& text, std::string& to)
{
    to.clear();
    to.reserve(text.length());
    for (const wchar_t each : text.ToStdWstring())
    {
        // Surrogates and values beyond Unicode have no UTF-8 form. The unsigned cast also catches
        // negative values, as wchar_t may be signed.
        const bool valid = !(each >= 0xD800 && each <= 0xDFFF) && static_cast<uint32_t>(each) <= 0x10FFFF;
        const uint32_t character = valid ? static_cast<uint32_t>(each) : replacementCharacter;
        if (character < 0x80)
        {
            to += static_cast<char>(character);
            continue;
        }
        const size_t length = encodedLength(static_cast<wchar_t>(character));
        constexpr uint8_t leads[] = {0, 0, 0xC0, 0xE0, 0xF0};
        char encoded[4];
        // Filled from the back, six bits to a byte: 0x20AC gives AC, then 82, and the lead below
        // becomes E2.
        for (size_t i = length - 1; i > 0; --i)
            encoded[i] = static_cast<char>(0x80 | (character >> (6 * (length - 1 - i)) & 0x3F));
        encoded[0] = static_cast<char>(leads[length] | character >> (6 * (length - 1)));
        to.append(encoded, length);
    }
}

std::string_view utf8Prefix(std::string_view text, size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    // The byte at the cut must start a character, or else the cut moves back. Cutting "aé" to 2
    // bytes would split the "é", so "a" remains. The return above keeps this index within the
    // text.
    while (bytes > 0 && (static_cast<uint8_t>(text[bytes]) & 0xC0) == 0x80)
        --bytes;
    return text.substr(0, bytes);
}

// The table reflects the locale at the time of construction. A 0 marks a letter whose lower case
// is not ASCII, such as "I" in a Turkish locale, and sends the text down the slow path.
eUtf8Lowering::eUtf8Lowering()
{
    for (wchar_t character = 1; character < 0x80; ++character)
    {
        const wint_t lower = std::towlower(character);
        m_ascii[character] = lower > 0 && lower < 0x80 ? static_cast<char>(lower) : 0;
    }
}

// Pure ASCII is lowered byte by byte from the table. The first byte that the table cannot answer
// discards that work, and the whole text is converted through wxString. The text must not point
// into the target, which is resized first.
void eUtf8Lowering::lower(std::string_view text, std::string& to) const
{
    to.resize(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        const auto byte = static_cast<uint8_t>(text[i]);
        if (byte >= 0x80 || m_ascii[byte] == 0)
        {
            toUtf8(wxString::FromUTF8(text.data(), text.size()).Lower(), to);
            return;
        }
        to[i] = m_ascii[byte];
    }
}

wxString fromUtf8(eByteSpan bytes)
{
    wxString text;
    decodeUtf8Into(bytes, text);
    return text;
}

void decodeUtf8Into(eByteSpan bytes, wxString& to)
{
    // Decoded a piece at a time on the stack: a name of the image fits one, and takes no room but the string's.
    constexpr size_t piece = 256;
    wchar_t decoded[piece];
    to.clear();
    while (!bytes.empty())
    {
        size_t length = 0;
        // A piece is counted in characters, so no sequence is split between two pieces.
        while (length < piece && !bytes.empty())
            decoded[length++] = decodeCharacter(bytes);
        to.append(decoded, length);
    }
}

void widenLatin1(eByteSpan bytes, std::wstring& to)
{
    // Sixteen at a time: a byte at a time, the loads and stores of a large text fall over each other and take twice as
    // long.
    to.resize(bytes.size());
    const uint8_t* from = bytes.data();
    wchar_t* out = to.data();
    size_t i = 0;
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4);
    const __m128i zero = _mm_setzero_si128();
    // Interleaving with zeros twice widens 8 bits to 16 and then to 32, so 16 bytes fill four
    // registers in their original order. E9 becomes E9 00 and then E9 00 00 00, which is the code
    // point, as Latin-1 equals the first 256 of them.
    for (; i + 16 <= bytes.size(); i += 16)
    {
        const __m128i sixteen = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        const __m128i low = _mm_unpacklo_epi8(sixteen, zero), high = _mm_unpackhi_epi8(sixteen, zero);
        __m128i* const block = reinterpret_cast<__m128i*>(out + i);
        _mm_storeu_si128(block, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(block + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(block + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(block + 3, _mm_unpackhi_epi16(high, zero));
    }
#endif
    // The remainder, 3 of 35 bytes for example, or the whole text without SSE2.
    for (; i < bytes.size(); ++i)
        out[i] = from[i];
}

// The text is taken as UTF-8 throughout or as Latin-1 throughout. In E9 74 the first byte
// announces 3 bytes but no continuation follows, so the whole text is widened byte by byte to
// "ét".
wxString fromUtf8OrLatin1(eByteSpan bytes)
{
    constexpr std::string_view encodedReplacement = "\xEF\xBF\xBD";
    std::wstring text;
    text.reserve(bytes.size());
    for (eByteSpan rest = bytes; !rest.empty();)
    {
        const eByteSpan before = rest;
        const wchar_t character = decodeCharacter(rest);
        // The decoder returns the replacement character for errors and for its own valid encoding
        // alike. The bytes just consumed tell the two apart.
        const bool genuine = character != replacementCharacter ||
                             std::ranges::equal(before.first(before.size() - rest.size()), encodedReplacement,
                                                [](uint8_t byte, char each) { return byte == uint8_t(each); });
        if (!genuine)
            return std::wstring(bytes.begin(), bytes.end());
        text += character;
    }
    return text;
}

wxString stringFromFixedUtf8(eByteSpan field)
{
    // Ends at the first NUL, or at the end of a field that is filled completely.
    return fromUtf8({field.begin(), std::ranges::find(field, 0)});
}

wxString truncateToUtf8Length(const wxString& text, size_t bytes)
{
    size_t count = 0;
    for (size_t used = 0; count < text.length(); ++count)
    {
        used += encodedLength(text[count]);
        // The character that goes over the limit is not counted, so "aé" cut to 2 bytes gives "a".
        if (used > bytes)
            break;
    }
    return text.Left(count);
}

wxString trimmed(wxString text)
{
    return text.Trim(true).Trim(false);
}

std::string_view skipSpaces(std::string_view text)
{
    // A text of blanks alone gives an empty view; without the min, substr would throw.
    return text.substr(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
}

std::vector<wxString> splitAndTrim(const wxString& text, wxUniChar separator)
{
    const wxString whole = trimmed(text);
    std::vector<wxString> pieces;
    // The start may equal the length, so a separator at the end yields a last empty piece: "a,"
    // gives "a" and "". A blank text gives no pieces at all.
    for (size_t start = 0; !whole.empty() && start <= whole.length();)
    {
        const size_t end = std::min(whole.find(separator, start), whole.length());
        pieces.push_back(trimmed(whole.substr(start, end - start)));
        start = end + 1;
    }
    return pieces;
}

wxString joinStrings(std::span<const wxString> texts, const wxString& separator)
{
    wxString joined;
    for (size_t i = 0; i < texts.size(); ++i)
        joined << (i > 0 ? separator : wxString{}) << texts[i];
    return joined;
}

wxString padRight(wxString text, size_t width)
{
    // The min keeps the unsigned difference from wrapping when the text is already wider; it is
    // then returned uncut.
    return text.Pad(width - std::min(width, text.length()));
}

bool endsWithNoCase(const wxString& text, const wxString& suffix)
{
    return text.Lower().EndsWith(suffix.Lower());
}

namespace
{
template <class View, class Decode>
int naturalCompare(View left, View right, Decode decode)
{
    // Names in long lists share long beginnings. The same characters compare equal, so the comparison starts where
    // they part, or at the start of the digit run that they part in.
    size_t same = std::mismatch(left.begin(), left.begin() + std::min(left.size(), right.size()), right.begin()).first -
                  left.begin();
    // Parting inside a number must not hide its first digits. "a105" and "a15" part after the 1,
    // and comparing "05" with "5" would call them equal; going back compares 105 with 15.
    while (same > 0 && isDigit(left[same - 1]))
        --same;
    left.remove_prefix(same);
    right.remove_prefix(same);
    while (!left.empty() && !right.empty())
    {
        int result = 0;
        if (isDigit(left[0]) && isDigit(right[0]))
        {
            const View x = takeNumber(left), y = takeNumber(right);
            // Without leading zeros the longer number is the larger, and equal lengths compare
            // digit by digit. Nothing is converted, so numbers of any length work: "file9" comes
            // before "file10".
            result = x.size() != y.size() ? order(x.size(), y.size()) : order(x.compare(y), 0);
        }
        else
        {
            result = order(lowerCase(decode(left[0])), lowerCase(decode(right[0])));
            left.remove_prefix(1);
            right.remove_prefix(1);
        }
        if (result != 0)
            return result;
    }
    // The text with something left comes last. A result of 0 does not mean identical texts: "A01"
    // and "a1" compare equal.
    return order(left.size(), right.size());
}
} // namespace

int naturalCompareNoCase(const wxString& a, const wxString& b)
{
    return naturalCompare(std::wstring_view{a.wc_str(), a.length()}, std::wstring_view{b.wc_str(), b.length()},
                          [](wchar_t c) { return c; });
}

// Decodes one byte at a time, so it suits single-byte encodings and not UTF-8.
int naturalCompareNoCase(std::string_view a, std::string_view b, wchar_t (*decode)(unsigned char))
{
    return naturalCompare(a, b, [decode](char c) {
        // A plain char may be negative and would then pass as ASCII.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x80 ? static_cast<wchar_t>(byte) : decode(byte);
    });
}

wxString chooseSingularPlural(int count, const wxString& singular, const wxString& plural)
{
    // Zero takes the plural.
    return count == 1 ? singular : plural;
}

wxString makeTimestampName()
{
    // Local time from year down to minute, so names sort by age, but two made within the same
    // minute are equal.
    return wxDateTime::Now().Format("%Y_%m%d_%H%M");
}
