// The layout of the received frame editor: name, bus, identifier, kind and timeout, the channel list with its buttons,
// the captured test data and OK and Cancel. Its handlers let every event pass on.
#pragma once

#include "UI/wx/FormDialog.h"

#include <array>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxListCtrl;
class wxListEvent;
class wxSizer;
class wxSpinCtrl;
class wxSpinCtrlDouble;
class wxSpinEvent;
class wxStaticText;
class wxTextCtrl;

class eCanbusReceiveFrameDialogBase : public eFormDialog
{
protected:
    eCanbusReceiveFrameDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusReceiveFrameDialogBase() override;

    virtual void OnChoice(wxCommandEvent& event);
    virtual void OnIdSpin(wxSpinEvent& event);
    virtual void OnIdText(wxCommandEvent& event);
    virtual void OnListItemActivated(wxListEvent& event);
    virtual void OnListKeyDown(wxKeyEvent& event);
    virtual void OnAddChannel(wxCommandEvent& event);
    virtual void OnAddIndex(wxCommandEvent& event);
    virtual void OnDuplicate(wxCommandEvent& event);
    virtual void OnDelete(wxCommandEvent& event);
    virtual void OnEdit(wxCommandEvent& event);
    virtual void OnMoveUp(wxCommandEvent& event);
    virtual void OnMoveDown(wxCommandEvent& event);
    virtual void OnDeleteAll(wxCommandEvent& event);
    virtual void OnLiveCapture(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_name;
    wxChoice* m_bus;
    wxSpinCtrl* m_id;
    wxChoice* m_idType;
    wxChoice* m_type;
    wxSpinCtrlDouble* m_timeout;
    wxListCtrl* m_list;
    wxButton* m_addChannel;
    wxButton* m_addIndex;
    wxButton* m_duplicate;
    wxButton* m_delete;
    wxButton* m_edit;
    wxButton* m_moveUp;
    wxButton* m_moveDown;
    wxButton* m_deleteAll; // Never shown.
    wxCheckBox* m_liveCapture;
    wxStaticText* m_idLabel;
    wxTextCtrl* m_length;
    std::array<wxTextCtrl*, 8> m_bytes;
    wxTextCtrl* m_frequency;

private:
    // The sections of the dialog, top to bottom, above OK and Cancel.
    void buildFrameFields(wxSizer* sizer);
    void buildChannelList(wxSizer* sizer);
    void buildTestData(wxSizer* sizer);
    void bindControls();
};
