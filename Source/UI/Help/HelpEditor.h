// The dialog in which help authors write the help markup of every item: a tree with icons for how complete the help
// is, the markup of the selected entry with its default values beneath, and a preview that follows the typing.
// Reached with "-dev -help".
#pragma once

#include "Common/HelpMarkup.h"
#include "UI/Help/HelpEditorBase.h"
#include "UI/Help/HelpTree.h"

#include <memory>

class eHelpEditor : public eHelpEditorBase
{
public:
    explicit eHelpEditor(wxWindow* parent);

    wxTreeCtrl* tree() const { return m_tree; }
    wxTextCtrl* markupEditor() const { return m_markupEditor; }
    wxTextCtrl* defaultsView() const { return m_defaultsView; }
    wxHtmlWindow* preview() const { return m_htmlView; }
    wxToolBar* toolBar() const { return m_toolBar; }
    const eHelpTree& helpTree() const { return *m_helpTree; }
    const wxString& previewHtml() const { return m_previewHtml; }

    // Each saves what is shown for the selected entry; false when something could not be stored, which the user
    // has been told, and whose mark stays.
    bool saveSingle();
    bool saveAll(bool ask = true);
    void revertAll();
    void revertSelected();
    void insertLink();
    void insertImage();
    void exportHtml();
    void upgrade();
    void removeDeadItems();
    void copyLinkOf(wxTreeItemId item);

protected:
    void OnTreeSelChanging(wxTreeEvent& event) override;
    void OnTreeRightClick(wxTreeEvent& event) override;
    void OnTextChanged(wxCommandEvent& event) override;
    void OnSaveAll(wxCommandEvent& event) override;
    void OnSaveSingle(wxCommandEvent& event) override;
    void OnRevertAll(wxCommandEvent& event) override;
    void OnRevertFile(wxCommandEvent& event) override;
    void OnInsertLink(wxCommandEvent& event) override;
    void OnInsertImage(wxCommandEvent& event) override;
    void OnExportHtml(wxCommandEvent& event) override;
    void OnUpgradeHelp(wxCommandEvent& event) override;
    void OnRemoveDeadItems(wxCommandEvent& event) override;
    void OnKeyDown(wxKeyEvent& event) override;
    void OnClose(wxCloseEvent& event) override;

private:
    void buildToolBar();
    void updateChangedState();
    void showEntry(wxTreeItemId item);
    void renderPreview();
    void setEditorText(const wxString& text);
    bool saveItems(const std::vector<wxTreeItemId>& items);
    // Stores one item's text; on failure adds why to the list, and the mark and text stay.
    bool saveItem(wxTreeItemId item, std::vector<wxString>& failed);
    void restoreItem(wxTreeItemId item);

    eHelpEdits m_edits;
    std::unique_ptr<eHelpTree> m_helpTree;
    eHelpHtmlExporter m_exporter{true, true};
    wxString m_previewHtml;
    wxString m_defaultsText;
    wxString m_headerText;
    wxString m_storedBody; // Of the entry on screen: typing compares with it, and reads no file.
    wxTreeItemId m_shown;
    bool m_suspendTracking = false;
};

// Shows the editor modally.
void showHelpEditor(wxWindow* parent);
