/*
 * Makes the text control the active wxLog target for its lifetime, then puts the previous target
 * back.
 */
#include "Application/LogWindow.h"

#include "Common/Trace.h"

namespace
{
constexpr int height = 100;
}

eLogWindow::eLogWindow(wxWindow* parent)
{
    // Before Create, so that the window does not flash up.
    Hide();
    Create(parent, wxID_ANY, "LOG\n", wxDefaultPosition, {wxDefaultCoord, height}, wxTE_MULTILINE | wxTE_READONLY);
    m_previousTarget = wxLog::SetActiveTarget(this);
}

eLogWindow::~eLogWindow()
{
    wxLog::SetActiveTarget(m_previousTarget);
}

void eLogWindow::DoLogTextAtLevel(wxLogLevel, const wxString& text)
{
    debugTrace("%s\n", text);
    AppendText(text + '\n');
}
