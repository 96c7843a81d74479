// The layout of the CANX import dialog: the message name, the bus, the base identifier and its type, the choices of
// what the list shows, a place for the list, the selection buttons, OK and Cancel. The dialog binds the bus and the
// identifier's type itself.
#pragma once

#include "UI/CanFiles/ImportDialogBase.h"

class wxSpinCtrl;

class eImportCANXDialogBase : public eImportDialogBase
{
protected:
    eImportCANXDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                          const wxPoint& position = wxDefaultPosition, const wxSize& size = {442, 682},
                          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxSpinCtrl* m_baseSpin;
    wxChoice* m_idType;
    // The sizer that holds the placeholder of the list.
    wxBoxSizer* m_listSizer;
};
