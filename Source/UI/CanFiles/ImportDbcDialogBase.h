// The layout of the DBC import dialog: the bus, the unit mapping file, the choices of what the list shows, a place
// for the list with the unit buttons beside it, the selection buttons, OK and Cancel. Its handlers let every event
// pass on.
#pragma once

#include "UI/wx/FormDialog.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class eImportDbcDialogBase : public eFormDialog
{
protected:
    eImportDbcDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                         const wxPoint& position = wxDefaultPosition, const wxSize& size = {785, 788},
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Each control reaches its own handler: the two check boxes and the two text fields are told apart.
    virtual void OnBusChoice(wxCommandEvent& event);
    virtual void OnFilterText(wxCommandEvent& event);
    virtual void OnFilterTextEnter(wxCommandEvent& event);
    virtual void OnLoadUnitMap(wxCommandEvent& event);
    virtual void OnClearUnitMap(wxCommandEvent& event);
    virtual void OnShowFrames(wxCommandEvent& event);
    virtual void OnShowWarningsOnly(wxCommandEvent& event);
    virtual void OnAddUnit(wxCommandEvent& event);
    virtual void OnAllUnits(wxCommandEvent& event);
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnSelectNone(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_name;
    wxChoice* m_bus;
    wxTextCtrl* m_unitMapPath;
    wxButton* m_loadUnitMap;
    wxButton* m_clearUnitMap;
    wxCheckBox* m_showFrames;
    wxCheckBox* m_warningsOnly;
    wxTextCtrl* m_filter;
    // The row that takes the free height: the placeholder of the list, and the unit buttons.
    wxBoxSizer* m_listRow;
    wxListBox* m_listPlaceholder;
    wxButton* m_addUnit;
    wxButton* m_allUnits;
    wxButton* m_selectAll;
    wxButton* m_selectNone;
};
