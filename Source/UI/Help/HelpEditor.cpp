#include "UI/Help/HelpEditor.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Model/Help/HelpDatabase.h"
#include "UI/Help/HelpDeadItems.h"
#include "UI/Help/HelpPages.h"
#include "UI/Panes/Shell.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/Theme.h"

#include <wx/clipbrd.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace
{
constexpr int designedWidth = 884;
constexpr int designedHeight = 635;

const char* const cheatSheetLines[] = {
    "## header",
    "** bold",
    "__ italic",
    "`` monospace",
    "!! red font",
    "![](imagename.png width x height) image of name image.png and given size",
    "[link](help://scope/item) link to help use A(a)uto to automatically use item name",
    "https:// link to WWW",
    "| table",
    "-- horizontal line",
    "*  unordered list",
};

wxString cheatSheet()
{
    wxString text;
    for (const char* line : cheatSheetLines)
        text += (text.empty() ? "" : "\n") + wxString{line};
    return text;
}

struct eEditorColours
{
    wxColour dialog, field, text, toolBar;
};

eEditorColours editorColours()
{
    if (isDarkTheme)
        return {{30, 30, 30}, {37, 37, 37}, {220, 220, 220}, {45, 45, 48}};
    return {{244, 254, 255}, {255, 254, 244}, {0, 0, 0}, {240, 240, 240}};
}

void colour(wxWindow* window, const wxColour& background, const wxColour& text)
{
    window->SetBackgroundColour(background);
    window->SetForegroundColour(text);
}

void tellFailures(const wxString& what, const std::vector<wxString>& files)
{
    if (files.empty())
        return;
    wxString text = what + "\n";
    for (const wxString& file : files)
        text += "\n" + file;
    showMessageBox(text, wxOK | wxICON_ERROR);
}
}

eHelpEditor::eHelpEditor(wxWindow* parent) : eHelpEditorBase{parent, "Help Editor"}
{
    buildToolBar();
    const eEditorColours colours = editorColours();
    colour(this, colours.dialog, colours.text);
    colour(m_tree, colours.field, colours.text);
    colour(m_toolBar, colours.toolBar, colours.text);
    colour(m_markupEditor, colours.field, colours.text);
    colour(m_defaultsView, colours.field, colours.text);

    m_helpTree = std::make_unique<eHelpTree>(m_tree, m_edits, true);
    m_helpTree->build();

    SetSize(FromDIP(wxSize{designedWidth, designedHeight}));
    setClampedSizeCentred(this, GetSize().x, GetSize().y);
    renderPreview();
}

void eHelpEditor::buildToolBar()
{
    struct eTool
    {
        int id;
        const char* label;
        const char* icon;
    };
    const eTool tools[] = {
        {wxID_SAVE, "Save help (Ctrl + Shift + S)", "save"},
        {saveSingleTool, "Save single help file (Ctrl + S)", "saveSingle"},
        {wxID_SEPARATOR, "", ""},
        {revertAllTool, "Revert all changes", "restoreHelp"},
        {revertFileTool, "Revert changes in file", "restoreHelpSingle"},
        {wxID_SEPARATOR, "", ""},
        {insertLinkTool, "Insert link", "link"},
        {insertImageTool, "Insert image", "image"},
    };
    for (const eTool& tool : tools)
    {
        if (tool.id == wxID_SEPARATOR)
        {
            m_toolBar->AddSeparator();
            continue;
        }
        m_toolBar->AddTool(tool.id, tool.label, theIconLibrary->getBundle(tool.icon), tool.label);
    }
    const wxString sheet = cheatSheet();
    m_toolBar->AddTool(wxID_ANY, sheet, theIconLibrary->getBundle("help"), sheet);
    m_toolBar->AddTool(exportHtmlTool, "Generate HTML help", theIconLibrary->getBundle("htmlHelp"),
                       "Generate HTML help");
    if (!theShell || theShell->isDeveloperMode())
    {
        m_toolBar->AddSeparator();
        m_toolBar->AddTool(upgradeTool, "Upgrade help", theIconLibrary->getBundle("upgrade"), "Upgrade help");
        m_toolBar->AddTool(deadItemsTool, "Remove dead items", theIconLibrary->getBundle("deadItems"),
                           "Remove dead items");
    }
    m_toolBar->Realize();
}

// The item on screen keeps its typing; the next one shows its own.
void eHelpEditor::OnTreeSelChanging(wxTreeEvent& event)
{
    event.Skip();
    showEntry(event.GetItem());
}

