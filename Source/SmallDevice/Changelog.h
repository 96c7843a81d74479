// A device's change log, in the help markup: loaded from a file or the device file server, and turned into a page
// with or without the sections of experimental and beta versions.
#pragma once

#include "Common/HelpMarkup.h"

#include <optional>

class eTSServerDownloads;

class eTSChangelog
{
public:
    bool loadSourceFile(const wxString& path);
    // Why the last loadSourceFile failed.
    const wxString& loadError() const { return m_converter.loadError(); }
    // UTF-8 after its byte-order mark, else ISO 8859-1.
    void setSource(eByteSpan bytes);
    // Forgets the source: the view then shows a text of its own.
    void clear() { m_loaded = false; }

    // The page, or nothing when no source is loaded.
    std::optional<wxString> render(bool showPreRelease) const;

private:
    eHelpHtmlExporter m_converter{false, false};
    bool m_loaded = false;
};

// Fetches the change log into `changelog`; false when the download failed (it has told the user).
bool loadChangelogFromServer(eTSChangelog& changelog, eTSServerDownloads& downloads, const wxString& address);

// Whether a link of the page opens in the web browser rather than in the view.
bool opensInBrowser(const wxString& link);
