#pragma once

#include <wx/string.h>

#include <array>
#include <optional>

// A stretch of the log, its ends in order.
struct eTickRange
{
    double first = 0;
    double last = 0;

    double length() const { return last - first; }
    double middle() const { return (first + last) / 2; }
    bool operator==(const eTickRange&) const = default;
};

// What the left button and the pointer do over the plot.
enum class ePointerAction
{
    move,
    drag, // A press, or a move with the button held.
    release,
    doubleClick
};

// Which part of the log store the graph log shows, with the time cursor and the selected range. Positions are ticks,
// or units of 100 mm while laps are compared by distance. Pixels count from the left edge of the plot.
class eGraphViewport
{
public:
    static constexpr double minZoom = 1.0 / 512;
    static constexpr double maxZoom = 16;
    static constexpr double scrollEnd = 10000;
    static constexpr int millimetresPerPosition = 100;

    static bool isByDistance();

    int width() const { return m_width; }
    void setWidth(int pixels);

    double pxPerTick() const { return m_zoom; }
    void setZoom(double pxPerTick) { m_zoom = pxPerTick; }

    // From 0, the start of the log at the left edge, to scrollEnd, its end at the right edge.
    double scrollPosition() const { return m_scrollPosition; }
    void setScrollPosition(double position);

    int firstVisibleTick() const;
    double pixelOf(double tick) const { return (tick - firstVisibleTick()) * m_zoom; }

    // Keeps the cursor, or the middle of the range, at its pixel.
    void zoom(double factor, bool absolute = false);
    // False without a range.
    bool zoomToRange();
    void zoomToSpan(int millimetres);
    // Moves the view, and the cursor as far as it must to stay in it.
    void pan(double pixels);

    double cursorTick() const { return m_cursorTick; }
    // Also moves the log store's cursor, which the other panes show.
    void setCursor(double tick);
    void setCursorAtStart();
    void setCursorAtEnd();
    // At the live end, where the other panes show the newest values; or else in the middle of the data shown.
    void placeCursor(bool live);
    void moveCursor(int steps, bool screen, bool withSelection);
    // Scrolls the cursor into the middle of the view when the view does not show it; the cursor stays.
    void bringCursorIntoView();

    std::optional<eTickRange> range() const;
    void clearSelection();
    void updateCursorFromMouse(ePointerAction action, int pixel, bool shiftDown);

    const wxString& zoomText() const;
    // "C: " and the cursor; or "S: " and "L: " with the start and the length of the range.
    std::array<wxString, 2> cursorTexts() const;

private:
    enum class eRangeState
    {
        none,
        kept,
        keyboardRange, // Follows the cursor.
        shiftRange,    // Follows a drag with Shift.
        dragZoom       // Follows the pointer from a double click to the next click.
    };

    int scrollableTicks() const;
    void scrollTo(double firstTick);
    void showRange(eTickRange shown);
    double cursorInView() const;
    void startRange(eRangeState state, double tick);
    void endMouseRange(bool shiftDown);

    int m_width = 1;
    double m_zoom = 1;
    double m_scrollPosition = scrollEnd;
    double m_cursorTick = 0;
    eRangeState m_rangeState = eRangeState::none;
    double m_rangeStart = 0; // The two ends in the order in which they were made.
    double m_rangeEnd = 0;
    bool m_ignoreNextUp = false;
    // The tool bar asks for the zoom's text at every refresh, and the zoom seldom changes.
    mutable double m_zoomOfText = 0;
    mutable wxString m_zoomText;
};
