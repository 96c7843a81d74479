/*
 * Draws the log as a cloud of dots, where two channels give a dot its place and a third its
 * colour. An update builds a view from the configuration, the size and the highlight, and restarts
 * the progress when that view differs from the last. The progress then tells which steps are still
 * to be drawn and whether the picture must be cleared first. A step has to pass the test for
 * missing values, the colour scale and both axes before its dot is written straight into the
 * image's colour and opacity bytes.
 */
#include "UI/Graphs/Analysis/ScatterPlot.h"

#include "Common/Numbers.h"
#include "Model/Channels/ChannelRef.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogValueText.h"
#include "UI/Graphs/Analysis/EngineChannels.h"
#include "UI/Graphs/Analysis/ScatterPlotConfig.h"

#include <cstring>

namespace
{
constexpr eNamedColour highlightColour{eDrawnColour::scatterHighlight};
constexpr int64_t leastTopEngineSpeed = 1000;

// '#' takes the dot's colour and '.' the background's, which sets a dot off from those under it.
constexpr std::string_view dotShape[2 * eScatterPlot::dotRadius] = {
    "  ....  ", //
    " .####. ", //
    ".######.", //
    ".######.", //
    ".######.", //
    ".######.", //
    " .####. ", //
    "  ....  ",
};

// The raw values of a channel or of one of its bits; 0 where there are none.
class eStepReader
{
public:
    explicit eStepReader(uint32_t reference)
        : m_reference{reference}, m_channel{reference == channelRef::none ? noChannel : channelRef::id(reference)},
          m_marksNoValue{reference != channelRef::none && !channelRef::isBit(reference) &&
                         hasNoValueMarker(channelRef::id(reference))}
    {
    }

    // False where the channel's sample stands for a value that it could not carry: no dot is drawn there.
    bool hasValue(int step) const { return !m_marksNoValue || m_channel.getValueAtStep(step) != noValueSample; }

    int64_t operator()(int step) const
    {
        const int64_t value = m_channel.getValueAtStep(step);
        // The shift binds before the mask: bit 1 of the raw value 6 is 6 >> 1 = 3, and 3 & 1 = 1.
        return channelRef::isBit(m_reference) ? value >> channelRef::bitIndex(m_reference) & 1 : value;
    }

    eSampleRange range() const
    {
        const bool isChannel = m_reference != channelRef::none && !channelRef::isBit(m_reference);
        // A bit or an unbound reference spans 0 to 1, so the divisions by the span still work.
        return isChannel ? m_channel.getValueRange() : eSampleRange{0, 1};
    }

private:
    uint32_t m_reference;
    eChannelRef m_channel;
    bool m_marksNoValue;
};

eScatterAxis axisOf(const eChannelSelection& selection)
{
    return {selection.id(), eStepReader{selection.id()}.range()};
}

eScatterAxis colourAxisOf(const eScatterPlotConfig& config)
{
    eScatterAxis axis = axisOf(config.colour);
    eSampleRange& range = axis.range;
    // Engine speed starts at 0 whatever was logged, and a highest raw value of 800 still gives a
    // scale up to 1000. The gating limits below override both ends.
    if (config.colour.isBound() && axis.reference == findEngineChannel(engineSpeedName))
        range = {0, std::max(range.max, leastTopEngineSpeed)};
    if (config.gating.discardBelow)
        range.min = std::min(axis.channel().valueToRaw(config.gating.belowValue), INT32_MAX - 1);
    if (config.gating.discardAbove)
        range.max = axis.channel().valueToRaw(config.gating.aboveValue);
    // Limits may cross: a raw minimum of 90 with a maximum of 80 becomes 90 to 91. The span is a
    // divisor, so it must stay at least 1.
    range.max = std::max(range.max, range.min + 1);
    return axis;
}

bool isOnScale(const eScatterAxis& axis, int64_t value)
{
    return value >= axis.range.min && value <= axis.range.max;
}

// To the nearest pixel, halves going up.
int toPixels(const eScatterAxis& axis, int64_t value, int length)
{
    // Value 5 on a range of 0 to 10 over 101 pixels gives (1010 + 10) / 20 = 51, from 50.5.
    // Integer division rounds towards zero, so a value below the minimum must be ruled out before
    // the call. Both 0 and the full length can result.
    return static_cast<int>((2 * (value - axis.range.min) * length + axis.span()) / (2 * axis.span()));
}
} // namespace

