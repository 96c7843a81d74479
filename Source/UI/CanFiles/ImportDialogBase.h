// What the layouts of the CANX and the DBC import dialogs share: the name of the frames, the bus, the "Show frames"
// choice, the filter, a place for the list, the selection buttons, OK and Cancel. Its handlers let every event pass on.
#pragma once

#include "UI/wx/FormDialog.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxListBox;
class wxTextCtrl;

class eImportDialogBase : public eFormDialog
{
protected:
    static constexpr int border = 5;
    static constexpr int fieldWidth = 120;

    // A resizable dialog of that designed size.
    eImportDialogBase(wxWindow* parent, const wxString& title, const wxSize& size);

    virtual void OnShowFrames(wxCommandEvent& event);
    virtual void OnFilterText(wxCommandEvent& event);
    virtual void OnFilterEnter(wxCommandEvent& event);
    virtual void OnSelectAll(wxCommandEvent& event);
    virtual void OnSelectNone(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    // The pieces of the form, each made in the order of the tabs: every label before its control.
    // The name's label and field, in a row.
    wxBoxSizer* nameRow();
    // The bus's label and choice of CAN1 and CAN2, in a row.
    wxBoxSizer* busRow();
    // The "Select channels:" heading, and the "Show frames" check box after it.
    wxStaticText* selectionHeading();
    // The filter's label, at least `labelWidth` wide, and field, which takes the row's width.
    wxBoxSizer* filterRow(int labelWidth);
    // The placeholder that the dialog replaces with its list.
    wxListBox* listPlaceholder();
    // Select all and Select none, a line, OK and Cancel at the foot of `sizer`; then lays the dialog out and binds the
    // handlers of the controls above.
    void finishImportForm(wxSizer* sizer);

    wxTextCtrl* m_name = nullptr;
    wxChoice* m_bus = nullptr;
    wxCheckBox* m_showFrames = nullptr;
    wxTextCtrl* m_filter = nullptr;
    wxListBox* m_listPlaceholder = nullptr;
    wxButton* m_selectAll = nullptr;
    wxButton* m_selectNone = nullptr;
};
