/*
 * Tracks which part of the log is shown, the cursor and the selected range, and changes them on
 * keyboard and mouse input. The zoom is in pixels per tick, and the scroll position is a share of
 * the scrollable ticks, from which firstVisibleTick is derived. A view at the scroll end therefore
 * stays at the end while the log grows. The zoom must be set before scrollTo, which depends on it.
 * Cursor moves go through setCursor, which also informs the log store and extends a keyboard
 * range.
 */
#include "UI/Graphs/GraphViewport.h"

#include "Common/Numbers.h"
#include "Model/Log/LogStore.h"
#include "UI/Graphs/GraphScales.h"

namespace
{
constexpr double rangeShareOfWidth = 0.95;
constexpr int pixelsPerCursorStep = 2;
constexpr int pixelsPerScreenStep = 10;
constexpr int cursorMargin = 100; // The view scrolls when the cursor comes this near to an edge.

// Above this zoom the view starts a tick earlier.
constexpr double wideTickZoom = 8;

double visibleEnd()
{
    return theLogStore->visibleEndTick();
}

wxString formatPosition(double position)
{
    if (eGraphViewport::isByDistance())
        return formatDistance(saturate<int64_t>(position * eGraphViewport::millimetresPerPosition), true) + "m";
    return formatTime(saturate<int64_t>(position * millisecondsPerTick), true) + "s";
}
}

bool eGraphViewport::isByDistance()
{
    return theLogStore->lapCompareActive() && theLogStore->lapComparison().lapXAxis == eLapXAxis::distance;
}

void eGraphViewport::setWidth(int pixels)
{
    m_width = std::max(pixels, 1);
}

void eGraphViewport::setScrollPosition(double position)
{
    m_scrollPosition = std::clamp(position, 0.0, scrollEnd);
}

int eGraphViewport::scrollableTicks() const
{
    // With 1000 ticks, 300 pixels and a zoom of 2, 150 ticks fit and 850 can be scrolled. A log
    // that fits into the view gives 0.
    return std::max(saturate<int>(visibleEnd() - std::ceil(m_width / m_zoom)) - (m_zoom > wideTickZoom), 0);
}

int eGraphViewport::firstVisibleTick() const
{
    // A whole tick that scrollTo was given must not come back as the one before.
    constexpr double roundingSlack = 1e-6;
    return saturate<int>(scrollableTicks() * m_scrollPosition / scrollEnd + roundingSlack);
}

void eGraphViewport::scrollTo(double firstTick)
{
    // The inverse of firstVisibleTick. The divisor is at least 1, for a log that fits into the
    // view.
    setScrollPosition(firstTick * scrollEnd / std::max(scrollableTicks(), 1));
}

void eGraphViewport::zoom(double factor, bool absolute)
{
    const double anchor = range() ? range()->middle() : m_cursorTick;
    // Taken before the zoom changes, so that the anchor can stay at its pixel: with tick 100 at
    // pixel 50, going from zoom 1 to 2 makes 100 - 50 / 2 = 75 the first tick.
    const double anchorPixel = pixelOf(anchor);
    // A view at the live end keeps its scroll position, and so stays there at the new zoom.
    const bool followsEnd = m_scrollPosition == scrollEnd && anchor >= visibleEnd();
    m_zoom = std::clamp(absolute ? factor : factor * m_zoom, minZoom, maxZoom);
    if (!followsEnd)
        scrollTo(std::round(anchor - anchorPixel / m_zoom));
}

void eGraphViewport::showRange(eTickRange shown)
{
    // A range of 100 ticks in 1000 pixels gives a zoom of 9.5, which leaves 25 pixels on either
    // side. An empty range, which has no length to divide by, gets the greatest zoom.
    m_zoom = shown.length() > 0 ? std::clamp(m_width / shown.length() * rangeShareOfWidth, minZoom, maxZoom) : maxZoom;
    scrollTo(shown.middle() - m_width / m_zoom / 2);
}

bool eGraphViewport::zoomToRange()
{
    const std::optional<eTickRange> selected = range();
    if (!selected)
        return false;
    showRange(*selected);
    // Cleared before the cursor is set, which would otherwise move the end of a keyboard range.
    clearSelection();
    setCursor(selected->middle());
    return true;
}

void eGraphViewport::zoomToSpan(int millimetres)
{
    showRange({0, static_cast<double>(millimetres) / millimetresPerPosition});
}

void eGraphViewport::pan(double pixels)
{
    // Starts from the exact scroll position and not from the whole first tick, so that pans of
    // less than a tick add up.
    scrollTo(scrollableTicks() * m_scrollPosition / scrollEnd + pixels / m_zoom);
    setCursor(cursorInView());
}

double eGraphViewport::cursorInView() const
{
    const double first = firstVisibleTick();
    // The end of the log limits the result last, as a short log ends before the view does.
    return std::min(std::clamp(m_cursorTick, first, first + m_width / m_zoom), visibleEnd());
}

void eGraphViewport::setCursor(double tick)
{
    m_cursorTick = tick;
    // At the end of the view the other panes show its last sample, which the samples that arrive while the view is
    // paused must not replace. Only placeCursor has them follow the live end.
    theLogStore->setCursorTick(std::min(roundTo(tick), theLogStore->visibleEndTick() - 1));
    if (m_rangeState == eRangeState::keyboardRange)
        m_rangeEnd = tick;
}

void eGraphViewport::setCursorAtStart()
{
    setScrollPosition(0);
    setCursor(0);
}

