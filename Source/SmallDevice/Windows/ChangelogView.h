// The HTML pane that shows a device's change log, with or without the sections of experimental and beta versions.
// Links to web pages open in the browser; others stay in the pane.
#pragma once

#include "SmallDevice/Changelog.h"

#include <wx/html/htmlwin.h>

class eTSChangelogView : public wxHtmlWindow
{
public:
    explicit eTSChangelogView(wxWindow* parent, wxWindowID id = wxID_ANY);

    bool loadSourceFile(const wxString& path) { return m_changelog.loadSourceFile(path); }
    void setSource(eByteSpan bytes) { m_changelog.setSource(bytes); }
    // Forgets the change log and shows the text instead.
    void showText(const wxString& text);
    // Shows the change log, when one is loaded.
    void render(bool showPreRelease);

    eTSChangelog& changelog() { return m_changelog; }

protected:
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

private:
    eTSChangelog m_changelog;
};
