/*
 * Builds the dialog's three columns and routes the events of their controls to virtual handlers,
 * which a derived class overrides to give them meaning. The left column holds the dead entries
 * above their old text, the right one the tree above the new text, and the middle one the buttons
 * that act between them. The handlers here merely skip their event, so without an override the
 * standard processing goes on.
 */
#include "UI/Help/HelpDeadItemsBase.h"

#include "UI/Help/HelpTree.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
constexpr long dialogStyle = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER;
constexpr int border = 5;
constexpr int middleWidth = 40;
// The lists scroll: as tall as all their lines, they would leave the text boxes beneath them no room.
const wxSize leastListSize{150, 80};
} // namespace

eHelpDeadItemsOverviewBase::eHelpDeadItemsOverviewBase(wxWindow* parent, const wxString& title)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, dialogStyle}
{
    auto* columns = new wxBoxSizer{wxHORIZONTAL};

    auto* left = new wxBoxSizer{wxVERTICAL};
    auto* buttons = new wxBoxSizer{wxHORIZONTAL};
    m_selectAllButton = new wxButton{this, wxID_SELECTALL, "Select all"};
    buttons->Add(m_selectAllButton, 1, wxALL, border);
    m_deselectAllButton = new wxButton{this, deselectAllId, "Deselect all"};
    buttons->Add(m_deselectAllButton, 1, wxALL, border);
    left->Add(buttons, 0, wxEXPAND);
    m_deadList = new wxCheckListBox{this, deadListId};
    m_deadList->SetMinSize(FromDIP(leastListSize));
    // List and text box have the same proportion and so share the spare height equally.
    left->Add(m_deadList, 1, wxEXPAND | wxALL, border);
    m_oldTextView = new wxTextCtrl{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE};
    left->Add(m_oldTextView, 1, wxEXPAND | wxALL, border);
    left->AddSpacer(25);
    // The outer columns grow at the same rate, while the middle one, with proportion 0, keeps its
    // own width.
    columns->Add(left, 1, wxEXPAND);

    auto* middle = new wxBoxSizer{wxVERTICAL};
    // A height of -1 sets no minimum, so only the width is fixed from below.
    middle->SetMinSize(FromDIP(middleWidth), -1);
    // Together with the stretch spacer after the buttons, this centres them vertically at any
    // dialog height.
    middle->AddStretchSpacer();
    m_removeDeadButton = new wxButton{this, wxID_ANY, "Remove Dead"};
    middle->Add(m_removeDeadButton, 0, wxEXPAND | wxALL, border);
    middle->AddSpacer(10);
    m_copyButton = new wxButton{this, copyId, ">>"};
    middle->Add(m_copyButton, 0, wxEXPAND | wxALL, border);
    middle->AddStretchSpacer();
    columns->Add(middle, 0, wxEXPAND);

    auto* right = new wxBoxSizer{wxVERTICAL};
    // Takes roughly the place that the button row has on the left, so the tree starts about level
    // with the list.
    right->AddSpacer(35);
    m_tree = eHelpTree::createControl(this);
    m_tree->SetMinSize(FromDIP(leastListSize));
    right->Add(m_tree, 1, wxEXPAND | wxALL, border);
    m_newTextEditor = new wxTextCtrl{this, eHelpTree::textId, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE};
    right->Add(m_newTextEditor, 1, wxEXPAND | wxALL, border);
    auto* dialogButtons = new wxStdDialogButtonSizer;
    m_okButton = new wxButton{this, wxID_OK};
    dialogButtons->AddButton(m_okButton);
    m_cancelButton = new wxButton{this, wxID_CANCEL};
    dialogButtons->AddButton(m_cancelButton);
    // Arranges the buttons in the order usual on the platform, and therefore has to follow the
    // last AddButton.
    dialogButtons->Realize();
    right->Add(dialogButtons, 0, wxEXPAND | wxALL, border);
    columns->Add(right, 1, wxEXPAND);
    SetSizer(columns);

    using eBase = eHelpDeadItemsOverviewBase;
    // Pointers to virtual methods call the override of the object's class, so a derived dialog
    // needs no bindings of its own. An event raised while this constructor runs would still reach
    // the versions below.
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &eBase::OnTreeSelChanging, this);
    m_selectAllButton->Bind(wxEVT_BUTTON, &eBase::OnSelectAll, this);
    m_deselectAllButton->Bind(wxEVT_BUTTON, &eBase::OnDeselectAll, this);
    m_deadList->Bind(wxEVT_LISTBOX, &eBase::OnDeadEntrySelected, this);
    m_newTextEditor->Bind(wxEVT_TEXT, &eBase::OnNewTextChanged, this);
    m_copyButton->Bind(wxEVT_BUTTON, &eBase::OnCopyText, this);
    m_removeDeadButton->Bind(wxEVT_BUTTON, &eBase::OnRemoveDead, this);
    // Bound to the button itself, so the handler runs before the dialog's own treatment of OK and
    // can hold it back by not skipping. Cancel is left to wxDialog, which closes the dialog by
    // itself.
    m_okButton->Bind(wxEVT_BUTTON, &eBase::OnOK, this);
}

// An override that wants the control's normal reaction as well has to skip the event too, as this
// one does.
void eHelpDeadItemsOverviewBase::OnTreeSelChanging(wxTreeEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnSelectAll(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnDeselectAll(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnDeadEntrySelected(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnNewTextChanged(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnCopyText(wxCommandEvent& event)
{
    event.Skip();
}

void eHelpDeadItemsOverviewBase::OnRemoveDead(wxCommandEvent& event)
{
    event.Skip();
}

// Skipping lets wxDialog end with OK; an override that returns without it keeps the dialog open.
void eHelpDeadItemsOverviewBase::OnOK(wxCommandEvent& event)
{
    event.Skip();
}
