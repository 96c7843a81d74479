/*
 * Turns log ticks into pixels and draws the time axis with its grid, bookmarks and selected range
 * for one picture. The constructor fixes the area, the unit of the labels and the step between
 * them, and the drawing methods only read these. Shapes and texts are drawn in separate passes,
 * draw and drawTexts, which agree because both take their places from xOfTick, xOfLabel and
 * labelPositions. The viewport is held by reference and has to outlive the strip.
 */
#include "UI/Graphs/TimeStrip.h"

#include "Common/Numbers.h"
#include "Model/Log/LogStore.h"
#include "UI/Graphs/GraphLettering.h"
#include "UI/Graphs/GraphScales.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/Graphs/GraphViewport.h"

namespace
{
constexpr eNamedColour stripBackground{eDrawnColour::timeStripBackground};
constexpr eNamedColour rangeFill{eDrawnColour::timeStripRange};
constexpr eNamedColour bookmarkFill{eDrawnColour::bookmarkFill};
constexpr eNamedColour bookmarkLine{eDrawnColour::bookmarkLine};

constexpr int ticksPerLabel = 5;
constexpr int majorTickLength = 5;
constexpr int minorTickLength = 2;
constexpr int labelGap = 8;
constexpr int leastStepWithoutFraction = 500;
constexpr int bookmarkTextIndent = 5;
constexpr int bookmarkTextRise = 20;
constexpr int reach = 4000; // Whatever lies further outside the plot is drawn this far outside.
}

// Each initialiser may use the members declared before it: the step needs m_byDistance and
// m_unitsPerTick, so their order in the class matters. Dividing pixels per tick by units per tick
// gives the pixels per label unit from which the step is chosen.
eTimeStrip::eTimeStrip(const eGraphViewport& viewport, const wxRect& rows)
    : m_viewport{viewport}, m_area{graphStyle::plotLeft, 0, rows.width - graphStyle::plotLeft,
                                   rows.height + graphStyle::timeStripHeight},
      m_bottom{rows.height}, m_byDistance{eGraphViewport::isByDistance()},
      m_unitsPerTick{m_byDistance ? eGraphViewport::millimetresPerPosition : 1},
      m_step{timeLabelStep(viewport.pxPerTick() / m_unitsPerTick, m_byDistance)}
{
}

int eTimeStrip::xOfTick(double tick) const
{
    // Limits the pixel before adding the plot's left edge, so far-off ticks cannot overflow a
    // coordinate. In an area 1000 wide, pixel 90000 becomes 5000, which is still outside.
    return m_area.x + std::clamp(saturate<int>(std::floor(m_viewport.pixelOf(tick))), -reach, m_area.width + reach);
}

int eTimeStrip::xOfLabel(int64_t position) const
{
    return xOfTick(static_cast<double>(position) / m_unitsPerTick);
}

// From the last one left of the plot to the first one right of it.
std::vector<int64_t> eTimeStrip::labelPositions() const
{
    // Integer division rounds down to a multiple of the step: with one unit per tick and a step of
    // 500, tick 1234 gives 1000. The list therefore has at least one entry, on which drawLabels
    // relies. The product is formed in 64 bits.
    std::vector<int64_t> positions{int64_t{m_viewport.firstVisibleTick()} * m_unitsPerTick / m_step * m_step};
    // Ends in spite of the limit in xOfTick, since that limit lies beyond the right edge.
    while (xOfLabel(positions.back()) <= m_area.GetRight())
        positions.push_back(positions.back() + m_step);
    return positions;
}

wxRect eTimeStrip::spanRect(double firstTick, double lastTick) const
{
    // A rectangle made from two corners includes both, so equal ticks still give a span one pixel
    // wide, and the height is exactly m_bottom.
    return {wxPoint{xOfTick(firstTick), 0}, wxPoint{xOfTick(lastTick), m_bottom - 1}};
}

