/*
 * Builds a modal question from an eChoiceRequest: heading, message, one radio button per option,
 * then OK and Cancel. The buttons are kept in the order of the request, so choice() can return a
 * position that is also an index into its options. An enabled option is selected before the OK
 * label is first worked out, because labelByChoice looks that option up at once.
 */
#include "UI/wx/DialogWithChoices.h"

#include "Common/Product.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/statline.h>

namespace
{
const wxSize designedSize{500, 200};
constexpr int widestMessage = 640;
}

eDialogWithChoices::eDialogWithChoices(wxWindow* parent, const eChoiceRequest& request)
    : wxDialog(parent, wxID_ANY, request.caption.empty() ? wxString{theAppTitle} : request.caption, wxDefaultPosition,
               designedSize)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    if (!request.heading.empty())
    {
        auto* heading = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(request.heading));
        heading->SetFont(heading->GetFont().Bold().Larger());
        sizer->Add(heading, wxSizerFlags().DoubleBorder(wxLEFT | wxRIGHT | wxTOP));
    }
    auto* message = new wxStaticText(this, wxID_ANY, wxControl::EscapeMnemonics(request.text));
    // Wrapped before the layout is measured, so a long text makes the dialog higher and not wider.
    message->Wrap(widestMessage);
    sizer->Add(message, wxSizerFlags().DoubleBorder());

    for (const eChoiceRequest::Option& option : request.options)
    {
        auto* button = new wxRadioButton(this, wxID_ANY, wxControl::EscapeMnemonics(option.label));
        button->Enable(option.enabled);
        sizer->Add(button, wxSizerFlags().TripleBorder(wxLEFT | wxRIGHT));
        sizer->AddSpacer(4);
        // Disabled options are stored too, or the positions would no longer match request.options.
        m_options.push_back(button);
    }
    // The upper bound is end(), not the last option: with three options, 7 becomes 3 and falls
    // through to the first enabled one, while -1 becomes 0.
    auto selected = m_options.begin() + std::clamp<ptrdiff_t>(request.selected, 0, std::ssize(m_options));
    if (selected == m_options.end() || !(*selected)->IsEnabled())
        selected = std::ranges::find_if(m_options, &wxWindow::IsEnabled);
    if (selected != m_options.end())
    {
        (*selected)->SetValue(true);
        (*selected)->SetFocus();
    }

    auto* buttons = new wxStdDialogButtonSizer;
    auto* ok = new wxButton(this, wxID_OK, request.okLabel);
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(this, wxID_CANCEL, request.cancelLabel));
    buttons->Realize();
    ok->SetDefault();
    // With no enabled option there is nothing to confirm, and only Cancel is left.
    ok->Enable(selected != m_options.end());
    if (ok->IsEnabled())
        labelByChoice(ok, request);

    sizer->AddStretchSpacer();
    sizer->Add(new wxStaticLine(this), wxSizerFlags().Expand().DoubleBorder(wxTOP));
    sizer->Add(buttons, wxSizerFlags().Expand().DoubleBorder(wxTOP | wxBOTTOM));
    SetSizer(sizer);
    // Needs the sizer set above, from which it takes the content's size.
    scaleDialogLayout(this);

    // GTK would spend Enter on the radio button that is already chosen.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
        if (enter && dynamic_cast<wxRadioButton*>(FindFocus()))
            EndModal(wxID_OK);
        else
            event.Skip();
    });
}

void eDialogWithChoices::labelByChoice(wxButton* ok, const eChoiceRequest& request)
{
    // Options and label are captured by value, because the handler runs after the constructor's
    // request may be gone. `usual` is read before the first update changes it, and returns for
    // options without a label of their own.
    const auto update = [this, ok, options = request.options, usual = ok->GetLabel()] {
        const wxString& label = options[choice()].okLabel;
        ok->SetLabel(label.empty() ? usual : label);
        Layout();
    };
    // Radio button events are command events and travel up to the dialog, so one binding serves
    // all options.
    Bind(wxEVT_RADIOBUTTON, [update](wxCommandEvent&) { update(); });
    update();
}

// Gives the number of options when no button is set, so callers that index with it need a chosen
// one.
int eDialogWithChoices::choice() const
{
    return static_cast<int>(std::ranges::find_if(m_options, &wxRadioButton::GetValue) - m_options.begin());
}
