#include "UI/Help/HelpEditorBase.h"

#include "UI/Help/HelpTree.h"

#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

namespace
{
constexpr long dialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
constexpr int border = 5;
constexpr int defaultsHeight = 100;
// Of the width: the tree, and the markup with its preview.
constexpr int treeShare = 3;
constexpr int editingShare = 5;
} // namespace

eHelpEditorBase::eHelpEditorBase(wxWindow* parent, const wxString& title)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, dialogStyle}
{
    auto* column = new wxBoxSizer{wxVERTICAL};
    m_toolBar = new wxToolBar{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL};
    m_toolBar->Realize();
    column->Add(m_toolBar, 0, wxEXPAND);

    auto* row = new wxBoxSizer{wxHORIZONTAL};
    m_tree = eHelpTree::createControl(this);
    // Wide enough for a long name with its "*" a few levels down.
    row->Add(m_tree, treeShare, wxEXPAND | wxALL, border);
    auto* inner = new wxBoxSizer{wxHORIZONTAL};
    auto* editing = new wxBoxSizer{wxVERTICAL};
    const long markupStyle = wxTE_MULTILINE | wxTE_PROCESS_TAB | wxTE_WORDWRAP | wxBORDER_NONE;
    m_markupEditor = new wxTextCtrl{this, eHelpTree::textId, {}, wxDefaultPosition, wxDefaultSize, markupStyle};
    editing->Add(m_markupEditor, 1, wxEXPAND | wxALL, border);
    m_defaultsView = new wxTextCtrl{
        this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxBORDER_NONE};
    m_defaultsView->SetMinSize({-1, FromDIP(defaultsHeight)});
    m_defaultsView->SetMaxSize({-1, FromDIP(defaultsHeight)});
    editing->Add(m_defaultsView, 0, wxEXPAND | wxALL, border);
    inner->Add(editing, 1, wxEXPAND);
    m_htmlView = new wxHtmlWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO};
    inner->Add(m_htmlView, 1, wxEXPAND | wxALL, border);
    row->Add(inner, editingShare, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    SetSizer(column);

    using eBase = eHelpEditorBase;
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &eBase::OnTreeSelChanging, this);
    m_tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &eBase::OnTreeRightClick, this);
    m_markupEditor->Bind(wxEVT_TEXT, &eBase::OnTextChanged, this);
    Bind(wxEVT_TOOL, &eBase::OnSaveAll, this, wxID_SAVE);
    Bind(wxEVT_TOOL, &eBase::OnSaveSingle, this, saveSingleTool);
    Bind(wxEVT_TOOL, &eBase::OnRevertAll, this, revertAllTool);
    Bind(wxEVT_TOOL, &eBase::OnRevertFile, this, revertFileTool);
    Bind(wxEVT_TOOL, &eBase::OnInsertLink, this, insertLinkTool);
    Bind(wxEVT_TOOL, &eBase::OnInsertImage, this, insertImageTool);
    Bind(wxEVT_TOOL, &eBase::OnExportHtml, this, exportHtmlTool);
    Bind(wxEVT_TOOL, &eBase::OnUpgradeHelp, this, upgradeTool);
    Bind(wxEVT_TOOL, &eBase::OnRemoveDeadItems, this, deadItemsTool);
    Bind(wxEVT_CHAR_HOOK, &eBase::OnKeyDown, this);
    Bind(wxEVT_CLOSE_WINDOW, &eBase::OnClose, this);
}

void eHelpEditorBase::OnTreeSelChanging(wxTreeEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnTreeRightClick(wxTreeEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnTextChanged(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnSaveAll(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnSaveSingle(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnRevertAll(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnRevertFile(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnInsertLink(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnInsertImage(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnExportHtml(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnUpgradeHelp(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnRemoveDeadItems(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
}

void eHelpEditorBase::OnClose(wxCloseEvent& event)
{
    event.Skip();
}
