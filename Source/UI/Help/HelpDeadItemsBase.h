// The layout of the dead items overview: the dead entries with their old text on the left, "Remove Dead" and ">>" in
// the middle, the project tree with the new text and OK and Cancel on the right. Its handlers only let their events
// go on; the overview overrides them.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxCheckListBox;
class wxTextCtrl;
class wxTreeCtrl;
class wxTreeEvent;

class eHelpDeadItemsOverviewBase : public wxDialog
{
public:
    static constexpr int deadListId = 5050;
    static constexpr int deselectAllId = 25172;
    static constexpr int copyId = 25175;

protected:
    eHelpDeadItemsOverviewBase(wxWindow* parent, const wxString& title);

    virtual void OnTreeSelChanging(wxTreeEvent& event);
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnDeselectAll(wxCommandEvent& event);
    virtual void OnDeadEntrySelected(wxCommandEvent& event);
    virtual void OnNewTextChanged(wxCommandEvent& event);
    virtual void OnCopyText(wxCommandEvent& event);
    virtual void OnRemoveDead(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxButton* m_selectAllButton = nullptr;
    wxButton* m_deselectAllButton = nullptr;
    wxCheckListBox* m_deadList = nullptr;
    wxTextCtrl* m_oldTextView = nullptr;
    wxButton* m_removeDeadButton = nullptr;
    wxButton* m_copyButton = nullptr;
    wxTreeCtrl* m_tree = nullptr;
    wxTextCtrl* m_newTextEditor = nullptr;
    wxButton* m_okButton = nullptr;
    wxButton* m_cancelButton = nullptr;
};
