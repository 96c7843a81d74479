#include "UI/wx/SplashScreen.h"

#include "Common/Paths.h"
#include "Common/Product.h"
#include "Platform/Folders.h"
#include "UI/wx/CachedPicture.h"
#include "UI/wx/Theme.h"

namespace
{
const wxSize pictureSize{600, 340};
const wxPoint textOrigin{44, 176};
}

TextSplashScreen::TextSplashScreen(int timeoutMs, wxWindow* parent)
    : wxFrame(parent, wxID_ANY, theAppTitle, wxDefaultPosition, pictureSize,
              wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP)
{
    // Dialogs must not take it for their parent.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
    // The frame's only child fills it. Being able to take the focus, it receives the keys that close the window.
    m_canvas = new wxWindow(this, wxID_ANY, wxDefaultPosition, pictureSize, wxWANTS_CHARS);
    m_canvas->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_canvas->Bind(wxEVT_PAINT, &TextSplashScreen::OnPaint, this);
    m_canvas->Bind(wxEVT_LEFT_DOWN, [this](wxEvent&) { Close(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxEvent&) { Close(); });
    Bind(wxEVT_TIMER, [this](wxEvent&) { Close(); });
    if (timeoutMs > 0)
        m_timer.StartOnce(timeoutMs);
    CentreOnScreen();
    Show();
    // Opened over the main frame, as the About window, it takes the keyboard, so that Escape closes it.
    if (parent)
    {
        Raise();
        m_canvas->SetFocus();
    }
}

void TextSplashScreen::setText(std::vector<wxString> lines)
{
    m_lines = std::move(lines);
    m_canvas->Refresh();
}

void TextSplashScreen::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc{m_canvas};
    dc.SetBackground(wxColour{drawnColour(eDrawnColour::splashBackground)});
    dc.Clear();
    if (!m_picture)
        m_picture =
            cachedPicture(resourcePath("splash.svg"), pictureSize, m_canvas->GetDPIScaleFactor(), getCacheFolder());
    if (m_picture->IsOk())
        dc.DrawBitmap(*m_picture, 0, 0);
    dc.SetFont(wxFontInfo(10));
    dc.SetTextForeground(drawnColour(eDrawnColour::splashText));
    for (wxPoint at = textOrigin; const wxString& line : m_lines)
    {
        dc.DrawText(line, at);
        at.y += dc.GetCharHeight() + 4;
    }
}

ContributorsSplashScreen::ContributorsSplashScreen(int timeoutMs, wxWindow* parent)
    : TextSplashScreen(timeoutMs, parent)
{
    setText({"Written by the VELLIX client developers.", "", "Built with the work of the people behind",
             "wxWidgets, GTK, zlib and Mesa."});
}
