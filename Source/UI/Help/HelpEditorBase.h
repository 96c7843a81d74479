// The layout of the help editor: the toolbar on top, the tree of items on the left, the markup with the default
// values beneath it, and the preview on the right. Its handlers only let their events go on; the editor overrides
// them.
#pragma once

#include <wx/dialog.h>

class wxHtmlWindow;
class wxTextCtrl;
class wxToolBar;
class wxTreeCtrl;
class wxTreeEvent;

class eHelpEditorBase : public wxDialog
{
public:
    static constexpr int saveSingleTool = 25167;
    static constexpr int revertAllTool = 25168;
    static constexpr int revertFileTool = 25169;
    static constexpr int insertLinkTool = 25165;
    static constexpr int insertImageTool = 25166;
    static constexpr int exportHtmlTool = 25173;
    static constexpr int upgradeTool = 25170;
    static constexpr int deadItemsTool = 25171;

protected:
    eHelpEditorBase(wxWindow* parent, const wxString& title);

    virtual void OnTreeSelChanging(wxTreeEvent& event);
    virtual void OnTreeRightClick(wxTreeEvent& event);
    virtual void OnTextChanged(wxCommandEvent& event);
    virtual void OnSaveAll(wxCommandEvent& event);
    virtual void OnSaveSingle(wxCommandEvent& event);
    virtual void OnRevertAll(wxCommandEvent& event);
    virtual void OnRevertFile(wxCommandEvent& event);
    virtual void OnInsertLink(wxCommandEvent& event);
    virtual void OnInsertImage(wxCommandEvent& event);
    virtual void OnExportHtml(wxCommandEvent& event);
    virtual void OnUpgradeHelp(wxCommandEvent& event);
    virtual void OnRemoveDeadItems(wxCommandEvent& event);
    virtual void OnKeyDown(wxKeyEvent& event);
    virtual void OnClose(wxCloseEvent& event);

    // Realised empty here; the editor adds its tools.
    wxToolBar* m_toolBar = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_markupEditor = nullptr;
    wxTextCtrl* m_defaultsView = nullptr;
    wxHtmlWindow* m_htmlView = nullptr;
};
