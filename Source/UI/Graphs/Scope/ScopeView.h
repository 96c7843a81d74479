#pragma once

#include "UI/Graphs/Scope/ScopeTrace.h"

// The stretch of a capture that a scope pane shows. Times are in milliseconds; it scrolls by whole ones.
class eScopeView
{
public:
    // In pixels per millisecond.
    double zoom() const { return m_zoom; }
    int range() const { return m_range; }
    int position() const { return m_position; }
    // 0 when the whole range is in view.
    int lastPosition() const;

    // The time at the left edge: the position, unless the view is locked.
    int start() const { return cycleLock ? m_lockedStart : m_position; }
    double timeAt(int x) const { return start() + x / m_zoom; }
    // Held within what can be drawn.
    int pixelAt(double time) const;
    // Between the labels of the time axis.
    int tickStep() const;

    // A view that was fitted to the capture stays so until it is zoomed or scrolled.
    void setWidth(int pixels);
    // Takes the range and the cycle of a new capture.
    void setCapture(const eScopeTrace& trace);

    void zoomBy(int levels);
    void zoomExtents(double cursor1, double cursor2);
    void fitAll();
    // `fitAll`, and then the cycle if the view is locked.
    void fitToCapture();

    void scrollTo(int position);
    void moveBy(int step) { scrollTo(m_position + step); }
    // Follows a drag, and returns how many of its pixels that took.
    int pan(int pixels);

    bool cycleLock = false;

private:
    void setLevel(int index);
    void setLevelBelow(double limit);
    void lockOnCycle();

    int m_width = 0;
    int m_level = 4;
    double m_zoom = 16;
    int m_range = 10;
    int m_position = 0;
    int m_lockedStart = 0;
    std::optional<eTimeSpan> m_cycle;
    bool m_fitted = false;
};
