/*
 * Maps the capture's time to the pixels of the graph, from a zoom in pixels per millisecond and a
 * start in whole milliseconds. Zooming to a level, a range or a cycle ends in scrollTo, which
 * keeps the start within the range and clears the fitted state; while that state holds, setWidth
 * fits the capture again.
 */
#include "UI/Graphs/Scope/ScopeView.h"

#include "Common/Numbers.h"

namespace
{
constexpr double zoomLevels[] = {1, 2, 4, 8, 16, 32, 64, 128, 250, 500, 1000, 2000, 4000};
constexpr double leastZoom = 0.1;

// The range is this much longer than the capture. A file can claim more than a scroll bar can count.
constexpr double rangeMargin = 1.1;
constexpr double longestRange = 1e9;

// Shares of the width.
constexpr double extentsShare = 0.75;
constexpr double captureShare = extentsShare / 0.9;
constexpr double cycleShare = 0.7;

constexpr double furthestPixel = 30'000;

struct eTickStep
{
    double upToZoom;
    int step;
};

constexpr eTickStep tickSteps[] = {{1, 100}, {2, 50}, {5, 20}, {10, 10}, {40, 5}, {80, 2}};
}

int eScopeView::lastPosition() const
{
    const int visible = static_cast<int>(m_width / m_zoom);
    return std::max(m_range - std::max(visible, 1), 0);
}

int eScopeView::pixelAt(double time) const
{
    // Clamped before rounding, since a far time at a high zoom could overflow an int.
    return roundTo(std::clamp((time - start()) * m_zoom, -furthestPixel, furthestPixel));
}

int eScopeView::tickStep() const
{
    const auto* row = std::ranges::lower_bound(tickSteps, m_zoom, {}, &eTickStep::upToZoom);
    return row != std::end(tickSteps) ? row->step : 1;
}

void eScopeView::setWidth(int pixels)
{
    m_width = pixels;
    if (m_fitted)
        fitToCapture();
    else
        scrollTo(m_position);
}

void eScopeView::setCapture(const eScopeTrace& trace)
{
    m_range = static_cast<int>(std::ceil(std::min(std::max(trace.length(), 1.0) * rangeMargin, longestRange)));
    m_cycle = trace.findCycle();
    scrollTo(m_position);
}

void eScopeView::setLevel(int index)
{
    m_level = std::clamp<int>(index, 0, std::size(zoomLevels) - 1);
    m_zoom = zoomLevels[m_level];
}

void eScopeView::setLevelBelow(double limit)
{
    // The greatest level strictly under the limit, so 8 gives 4; a limit of 1 or less ends on the
    // first level.
    setLevel(std::ranges::lower_bound(zoomLevels, limit) - std::begin(zoomLevels) - 1);
}

void eScopeView::zoomBy(int levels)
{
    setLevel(m_level + levels);
    scrollTo(m_position);
}

void eScopeView::zoomExtents(double cursor1, double cursor2)
{
    if (cursor1 == cursor2)
        return;
    setLevelBelow(extentsShare * m_width / std::abs(cursor2 - cursor1));
    // Centres the range: cursors at 100 and 200 in a width of 1000 give zoom 4, so 250 ms are
    // visible and the start is (300 - 250) / 2 = 25.
    scrollTo(roundTo((cursor1 + cursor2 - m_width / m_zoom) / 2));
}

void eScopeView::fitAll()
{
    setLevelBelow(captureShare * m_width / (m_range / rangeMargin));
    scrollTo(0);
}

void eScopeView::fitToCapture()
{
    fitAll();
    if (cycleLock)
        lockOnCycle();
    // Set last, as each scrollTo on the way clears it.
    m_fitted = true;
}

void eScopeView::lockOnCycle()
{
    if (!m_cycle)
        return;
    // This zoom may lie between the levels; m_level stays as it was, and zoomBy goes on from
    // there.
    if (const double zoom = cycleShare * m_width / (m_cycle->end - m_cycle->start); zoom > leastZoom)
        m_zoom = zoom;
    m_lockedStart = static_cast<int>(std::min(m_cycle->start - cycleLeadIn, longestRange));
    scrollTo(m_lockedStart);
}

void eScopeView::scrollTo(int position)
{
    m_position = std::clamp(position, 0, lastPosition());
    m_fitted = false;
}

int eScopeView::pan(int pixels)
{
    // Truncating a zoom below 1 would give a zero divisor. A drag of 20 pixels at zoom 8 makes 2
    // steps and returns 16, so the caller can carry over the other 4.
    const double pixelsPerStep = m_zoom < 1 ? m_zoom : std::trunc(m_zoom);
    const int steps = static_cast<int>(pixels / pixelsPerStep);
    moveBy(-steps);
    return roundTo(steps * pixelsPerStep);
}