const eChannelDef& eScatterAxis::channel() const
{
    const bool isChannel = reference != channelRef::none && !channelRef::isBit(reference);
    // A bit or an unbound reference borrows the description of channelRef::one, so that there is
    // something to convert its values with.
    return theLogMap->getChannelDef(isChannel ? channelRef::id(reference) : channelRef::one);
}

std::vector<eScatterAxis::eTick> eScatterAxis::ticks(int length, int spacing, int leastSpacing) const
{
    constexpr int mostDecimals = 3;
    constexpr int spacingTolerance = 4;
    constexpr double roundingTolerance = 1e-6;
    constexpr int leastLabels = 3;

    const double lowest = channel().rawToValue(range.min);
    const double highest = channel().rawToValue(range.max);
    const double valueSpan = highest - lowest;
    if (!std::isfinite(valueSpan) || valueSpan <= 0 || length <= 0)
        return {};

    // With divider 1 the steps do not go below 1; otherwise they may go down to thousandths.
    const int leastExponent = channel().divider == 1 ? 0 : -mostDecimals;
    int exponent =
        std::max(static_cast<int>(std::floor(std::log10(valueSpan / std::max(length / spacing, 1)))), leastExponent);
    const auto isWideEnough = [&](int factor) {
        return factor * std::pow(10, exponent) * length / valueSpan > spacing - spacingTolerance;
    };
    // The factor 5 is taken untested. A span of 6500 over 400 pixels with a spacing of 50 has
    // exponent 2; steps of 100 and 200 give only 6 and 12 pixels, so the step is 500, at about 31.
    int factor = isWideEnough(1) ? 1 : isWideEnough(2) ? 2 : 5;
    const auto stepOf = [](int factor, int exponent) { return factor * std::pow(10, exponent); };
    const auto firstAndLast = [&](double step) {
        // The tolerance keeps a tick at either end of the scale when rounding has put the quotient
        // just beyond the whole number.
        return std::pair{saturate<int64_t>(std::ceil(lowest / step - roundingTolerance)),
                         saturate<int64_t>(std::floor(highest / step + roundingTolerance))};
    };

    // A short axis takes finer steps, as far as its labels leave room, until it has a few numbers to be read.
    const double leastPixels = leastSpacing > 0 ? leastSpacing : spacing / 2.0;
    // Each turn goes one step finer, from 5 to 2 to 1 and then to 5 of the next lower power. A
    // span of 100 over 60 pixels with a spacing of 50 starts at 100 with two ticks; a step of 50
    // leaves 30 pixels, more than the least 25, and gives the three ticks 0, 50 and 100.
    for (;;)
    {
        const auto [first, last] = firstAndLast(stepOf(factor, exponent));
        const int finerFactor = factor == 1 ? 5 : factor == 5 ? 2 : 1;
        const int finerExponent = factor == 1 ? exponent - 1 : exponent;
        const double finerPixels = stepOf(finerFactor, finerExponent) * length / valueSpan;
        if (last - first + 1 >= leastLabels || finerExponent < leastExponent || finerPixels < leastPixels)
            break;
        factor = finerFactor;
        exponent = finerExponent;
    }

    const double step = stepOf(factor, exponent);
    std::vector<eTick> result;
    const auto [first, last] = firstAndLast(step);
    for (int64_t k = first; k <= last; ++k)
    {
        const double value = static_cast<double>(k) * step;
        // With factor 5, odd k end in 5 and are half steps, while even k end in 0 and are major.
        // Negative k leave a negative remainder, hence the absolute value.
        const int64_t digit = std::abs(factor * k % 10);
        result.push_back({(value - lowest) / valueSpan, formatDecimals(value, std::max(-exponent, 0)), k == 0,
                          digit == 0, digit == 5 && factor == 5});
    }
    // When the whole steps alone give fewer numbers than that, the half steps are labelled too.
    if (std::ranges::count(result, false, &eTick::isHalfStep) < leastLabels)
    {
        for (eTick& tick : result)
            tick.isHalfStep = false;
    }
    return result;
}

eRgb eScatterPlot::rampColour(int index)
{
    static const auto ramp = [] {
        std::array<eRgb, rampSize> colours;
        for (int i = 0; i < rampSize; ++i)
        {
            // The hue falls from 240 degrees at index 0 to 1 degree at index 239.
            const wxImage::RGBValue rgb = wxImage::HSVtoRGB({(rampSize - i) / 360.0, 1, 1});
            colours[i] = {rgb.red, rgb.green, rgb.blue};
        }
        return colours;
    }();
    return ramp[index];
}

