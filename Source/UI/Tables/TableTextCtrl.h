// The in-cell editor of the table grid: a text field laid over one cell or one bin.
#pragma once

#include <wx/textctrl.h>

class eTableGridCtrl;

class eTableTextCtrl : public wxTextCtrl
{
public:
    eTableTextCtrl(wxWindow* parent, eTableGridCtrl& grid);

    // A selected text is replaced by what is typed; any other is continued.
    void open(const wxRect& cell, int fontSize, bool isBin, const wxString& text, bool selectText);
    void close();
    bool isOpen() const { return m_open; }

private:
    void onCharHook(wxKeyEvent& event);

    eTableGridCtrl& m_grid;
    bool m_open = false;
};
