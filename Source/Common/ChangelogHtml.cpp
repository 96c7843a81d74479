#include "Common/ChangelogHtml.h"

#include <cwctype>

bool isPreReleaseName(const wxString& text)
{
    for (const char* suffix : {"-experimental", "_experimental", "-beta", "_beta"})
        if (text.EndsWith(suffix))
            return true;
    return false;
}

bool isPreReleaseHeading(std::wstring_view headingHtml)
{
    // Tags and blank entities part words; a tag never joins the word before it.
    std::wstring text;
    for (size_t i = 0; i < headingHtml.size(); ++i)
    {
        const wchar_t c = headingHtml[i];
        if (c == L'<')
        {
            const size_t end = headingHtml.find(L'>', i);
            if (end == std::wstring_view::npos)
                break;
            text += L' ';
            i = end;
        }
        else if (headingHtml.substr(i, 6) == L"&nbsp;")
        {
            text += L' ';
            i += 5;
        }
        else
            text += static_cast<wchar_t>(std::towlower(c));
    }
    size_t i = 0;
    while (i < text.size())
    {
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
        size_t end = i;
        while (end < text.size() && !std::iswspace(text[end]))
            ++end;
        if (end > i && isPreReleaseName(wxString{text.substr(i, end - i)}))
            return true;
        i = end;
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
