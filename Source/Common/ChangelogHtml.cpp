#include "Common/ChangelogHtml.h"

#include <algorithm>
#include <cwctype>

namespace
{
constexpr std::wstring_view preReleaseSuffixes[] = {L"-experimental", L"_experimental", L"-beta", L"_beta"};
constexpr size_t shortestSuffix = 5;

bool endsWithPreReleaseSuffix(std::wstring_view word, bool lowerCased)
{
    const auto same = [lowerCased](wchar_t suffix, wchar_t c) {
        return suffix == (lowerCased ? static_cast<wchar_t>(std::towlower(c)) : c);
    };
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
        else if (!last && headingHtml.substr(i, blank.size()) == blank)
            partEnd = i + blank.size() - 1;
        else if (!last && !std::iswspace(std::towlower(headingHtml[i])))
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
    headingText.clear();
    inHeading = true;
}

void eTSChangelogHtmlExporter::write(std::wstring_view text)
{
    if (inHeading)
        headingText += text;
    else if (!hideSection)
        eHelpHtmlSink::write(text);
}

void eTSChangelogHtmlExporter::endHeading()
{
    inHeading = false;
    if (!showPreRelease)
        hideSection = isPreReleaseHeading(headingText);
    if (!hideSection)
        eHelpHtmlSink::write(headingText);
}
