/*
 * Builds a tuner dialog's Apply and Cancel buttons and turns an eTunerButtons state into labels,
 * enabled flags and the meaning of a START press.
 */
#include "UI/Tuners/TunerButtons.h"

#include <wx/button.h>
#include <wx/sizer.h>

wxSizer* makeApplyAndCancel(wxWindow* dialog, wxButton*& apply, wxButton*& cancel, const wxString& applyLabel)
{
    // Realize orders the buttons for the platform and must follow both AddButton calls. The dialog
    // owns the buttons as their parent; the caller has to attach the returned sizer.
    auto* buttons = new wxStdDialogButtonSizer;
    apply = new wxButton{dialog, wxID_OK, applyLabel};
    cancel = new wxButton{dialog, wxID_CANCEL};
    buttons->AddButton(apply);
    buttons->AddButton(cancel);
    buttons->Realize();
    return buttons;
}

wxString startLabelText(eStartLabel label)
{
    switch (label)
    {
    case eStartLabel::start: return "&START";
    case eStartLabel::startAgain: return "&START AGAIN";
    case eStartLabel::abort: return "&ABORT";
    }
    return "&START";
}

void applyTunerButtons(wxButton& start, wxButton& apply, wxButton& cancel, const eTunerButtons& buttons)
{
    const wxString label = startLabelText(buttons.startLabel);
    if (start.GetLabel() != label)
        start.SetLabel(label);
    start.Enable(buttons.startEnabled);
    // A different label given to makeApplyAndCancel lasts only until the first call here.
    if (apply.GetLabel() != "Apply")
        apply.SetLabel("Apply");
    apply.Enable(buttons.applyEnabled);
    cancel.Enable(buttons.cancelEnabled);
}

eStartAction startButtonAction(const eTunerButtons& buttons)
{
    if (buttons.startLabel == eStartLabel::abort)
        return eStartAction::abort;
    return buttons.startEnabled ? eStartAction::start : eStartAction::none;
}
