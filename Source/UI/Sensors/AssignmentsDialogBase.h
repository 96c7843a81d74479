// The layout of the input and output assignment lists: the list over one OK button. OK, Escape and the close box end
// the modal run through the toolkit's own handling of the OK identifier.
#pragma once

#include <wx/dialog.h>

class wxListCtrl;

class eAssignedResourcesDialogBase : public wxDialog
{
protected:
    eAssignedResourcesDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxListCtrl* listCtrl = nullptr;
};
