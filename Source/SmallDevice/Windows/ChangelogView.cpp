#include "SmallDevice/Windows/ChangelogView.h"

#include "Common/Html.h"
#include "Platform/Desktop.h"
#include "UI/wx/Theme.h"

#include <algorithm>
#include <string_view>

namespace
{
constexpr double leastTextContrast = 4.5;

// The theme's link colour, brought towards the text's until it reads on the background.
wxColour readableLinkColour(const wxColour& background, const wxColour& text)
{
    const wxColour accent = themeColour(eThemeColour::accent);
    constexpr int steps = 10;
    for (int step = 0; step < steps; ++step)
    {
        const auto mixed = [&](unsigned char from, unsigned char to) {
            return static_cast<unsigned char>(from + (to - from) * step / steps);
        };
        const wxColour link{mixed(accent.Red(), text.Red()), mixed(accent.Green(), text.Green()),
                            mixed(accent.Blue(), text.Blue())};
        if (contrastRatio(link, background) >= leastTextContrast)
            return link;
    }
    return text;
}

// Where the page's body tag starts, its letters in any case; npos when it has none. No other character has one of
// the tag's letters as its lower case, and a change log's page can be tens of megabytes: it is not lowered whole.
size_t bodyTagAt(std::wstring_view page)
{
    constexpr std::wstring_view tag = L"<body";
    for (size_t at = page.find(L'<'); at != std::wstring_view::npos && page.size() - at >= tag.size();
         at = page.find(L'<', at + 1))
        if (std::equal(tag.begin() + 1, tag.end(), page.begin() + at + 1,
                       [](wchar_t lower, wchar_t c) { return c == lower || c == lower - L'a' + L'A'; }))
            return at;
    return std::wstring_view::npos;
}

// The page in the theme's colours, which the HTML view takes from the page's body. The page's own body tag is
// replaced where it stands.
wxString inThemeColours(wxString page)
{
    const wxColour background = themeColour(eThemeColour::window);
    const wxColour text = themeColour(eThemeColour::text);
    const wxString body = wxString::Format(
        R"(<body bgcolor="%s" text="%s" link="%s">)", background.GetAsString(wxC2S_HTML_SYNTAX),
        text.GetAsString(wxC2S_HTML_SYNTAX), readableLinkColour(background, text).GetAsString(wxC2S_HTML_SYNTAX));
    const size_t start = bodyTagAt(page.ToStdWstring());
    const size_t end = start == wxString::npos ? wxString::npos : page.find('>', start);
    if (end == wxString::npos)
        return body + page + "</body>";
    page.replace(start, end + 1 - start, body);
    return page;
}
}

eTSChangelogView::eTSChangelogView(wxWindow* parent, wxWindowID id)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow")
{
    SetHTMLBackgroundColour(themeColour(eThemeColour::window));
}

void eTSChangelogView::showText(const wxString& text)
{
    m_changelog.clear();
    SetPage(inThemeColours("<html><body>" + escapeHtml(text) + "</body></html>"));
}

void eTSChangelogView::render(bool showPreRelease)
{
    if (std::optional<wxString> page = m_changelog.render(showPreRelease))
        SetPage(inThemeColours(std::move(*page)));
}

void eTSChangelogView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    if (opensInBrowser(link.GetHref()))
        openInBrowser(link.GetHref());
    else
        wxHtmlWindow::OnLinkClicked(link);
}
