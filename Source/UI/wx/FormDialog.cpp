/*
 * Supplies the building blocks for hand-written dialogs. A derived class makes its labels and
 * rows, adds them to a sizer and ends with finishForm, which appends the standard buttons, or with
 * finishLayout when it has placed everything itself. The controls belong to their parent window;
 * the sizers returned belong to nobody until they are added or set.
 */
#include "UI/wx/FormDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

eFormDialog::eFormDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position,
                         const wxSize& size, long style)
    : wxDialog{parent, id, title, position, size, style}
{
}

eFormDialog::eFormDialog(wxWindow* parent, const wxString& title, const wxSize& size, long style)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, size, style}
{
}

wxStaticText* eFormDialog::formLabel(const wxString& text, int minWidth, long align)
{
    return formLabel(this, text, minWidth, align);
}

wxStaticText* eFormDialog::formLabel(wxWindow* parent, const wxString& text, int minWidth, long align)
{
    auto* label = new wxStaticText{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, align};
    // The designed width gives way to a longer text: with a minimum of 100, a label that needs 130
    // gets 130. The -1 leaves the height to the control.
    label->SetMinSize({std::max(minWidth, label->GetBestSize().x), -1});
    return label;
}

wxStaticText* eFormDialog::formHeading(const wxString& text)
{
    auto* heading = new wxStaticText{this, wxID_ANY, text};
    heading->SetFont(heading->GetFont().Bold());
    return heading;
}

wxBoxSizer* eFormDialog::buttonRow(std::initializer_list<std::pair<wxButton**, const char*>> buttons, int gap)
{
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    for (const auto& [button, label] : buttons)
    {
        *button = new wxButton{this, wxID_ANY, label};
        row->Add(*button, wxSizerFlags().Border(wxRIGHT, gap));
    }
    return row;
}

wxBoxSizer* eFormDialog::formRow(std::initializer_list<wxWindow*> windows, int gap, wxWindow* grow)
{
    auto* row = new wxBoxSizer{wxHORIZONTAL};
    // The gap also follows the last window. With `grow` left null, the row's free width stays
    // empty at its end.
    for (wxWindow* window : windows)
        row->Add(window, wxSizerFlags(window == grow ? 1 : 0).CenterVertical().Border(wxRIGHT, gap));
    return row;
}

void eFormDialog::addFormLine(wxSizer* sizer, int border, wxWindow* parent)
{
    sizer->Add(new wxStaticLine{parent ? parent : this}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
}

wxStdDialogButtonSizer* eFormDialog::makeButtons(long flags)
{
    m_buttons = CreateStdDialogButtonSizer(flags);
    // Null when `flags` asks for no such button, so a dialog made with wxOK alone must not use
    // m_cancel.
    m_ok = m_buttons->GetAffirmativeButton();
    m_cancel = m_buttons->GetCancelButton();
    return m_buttons;
}

void eFormDialog::finishForm(wxSizer* sizer, int border)
{
    // Buttons that the derived class has already made, perhaps with other flags, are kept and not
    // made twice.
    if (!m_buttons)
        makeButtons();
    sizer->Add(m_buttons, wxSizerFlags().Expand().Border(wxALL, border));
    finishLayout(sizer);
}

void eFormDialog::finishLayout(wxSizer* sizer)
{
    SetSizer(sizer);
    Layout();
    Centre(wxBOTH);
}
