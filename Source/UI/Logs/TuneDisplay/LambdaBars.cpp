#include "UI/Logs/TuneDisplay/LambdaBars.h"

#include "Common/Numbers.h"
#include "Common/Rgb.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

namespace
{
struct eLambdaChannel
{
    const char* name;
    const char* label;
};

constexpr eLambdaChannel lambdaChannels[] = {
    {"sensors/lambda1", "LAMBDA 1 "},
    {"fuel/lambdaTarget", "TARGET   "},
    {"sensors/lambda2", "LAMBDA 2 "},
};

constexpr double scaleMinimum = 0.6;
constexpr double scaleMaximum = 1.4;

int scaleSteps()
{
    return static_cast<int>(lambdaScaleColours().size());
}

// The shares of the area that are left free, half on each side.
constexpr double horizontalMargin = 0.06;
constexpr double verticalMargin = 0.2;

constexpr int labelCharacters = 8;
constexpr size_t valueCharacters = 5;
constexpr int smallestFontSize = 8;
constexpr int markerWidth = 3;

struct eBar
{
    wxRect scale;
    double value = 0;

    // The last steps are a pixel longer, so that they add up to the length.
    int stepX(int step) const
    {
        const int shortSteps = scaleSteps() - scale.width % scaleSteps() + 1;
        return scale.x + step * (scale.width / scaleSteps()) + std::max(step - shortSteps, 0);
    }

    // The middle of the marker. A sensor that gives no reading has none.
    std::optional<int> markerX() const
    {
        if (!(value > 0))
            return std::nullopt;
        const double fraction = std::clamp((value - scaleMinimum) / (scaleMaximum - scaleMinimum), 0.0, 0.999);
        return static_cast<int>(fraction * scale.width + scale.x) - 1;
    }
};

void fillRectangle(wxDC& dc, const wxRect& rectangle, const wxColour& colour)
{
    dc.SetPen(colour);
    dc.SetBrush(colour);
    dc.DrawRectangle(rectangle);
}

void drawColourScale(wxDC& dc, const eBar& bar)
{
    dc.SetPen(wxColour{drawnColour(eDrawnColour::lambdaScaleLine)});
    const std::span<const eRgb> scaleColours = lambdaScaleColours();
    for (int step = 0; step < scaleSteps(); ++step)
    {
        dc.SetBrush(wxBrush{static_cast<wxColour>(scaleColours[step])});
        dc.DrawRectangle(
            {wxPoint{bar.stepX(step), bar.scale.y}, wxPoint{bar.stepX(step + 1) + 1, bar.scale.GetBottom()}});
    }
}

void drawBarMarker(wxDC& dc, const eBar& bar)
{
    if (const auto x = bar.markerX())
        fillRectangle(dc, {*x - 1, bar.scale.y + 1, markerWidth, bar.scale.height - 2},
                      drawnColour(eDrawnColour::lambdaMarker));
}

void drawScaleLabels(wxDC& dc, const eBar& bar, int barFontSize)
{
    dc.SetFont(tuneDisplayFont(std::max(barFontSize * 3 / 5, smallestLegibleFontSize), true));
    for (int step = 0; step <= scaleSteps(); ++step)
    {
        const wxString text = formatDecimals(scaleMinimum + (scaleMaximum - scaleMinimum) * step / scaleSteps(), 2);
        dc.DrawText(text, bar.stepX(step) - measureText(dc, text).x / 2, bar.scale.GetBottom() + 2);
    }
}

// Fills the gap between two bars from one marker to the other.
void drawDeviationBand(wxDC& dc, const eBar& upper, const eBar& lower)
{
    if (!upper.markerX() || !lower.markerX())
        return;
    const int top = upper.scale.GetBottom() + 2;
    const wxRect band{std::min(*upper.markerX(), *lower.markerX()), top, std::abs(*upper.markerX() - *lower.markerX()),
                      lower.scale.y - 1 - top};
    if (!band.IsEmpty())
        fillRectangle(dc, band, drawnColour(eDrawnColour::lambdaDeviation));
}
}

void drawLambdaBars(wxDC& dc, const wxRect& area, bool twoLambdaChannels)
{
    const int count = twoLambdaChannels ? 3 : 2;
    const int slot = static_cast<int>((1 - verticalMargin) * area.height / count);
    const int thickness = slot * 3 / 5;
    if (thickness <= 2)
        return;

    const int top = area.y + static_cast<int>(verticalMargin / 2 * area.height);
    const int textLeft = static_cast<int>(horizontalMargin / 2 * area.width);
    const int textWidth = static_cast<int>((1 - horizontalMargin) * area.width / 3);
    const int labelWidth = textWidth * 3 / 5;
    const int length = static_cast<int>(0.66 * area.width * 0.97);
    const int fontSize = fontSizeFor(dc, {labelWidth / labelCharacters, thickness}, smallestFontSize);

    // One size for all, at which the widest value ends before its bar.
    const int textHeight = selectFontToFit(dc, "0.000", textWidth - textLeft - labelWidth - 2, fontSize, true).y;
    dc.SetTextForeground(tuneDisplayTextColour());

    std::vector<eBar> bars;
    for (int index = 0; index < count; ++index)
    {
        const eBar bar{{textWidth, top + index * slot, length, thickness}, shownValueOf(lambdaChannels[index].name)};
        const int textTop = bar.scale.y + thickness / 2 - textHeight / 2;
        dc.DrawText(lambdaChannels[index].label, textLeft, textTop);
        dc.DrawText(formatDecimals(bar.value, 3).Left(valueCharacters), textLeft + labelWidth, textTop);
        drawColourScale(dc, bar);
        drawBarMarker(dc, bar);
        bars.push_back(bar);
    }
    drawScaleLabels(dc, bars.back(), fontSize);

    drawDeviationBand(dc, bars[0], bars[1]);
    if (twoLambdaChannels && bars[0].markerX())
        drawDeviationBand(dc, bars[1], bars[2]);
}
