#include "Common/ChangelogHtml.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
constexpr std::wstring_view preReleaseSuffixes[] = {L"-experimental", L"_experimental", L"-beta", L"_beta"};
constexpr size_t shortestSuffix = 5;

// The lower case of a character, as the C library has it in the locale of the moment. Every locale keeps the ASCII
// characters that are no capital letter as they are, so only the rest are looked up: a heading is mostly those.
wchar_t lowered(wchar_t c)
{
    return c < 128 && !(c >= L'A' && c <= L'Z') ? c : static_cast<wchar_t>(std::towlower(c));
}

// Whether the character, lower-cased, is white space. Every locale has the ASCII blanks and line ends as white space
// and no other printable ASCII character, nor the lower case of a capital letter.
bool partsWords(wchar_t c)
{
    if (c >= L' ' && c < 127)
        return c == L' ';
    if (c >= L'\t' && c <= L'\r')
        return true;
    return std::iswspace(std::towlower(c));
}

// Whether the text holds a "-" or "_". Headings are short: a few characters at a time cost less than a search of the
// library for each mark.
bool holdsNameMark(std::wstring_view text)
{
    size_t i = 0;
#if defined(__SSE2__) && WCHAR_MAX > 0xFFFF
    const __m128i dash = _mm_set1_epi32(L'-'), underscore = _mm_set1_epi32(L'_');
    const auto marksIn = [&](size_t at) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        return _mm_or_si128(_mm_cmpeq_epi32(four, dash), _mm_cmpeq_epi32(four, underscore));
    };
    // Sixteen characters are narrowed to bytes first: the narrowing saturates, so every character above the ASCII
    // range becomes one that is no mark.
    const __m128i dashes = _mm_set1_epi8('-'), underscores = _mm_set1_epi8('_');
    const auto load = [&](size_t at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at)); };
    for (; i + 16 <= text.size(); i += 16)
    {
        const __m128i bytes =
            _mm_packs_epi16(_mm_packs_epi32(load(i), load(i + 4)), _mm_packs_epi32(load(i + 8), load(i + 12)));
        if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, dashes), _mm_cmpeq_epi8(bytes, underscores))) != 0)
            return true;
    }
    for (; i + 4 <= text.size(); i += 4)
        if (_mm_movemask_epi8(marksIn(i)) != 0)
            return true;
#endif
    for (; i < text.size(); ++i)
        if (text[i] == L'-' || text[i] == L'_')
            return true;
    return false;
}

bool endsWithPreReleaseSuffix(std::wstring_view word, bool lowerCased)
{
    const auto same = [lowerCased](wchar_t suffix, wchar_t c) { return suffix == (lowerCased ? lowered(c) : c); };
    if (word.size() < shortestSuffix)
        return false;
    for (const std::wstring_view suffix : preReleaseSuffixes)
        if (word.size() >= suffix.size() && std::equal(suffix.begin(), suffix.end(), word.end() - suffix.size(), same))
            return true;
    return false;
}
}

bool isPreReleaseName(const wxString& text)
{
    return endsWithPreReleaseSuffix(text.ToStdWstring(), false);
}

bool isPreReleaseHeading(std::wstring_view headingHtml)
{
    // Tags, blank entities and white space part words; a tag never joins the word before it. So a word is a run of the
    // HTML itself, looked at where it stands: a change log can hold a heading a line.
    // Every name begins with a mark that no other character has as its lower case: a heading without one, as most
    // are, is decided in a glance.
    if (!holdsNameMark(headingHtml))
        return false;
    constexpr std::wstring_view blank = L"&nbsp;";
    size_t wordStart = 0;
    for (size_t i = 0; i <= headingHtml.size(); ++i)
    {
        size_t partEnd = i; // The last character of what parts the words here.
        bool last = i == headingHtml.size();
        if (!last && headingHtml[i] == L'<')
        {
            // Tags are short: a search of the library would cost more than it saves.
            partEnd = std::find(headingHtml.begin() + i, headingHtml.end(), L'>') - headingHtml.begin();
            last = partEnd == headingHtml.size(); // A tag that is not closed ends the text.
        }
        else if (!last && headingHtml[i] == L'&' && headingHtml.substr(i, blank.size()) == blank)
            partEnd = i + blank.size() - 1;
        else if (!last && !partsWords(headingHtml[i]))
            continue;
        if (endsWithPreReleaseSuffix(headingHtml.substr(wordStart, i - wordStart), true))
            return true;
        if (last)
            return false;
        i = partEnd;
        wordStart = i + 1;
    }
    return false;
}

void eTSChangelogHtmlExporter::beginHeading()
{
    // The heading is written where it will stand, and taken back when it hides its section. A heading that begins
    // again before the one before it ended replaces it.
    if (inHeading)
        output.resize(headingStart);
    else
        headingStart = output.size();
    inHeading = true;
}

void eTSChangelogHtmlExporter::write(std::wstring_view text)
{
    if (inHeading || !hideSection)
        eHelpHtmlSink::write(text);
}

void eTSChangelogHtmlExporter::endHeading()
{
    endHeading(true);
}

void eTSChangelogHtmlExporter::endHeading(bool marked)
{
    // A heading without a name's mark is no pre-release.
    inHeading = false;
    if (!showPreRelease)
        hideSection = marked && isPreReleaseHeading(std::wstring_view{output}.substr(headingStart));
    if (hideSection)
        output.resize(headingStart);
}

void eTSChangelogHtmlExporter::writeWithHeadings(std::wstring_view text, std::span<const eHeadingEdge> edges,
                                                 bool plain)
{
    if (plain && !hideSection && !edges.empty())
    {
        // No heading here hides its section, so the piece goes in whole, and only where the last heading begins
        // matters.
        inHeading = edges.back().begins;
        if (inHeading)
            headingStart = output.size() + edges.back().at;
        eHelpHtmlSink::write(text);
        return;
    }
    // As the edges one by one, save that the text is appended in runs: only a heading that is taken back, or that
    // began in an earlier piece, makes the text before it go in first. `kept` is where the text that is not yet
    // appended starts; it goes in, or is dropped, under the state of the moment.
    size_t kept = 0;
    const auto keepTo = [&](size_t to) {
        if ((inHeading || !hideSection) && to > kept)
            eHelpHtmlSink::write(text.substr(kept, to - kept));
        kept = to;
    };
    for (const eHeadingEdge edge : edges)
    {
        const size_t at = edge.at;
        if (edge.ends && inHeading && headingStart >= output.size())
        {
            // The heading lies in this piece: it is looked at where it stands.
            const size_t from = kept + (headingStart - output.size());
            inHeading = false;
            if (!showPreRelease)
                hideSection = edge.marked && isPreReleaseHeading(text.substr(from, at - from));
            if (hideSection)
            {
                if (from > kept)
                    eHelpHtmlSink::write(text.substr(kept, from - kept));
                kept = at;
            }
        }
        else if (edge.ends)
        {
            keepTo(at);
            endHeading(edge.marked);
        }
        if (!edge.begins)
            continue;
        if (!inHeading && !hideSection)
        {
            // Where the heading starts once the text before it is in; the heading is kept as that text is.
            headingStart = output.size() + (at - kept);
            inHeading = true;
        }
        else
        {
            keepTo(at);
            beginHeading();
        }
    }
    keepTo(text.size());
}