void eTimeStrip::drawBookmarks(eGraphCanvas& canvas) const
{
    for (const eLogBookmark& bookmark : theLogStore->bookmarks())
    {
        const wxRect span = spanRect(bookmark.startTick, bookmark.endTick);
        canvas.fillRect(span, bookmarkFill);
        for (const int x : {span.GetLeft(), span.GetRight()})
            canvas.drawPatternedRect({x, 0, 1, span.height}, eGraphCanvas::dashDot, bookmarkLine);
    }
}

void eTimeStrip::drawRangeSelection(eGraphCanvas& canvas) const
{
    if (const std::optional<eTickRange> range = m_viewport.range())
    {
        const wxRect span = spanRect(range->first, range->last);
        canvas.fillRect(span, rangeFill);
        for (const int x : {span.GetLeft(), span.GetRight()})
            canvas.drawSpan(x, 0, span.GetBottom(), graphStyle::text);
    }
}

void eTimeStrip::draw(eGraphCanvas& canvas) const
{
    // Filled before the clip is set, as the strip also runs below the scales left of the plot.
    canvas.fillRect({0, m_bottom, m_area.x + m_area.width, graphStyle::timeStripHeight}, stripBackground);
    canvas.setClip(m_area);
    drawBookmarks(canvas);
    drawRangeSelection(canvas);
    canvas.fillRect({m_area.x, m_bottom, m_area.width, 1}, graphStyle::text);
    for (const int64_t position : labelPositions())
    {
        // The short ticks lie to the left of their label: with a step of 500, label 1000 also gets
        // 900, 800, 700 and 600. This is why the list goes on to one label right of the plot,
        // whose short ticks may still be visible.
        for (int tick = 0; tick < ticksPerLabel; ++tick)
            canvas.drawSpan(xOfLabel(position - m_step * tick / ticksPerLabel), m_bottom,
                            m_bottom + (tick == 0 ? majorTickLength : minorTickLength), graphStyle::text);
        canvas.drawPatternedRect({xOfLabel(position), 0, 1, m_bottom}, eGraphCanvas::dotted, graphStyle::line);
    }
    canvas.clearClip();
}

void eTimeStrip::drawLabels(eGraphLettering& lettering, const eGraphFont& font) const
{
    const auto textOf = [this](int64_t position) {
        const bool showFraction = m_step < leastStepWithoutFraction;
        return m_byDistance ? formatDistance(position, showFraction).Trim(false)
                            : formatTime(position * millisecondsPerTick, showFraction);
    };
    const std::vector<int64_t> positions = labelPositions();

    // Late in a long log the texts can be wider than a step.
    const double stepWidth = m_step * m_viewport.pxPerTick() / m_unitsPerTick;
    // The last text stands for the width of all of them, as later positions tend to need more
    // digits.
    const bool everyOther = font.widthOf(textOf(positions.back())) + labelGap > stepWidth;
    for (const int64_t position : positions)
    {
        const wxString text = textOf(position);
        const int x = xOfLabel(position);
        const int halfWidth = font.widthOf(text) / 2;
        // Whether a label is left out depends on its position and not on its place in the list, so
        // the same labels stay while scrolling: with a step of 500, 1000 is kept and 1500 dropped.
        if (x >= m_area.x && x + halfWidth <= m_area.GetRight() && (!everyOther || position / m_step % 2 == 0))
            lettering.drawText(font, text, {x - halfWidth, m_bottom + majorTickLength}, graphStyle::text);
    }
}

void eTimeStrip::drawTexts(eGraphLettering& lettering, const eGraphResources& resources) const
{
    // Drawn without the clip, because a label at the plot's left edge is centred on it and reaches
    // out to the left.
    drawLabels(lettering, resources.scaleFont);

    lettering.canvas().setClip(m_area);
    for (const eLogBookmark& bookmark : theLogStore->bookmarks())
    {
        // A bookmark that begins left of the plot has its text moved to the plot's edge, so it
        // stays readable while part of the span is visible.
        const wxRect span = spanRect(bookmark.startTick, bookmark.endTick);
        if (span.Intersects(m_area))
            lettering.drawText(resources.scaleFont, bookmark.text,
                               {std::max(span.x, m_area.x) + bookmarkTextIndent, m_bottom - bookmarkTextRise},
                               bookmarkLine);
    }
    lettering.canvas().clearClip();
}
