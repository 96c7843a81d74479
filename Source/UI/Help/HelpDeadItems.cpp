#include "UI/Help/HelpDeadItems.h"

#include "Common/Prompter.h"
#include "Model/Description/ProjectStructure.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace
{
constexpr int designedWidth = 853;
constexpr int designedHeight = 618;
}

eHelpDeadItemsOverview::eHelpDeadItemsOverview(wxWindow* parent, std::vector<eDeadHelpEntry> deadEntries)
    : wxDialog{parent,
               wxID_ANY,
               "Dead items overview",
               wxDefaultPosition,
               wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               "dialog"},
      m_deadEntries(std::move(deadEntries))
{
    auto* columns = new wxBoxSizer{wxHORIZONTAL};

    auto* left = new wxBoxSizer{wxVERTICAL};
    auto* buttons = new wxBoxSizer{wxHORIZONTAL};
    buttons->Add(new wxButton{this, wxID_SELECTALL, "Select all"}, 1, wxALL, 5);
    buttons->Add(new wxButton{this, deselectAllId, "Deselect all"}, 1, wxALL, 5);
    left->Add(buttons, 0, wxEXPAND);
    m_deadList = new wxCheckListBox{this,    deadListId, wxDefaultPosition,  wxDefaultSize, 0,
                                    nullptr, 0,          wxDefaultValidator, "listBox"};
    left->Add(m_deadList, 1, wxEXPAND | wxALL, 5);
    m_oldTextView = new wxTextCtrl{this,           wxID_ANY,           {},    wxDefaultPosition, wxDefaultSize,
                                   wxTE_MULTILINE, wxDefaultValidator, "text"};
    left->Add(m_oldTextView, 1, wxEXPAND | wxALL, 5);
    left->AddSpacer(25);
    columns->Add(left, 1, wxEXPAND);

    auto* middle = new wxBoxSizer{wxVERTICAL};
    middle->SetMinSize(FromDIP(40), -1);
    middle->AddStretchSpacer();
    m_removeDeadButton = new wxButton{this, wxID_ANY, "Remove Dead"};
    m_removeDeadButton->SetToolTip("Removes the checked entries now");
    middle->Add(m_removeDeadButton, 0, wxEXPAND | wxALL, 5);
    middle->AddSpacer(10);
    auto* copy = new wxButton{this, copyId, ">>"};
    copy->SetToolTip("Adds the old text to the new one");
    middle->Add(copy, 0, wxEXPAND | wxALL, 5);
    middle->AddStretchSpacer();
    columns->Add(middle, 0, wxEXPAND);

    auto* right = new wxBoxSizer{wxVERTICAL};
    right->AddSpacer(35);
    m_tree = new wxTreeCtrl{this,
                            wxID_ANY,
                            wxDefaultPosition,
                            wxDefaultSize,
                            wxTR_HAS_BUTTONS | wxTR_NO_LINES | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT,
                            wxDefaultValidator,
                            "treeCtrl"};
    right->Add(m_tree, 1, wxEXPAND | wxALL, 5);
    m_newTextEditor = new wxTextCtrl{this,           wxID_ANY,           {},    wxDefaultPosition, wxDefaultSize,
                                     wxTE_MULTILINE, wxDefaultValidator, "text"};
    right->Add(m_newTextEditor, 1, wxEXPAND | wxALL, 5);
    right->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
    columns->Add(right, 1, wxEXPAND);
    SetSizer(columns);

    m_helpTree = std::make_unique<eHelpTree>(m_tree, m_edits, false);
    m_helpTree->build();
    fillDeadList();

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { checkAll(true); }, wxID_SELECTALL);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { checkAll(false); }, deselectAllId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { onCopyText(); }, copyId);
    Bind(wxEVT_BUTTON, &eHelpDeadItemsOverview::onOk, this, wxID_OK);
    m_removeDeadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { onRemoveDead(); });
    m_deadList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { onDeadEntrySelected(); });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGING, &eHelpDeadItemsOverview::onSelectionChanging, this);
    m_newTextEditor->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { onNewTextChanged(); });

    SetSize(FromDIP(wxSize{designedWidth, designedHeight}));
    setClampedSizeCentred(this, GetSize().x, GetSize().y);
}

void eHelpDeadItemsOverview::fillDeadList()
{
    m_deadList->Clear();
    for (const eDeadHelpEntry& entry : m_deadEntries)
        m_deadList->Append(entry.label());
}

void eHelpDeadItemsOverview::checkAll(bool checked)
{
    for (unsigned line = 0; line < m_deadList->GetCount(); ++line)
        m_deadList->Check(line, checked);
}

