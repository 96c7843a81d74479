// The dialog in which help authors write the help markup of every item: a tree with icons for how complete the help
// is, the markup of the selected entry with its default values beneath, and a preview that follows the typing.
// Reached with "-dev -help".
#pragma once

#include "Common/HelpMarkup.h"
#include "UI/Help/HelpTree.h"

#include <memory>
#include <wx/dialog.h>

class wxHtmlWindow;
class wxTextCtrl;
class wxToolBar;

class eHelpEditor : public wxDialog
{
public:
    static constexpr int treeId = 8306;
    static constexpr int editorId = 8307;
    static constexpr int saveSingleTool = 25167;
    static constexpr int revertAllTool = 25168;
    static constexpr int revertFileTool = 25169;
    static constexpr int insertLinkTool = 25165;
    static constexpr int insertImageTool = 25166;
    static constexpr int exportHtmlTool = 25173;
    static constexpr int upgradeTool = 25170;
    static constexpr int deadItemsTool = 25171;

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

private:
    void buildToolBar();
    void onSelectionChanging(wxTreeEvent& event);
    void onTextChanged();
    void onKeyDown(wxKeyEvent& event);
    void onClose(wxCloseEvent& event);
    void showEntry(wxTreeItemId item);
    void renderPreview();
    void setEditorText(const wxString& text);
    bool saveItems(const std::vector<wxTreeItemId>& items);
    void restoreItem(wxTreeItemId item);

    wxToolBar* m_toolBar = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_markupEditor = nullptr;
    wxTextCtrl* m_defaultsView = nullptr;
    wxHtmlWindow* m_htmlView = nullptr;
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
