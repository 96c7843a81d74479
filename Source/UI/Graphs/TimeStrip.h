#pragma once

#include <wx/gdicmn.h>

#include <cstdint>
#include <vector>

class eGraphCanvas;
class eGraphFont;
class eGraphLettering;
class eGraphResources;
class eGraphViewport;

// All that belongs to the time axis in one picture of the graph log: the strip below the rows, and behind them the
// bookmarks, the selected range and the vertical grid.
class eTimeStrip
{
public:
    // `rows` is the area above the strip.
    eTimeStrip(const eGraphViewport& viewport, const wxRect& rows);

    void draw(eGraphCanvas& canvas) const;
    void drawTexts(eGraphLettering& lettering, const eGraphResources& resources) const;

private:
    int xOfTick(double tick) const;
    int xOfLabel(int64_t position) const;
    std::vector<int64_t> labelPositions() const;
    wxRect spanRect(double firstTick, double lastTick) const;
    void drawBookmarks(eGraphCanvas& canvas) const;
    void drawRangeSelection(eGraphCanvas& canvas) const;
    void drawLabels(eGraphLettering& lettering, const eGraphFont& font) const;

    const eGraphViewport& m_viewport;
    wxRect m_area; // The plot and the strip below it.
    int m_bottom;  // Of the plot.
    bool m_byDistance;
    int m_unitsPerTick; // Labels count ticks, or millimetres.
    int64_t m_step;
};
