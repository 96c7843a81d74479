#pragma once

#include "Common/Rgb.h"
#include "Model/Log/LogBuffer.h"
#include "UI/Graphs/Analysis/LogProgress.h"
#include "UI/wx/Theme.h"

#include <wx/gdicmn.h>
#include <wx/image.h>

struct eChannelDef;
struct eScatterPlotConfig;

// One of the three channels of a scatter plot, and the raw values that its scale spans.
struct eScatterAxis
{
    struct eTick
    {
        double fraction; // Of the way from the lowest to the highest value.
        wxString label;
        bool isZero;
        bool isMajor;    // At a multiple of ten units of the last digit that changes.
        bool isHalfStep; // Halfway between two of those, and unlabelled while the others are labels enough.
    };

    uint32_t reference = 0;
    eSampleRange range; // Never empty, nor a single value.

    const eChannelDef& channel() const;
    int64_t span() const { return range.max - range.min; }

    // At round values, roughly `spacing` pixels apart on an axis of that length; at least three are labelled where
    // there is room for them `leastSpacing` pixels apart (0: half the spacing).
    std::vector<eTick> ticks(int length, int spacing, int leastSpacing = 0) const;

    bool operator==(const eScatterAxis&) const = default;
};

// Both ends included.
struct eStepRange
{
    int first = 0;
    int last = -1;

    bool operator==(const eStepRange&) const = default;
};

// The dots of a scatter plot, one for each step of the log, as a picture with a transparent background. While the log
// only grows and the scales stay, only the new dots are drawn.
class eScatterPlot
{
public:
    static constexpr int rampSize = 240;
    static constexpr int dotRadius = 4;
    static constexpr eNamedColour background{eDrawnColour::scatterBackground};

    // From blue to red.
    static eRgb rampColour(int index);

    // The highlighted steps are white. True when the picture has changed.
    bool update(const eScatterPlotConfig& config, wxSize plotSize, eStepRange highlight = {});

    const eScatterAxis& xAxis() const { return m_view.x; }
    const eScatterAxis& yAxis() const { return m_view.y; }
    const eScatterAxis& colourAxis() const { return m_view.colour; }

    // Larger than the plot by dotRadius on every side.
    const wxImage& picture() const { return m_picture; }

    // From the plot's top left corner. Nothing when a value lies off its scale.
    std::optional<wxPoint> positionOfStep(int step) const;

private:
    struct eView
    {
        eScatterAxis x;
        eScatterAxis y;
        eScatterAxis colour;
        bool hidesHighestColour = false;
        wxSize size;
        eStepRange highlight;

        bool operator==(const eView&) const = default;
    };

    std::optional<wxPoint> positionOf(int64_t x, int64_t y) const;
    void clearPicture();
    void drawSteps(int first, int end);
    void drawDot(wxPoint centre, eRgb colour);

    eView m_view;
    eLogProgress m_progress;
    wxImage m_picture;
};
