/*
 * Asks for a password in a masked field and again in a second one, or in a single readable field.
 * The masked and the readable control share one place in the layout, and the check box decides
 * which of them is shown and holds the valid text; reading and comparing both go by it. OK runs
 * the comparison through TransferDataFromWindow, so the dialog stays open while the two entries
 * differ.
 */
#include "UI/Dialogs/SetPasswordDialog.h"

#include "Common/Prompter.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/IconLibrary.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int dialogWidth = 395;
constexpr int gap = 10;

wxTextCtrl* createSecretField(wxWindow* parent, const wxString& text)
{
    return new wxTextCtrl{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD};
}
}

eSetPasswordDialog::eSetPasswordDialog(wxWindow* parent, const wxString& password, bool clear, wxUniChar firstCharacter)
    : wxDialog(parent, wxID_ANY, "Set Password")
{
    SetIcon(theIconLibrary->getIcon("lock"));
    bindDialogHelp(this, eHelpTopic::password);
    auto* passwordLabel = new wxStaticText{this, wxID_ANY, "New password:"};
    // Started with the password, this field matches the confirmation at once. With the password
    // "abc" and the first character "x", it holds "x" while the confirmation holds "abc", so OK is
    // refused until the two agree.
    m_passwordField = createSecretField(this, clear                 ? wxString{}
                                              : firstCharacter != 0 ? wxString{firstCharacter}
                                                                    : password);
    // A second control, because wxWidgets cannot switch wxTE_PASSWORD on an existing field on
    // every platform.
    m_clearField = new wxTextCtrl{this, wxID_ANY};
    m_clearField->Hide();
    m_confirmLabel = new wxStaticText{this, wxID_ANY, "Confirm new password:"};
    m_confirmField = createSecretField(this, password);
    m_showBox = new wxCheckBox{this, wxID_ANY, "&Show password"};
    m_showBox->Bind(wxEVT_CHECKBOX, &eSetPasswordDialog::OnShowPassword, this);

    // A hidden control takes no room in the sizer, so the one that is shown fills the whole cell.
    auto* firstField = new wxBoxSizer{wxHORIZONTAL};
    firstField->Add(m_passwordField, 1);
    firstField->Add(m_clearField, 1);
    auto* fields = new wxFlexGridSizer{2, gap, gap};
    fields->AddGrowableCol(1);
    fields->Add(passwordLabel, 0, wxALIGN_CENTER_VERTICAL);
    fields->Add(firstField, 0, wxEXPAND);
    // The room stays reserved, so the fields do not jump when the confirmation is hidden.
    fields->Add(m_confirmLabel, 0, wxALIGN_CENTER_VERTICAL | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    fields->Add(m_confirmField, 0, wxEXPAND | wxRESERVE_SPACE_EVEN_IF_HIDDEN);
    // Fills the label column, which puts the check box under the fields.
    fields->AddSpacer(0);
    fields->Add(m_showBox);

    SetSizer(new wxBoxSizer{wxVERTICAL});
    GetSizer()->Add(fields, 1, wxEXPAND | wxALL, gap);
    GetSizer()->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    fitDialogToContent(this, true, dialogWidth);

    m_passwordField->SetFocus();
    // Later: GTK selects the whole text when the field gets the focus, and the next key would replace it.
    if (firstCharacter != 0)
        CallAfter([this] { m_passwordField->SetInsertionPointEnd(); });
}

wxString eSetPasswordDialog::getPassword() const
{
    return (m_showBox->GetValue() ? m_clearField : m_passwordField)->GetValue();
}

bool eSetPasswordDialog::passwordsMatch()
{
    // A password that can be read needs no confirmation. Two empty masked fields match as well.
    if (m_showBox->GetValue() || m_passwordField->GetValue() == m_confirmField->GetValue())
        return true;
    showMessageBox("Passwords do not match.", wxOK | wxICON_WARNING);
    m_passwordField->SetFocus();
    return false;
}

void eSetPasswordDialog::OnShowPassword(wxCommandEvent&)
{
    const bool inClear = m_showBox->GetValue();
    wxTextCtrl* shown = inClear ? m_clearField : m_passwordField;
    wxTextCtrl* hidden = inClear ? m_passwordField : m_clearField;
    // Carries the edits over, without a text event. The confirmation is not updated: if "abc" is
    // changed to "abd" in clear and then masked again, it must be confirmed anew.
    shown->ChangeValue(hidden->GetValue());
    shown->Show();
    hidden->Hide();
    m_confirmLabel->Show(!inClear);
    m_confirmField->Show(!inClear);
    // Showing and hiding do not move anything by themselves; this gives the shared place to the
    // control that is now visible.
    Layout();
    shown->SetFocus();
    shown->SelectAll();
}
