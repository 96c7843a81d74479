// How a tuner's dialog is shown: the live recording is prepared first, and the tuner's logic lives exactly as long as
// its dialog is shown modally. The dialog knows the logic through `attach`, which is given null before the logic goes.
#pragma once

#include "Core/Communication.h"

#include <wx/dialog.h>

template <class Dialog, class Logic>
void runTunerDialog(wxWindow* parent, void (Dialog::*attach)(Logic*))
{
    if (!theCommManager->prepareRealtimeRecording())
        return;
    auto* dialog = new Dialog{parent};
    {
        Logic logic{*dialog};
        (dialog->*attach)(&logic);
        dialog->ShowModal();
        (dialog->*attach)(nullptr);
    }
    dialog->Destroy();
}

// Has the dialog's Apply (wxID_OK) and Cancel (wxID_CANCEL) buttons, and its closing, go to the logic's onApply,
// onCancel and onClose while `logic` names one. Without logic the buttons do nothing and the dialog closes.
// `logic` is the dialog's own member, which outlives the binding.
template <class Logic>
void bindTunerLogic(wxWindow& dialog, Logic* const& logic)
{
    dialog.Bind(
        wxEVT_BUTTON,
        [&logic](wxCommandEvent&) {
            if (logic)
                logic->onApply();
        },
        wxID_OK);
    dialog.Bind(
        wxEVT_BUTTON,
        [&logic](wxCommandEvent&) {
            if (logic)
                logic->onCancel();
        },
        wxID_CANCEL);
    dialog.Bind(wxEVT_CLOSE_WINDOW, [&logic](wxCloseEvent& event) {
        if (logic)
            logic->onClose();
        else
            event.Skip();
    });
}

// The end of a tuner's dialog as its logic asks for it: modal or not.
void closeTunerDialog(wxDialog& dialog);
