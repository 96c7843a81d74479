/*
 * Lets a help author carry text from dead entries over to living ones, then stores the edits and
 * removes what is checked. Selecting a dead entry loads its old text, and selecting a tree item
 * loads its edited or stored text into the editor. Typing or copying there is recorded in m_edits
 * under the key of m_shown, the item being edited. Nothing reaches the help database until apply
 * runs, which both OnOK and OnRemoveDead call only after a confirmation.
 */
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
    : eHelpDeadItemsOverviewBase{parent, "Dead items overview"}, m_deadEntries(std::move(deadEntries))
{
    m_removeDeadButton->SetToolTip("Removes the checked entries now");
    m_copyButton->SetToolTip("Adds the old text to the new one");

    // Works on the control that the base class has made and on m_edits, which is declared earlier
    // and so outlives the tree object.
    m_helpTree = std::make_unique<eHelpTree>(m_tree, m_edits, false);
    m_helpTree->build();
    fillDeadList();

    SetSize(FromDIP(wxSize{designedWidth, designedHeight}));
    setClampedSizeCentred(this, GetSize().x, GetSize().y);
}

// Line n of the list stands for entry n of m_deadEntries, so the list has to be filled again
// whenever the vector changes. Refilling also drops all check marks.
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
void eHelpDeadItemsOverview::OnSelectAll(wxCommandEvent&)
{
    checkAll(true);
}

void eHelpDeadItemsOverview::OnDeselectAll(wxCommandEvent&)
{
    checkAll(false);
}

void eHelpDeadItemsOverview::OnDeadEntrySelected(wxCommandEvent&)
{
    const int line = m_deadList->GetSelection();
    // An entry for a whole document has no single text to show, so the old text view keeps what it
    // had.
    if (line == wxNOT_FOUND || line >= std::ssize(m_deadEntries) || m_deadEntries[line].wholeDocument)
        return;
    const eDeadHelpEntry& entry = m_deadEntries[line];
    m_oldTextView->ChangeValue(readStoredHelpBody({entry.file, entry.key}));
}

void eHelpDeadItemsOverview::OnTreeSelChanging(wxTreeEvent& event)
{
    event.Skip();
    const eHelpTreeData* data = m_helpTree->dataOf(event.GetItem());
    // The event comes before the selection changes and names the item about to be selected. For a
    // node without data m_shown becomes empty, so that later typing is not credited to the item
    // before it.
    m_shown = data ? event.GetItem() : wxTreeItemId{};
    if (!data)
        return;
    // Kept as the reference against which updateChangedMark has each edit compared.
    m_storedBody = readStoredHelpBody(data->key);
    // Loading a text is no edit by the author: while the flag is set, OnNewTextChanged records
    // nothing. An earlier edit that is not stored yet takes precedence over the stored text.
    m_suspendTracking = true;
    m_newTextEditor->ChangeValue(m_edits.editedText(data->key).value_or(m_storedBody));
    m_suspendTracking = false;
}

void eHelpDeadItemsOverview::OnNewTextChanged(wxCommandEvent&)
{
    if (!m_suspendTracking)
        updateChangedMark();
}

void eHelpDeadItemsOverview::updateChangedMark()
{
    const eHelpTreeData* data = m_helpTree->dataOf(m_shown);
    const wxString text = m_newTextEditor->GetValue();
    // An emptied field changes nothing: the editor is about to show another entry.
    if (!data || text.empty())
        return;
    // The label is renewed only when setText reports a change, not at each keystroke.
    if (m_edits.setText(data->key, text, m_storedBody))
        m_helpTree->updateLabel(m_shown);
}

void eHelpDeadItemsOverview::OnCopyText(wxCommandEvent&)
{
    // Inserts at the cursor and keeps the rest of the new text. Unlike ChangeValue it raises a
    // text event, through which the edit is recorded.
    m_newTextEditor->WriteText(m_oldTextView->GetValue());
    // Once its text has been taken over, the old entry is marked for removal.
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
    // One failure does not stop the rest: the reasons from storing and removing are gathered and
    // shown in a single message.
    std::vector<wxString> failed;
    if (!removeOnly)
        saveChangedItems(m_helpTree->changedEntries(), failed);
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

void eHelpDeadItemsOverview::saveChangedItems(const std::vector<wxTreeItemId>& items, std::vector<wxString>& failed)
{
    for (wxTreeItemId item : items)
        saveItem(item, failed);
}

bool eHelpDeadItemsOverview::saveItem(wxTreeItemId item, std::vector<wxString>& failed)
{
    const eHelpTreeData* data = m_helpTree->dataOf(item);
    if (!data)
        return true;
    // The item on display is read from the editor itself, the others from their recorded edits.
    const wxString body =
        item == m_shown ? m_newTextEditor->GetValue() : m_edits.editedText(data->key).value_or(wxString{});
    wxString why;
    if (!theHelpDatabase->storeEntryText(data->key.file, data->key.id, body, why))
    {
        failed.push_back(why);
        return false;
    }
    // Forgotten only after storing succeeded, so a text that failed remains among the edits.
    m_edits.forget(data->key);
    return true;
}

void eHelpDeadItemsOverview::OnOK(wxCommandEvent& event)
{
    // Returning without Skip keeps the dialog open with all edits and check marks.
    if (showMessageBox(summary(), wxOK | wxCANCEL, "Change(s) found") != wxOK)
        return;
    apply(false);
    event.Skip(); // The dialog ends with OK.
}

void eHelpDeadItemsOverview::OnRemoveDead(wxCommandEvent&)
{
    const std::vector<eDeadHelpEntry> checked = getCheckedEntries();
    if (checked.empty())
        return;
    wxString text = "Following items were deleted: \n";
    for (const eDeadHelpEntry& entry : checked)
        text += entry.label() + "\n";
    if (showMessageBox(text, wxOK | wxCANCEL, "Remove dead items") != wxOK)
        return;
    // Removes only; edited texts stay unsaved until OK.
    apply(true);
    // The checked entries are copies, so they are matched by file and key together: the same key
    // in another file is a different entry.
    std::erase_if(m_deadEntries, [&](const eDeadHelpEntry& entry) {
        return std::ranges::any_of(
            checked, [&](const eDeadHelpEntry& done) { return done.file == entry.file && done.key == entry.key; });
    });
    fillDeadList();
    // The refilled list has no selection, so no old text may remain on show either.
    m_oldTextView->Clear();
}
