// The program's picture with a few lines on it: shown at start-up, and as the About and Contributors windows.
// It destroys itself on a click, on a key or when its time is up; hold it in a wxWeakRef.
#pragma once

#include <optional>
#include <vector>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/timer.h>

class TextSplashScreen : public wxFrame
{
public:
    // Shows itself. With a time of 0 it stays until it is closed.
    explicit TextSplashScreen(int timeoutMs, wxWindow* parent = nullptr);

    void setText(std::vector<wxString> lines);

private:
    void OnPaint(wxPaintEvent& event);

    wxWindow* m_canvas;
    // Drawn at the window's scale on the first paint; not ok when the artwork cannot be read.
    std::optional<wxBitmap> m_picture;
    std::vector<wxString> m_lines;
    wxTimer m_timer{this};
};

class ContributorsSplashScreen : public TextSplashScreen
{
public:
    explicit ContributorsSplashScreen(int timeoutMs, wxWindow* parent = nullptr);
};
