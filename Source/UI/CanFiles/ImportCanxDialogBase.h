// The layout of the CANX import dialog: the message name, the bus, the base identifier and its type, the choices of
// what the list shows, a place for the list, the selection buttons, OK and Cancel. Its handlers let every event pass
// on.
#pragma once

#include "UI/wx/FormDialog.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;

class eImportCANXDialogBase : public eFormDialog
{
protected:
    eImportCANXDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = {442, 682},
                          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Both choices reach OnChoice.
    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnBaseIdSpin(wxSpinEvent& event);
    virtual void OnBaseIdText(wxCommandEvent& event);
    virtual void OnShowFrames(wxCommandEvent& event);
    virtual void OnFilterText(wxCommandEvent& event);
    virtual void OnFilterEnter(wxCommandEvent& event);
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnSelectNone(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_name;
    wxChoice* m_bus;
    wxSpinCtrl* m_baseSpin;
    wxChoice* m_idType;
    wxCheckBox* m_showFrames;
    wxTextCtrl* m_filter;
    // The sizer that holds the placeholder of the list.
    wxBoxSizer* m_listSizer;
    wxListBox* m_listPlaceholder;
    wxButton* m_selectAll;
    wxButton* m_selectNone;
};
