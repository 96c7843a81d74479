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

namespace
{
// Callers end lines with "\n", "\r\n" or "\n\r". The text control takes each character of a pair for a break of its
// own, and would show a blank line after every line.
wxString withOneBreakALine(const wxString& text)
{
    wxString shown;
    shown.reserve(text.length());
    for (auto at = text.begin(); at != text.end(); ++at)
    {
        const wxUniChar character = *at;
        if (character != '\n' && character != '\r')
        {
            shown += character;
            continue;
        }
        shown += '\n';
        if (const auto next = std::next(at);
            next != text.end() && (*next == '\n' || *next == '\r') && *next != character)
            at = next;
    }
    return shown;
}
} // namespace

void eErrorWindow::setText(const wxString& text)
{
    m_text->SetValue(withOneBreakALine(text));
}
