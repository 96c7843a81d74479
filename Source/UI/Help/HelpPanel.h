// The docked pane that shows the help page of the setting that the user is looking at, follows help links from page
// to page and keeps a short history for its previous and next buttons. It never edits help.
#pragma once

#include "UI/Help/HelpHistory.h"
#include "UI/Panes/ContainerPane.h"

class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxToolBar;
class wxSGProperty;

class eHelpPanel : public eContainerPane
{
public:
    static constexpr int windowId = 25163; // The settings grids find the pane by it.
    static constexpr int htmlViewId = 25164;
    static constexpr const char* hintText =
        "This panel shows help for currently selected setting in the Smart Grid Window.";

    explicit eHelpPanel(wxWindow* parent);

    // Help markup, or ready HTML when markup is false; an empty text shows "Work in progress".
    void showPage(const wxString& text, bool markup = true);
    bool hasOpenedPage() const { return m_opened; }
    // "Help", which the manual calls "Welcome".
    wxString helpTopic() const override { return caption(); }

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
};

// What a settings grid does when its selected row changes: the help pane, when there is one, shows the row's help.
// Without a pane the row's help is not asked for, so that its document is not parsed for nothing.
void showSettingHelp(const wxSGProperty& row);
