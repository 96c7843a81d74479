// The layout of the CANX import dialog: the message name, the bus, the base identifier and its type, the choices of
// what the list shows, a place for the list, the selection buttons, OK and Cancel. The dialog binds the bus and the
// identifier's type itself.
#pragma once

#include "UI/CanFiles/ImportDialogBase.h"

class wxSpinCtrl;

class eImportCANXDialogBase : public eImportDialogBase
{
protected:
    eImportCANXDialogBase(wxWindow* parent, const wxString& title);

    wxSpinCtrl* m_baseSpin;
    wxChoice* m_idType;
    // The sizer that holds the placeholder of the list.
    wxBoxSizer* m_listSizer;
};
