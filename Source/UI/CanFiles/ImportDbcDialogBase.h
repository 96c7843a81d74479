// The layout of the DBC import dialog: the bus, the unit mapping file, the choices of what the list shows, a place
// for the list with the unit buttons beside it, the selection buttons, OK and Cancel. The dialog binds the controls of
// the unit mapping itself.
#pragma once

#include "UI/CanFiles/ImportDialogBase.h"

class eImportDbcDialogBase : public eImportDialogBase
{
protected:
    eImportDbcDialogBase(wxWindow* parent, const wxString& title);

    wxTextCtrl* m_unitMapPath;
    wxButton* m_loadUnitMap;
    wxButton* m_clearUnitMap;
    wxCheckBox* m_warningsOnly;
    // The row that takes the free height: the placeholder of the list, and the unit buttons.
    wxBoxSizer* m_listRow;
    wxButton* m_addUnit;
    wxButton* m_allUnits;
};
