/*
 * Ends a tuner's dialog the way it is being shown, because EndModal is valid only inside a running
 * modal loop.
 */
#include "UI/Tuners/TunerRun.h"

void closeTunerDialog(wxDialog& dialog)
{
    if (dialog.IsModal())
        dialog.EndModal(wxID_CANCEL);
    else
        dialog.Hide();
}
