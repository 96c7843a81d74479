// How a tuner's dialog is shown: the live recording is prepared first, and the tuner's logic lives exactly as long as
// its dialog is shown modally. The dialog knows the logic through `attach`, which is given null before the logic goes.
#pragma once

#include "Core/Communication.h"

class wxWindow;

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
