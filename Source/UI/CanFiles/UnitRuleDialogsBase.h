// The layouts of the unit mapping dialogs: one rule (the DBC unit, case, quantity and unit, scale and offset), whose
// handlers let every event pass on, and the list of all rules with Edit, Delete and Clear, whose dialog binds its
// controls itself.
#pragma once

#include "UI/wx/FormDialog.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxSpinCtrlDouble;
class wxTextCtrl;

class eDbcEditRuleDialogBase : public eFormDialog
{
protected:
    eDbcEditRuleDialogBase(wxWindow* parent, const wxString& title);

    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_dbcUnit;
    wxCheckBox* m_caseSensitive;
    wxChoice* m_quantity;
    wxChoice* m_unit;
    wxSpinCtrlDouble* m_scale;
    wxSpinCtrlDouble* m_offset;
};

class eDbcAllRulesDialogBase : public eFormDialog
{
protected:
    eDbcAllRulesDialogBase(wxWindow* parent, wxWindowID id,
                           const wxString& title = "Unit Mapping file:", const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = {550, 514},
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxListCtrl* m_list;
    wxButton* m_edit;
    wxButton* m_delete;
    wxButton* m_clear;
};
