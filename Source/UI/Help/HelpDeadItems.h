// The dialog in which a help author cleans up help whose items are gone: the dead entries with their old text on the
// left, the whole project structure with the new text of the selected item on the right. OK stores the new texts
// and removes the checked entries, after a confirmation that lists all of it.
#pragma once

#include "Model/Help/HelpDatabase.h"
#include "UI/Help/HelpTree.h"

#include <memory>
#include <wx/dialog.h>

class wxButton;
class wxCheckListBox;
class wxTextCtrl;

class eHelpDeadItemsOverview : public wxDialog
{
public:
    static constexpr int deadListId = 5050;
    static constexpr int deselectAllId = 25172;
    static constexpr int copyId = 25175;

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

private:
    void fillDeadList();
    void onDeadEntrySelected();
    void onSelectionChanging(wxTreeEvent& event);
    void onNewTextChanged();
    void onCopyText();
    void onOk(wxCommandEvent& event);
    void onRemoveDead();

    std::vector<eDeadHelpEntry> m_deadEntries;
    wxButton* m_removeDeadButton = nullptr;
    wxCheckListBox* m_deadList = nullptr;
    wxTextCtrl* m_oldTextView = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_newTextEditor = nullptr;
    eHelpEdits m_edits;
    std::unique_ptr<eHelpTree> m_helpTree;
    wxTreeItemId m_shown;
    wxString m_storedBody;
    bool m_suspendTracking = false;
};
