/*
 * Appends styled text to a read-only text control, adapting each colour to the page of the current
 * theme. append normalises line breaks, sets the style and then adds the text; pageColour and
 * onPage supply its colours.
 */
#include "UI/Tuners/TunerLog.h"

#include "UI/wx/Theme.h"

#include <wx/settings.h>

namespace
{
constexpr double readableContrast = 4.5;

// The tuners' colours are made for a white page. On the dark theme's page black is the theme's text, and each other
// colour is lightened, keeping its hue, until it reads.
wxColour onPage(const wxColour& colour, const wxColour& page)
{
    if (!isDarkTheme)
        return colour;
    if (colour == *wxBLACK)
        return themeColour(eThemeColour::text);
    wxColour lighter = colour;
    // Each step lightens the original colour, not the previous result, so the steps do not
    // compound: 110 %, 120 % and so on. A colour that already reads is returned unchanged, and 200
    // % ends the search.
    for (int percent = 110; contrastRatio(lighter, page) < readableContrast && percent <= 200; percent += 10)
        lighter = colour.ChangeLightness(percent);
    return lighter;
}

wxColour pageColour()
{
    return isDarkTheme ? wxColour{themeColour(eThemeColour::window)} : *wxWHITE;
}
}

eTunerLog::eTunerLog(wxWindow* parent)
    : wxTextCtrl{parent,
                 wxID_ANY,
                 {},
                 wxDefaultPosition,
                 wxDefaultSize,
                 wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2 | wxHSCROLL | wxBORDER_NONE}
{
    SetBackgroundColour(pageColour());
    SetForegroundColour(onPage(*wxBLACK, pageColour()));
}

void eTunerLog::append(const wxString& text, const eTunerLogFormat& format)
{
    wxString lines = text;
    // The pairs must go before the lone "\r", or "a\r\nb" would end up with two breaks instead of
    // one.
    lines.Replace("\r\n", "\n");
    lines.Replace("\n\r", "\n");
    lines.Replace("\r", "\n");
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(format.bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    font.SetStyle(format.italic ? wxFONTSTYLE_ITALIC : wxFONTSTYLE_NORMAL);
    const wxColour page = pageColour();
    wxTextAttr attributes{onPage(format.colour, page), page, font};
    if (format.indent > 0)
        attributes.SetLeftIndent(format.indent);
    Freeze();
    // The default style affects only text added afterwards, so it has to be set before AppendText.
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
