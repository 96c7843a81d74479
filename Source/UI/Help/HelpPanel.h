// The docked pane that shows the help page of the setting that the user is looking at, follows help links from page
// to page and keeps a short history for its previous and next buttons. It never edits help.
#pragma once

#include "Common/Signal.h"
#include "UI/Help/HelpHistory.h"
#include "UI/Panes/ContainerPane.h"

class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxToolBar;

class eHelpPanel : public eContainerPane
{
public:
    static constexpr int windowId = 25163;
    static constexpr int htmlViewId = 25164;
    static constexpr const char* hintText =
        "This panel shows help for currently selected setting in the Smart Grid Window.";

    explicit eHelpPanel(wxWindow* parent);

    // Help markup, or ready HTML when markup is false; an empty text shows "Work in progress".
    void showPage(const wxString& text, bool markup = true);
    bool hasOpenedPage() const { return m_opened; }
    // "Help", which the manual calls "Welcome".
    wxString helpTopic() const override { return caption(); }
    // A few words a line; beside the settings it explains, it is the pane that gives way.
    int leastReadableWidth() const override;
    bool givesWayFirst() const override { return true; }

    const eHelpHistory& history() const { return m_history; }
    wxHtmlWindow* htmlView() const { return m_htmlView; }
    wxToolBar* toolBar() const { return m_toolBar; }
    const wxString& pageHtml() const { return m_pageHtml; }

    void OnLinkClicked(wxHtmlLinkEvent& event);
    void OnPreviousPage();
    void OnNextPage();

private:
    void displayPage(const wxString& text, bool markup);
    void updateTools();

    wxHtmlWindow* m_htmlView = nullptr;
    wxToolBar* m_toolBar = nullptr;
    eHelpHistory m_history;
    wxString m_pageHtml;
    bool m_opened = false;
    eSubscription m_followingSettings; // Shows the help of each setting that a settings grid selects.
};