std::vector<eDeadHelpEntry> eHelpDeadItemsOverview::getCheckedEntries() const
{
    std::vector<eDeadHelpEntry> checked;
    for (unsigned line = 0; line < m_deadList->GetCount() && line < m_deadEntries.size(); ++line)
    {
        if (m_deadList->IsChecked(line))
            checked.push_back(m_deadEntries[line]);
    }
    return checked;
}

// The old text is read from the document that the entry was found in.
void eHelpDeadItemsOverview::onDeadEntrySelected()
{
    const int line = m_deadList->GetSelection();
    if (line == wxNOT_FOUND || line >= std::ssize(m_deadEntries) || m_deadEntries[line].wholeDocument)
        return;
    const eDeadHelpEntry& entry = m_deadEntries[line];
    m_oldTextView->ChangeValue(readStoredHelpBody({entry.file, entry.key}));
}

void eHelpDeadItemsOverview::onSelectionChanging(wxTreeEvent& event)
{
    event.Skip();
    const eHelpTreeData* data = m_helpTree->dataOf(event.GetItem());
    m_shown = data ? event.GetItem() : wxTreeItemId{};
    if (!data)
        return;
    m_storedBody = readStoredHelpBody(data->key);
    m_suspendTracking = true;
    m_newTextEditor->ChangeValue(m_edits.editedText(data->key).value_or(m_storedBody));
    m_suspendTracking = false;
}

void eHelpDeadItemsOverview::onNewTextChanged()
{
    const eHelpTreeData* data = m_helpTree->dataOf(m_shown);
    const wxString text = m_newTextEditor->GetValue();
    // An emptied field changes nothing: the editor is about to show another entry.
    if (m_suspendTracking || !data || text.empty())
        return;
    if (m_edits.setText(data->key, text, m_storedBody))
        m_helpTree->updateLabel(m_shown);
}

void eHelpDeadItemsOverview::onCopyText()
{
    m_newTextEditor->WriteText(m_oldTextView->GetValue());
    if (const int line = m_deadList->GetSelection(); line != wxNOT_FOUND)
        m_deadList->Check(line);
}

wxString eHelpDeadItemsOverview::summary() const
{
    wxString text = m_helpTree->changedListText();
    text += "Following items were deleted: \n";
    for (unsigned line = 0; line < m_deadList->GetCount(); ++line)
    {
        if (m_deadList->IsChecked(line))
            text += m_deadList->GetString(line) + "\n";
    }
    return text;
}

bool eHelpDeadItemsOverview::apply(bool removeOnly)
{
    std::vector<wxString> failed;
    if (!removeOnly)
    {
        for (wxTreeItemId item : m_helpTree->changedEntries())
        {
            const eHelpTreeData* data = m_helpTree->dataOf(item);
            const wxString body =
                item == m_shown ? m_newTextEditor->GetValue() : m_edits.editedText(data->key).value_or(wxString{});
            wxString why;
            if (theHelpDatabase->storeEntryText(data->key.file, data->key.id, body, why))
                m_edits.forget(data->key);
            else
                failed.push_back(why);
        }
    }
    for (const wxString& file : theHelpDatabase->removeDeadEntries(getCheckedEntries()))
        failed.push_back(wxString::Format("%s cannot be changed.", file));
    if (failed.empty())
        return true;
    wxString text = "Not everything could be done:\n";
    for (const wxString& why : failed)
        text += "\n" + why;
    showMessageBox(text, wxOK | wxICON_ERROR);
    return false;
}

void eHelpDeadItemsOverview::onOk(wxCommandEvent& event)
{
    if (showMessageBox(summary(), wxOK | wxCANCEL, "Change(s) found") != wxOK)
        return;
    apply(false);
    event.Skip(); // The dialog ends with OK.
}

void eHelpDeadItemsOverview::onRemoveDead()
{
    const std::vector<eDeadHelpEntry> checked = getCheckedEntries();
    if (checked.empty())
        return;
    wxString text = "Following items were deleted: \n";
    for (const eDeadHelpEntry& entry : checked)
        text += entry.label() + "\n";
    if (showMessageBox(text, wxOK | wxCANCEL, "Remove dead items") != wxOK)
        return;
    apply(true);
    std::erase_if(m_deadEntries, [&](const eDeadHelpEntry& entry) {
        return std::ranges::any_of(
            checked, [&](const eDeadHelpEntry& done) { return done.file == entry.file && done.key == entry.key; });
    });
    fillDeadList();
    m_oldTextView->Clear();
}