bool eScatterPlot::update(const eScatterPlotConfig& config, wxSize plotSize, eStepRange highlight)
{
    const eView view{axisOf(config.x),           axisOf(config.y), colourAxisOf(config),
                     config.gating.discardAbove, plotSize,         highlight};
    // The ranges are part of the view, so a new extreme that widens a scale redraws everything, as
    // does another highlight. The new view must be in place before the drawing below, which reads
    // it.
    if (std::exchange(m_view, view) != view)
        m_progress.restart();

    const eLogProgress::eSteps steps = m_progress.takeNewSteps();
    if (steps.fromStart)
        clearPicture();
    drawSteps(steps.first, steps.end);
    return steps.fromStart || steps.first < steps.end;
}

std::optional<wxPoint> eScatterPlot::positionOfStep(int step) const
{
    return positionOf(eStepReader{m_view.x.reference}(step), eStepReader{m_view.y.reference}(step));
}

std::optional<wxPoint> eScatterPlot::positionOf(int64_t x, int64_t y) const
{
    if (!isOnScale(m_view.x, x) || !isOnScale(m_view.y, y))
        return std::nullopt;
    // Image rows count downwards, so the lowest value lies at the full height and the highest at
    // 0.
    return wxPoint{toPixels(m_view.x, x, m_view.size.x), m_view.size.y - toPixels(m_view.y, y, m_view.size.y)};
}

void eScatterPlot::clearPicture()
{
    m_picture.Create(m_view.size + wxSize{2 * dotRadius, 2 * dotRadius});
    // Creates the opacity bytes that the next line fills; a new image has none.
    m_picture.SetAlpha();
    std::memset(m_picture.GetAlpha(), wxIMAGE_ALPHA_TRANSPARENT,
                static_cast<size_t>(m_picture.GetWidth()) * m_picture.GetHeight());
}

void eScatterPlot::drawSteps(int first, int end)
{
    const eStepReader readX{m_view.x.reference};
    const eStepReader readY{m_view.y.reference};
    const eStepReader readColour{m_view.colour.reference};
    const eScatterAxis& scale = m_view.colour;
    for (int step = first; step < end; ++step)
    {
        if (!readX.hasValue(step) || !readY.hasValue(step) || !readColour.hasValue(step))
            continue;
        const int64_t value = readColour(step);
        // With an upper limit set, a value equal to the limit is left out too, while one equal to
        // the lower limit is drawn.
        if (!isOnScale(scale, value) || (m_view.hidesHighestColour && value == scale.range.max))
            continue;
        const std::optional<wxPoint> position = positionOf(readX(step), readY(step));
        if (!position)
            continue;

        // On a scale of 0 to 6500, 3250 gives 3250 x 239 / 6500 = 119, and the maximum gives
        // exactly 239, the last colour.
        const int index = static_cast<int>((value - scale.range.min) * (rampSize - 1) / scale.span());
        const bool highlighted = step >= m_view.highlight.first && step <= m_view.highlight.last;
        drawDot(*position, highlighted ? highlightColour : rampColour(index));
    }
}

// The picture's margin makes a dot's centre in the plot its top left corner in the picture.
void eScatterPlot::drawDot(wxPoint centre, eRgb colour)
{
    // The image packs its colours as three bytes per pixel, and the copy below relies on the same
    // size.
    static_assert(sizeof(eRgb) == 3);
    unsigned char* colours = m_picture.GetData();
    unsigned char* opacities = m_picture.GetAlpha();
    const size_t width = m_picture.GetWidth();
    const eRgb around = background;
    // No clipping is needed: on a plot 300 wide the picture is 308 wide, and a dot at the far edge
    // covers columns 300 to 307.
    size_t rowStart = centre.y * width + centre.x;
    for (const std::string_view row : dotShape)
    {
        for (size_t i = 0; i < row.size(); ++i)
        {
            if (row[i] == ' ')
                continue;
            std::memcpy(colours + (rowStart + i) * sizeof(eRgb), row[i] == '#' ? &colour : &around, sizeof(eRgb));
            opacities[rowStart + i] = wxIMAGE_ALPHA_OPAQUE;
        }
        rowStart += width;
    }
}
