#include "UI/Logs/TuneDisplay/LambdaBars.h"

#include "Common/Numbers.h"
#include "Common/Rgb.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"
#include "UI/Logs/TuneDisplay/TuneDisplayText.h"
#include "UI/wx/Theme.h"

#include <wx/dc.h>

#include <climits>
#include <optional>

namespace
{
struct eLambdaChannel
{
    const char* name;
    const char* label;
};

constexpr eLambdaChannel lambdaChannels[] = {
    {"sensors/lambda1", "LAMBDA 1"},
    {"fuel/lambdaTarget", "TARGET"},
    {"sensors/lambda2", "LAMBDA 2"},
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

// Where the bars stand in their area.
struct eBarGeometry
{
    int slot = 0;
    int thickness = 0;
    int top = 0;
    int textLeft = 0;
    int textWidth = 0;
    int labelWidth = 0;
    int length = 0;

    eBarGeometry(const wxRect& area, int count)
        : slot{static_cast<int>((1 - verticalMargin) * area.height / count)}, thickness{slot * 3 / 5},
          top{area.y + static_cast<int>(verticalMargin / 2 * area.height)}, textLeft{static_cast<int>(horizontalMargin /
                                                                                                      2 * area.width)},
          textWidth{static_cast<int>((1 - horizontalMargin) * area.width / 3)},
          labelWidth{textWidth * 3 / 5}, length{static_cast<int>(0.66 * area.width * 0.97)}
    {
    }

    wxRect scale(int index) const { return {textWidth, top + index * slot, length, thickness}; }
};

struct eBar
{
    wxRect scale;
    std::optional<int> markerX;

    // The last steps are a pixel longer, so that they add up to the length.
    int stepX(int step) const
    {
        const int shortSteps = scaleSteps() - scale.width % scaleSteps() + 1;
        return scale.x + step * (scale.width / scaleSteps()) + std::max(step - shortSteps, 0);
    }
};

std::optional<int> markerXOf(const wxRect& scale, double value)
{
    if (!(value > 0))
        return std::nullopt;
    const double fraction = std::clamp((value - scaleMinimum) / (scaleMaximum - scaleMinimum), 0.0, 0.999);
    return static_cast<int>(fraction * scale.width + scale.x) - 1;
}

// Without a pen: stroking an outline in the fill's colour would only cost the toolkit more.
void fillRectangle(wxDC& dc, const wxRect& rectangle, const wxColour& colour)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(colour);
    dc.DrawRectangle(rectangle);
}

// Each step is a rectangle outlined in the line's colour, and each overlaps the one before it by its left edge and the
// one after by its right: what shows is the outline all round, a line where two steps meet, and each step's colour
// between. Filled without a pen, it costs the toolkit a fraction of stroking the outlines, and shows the same pixels.
void drawColourScale(wxDC& dc, const eBar& bar)
{
    const std::span<const eRgb> scaleColours = lambdaScaleColours();
    const int top = bar.scale.y;
    const int bottom = bar.scale.GetBottom();
    const int right = bar.stepX(scaleSteps()) + 1;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush{wxColour{drawnColour(eDrawnColour::lambdaScaleLine)}});
    dc.DrawRectangle(wxRect{wxPoint{bar.stepX(0), top}, wxPoint{right, bottom}});
    for (int step = 0; step < scaleSteps(); ++step)
    {
        // The last step's right edge is not covered by a step after it.
        const int stepRight = step + 1 < scaleSteps() ? bar.stepX(step + 1) - 1 : right - 1;
        const wxRect inside{wxPoint{bar.stepX(step) + 1, top + 1}, wxPoint{stepRight, bottom - 1}};
        if (inside.IsEmpty())
            continue;
        dc.SetBrush(wxBrush{static_cast<wxColour>(scaleColours[step])});
        dc.DrawRectangle(inside);
    }
}

void drawBarMarker(wxDC& dc, const eBar& bar)
{
    if (const auto x = bar.markerX)
        fillRectangle(dc, {*x - 1, bar.scale.y + 1, markerWidth, bar.scale.height - 2},
                      drawnColour(eDrawnColour::lambdaMarker));
}

bool isDue(const wxRegion* update, const wxRect& area)
{
    return !update || update->Contains(area) != wxOutRegion;
}

// The least room between two texts on a line, in the font selected.
int textGap(wxDC& dc)
{
    return std::max(measureText(dc, "0").x, 2);
}

bool standApart(const std::vector<eLambdaBarText>& numbers, int gap)
{
    for (size_t index = 1; index < numbers.size(); ++index)
    {
        if (numbers[index].box.x - numbers[index - 1].box.GetRight() - 1 < gap)
            return false;
    }
    return true;
}