void eGraphViewport::setCursorAtEnd()
{
    // The greatest scroll position, and not a tick, is what makes the view follow new samples.
    setScrollPosition(scrollEnd);
    setCursor(visibleEnd());
}

void eGraphViewport::placeCursor(bool live)
{
    const double lastShown = std::min(firstVisibleTick() + m_width / m_zoom, visibleEnd());
    setCursor(live ? visibleEnd() : std::floor((firstVisibleTick() + lastShown) / 2));
    // Must come after setCursor, which has just tied the store to a fixed sample.
    if (live)
        theLogStore->followLiveEnd();
}

void eGraphViewport::bringCursorIntoView()
{
    const double pixel = pixelOf(m_cursorTick);
    // A cursor that left the view is put in its middle; one inside it does not scroll.
    if (pixel < 0 || pixel > m_width)
        scrollTo(m_cursorTick - m_width / m_zoom / 2);
}

void eGraphViewport::moveCursor(int steps, bool screen, bool withSelection)
{
    // The range starts at the cursor before it moves; setCursor then carries the other end along.
    // Scrolling by screen steps without selection leaves an existing range alone.
    if (withSelection && m_rangeState != eRangeState::keyboardRange)
        startRange(eRangeState::keyboardRange, m_cursorTick);
    else if (!withSelection && !screen)
        clearSelection();

    if (screen)
        return pan(pixelsPerScreenStep * steps);

    // A step is 2 pixels at any zoom, so half a tick at zoom 4.
    const double tick = std::clamp(m_cursorTick + pixelsPerCursorStep * steps / m_zoom, 0.0, visibleEnd());
    // At most half the width, so that the two margins do not overlap in a narrow window.
    const int margin = std::min(cursorMargin, m_width / 2);
    const double pixel = pixelOf(tick);
    if (steps < 0 && pixel < margin)
        scrollTo(tick - margin / m_zoom);
    else if (steps > 0 && pixel > m_width - margin)
        scrollTo(tick - (m_width - margin) / m_zoom);
    setCursor(tick);
}

std::optional<eTickRange> eGraphViewport::range() const
{
    if (m_rangeState == eRangeState::none)
        return std::nullopt;
    // The end lies before the start when the range was drawn to the left.
    return eTickRange{std::min(m_rangeStart, m_rangeEnd), std::max(m_rangeStart, m_rangeEnd)};
}

void eGraphViewport::clearSelection()
{
    m_rangeState = eRangeState::none;
}

void eGraphViewport::startRange(eRangeState state, double tick)
{
    m_rangeState = state;
    m_rangeStart = m_rangeEnd = tick;
}

void eGraphViewport::updateCursorFromMouse(ePointerAction action, int pixel, bool shiftDown)
{
    const double tick = std::min(firstVisibleTick() + std::max(pixel, 0) / m_zoom, visibleEnd());
    if (action == ePointerAction::doubleClick)
    {
        startRange(eRangeState::dragZoom, tick);
        // The release that belongs to the double click must not end the range. It grows with the
        // mouse until the release after that.
        m_ignoreNextUp = true;
    }
    else if (action == ePointerAction::release)
    {
        if (!std::exchange(m_ignoreNextUp, false))
            endMouseRange(shiftDown);
        return;
    }
    else if (m_rangeState != eRangeState::dragZoom)
    {
        // Without a range being drawn by double click, mere movement changes nothing.
        if (action == ePointerAction::move)
            return;
        if (!shiftDown)
            clearSelection();
        else if (m_rangeState != eRangeState::shiftRange)
            startRange(eRangeState::shiftRange, tick);
    }
    m_rangeEnd = tick;
    setCursor(tick);
}

void eGraphViewport::endMouseRange(bool shiftDown)
{
    const bool drawn = m_rangeState == eRangeState::shiftRange || m_rangeState == eRangeState::dragZoom;
    // A range shorter than a tick is dropped, so a click with Shift leaves none behind. Testing
    // `drawn` first ensures that there is a range to measure.
    if (!drawn || range()->length() < 1)
        clearSelection();
    else if (m_rangeState == eRangeState::dragZoom && !shiftDown)
        zoomToRange();
    else
        m_rangeState = eRangeState::kept;
}

const wxString& eGraphViewport::zoomText() const
{
    constexpr double finestWithoutDecimals = 12.5;
    // The text is formatted again only when the zoom has changed.
    if (m_zoomText.empty() || m_zoomOfText != m_zoom)
    {
        const double percent = m_zoom * 100;
        // A zoom of 0.125 reads "zoom: 12.5%", one of 0.5 "zoom: 50%".
        const bool whole = percent > finestWithoutDecimals || percent == std::floor(percent);
        m_zoomText = wxString::Format(whole ? "zoom: %.0f%%" : "zoom: %.1f%%", percent);
        m_zoomOfText = m_zoom;
    }
    return m_zoomText;
}

std::array<wxString, 2> eGraphViewport::cursorTexts() const
{
    if (const std::optional<eTickRange> selected = range())
        return {"S: " + formatPosition(selected->first), "L: " + formatPosition(selected->length())};
    // The sample that the other panes show: a whole tick, and at the end of the view the last one.
    const double shown =
        isByDistance() ? m_cursorTick : std::max(std::min(std::round(m_cursorTick), visibleEnd() - 1), 0.0);
    return {"C: " + formatPosition(shown), {}};
}
