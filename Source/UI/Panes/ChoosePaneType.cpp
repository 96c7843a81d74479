/*
 * Lets the user pick a pane from a tree that narrows as text is typed, and returns its id. Each
 * change of the text filters the catalogue and shows the result in the tree. The keyboard focus
 * starts in the text field, which passes navigation keys on to the tree. Enter, the OK button and
 * the activation of a tree item all end in chooseItem, which closes the dialog only for a pane.
 */
#include "UI/Panes/ChoosePaneType.h"

#include "UI/Panes/MainTreeView.h"
#include "UI/Panes/Shell.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
constexpr int designedWidth = 560;
constexpr int minimumHeight = 600;
constexpr int roomLeftInFrame = 150;
constexpr int border = 5;
} // namespace

std::optional<ePaneId> eChoosePaneType::choose(wxWindow* frame)
{
    // The height follows the frame but has a floor: a frame 900 high gives 750, while one 700 high
    // gives 600 instead of 550.
    const wxSize size{static_cast<int>(uiScaleX * designedWidth),
                      std::max(frame->GetSize().y - roomLeftInFrame, minimumHeight)};
    eChoosePaneType dialog{frame, size};
    if (showModalPaused(dialog) != wxID_OK)
        return std::nullopt;
    return dialog.m_chosen;
}

eChoosePaneType::eChoosePaneType(wxWindow* parent, const wxSize& size)
    : wxDialog{parent,          wxID_ANY,
               "Select panel:", wxDefaultPosition,
               wxDefaultSize,   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER},
      m_filter{new wxTextCtrl{this, wxID_ANY}}, m_tree{new eMainTreeView{this}}
{
    auto* ok = new wxButton{this, wxID_OK};
    ok->SetDefault();

    const wxSizerFlags afterFirst = wxSizerFlags{}.Expand().Border(wxLEFT, border);
    auto* top = new wxBoxSizer{wxHORIZONTAL};
    top->Add(m_filter, wxSizerFlags{1}.Expand());
    top->Add(new wxButton{this, wxID_CANCEL}, afterFirst);
    top->Add(ok, afterFirst);

    auto* column = new wxBoxSizer{wxVERTICAL};
    column->Add(top, wxSizerFlags{}.Expand().Border(wxALL, border));
    column->Add(m_tree, wxSizerFlags{1}.Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));
    SetSizer(column);
    setClampedSizeCentred(this, size.x, size.y);

    m_filter->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { filterTree(); });
    m_filter->Bind(wxEVT_KEY_DOWN, &eChoosePaneType::onFilterChar, this);
    m_tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) { chooseItem(event.GetItem()); });
    // The event is not skipped, so the dialog's own handling of wxID_OK does not close it: with a
    // folder or nothing selected it stays open.
    ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { chooseItem(m_tree->GetSelection()); });

    // F1 opens the manual where this dialog is described, beside it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_F1 && !event.HasAnyModifiers() && theShell)
            theShell->showManual(this, helpTopic);
        else
            event.Skip();
    });

    // No text event has come yet, so the first call fills the tree and the title.
    filterTree();
    m_filter->SetFocus();
}

void eChoosePaneType::filterTree()
{
    const eFilteredCatalogue nodes = m_tree->catalogue().filter(m_filter->GetValue());
    m_tree->showNodes(nodes);
    SetTitle(
        wxString::Format("Select panel [showing %zu of %zu]", nodes.shown.size(), m_tree->catalogue().nodes().size()));
}

// Keys handled here are not skipped and so do not reach the text field; the others must be, or
// typing would stop working.
void eChoosePaneType::onFilterChar(wxKeyEvent& event)
{
    switch (event.GetKeyCode())
    {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return chooseItem(m_tree->GetSelection());
    case WXK_UP: return m_tree->moveSelection(-1);
    case WXK_DOWN: return m_tree->moveSelection(+1);
    case WXK_PAGEUP: return m_tree->moveSelection(-m_tree->rowsPerPage());
    case WXK_PAGEDOWN: return m_tree->moveSelection(m_tree->rowsPerPage());
    default: event.Skip();
    }
}

void eChoosePaneType::chooseItem(const wxTreeItemId& item)
{
    // Null when the item stands for no node, as when Enter is pressed without a selection.
    const eMainTreeNode* node = m_tree->nodeOf(item);
    if (!node)
        return;
    if (node->isFolder())
    {
        m_tree->Toggle(item);
        return;
    }
    // Stored before the modal loop ends, because choose reads it after wxID_OK.
    m_chosen = node->pane;
    EndModal(wxID_OK);
}