// Under the last bar and no wider than it, so that the values before it stay clear: every number where they stand
// apart, else every second, and so on down to the ends alone.
std::vector<eLambdaBarText> layOutScaleNumbers(wxDC& dc, const eBar& bar, int top, int barFontSize)
{
    const wxFont font = tuneDisplayFont(std::max(barFontSize * 3 / 5, smallestLegibleFontSize), true);
    dc.SetFont(font);
    const int gap = textGap(dc);
    std::vector<eLambdaBarText> all;
    for (int step = 0; step <= scaleSteps(); ++step)
    {
        const wxString text = formatDecimals(scaleMinimum + (scaleMaximum - scaleMinimum) * step / scaleSteps(), 2);
        const wxSize size = measureText(dc, text);
        const int x = std::max(std::min(bar.stepX(step) - size.x / 2, bar.scale.GetRight() + 1 - size.x), bar.scale.x);
        all.push_back({text, {{x, top}, size}, font});
    }
    for (int stride = 1; stride <= scaleSteps(); ++stride)
    {
        if (scaleSteps() % stride != 0)
            continue;
        std::vector<eLambdaBarText> shown;
        for (int step = 0; step <= scaleSteps(); step += stride)
            shown.push_back(all[step]);
        if (standApart(shown, gap))
            return shown;
    }
    return {};
}

// Fills the gap between two bars from one marker to the other.
void drawDeviationBand(wxDC& dc, const eBar& upper, const eBar& lower)
{
    if (!upper.markerX || !lower.markerX)
        return;
    const int top = upper.scale.GetBottom() + 2;
    const wxRect band{std::min(*upper.markerX, *lower.markerX), top, std::abs(*upper.markerX - *lower.markerX),
                      lower.scale.y - 1 - top};
    if (!band.IsEmpty())
        fillRectangle(dc, band, drawnColour(eDrawnColour::lambdaDeviation));
}
}

std::vector<eLambdaBar> readLambdaBars(const wxRect& area, bool twoLambdaChannels,
                                       const std::vector<eLambdaBar>& previous)
{
    const int count = twoLambdaChannels ? 3 : 2;
    const eBarGeometry geometry{area, count};
    std::vector<eLambdaBar> bars;
    if (geometry.thickness <= 2)
        return bars;
    for (int index = 0; index < count; ++index)
    {
        const double value = shownValueOf(lambdaChannels[index].name);
        const bool stands = static_cast<size_t>(index) < previous.size() && previous[index].value == value;
        bars.push_back({value, stands ? previous[index].text : formatDecimals(value, 3).Left(valueCharacters),
                        markerXOf(geometry.scale(index), value)});
    }
    return bars;
}

namespace
{
struct eBarTextFont
{
    int barFontSize = 0;
    int textHeight = 0;
};

// One size for the labels and the values, at which the widest value ends before its bar and the widest label before
// the values, with a gap, and no text is higher than its bar.
eBarTextFont selectBarTextFont(wxDC& dc, const eBarGeometry& geometry, int count)
{
    const int barFontSize =
        fontSizeFor(dc, {geometry.labelWidth / labelCharacters, geometry.thickness}, smallestFontSize);
    const int valueRoom = geometry.textWidth - geometry.textLeft - geometry.labelWidth - 2;
    for (int pointSize = barFontSize;; --pointSize)
    {
        dc.SetFont(tuneDisplayFont(pointSize, true));
        int labelWidth = 0;
        for (int index = 0; index < count; ++index)
            labelWidth = std::max(labelWidth, measureText(dc, lambdaChannels[index].label).x);
        const wxSize value = measureText(dc, "0.000");
        const bool fits =
            value.x <= valueRoom && labelWidth + textGap(dc) <= geometry.labelWidth && value.y <= geometry.thickness;
        if (fits || pointSize <= smallestLegibleFontSize)
            return {barFontSize, value.y};
    }
}

std::vector<eBar> barsOf(const eBarGeometry& geometry, const std::vector<eLambdaBar>& lambdaBars)
{
    std::vector<eBar> bars;
    for (int index = 0; index < static_cast<int>(lambdaBars.size()); ++index)
        bars.push_back({geometry.scale(index), lambdaBars[index].markerX});
    return bars;
}
}

