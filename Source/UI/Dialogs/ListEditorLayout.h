#pragma once

#include <wx/string.h>

#include <functional>

class wxButton;
class wxDialog;
class wxSizer;
class wxTextCtrl;
class wxWindow;

// What the editors of a named list (operations, enumeration items) have in common.

// A row of the dialog that starts with a label; the controls created next follow it in the tab order.
wxSizer* addLabelledRow(wxDialog* dialog, const wxString& label);
wxTextCtrl* addNameRow(wxDialog* dialog, const wxString& name);

wxButton* addColumnButton(wxWindow* parent, wxSizer* column, const wxString& label,
                          const std::function<void()>& action);

// A line, and OK and Cancel below it. OK closes the dialog when `accept` answers true.
void addOkCancelRow(wxDialog* dialog, const std::function<bool()>& accept);

struct eListActions
{
    std::function<void()> add;
    std::function<void()> remove;
    std::function<void()> edit;

    // Selects the first row that can be edited unless one is selected; tells whether it did.
    std::function<bool()> selectFirst;
};

// Insert, Delete and Enter in the list; Enter in the name field leads on to the list.
void bindListKeys(wxWindow* list, wxTextCtrl* name, const eListActions& actions);
