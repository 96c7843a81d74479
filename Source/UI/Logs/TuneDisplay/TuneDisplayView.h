#pragma once

#include "UI/Logs/TuneDisplay/TuneDisplayPicture.h"

class wxDC;
class wxWindow;

// A window's showing of the tune display. A tick takes the picture anew and invalidates only the cells, or the bars,
// whose pixels it changes; a paint draws what lies in its update region. The values on the screen follow the unit at
// the window's rate, and a display whose values stand still costs no paints.
class eTuneDisplayView
{
public:
    explicit eTuneDisplayView(wxWindow& canvas) : m_canvas{canvas} {}

    void tick();
    void paint(wxDC& dc);
    // Draws the whole display as a paint now would, and changes nothing of what the view knows of the screen.
    void drawAhead(wxDC& dc);

    // What it painted last, and where.
    unsigned paintCount() const { return m_paintCount; }
    wxRect lastPaintedBox() const { return m_lastPaintedBox; }
    const eTuneDisplayPicture& picture() const { return m_shown; }
    // Where a new value of the cell alone is painted; empty before the cell was first drawn.
    wxRect valueBand(size_t cell) const { return cell < m_valueBands.size() ? m_valueBands[cell] : wxRect{}; }

private:
    wxWindow& m_canvas;
    eTuneDisplayPicture m_shown;
    std::vector<wxRect> m_valueBands; // A cell each, as it was last drawn.
    unsigned m_blinkTicks = 0;
    unsigned m_paintCount = 0;
    wxRect m_lastPaintedBox;
};
