#include "SmallDevice/Windows/ChangelogView.h"

#include "Common/Html.h"
#include "Platform/Desktop.h"

eTSChangelogView::eTSChangelogView(wxWindow* parent, wxWindowID id)
    : wxHtmlWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow")
{
}

void eTSChangelogView::showText(const wxString& text)
{
    m_changelog.clear();
    SetPage("<html><body>" + escapeHtml(text) + "</body></html>");
}

void eTSChangelogView::render(bool showPreRelease)
{
    if (const std::optional<wxString> page = m_changelog.render(showPreRelease))
        SetPage(*page);
}

void eTSChangelogView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    if (opensInBrowser(link.GetHref()))
        openInBrowser(link.GetHref());
    else
        wxHtmlWindow::OnLinkClicked(link);
}
