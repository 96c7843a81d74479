#pragma once

#include <wx/log.h>
#include <wx/textctrl.h>

// The application log, hidden unless toggled. While it lives it takes the toolkit's log messages, which
// also go to the trace.
class eLogWindow : public wxTextCtrl, private wxLog
{
public:
    explicit eLogWindow(wxWindow* parent);
    ~eLogWindow() override;

private:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override;

    wxLog* m_previousTarget;
};
