#pragma once

#include "UI/Graphs/Scope/ScopeEvents.h"

// Times are milliseconds from the start of the capture.
struct eScopePulse
{
    double start = 0;
    double end = 0;
    double period = 0;            // Since the end of the row's previous pulse.
    std::optional<double> factor; // On the secondary trigger: this period over the one before.
    std::optional<int> tooth;
    bool marker1 = false;
    bool marker2 = false;
};

struct eScopeRow
{
    std::vector<eScopePulse> pulses;
    bool inverted = false;
};

// In degrees.
struct eCrankAngle
{
    double wholeCycles = 0;
    double inCycle = 0;

    double total() const { return wholeCycles + inCycle; }
};

struct eTimeSpan
{
    double start = 0;
    double end = 0;
};

// A capture decoded for the screen: a row for each signal, and one for the events.
class eScopeTrace
{
public:
    static constexpr int rowCount = 7;
    static constexpr int eventRow = rowCount - 1;

    eScopeTrace() = default;
    explicit eScopeTrace(const eScopeData& scope);

    const eScopeRow& row(int index) const { return m_rows.at(index); }
    const std::vector<eScopePulse>& primaryPulses() const { return m_rows.front().pulses; }
    const std::vector<eScopeEventBar>& events() const { return m_events; }

    double length() const { return primaryPulses().empty() ? 0 : primaryPulses().back().end; }

    // Without the start of the capture, where a cranking engine is at its slowest; 0 for a short capture.
    double longestPrimaryPeriod() const { return m_longestPrimaryPeriod; }

    // Between the numbered teeth around that time; 0 in the cycle where there are none.
    eCrankAngle angleAtTime(double time) const;

    // The bounds count, and may come in either order.
    int countPrimaryEdges(double from, double to) const;

    // The first whole engine cycle that has room before it.
    std::optional<eTimeSpan> findCycle() const;

    // What is shown beside the mouse; the lines that describe a range come first.
    struct eReadout
    {
        std::vector<wxString> range;
        std::vector<wxString> plain;
    };
    eReadout readout(double cursor1, double cursor2, double mouseTime) const;

private:
    void addPulse(const eScopeSample& sample, double start, double end);
    void addFactors();

    std::array<eScopeRow, rowCount> m_rows;
    std::vector<eScopeEventBar> m_events;
    double m_longestPrimaryPeriod = 0;
    int m_teeth = 0;
    int m_revolutionsPerCycle = 2;
};

// How much of the capture a view that is locked on a cycle shows before it, in milliseconds.
constexpr int cycleLeadIn = 10;
