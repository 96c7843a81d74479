#pragma once

#include <wx/dialog.h>

#include <initializer_list>
#include <utility>

class wxBoxSizer;
class wxButton;
class wxSizer;
class wxStaticText;
class wxStdDialogButtonSizer;

// The base of the dialogs whose layout is written by hand: the standard buttons below the form, and the few pieces
// that their forms are built of (labels, rows, lines). A designed width is a minimum: GTK's fonts are larger.
class eFormDialog : public wxDialog
{
protected:
    static constexpr int labelWidth = 100;

    eFormDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& position, const wxSize& size,
                long style);
    // Placed by the window manager, and `size` where its content needs no more.
    eFormDialog(wxWindow* parent, const wxString& title, const wxSize& size, long style);

    // A label at least `minWidth` wide, its text aligned as `align`. Made before its control, it comes first in the
    // tab order.
    wxStaticText* formLabel(const wxString& text, int minWidth = labelWidth, long align = wxALIGN_RIGHT);
    wxStaticText* formLabel(wxWindow* parent, const wxString& text, int minWidth = labelWidth,
                            long align = wxALIGN_RIGHT);
    // A heading in bold.
    wxStaticText* formHeading(const wxString& text);
    // `windows` side by side, centred on one line, each followed by `gap` pixels; `grow` takes the row's free width.
    static wxBoxSizer* formRow(std::initializer_list<wxWindow*> windows, int gap, wxWindow* grow = nullptr);
    // Buttons with `labels` side by side, `gap` pixels apart, in a row that `buttons` receives them from.
    wxBoxSizer* buttonRow(std::initializer_list<std::pair<wxButton**, const char*>> buttons, int gap);
    // A line across `sizer`, `border` pixels in from its sides.
    void addFormLine(wxSizer* sizer, int border, wxWindow* parent = nullptr);
    // The buttons of `flags` (OK and Cancel by default) in `m_buttons`, `m_ok` and `m_cancel`, not yet placed.
    wxStdDialogButtonSizer* makeButtons(long flags = wxOK | wxCANCEL);
    // Adds the buttons at the foot of `sizer`, `border` pixels round them, then lays the dialog out on it and centres
    // it.
    void finishForm(wxSizer* sizer, int border);
    // Lays the dialog out on `sizer` as it stands, and centres it.
    void finishLayout(wxSizer* sizer);

    wxStdDialogButtonSizer* m_buttons = nullptr;
    wxButton* m_ok = nullptr;
    wxButton* m_cancel = nullptr;
};