void eHelpEditor::showEntry(wxTreeItemId item)
{
    const eHelpTreeData* data = m_helpTree->dataOf(item);
    m_shown = data ? item : wxTreeItemId{};
    eHelpEntryTexts texts;
    if (data)
        theHelpDatabase->readEntryFromFile(texts, data->key.file, data->key.id, false);
    m_headerText = texts.header;
    m_defaultsText = texts.defaults;
    m_storedBody = texts.body;
    const std::optional<wxString> edited = data ? m_edits.editedText(data->key) : std::nullopt;
    setEditorText(edited ? *edited : texts.body);
    m_defaultsView->ChangeValue(m_defaultsText);
    renderPreview();
}

void eHelpEditor::setEditorText(const wxString& text)
{
    m_suspendTracking = true;
    m_markupEditor->ChangeValue(text);
    m_suspendTracking = false;
}

void eHelpEditor::renderPreview()
{
    m_exporter.lookup = eHelpDatabase::findLinkTarget;
    m_exporter.setSource(m_headerText + "--" + m_markupEditor->GetValue(), m_defaultsText);
    m_previewHtml = m_exporter.toHtml();
    publishHelpPage(m_previewHtml);
    m_htmlView->LoadPage(helpPageAddress);
}

void eHelpEditor::OnTextChanged(wxCommandEvent&)
{
    if (!m_suspendTracking)
        updateChangedState();
    renderPreview();
}

void eHelpEditor::updateChangedState()
{
    const eHelpTreeData* data = m_helpTree->dataOf(m_shown);
    if (data && m_edits.setText(data->key, m_markupEditor->GetValue(), m_storedBody))
        m_helpTree->updateLabel(m_shown);
}

bool eHelpEditor::saveItems(const std::vector<wxTreeItemId>& items)
{
    std::vector<wxString> failed;
    for (wxTreeItemId item : items)
        saveItem(item, failed);
    m_helpTree->updateTreeIcons();
    tellFailures("The help could not be stored:", failed);
    return failed.empty();
}

bool eHelpEditor::saveItem(wxTreeItemId item, std::vector<wxString>& failed)
{
    const eHelpTreeData* data = m_helpTree->dataOf(item);
    if (!data)
        return true;
    const bool isShown = item == m_shown;
    const std::optional<wxString> edited = m_edits.editedText(data->key);
    const wxString body = isShown ? m_markupEditor->GetValue() : edited.value_or(readStoredHelpBody(data->key));
    wxString why;
    if (!theHelpDatabase->storeEntryText(data->key.file, data->key.id, body, why))
    {
        failed.push_back(why);
        return false;
    }
    m_edits.forget(data->key);
    if (isShown)
        m_storedBody = body;
    m_helpTree->updateLabel(item);
    return true;
}

bool eHelpEditor::saveSingle()
{
    return !m_shown.IsOk() || saveItems({m_shown});
}

bool eHelpEditor::saveAll(bool ask)
{
    const wxString list = m_helpTree->changedListText();
    if (list.empty())
        return true;
    if (ask && showMessageBox(list, wxOK | wxCANCEL, "Change(s) found") != wxOK)
        return false;
    return saveItems(m_helpTree->changedEntries());
}

void eHelpEditor::restoreItem(wxTreeItemId item)
{
    const eHelpTreeData* data = m_helpTree->dataOf(item);
    if (!data || !m_edits.isChanged(data->key))
        return;
    m_edits.forget(data->key);
    m_helpTree->updateLabel(item);
    if (item == m_shown)
        showEntry(item);
}

void eHelpEditor::revertAll()
{
    if (showMessageBox("Are you sure you want to restore all files", wxOK | wxCANCEL, "Restore all files") != wxOK)
        return;
    for (wxTreeItemId item : m_helpTree->changedEntries())
        restoreItem(item);
}

void eHelpEditor::revertSelected()
{
    if (showMessageBox("Are you sure you want to current file", wxOK | wxCANCEL, "Restore current file") == wxOK)
        restoreItem(m_shown);
}

void eHelpEditor::insertLink()
{
    m_markupEditor->WriteText("[Auto](help://scope ID/item ID)\r\n");
}

void eHelpEditor::insertImage()
{
    m_markupEditor->WriteText("![](imageName.png width x height)\r\n");
}

void eHelpEditor::copyLinkOf(wxTreeItemId item)
{
    const eHelpTreeData* data = m_helpTree->dataOf(item);
    if (!data)
        return;
    const wxString scope = wxFileName{data->key.file}.GetName();
    const wxString link = "[Auto](help://" + scope + "/" + data->key.id + ")";
    wxClipboardLocker locked;
    if (!locked)
        return;
    wxTheClipboard->Clear();
    wxTheClipboard->SetData(new wxTextDataObject{link});
    wxTheClipboard->Flush();
}

