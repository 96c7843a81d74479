// One channel in one row of the graph log: its curve, bit lanes or byte strip, and its value at the cursor.
#pragma once

#include "Common/Rgb.h"
#include "UI/Graphs/CanvasStrip.h"
#include "UI/Graphs/GraphRow.h"
#include "UI/Graphs/GraphScales.h"

#include <wx/gdicmn.h>

#include <deque>
#include <optional>
#include <vector>

class eGraphCanvas;
class eLogBuffer;

// The stretch of the log that a trace shows across the plot.
struct eTraceView
{
    enum class eLap
    {
        none,
        a,
        b
    };

    int startTick = 0; // At the left edge.
    int endLimit = 0;  // No sample that begins here or later is shown.
    int cursorTick = 0;
    double scale = 1; // Pixels per tick, or per millimetre by distance.
    bool byDistance = false;
    eLap lap = eLap::none;
};

struct eTrace;

// Which samples of a run fall on which pixel column: the same for all channels logged at one rate, so that one paint
// works it out once for each. Kept for the length of a paint, during which the log does not change: the curves drawn
// with it are finished as the picture is drawn, which must come before it goes.
class eColumnLayouts
{
public:
    // The samples of column i end at ends[i], and those of the first begin at `begin`.
    struct eLayout
    {
        int begin = -1;
        std::vector<int> xs;
        std::vector<int> ends;
    };

    const eLayout& of(const eTrace& trace, const eLogBuffer& buffer, int least);

private:
    // All that the columns depend on.
    struct eKey
    {
        int startTick;
        int endLimit;
        double scale;
        int left;
        int right;
        int bufferStart;
        int period;
        int sampleCount;
        int least;

        bool operator==(const eKey&) const = default;
    };

    std::deque<std::pair<eKey, eLayout>> m_layouts;
};

struct eTrace
{
    uint32_t reference; // Of a bound channel.
    eTraceView view;
    wxRect plot;
    eValueScale scale;
    eDisplayRange kind; // What all channels of the row have in common.
    eRgb colour;
    bool dots = false;
    eColumnLayouts* layouts = nullptr; // Else the columns are worked out for this trace alone.
};

// From the last column left of the plot to the first right of it, after the channel's moving average.
std::vector<eTraceColumn> traceColumns(const eTrace& trace, const eLogBuffer& buffer);

struct eLegendRecord
{
    wxString valueText;
    std::optional<int> valueY;
};

// Of the last sample whose period has ended at the cursor, which is where the curve has its point.
eLegendRecord cursorValue(const eTrace& trace);

void drawChannelTrace(eGraphCanvas& canvas, const eTrace& trace);

// Where the lane of an entry of a bit list lies in the plot. `from` and `to` are ninths of the lane's pitch.
wxRect bitLaneRect(const wxRect& plot, int lane, int laneCount, int from = 2, int to = 9);