std::vector<eLambdaBarText> layOutLambdaBarTexts(wxDC& dc, const wxRect& area, const std::vector<eLambdaBar>& bars)
{
    const int count = static_cast<int>(bars.size());
    if (count == 0)
        return {};
    const eBarGeometry geometry{area, count};
    // The font, and the numbers of the scale, follow from the area: they are worked out again when that changes.
    struct eKept
    {
        wxRect area;
        int count = 0;
        double scale = 0;
        eBarTextFont font;
        wxFont textFont;
        int gap = 0;
        int numbersTop = 0;
        std::vector<eLambdaBarText> numbers;
    };
    thread_local std::optional<eKept> kept;
    const double scale = dc.GetContentScaleFactor();
    if (!kept || kept->area != area || kept->count != count || kept->scale != scale)
    {
        const eBarTextFont font = selectBarTextFont(dc, geometry, count);
        kept = eKept{area, count, scale, font, dc.GetFont(), textGap(dc), INT_MIN, {}};
    }
    else
    {
        dc.SetFont(kept->textFont);
    }
    const eBarTextFont& font = kept->font;
    const wxFont& textFont = kept->textFont;
    const int gap = kept->gap;
    std::vector<eLambdaBarText> texts;
    for (int index = 0; index < count; ++index)
    {
        const int textTop = geometry.scale(index).y + geometry.thickness / 2 - font.textHeight / 2;
        const wxString label = lambdaChannels[index].label;
        const wxRect labelBox{{geometry.textLeft, textTop}, measureText(dc, label)};
        // At the least size, a label wider than its share pushes its value to the right rather than under it.
        const int valueLeft = std::max(geometry.textLeft + geometry.labelWidth, labelBox.GetRight() + 1 + gap);
        texts.push_back({label, labelBox, textFont});
        texts.push_back({bars[index].text, {{valueLeft, textTop}, measureText(dc, bars[index].text)}, textFont});
    }
    // Below the last bar, and below its texts where the least size is still higher than the bar.
    const int numbersTop = std::max(geometry.scale(count - 1).GetBottom(), texts.back().box.GetBottom() + 1) + 2;
    if (kept->numbersTop != numbersTop)
    {
        kept->numbers = layOutScaleNumbers(dc, barsOf(geometry, bars).back(), numbersTop, font.barFontSize);
        kept->numbersTop = numbersTop;
    }
    texts.insert(texts.end(), kept->numbers.begin(), kept->numbers.end());
    return texts;
}

void drawLambdaBars(wxDC& dc, const wxRect& area, const std::vector<eLambdaBar>& lambdaBars, const wxRegion* update)
{
    if (lambdaBars.empty())
        return;
    const std::vector<eLambdaBarText> texts = layOutLambdaBarTexts(dc, area, lambdaBars);
    dc.SetTextForeground(tuneDisplayTextColour());
    for (const eLambdaBarText& text : texts)
    {
        if (isDue(update, text.box))
        {
            if (dc.GetFont() != text.font)
                dc.SetFont(text.font);
            drawTextAt(dc, text.text, text.box.GetPosition());
        }
    }

    const std::vector<eBar> bars = barsOf(eBarGeometry{area, static_cast<int>(lambdaBars.size())}, lambdaBars);
    for (const eBar& bar : bars)
    {
        // With the outline that the pen draws around it.
        if (isDue(update, wxRect{bar.scale}.Inflate(1)))
        {
            drawColourScale(dc, bar);
            drawBarMarker(dc, bar);
        }
    }
    drawDeviationBand(dc, bars[0], bars[1]);
    if (bars.size() == 3 && bars[0].markerX)
        drawDeviationBand(dc, bars[1], bars[2]);
}

// A bar's value and marker, and the bands that join its marker to those of the bars beside it, lie between the scales
// above and below it, and to the right of its label. Each text is no higher than a scale is thick.
std::vector<wxRect> changedLambdaBarAreas(const wxRect& area, const std::vector<eLambdaBar>& before,
                                          const std::vector<eLambdaBar>& after)
{
    const int count = static_cast<int>(after.size());
    // The band below the target is drawn only while the first lambda has a marker.
    if (before.size() != after.size() || (count == 3 && before[0].markerX.has_value() != after[0].markerX.has_value()))
        return {area};

    const eBarGeometry geometry{area, std::max(count, 1)};
    const int left = area.x + geometry.textLeft + geometry.labelWidth;
    std::vector<wxRect> areas;
    for (int index = 0; index < count; ++index)
    {
        if (before[index] == after[index])
            continue;
        const int top = index == 0 ? area.y : geometry.scale(index - 1).GetBottom() + 1;
        const int bottom = index + 1 < count ? geometry.scale(index + 1).y - 1 : geometry.scale(index).GetBottom() + 1;
        areas.push_back(wxRect{wxPoint{left, top}, wxPoint{area.GetRight(), bottom}}.Intersect(area));
    }
    return areas;
}
