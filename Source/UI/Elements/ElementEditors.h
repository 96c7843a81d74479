#pragma once

#include "Model/Elements/Adapter.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/WindowPrompter.h"

#include <wx/defs.h>

// An eElementEditor that shows a dialog which is built from its parent and the edit.
template <class Dialog>
bool showElementDialog(eElementEdit& edit)
{
    Dialog dialog{defaultDialogParent(), edit};
    return showModalPaused(dialog) == wxID_OK;
}
