// The dialog in which a help author cleans up help whose items are gone: the dead entries with their old text on the
// left, the whole project structure with the new text of the selected item on the right. OK stores the new texts
// and removes the checked entries, after a confirmation that lists all of it.
#pragma once

#include "Model/Help/HelpDatabase.h"
#include "UI/Help/HelpDeadItemsBase.h"
#include "UI/Help/HelpTree.h"

#include <memory>

class eHelpDeadItemsOverview : public eHelpDeadItemsOverviewBase
{
public:
    eHelpDeadItemsOverview(wxWindow* parent, std::vector<eDeadHelpEntry> deadEntries);

    wxCheckListBox* deadList() const { return m_deadList; }
    wxTextCtrl* oldTextView() const { return m_oldTextView; }
    wxTextCtrl* newTextEditor() const { return m_newTextEditor; }
    wxTreeCtrl* tree() const { return m_tree; }
    wxButton* removeDeadButton() const { return m_removeDeadButton; }
    const eHelpTree& helpTree() const { return *m_helpTree; }

    void checkAll(bool checked);
    std::vector<eDeadHelpEntry> getCheckedEntries() const;
    // The confirmation's text: what will be stored, and what removed.
    wxString summary() const;
    // Stores and removes after the user confirmed; false, with the user told, when something failed.
    bool apply(bool removeOnly);

protected:
    void OnTreeSelChanging(wxTreeEvent& event) override;
    void OnSelectAll(wxCommandEvent& event) override;
    void OnDeselectAll(wxCommandEvent& event) override;
    void OnDeadEntrySelected(wxCommandEvent& event) override;
    void OnNewTextChanged(wxCommandEvent& event) override;
    void OnCopyText(wxCommandEvent& event) override;
    void OnRemoveDead(wxCommandEvent& event) override;
    void OnOK(wxCommandEvent& event) override;

private:
    void fillDeadList();
    void updateChangedMark();
    // Stores the new texts of the given items; adds why to the list for each that could not be stored.
    void saveChangedItems(const std::vector<wxTreeItemId>& items, std::vector<wxString>& failed);
    bool saveItem(wxTreeItemId item, std::vector<wxString>& failed);

    std::vector<eDeadHelpEntry> m_deadEntries;
    eHelpEdits m_edits;
    std::unique_ptr<eHelpTree> m_helpTree;
    wxTreeItemId m_shown;
    wxString m_storedBody;
    bool m_suspendTracking = false;
};
