#pragma once

#include "UI/Graphs/GraphFont.h"

#include <functional>

struct eGraphIcon;

// Puts the texts and icons on one picture of the graph log, and shows it. They go into the canvas, unless the screen
// has finer pixels than that: then the toolkit draws them over it, so that they stay sharp.
class eGraphLettering
{
public:
    eGraphLettering(eGraphCanvas& canvas, wxDC& dc);

    eGraphCanvas& canvas() const { return m_canvas; }

    // Both keep to the canvas's clipping.
    void drawText(const eGraphFont& font, const wxString& text, wxPoint at, eRgb colour);
    void drawIcon(const eGraphIcon& icon, wxPoint at);

    void show();

private:
    struct eOverlay
    {
        wxRect clip;
        std::function<void(wxDC&)> draw;
    };

    eGraphCanvas& m_canvas;
    wxDC& m_dc;
    bool m_fineScreen;
    std::vector<eOverlay> m_overlays;
};
