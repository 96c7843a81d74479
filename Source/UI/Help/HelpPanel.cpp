/*
 * Turns help text into the page of an HTML window, whether it comes from the selected setting, a
 * clicked link or the history. Every page passes through displayPage, which publishes the HTML in
 * memory, loads it and hands it to the history. A new page from a setting or a link arrives
 * through showPage, which first drops the pages after the current one. The two buttons call
 * displayPage directly, so stepping back does not lose the way forward.
 */
#include "UI/Help/HelpPanel.h"

#include "Common/HelpMarkup.h"
#include "Model/Help/HelpDatabase.h"
#include "UI/Help/HelpPages.h"
#include "UI/Panes/SettingHelp.h"
#include "UI/wx/IconLibrary.h"

#include <wx/html/htmlwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

namespace
{
constexpr int previousTool = wxID_BACKWARD;
constexpr int nextTool = wxID_FORWARD;
}

eHelpPanel::eHelpPanel(wxWindow* parent) : eContainerPane(parent)
{
    setIcon("help");
    setCaption("Help");
    SetId(windowId);
    auto* sizer = new wxBoxSizer{wxVERTICAL};

    m_htmlView =
        new wxHtmlWindow{this, htmlViewId, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow"};
    m_toolBar = new wxToolBar{
        this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, "toolbar"};
    m_toolBar->AddTool(previousTool, "Move to previous page", theIconLibrary->getBundle("arrowLeft"),
                       theIconLibrary->getBundle("arrowLeftDisabled"), wxITEM_NORMAL, "Move to previous page");
    m_toolBar->AddTool(nextTool, "Move to next page", theIconLibrary->getBundle("arrowRight"),
                       theIconLibrary->getBundle("arrowRightDisabled"), wxITEM_NORMAL, "Move to next page");
    // Both buttons start disabled, as there is no history yet; updateTools sets them after each
    // page.
    m_toolBar->EnableTool(previousTool, false);
    m_toolBar->EnableTool(nextTool, false);
    m_toolBar->Realize();
    sizer->Add(m_toolBar, 0, wxEXPAND);

    if (theSettingHelp)
    {
        // The HTML window and the toolbar must exist by now, because displayPage uses both.
        if (const std::optional<wxString> text = theSettingHelp->selectedHelp())
            displayPage(*text, true);
        // The callback captures this panel, so what follow returns is kept in a member and goes
        // when the panel goes.
        m_followingSettings = theSettingHelp->follow([this](const wxString& text) { showPage(text, true); });
    }

    sizer->Add(m_htmlView, 1, wxEXPAND);
    addCaptionBar(sizer);
    SetSizer(sizer);
    setFocusWindow(m_htmlView);

    m_htmlView->Bind(wxEVT_HTML_LINK_CLICKED, &eHelpPanel::OnLinkClicked, this);
    m_toolBar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnPreviousPage(); }, previousTool);
    m_toolBar->Bind(
        wxEVT_TOOL, [this](wxCommandEvent&) { OnNextPage(); }, nextTool);
}

int eHelpPanel::leastReadableWidth() const
{
    // With letters 8 pixels wide and a scroll bar of 17 pixels this gives 15 * 8 + 17 = 137.
    constexpr int leastLetters = 15;
    return GetCharWidth() * leastLetters + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
}

void eHelpPanel::showPage(const wxString& text, bool markup)
{
    // This must come before displayPage, which pushes the new page. After A, B and C and two steps
    // back to A, showing D leaves A and D.
    m_history.discardAfterCurrent();
    if (text.empty())
        displayPage("Work in progress", true);
    else
        displayPage(text, markup);
}

void eHelpPanel::displayPage(const wxString& text, bool markup)
{
    if (markup)
    {
        eHelpHtmlExporter exporter{true, true};
        exporter.lookup = eHelpDatabase::findLinkTarget;
        exporter.setSource(text);
        // The history gets this finished HTML and not the markup, which is why the previous and
        // next buttons pass false for markup.
        m_pageHtml = exporter.toHtml();
    }
    else
        m_pageHtml = text;
    // The address is the same for every page, so the new content has to be in place before
    // LoadPage reads it.
    publishHelpPage(m_pageHtml);
    m_htmlView->LoadPage(helpPageAddress);
    m_opened = true;
    m_history.push(m_pageHtml);
    updateTools();
}

void eHelpPanel::updateTools()
{
    m_toolBar->EnableTool(nextTool, m_history.canGoForward());
    m_toolBar->EnableTool(previousTool, m_history.canGoBack());
}

void eHelpPanel::OnPreviousPage()
{
    if (const std::optional<wxString> page = m_history.stepBack())
        displayPage(*page, false);
}

void eHelpPanel::OnNextPage()
{
    if (const std::optional<wxString> page = m_history.stepForward())
        displayPage(*page, false);
}

// Links to the web or to files are not followed.
void eHelpPanel::OnLinkClicked(wxHtmlLinkEvent& event)
{
    const std::optional<eHelpEntryAddress> target =
        resolveHelpLink(event.GetLinkInfo().GetHref(), theHelpDatabase->contentFolder());
    // The event is not skipped here or below, so wxHtmlWindow does not go on to load the link
    // itself.
    if (!target)
        return;
    eHelpEntryTexts texts;
    theHelpDatabase->readEntryFromFile(texts, target->file, target->id, true);
    showPage(texts.header + "--" + texts.body, true);
    m_toolBar->EnableTool(previousTool, m_history.canGoBack());
}
