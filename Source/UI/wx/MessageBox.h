// A message or a question, with the icon of its kind, its text and buttons as wide as their labels. Escape answers
// Cancel, else No, else OK.
#pragma once

#include "Common/Prompter.h"

#include <wx/dialog.h>

class eMessageBox : public wxDialog
{
public:
    enum class eKind
    {
        error,
        warning,
        question,
        information,
    };

    // Without a parent it stays on top: before the main frame shows, it would have no taskbar entry.
    eMessageBox(wxWindow* parent, const eMessage& message);

    // Of the style: the icon that it names, else a question for Yes and No, else information.
    static eKind kindOf(long style);

    // wxOK, wxYES, wxNO or wxCANCEL, from the button's id that ShowModal returns.
    static int answerOf(int buttonId, long style);

    const wxString& text() const { return m_text; }
    eKind kind() const { return m_kind; }
    long style() const { return m_style; } // As asked for: buttons and icon.

private:
    wxString m_text;
    eKind m_kind;
    long m_style;
};
