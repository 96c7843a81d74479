#include "SmallDevice/Changelog.h"

#include "SmallDevice/Downloads.h"

#include "Common/ChangelogHtml.h"

bool eTSChangelog::loadSourceFile(const wxString& path)
{
    m_loaded = m_converter.loadSourceFile(path);
    return m_loaded;
}

void eTSChangelog::setSource(eByteSpan bytes)
{
    m_converter.decodeTextBytes(bytes);
    m_loaded = true;
}

std::optional<wxString> eTSChangelog::render(bool showPreRelease) const
{
    if (!m_loaded)
        return std::nullopt;
    eTSChangelogHtmlExporter sink{showPreRelease};
    m_converter.convert(sink);
    return wxString{sink.output};
}

bool loadChangelogFromServer(eTSChangelog& changelog, eTSServerDownloads& downloads, const wxString& address)
{
    if (downloads.downloadFile({}, address).empty())
    {
        changelog.clear();
        return false;
    }
    changelog.setSource(downloads.lastDownload());
    return true;
}

bool opensInBrowser(const wxString& link)
{
    const wxString lower = link.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://");
}
