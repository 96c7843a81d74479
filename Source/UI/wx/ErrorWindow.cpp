#include "UI/wx/ErrorWindow.h"

#include "UI/wx/DialogHelpers.h"

eErrorWindow::eErrorWindow(wxWindow* parent, const wxString& title, const wxSize& size)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, size, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_text(new wxTextCtrl(this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY))
{
    m_text->SetFont(wxFontInfo(11));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_text, wxSizerFlags(1).Expand().DoubleBorder());
    sizer->Add(CreateStdDialogButtonSizer(wxOK), wxSizerFlags().Expand().DoubleBorder(wxBOTTOM));
    SetSizer(sizer);
    scaleDialogLayout(this);
}

void eErrorWindow::setText(const wxString& text)
{
    m_text->SetValue(text);
}
