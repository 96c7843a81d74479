#pragma once

#include "UI/Graphs/ChannelTrace.h"
#include "UI/Graphs/GraphLegend.h"

// One row in one picture of the graph log. Its grid and curves go to the canvas; its labels and its legend are drawn
// over that afterwards.
class eRowPainter
{
public:
    eRowPainter(const eGraphTab& tab, int rowIndex, const wxRect& rect, eGraphResources& resources);

    // A channel is drawn once for each view.
    void drawCurves(eGraphCanvas& canvas, std::span<const eTraceView> views, bool dots, eColumnLayouts& layouts);
    // `cursorX` is nothing while the cursor lies outside the plot.
    void drawTexts(eGraphLettering& lettering, bool paneActive, std::optional<int> cursorX) const;

    struct eScaleLabel
    {
        wxString text;
        wxRect box;
        double value = 0;
        int y = 0; // The middle.
    };
    // The labels of that axis's scale as they are drawn, at the left of the plot or at the right of the row. Those on
    // the right give way to the legend and to the value marks of a cursor at `cursorX`.
    std::vector<eScaleLabel> scaleLabels(int axis, bool left, std::optional<int> cursorX = std::nullopt) const;
    // Where the cursor at `cursorX` marks the values of the channels, after drawCurves.
    std::vector<wxRect> valueMarks(int cursorX) const;
    const eGraphLegend& legend() const { return m_legend; }

private:
    eValueScale scaleOf(const eDisplayRange& range) const { return {range.min, range.max, m_plot.y, m_plot.height}; }
    void drawGrid(eGraphCanvas& canvas) const;
    void drawValueScale(eGraphLettering& lettering, int axis, bool left, std::optional<int> cursorX) const;
    void drawLaneLabels(eGraphLettering& lettering) const;

    const eGraphRow& m_row;
    const eGraphResources& m_resources;
    wxRect m_rect;
    wxRect m_plot;
    std::vector<eDisplayRange> m_ranges; // By axis.
    eDisplayRange m_kind;                // What the axes have in common.
    eGraphLegend m_legend;
    std::vector<int> m_valueMarks;
};
