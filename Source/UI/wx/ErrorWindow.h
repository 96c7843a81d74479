// A modal dialog that shows a long text, which the user can scroll and copy.
#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

class eErrorWindow : public wxDialog
{
public:
    eErrorWindow(wxWindow* parent, const wxString& title, const wxSize& size = {640, 420});

    void setText(const wxString& text);

private:
    wxTextCtrl* m_text;
};
