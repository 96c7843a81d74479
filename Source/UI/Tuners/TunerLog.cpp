#include "UI/Tuners/TunerLog.h"

#include <wx/settings.h>

eTunerLog::eTunerLog(wxWindow* parent)
    : wxTextCtrl{parent,
                 wxID_ANY,
                 {},
                 wxDefaultPosition,
                 wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL | wxBORDER_NONE}
{
    SetBackgroundColour(*wxWHITE);
    SetForegroundColour(*wxBLACK);
}

void eTunerLog::append(const wxString& text, const eTunerLogFormat& format)
{
    wxString lines = text;
    lines.Replace("\r\n", "\n");
    lines.Replace("\n\r", "\n");
    lines.Replace("\r", "\n");
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(format.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    font.SetStyle(format.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    wxTextAttr attributes{format.colour, *wxWHITE, font};
    if (format.indent > 0)
        attributes.SetLeftIndent(format.indent);
    Freeze();
    SetDefaultStyle(attributes);
    AppendText(lines);
    Thaw();
    Refresh();
}

void eTunerLog::clearLog()
{
    Freeze();
    Clear();
    Thaw();
    Refresh();
}

void eTunerLog::showStart()
{
    SetInsertionPoint(0);
    ShowPosition(0);
}
