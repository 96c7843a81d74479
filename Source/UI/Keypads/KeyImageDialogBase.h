// The layout of the button image chooser: a large icon list of the keys of one page, and under it a small icon list of
// the pages beside OK and Cancel. Its handlers let every event pass on.
#pragma once

#include <wx/dialog.h>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStdDialogButtonSizer;

class eCanbusKeyboardButtonImageDialogBase : public wxDialog
{
protected:
    static constexpr int imageListId = 1000;
    static constexpr int pageListId = 1001;

    eCanbusKeyboardButtonImageDialogBase(wxWindow* parent, const wxString& title);
    ~eCanbusKeyboardButtonImageDialogBase() override;

    virtual void OnImageActivated(wxListEvent& event);
    virtual void OnPageActivated(wxListEvent& event);
    virtual void OnPageSelected(wxListEvent& event);
    virtual void OnOK(wxCommandEvent& event);

    wxListCtrl* m_imageListCtrl;
    wxListCtrl* m_pageListCtrl;
    wxStdDialogButtonSizer* m_stdButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;
};
