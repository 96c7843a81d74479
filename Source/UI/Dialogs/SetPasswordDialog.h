#pragma once

#include <wx/dialog.h>

class wxCheckBox;
class wxStaticText;
class wxTextCtrl;

// Asks for a new password twice, or once while it is shown in clear.
class eSetPasswordDialog : public wxDialog
{
public:
    // The first field starts empty with `clear`, else with `firstCharacter` if there is one, else with the password.
    eSetPasswordDialog(wxWindow* parent, const wxString& password, bool clear, wxUniChar firstCharacter = 0);

    wxString getPassword() const;
    // Tells the user when they do not.
    bool passwordsMatch();
    bool TransferDataFromWindow() override { return passwordsMatch(); }

private:
    void OnShowPassword(wxCommandEvent& event);

    wxTextCtrl* m_passwordField;
    wxTextCtrl* m_clearField;
    wxStaticText* m_confirmLabel;
    wxTextCtrl* m_confirmField;
    wxCheckBox* m_showBox;
};