namespace
{
constexpr int progressSteps = 100;
}

void eHelpEditor::exportHtml()
{
    // Some thousand pages take seconds. The progress closes before the result is told.
    std::unique_ptr<eIProgress> progress =
        thePrompter->startProgress("Generate HTML help", "Writing the help pages...", progressSteps, true);
    // The dialog is told only when its bar moves: telling it of every page would take longer than the pages.
    int shownStep = -1;
    const eHelpWriteReport report = theHelpDatabase->exportHtmlPages([&](int done, int pages) {
        const int step = static_cast<int>(int64_t{done} * progressSteps / std::max(pages, 1));
        if (step == shownStep && done < pages)
            return true;
        shownStep = step;
        return progress->update(step, wxString::Format("Writing the help pages: %d of %d...", done, pages));
    });
    progress.reset();
    if (report.cancelled)
        showMessageBox(wxString::Format("Generating the HTML help was cancelled: %d pages were written to %s.",
                                        report.written, theHelpDatabase->htmlFolder()));
    else if (!report.failedFiles.empty())
        tellFailures("These pages could not be written:", report.failedFiles);
    else
        showMessageBox(wxString::Format("%d pages were written to %s.", report.written, theHelpDatabase->htmlFolder()));
}

void eHelpEditor::upgrade()
{
    const eHelpWriteReport report = theHelpDatabase->upgradeHelp();
    if (!report.failedFiles.empty())
        tellFailures("These files could not be written:", report.failedFiles);
    else
        showMessageBox("The refreshed help is in " + joinPath(theHelpDatabase->contentFolder(), "UpdatedHelp") + ".");
}

void eHelpEditor::removeDeadItems()
{
    // Rebuilding the tree afterwards would drop what is not stored.
    if (!m_helpTree->changedListText().empty() && !saveAll())
        return;
    const eDeadHelpEntries dead = theHelpDatabase->collectDeadEntries();
    tellFailures("These help files cannot be read, and are left as they are:", dead.unreadableFiles);
    eHelpDeadItemsOverview overview{this, dead.entries};
    if (overview.ShowModal() != wxID_OK)
        return;
    m_helpTree->build();
    m_shown = {};
    m_headerText.clear();
    m_defaultsText.clear();
    m_storedBody.clear();
    setEditorText({});
    m_defaultsView->ChangeValue({});
    renderPreview();
}

void eHelpEditor::OnKeyDown(wxKeyEvent& event)
{
    // The editor has no Cancel button: Escape closes it as the close box does, asking about unsaved changes.
    if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers())
    {
        Close();
        return;
    }
    if (event.GetKeyCode() != 'S' || !event.ControlDown() || event.AltDown())
        return event.Skip();
    if (event.ShiftDown())
        saveAll();
    else
        saveSingle();
}

void eHelpEditor::OnClose(wxCloseEvent& event)
{
    const wxString list = m_helpTree->changedListText();
    if (list.empty())
        return event.Skip();
    if (showMessageBox(list, wxOK | wxCANCEL, "Change(s) found") == wxOK && saveItems(m_helpTree->changedEntries()))
        return event.Skip();
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

void eHelpEditor::OnTreeRightClick(wxTreeEvent& event)
{
    copyLinkOf(event.GetItem());
    m_markupEditor->SetFocus();
}

void eHelpEditor::OnSaveAll(wxCommandEvent&)
{
    saveAll();
}

void eHelpEditor::OnSaveSingle(wxCommandEvent&)
{
    saveSingle();
}

void eHelpEditor::OnRevertAll(wxCommandEvent&)
{
    revertAll();
}

void eHelpEditor::OnRevertFile(wxCommandEvent&)
{
    revertSelected();
}

void eHelpEditor::OnInsertLink(wxCommandEvent&)
{
    insertLink();
}

void eHelpEditor::OnInsertImage(wxCommandEvent&)
{
    insertImage();
}

void eHelpEditor::OnExportHtml(wxCommandEvent&)
{
    exportHtml();
}

void eHelpEditor::OnUpgradeHelp(wxCommandEvent&)
{
    upgrade();
}

void eHelpEditor::OnRemoveDeadItems(wxCommandEvent&)
{
    removeDeadItems();
}

void showHelpEditor(wxWindow* parent)
{
    eHelpEditor editor{parent};
    editor.ShowModal();
}
