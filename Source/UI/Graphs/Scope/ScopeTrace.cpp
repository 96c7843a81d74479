/*
 * Turns a recorded capture into rows of pulses and a list of event bars, timed in milliseconds,
 * and answers what is asked about them: angle, edge count, first cycle, and the text of the
 * readout. The constructor decodes everything in one pass over the samples, and the factors follow
 * once the rows are complete. The queries change nothing; they count on the primary row being in
 * order of time.
 */
#include "UI/Graphs/Scope/ScopeTrace.h"

#include "Common/Text.h"

namespace
{
constexpr size_t settlingSamples = 120;
constexpr double shortestCycleMs = 6;
constexpr double msPerMinute = 60'000;
constexpr int revolution = 360;
}

eScopeTrace::eScopeTrace(const eScopeData& scope)
    : m_teeth{scope.header()[scopeHeader::teeth]}, m_revolutionsPerCycle{
                                                       scope.header()[scopeHeader::halfCycleNumbers] ? 1 : 2}
{
    for (int index = 0; index < rowCount; ++index)
        m_rows[index].inverted = scope.header()[scopeHeader::rowTable + 2 * index + 1] & 1;

    eScopeEventPairing pairing{scope.header()};
    int64_t lastPrimaryEdge = 0;
    for (size_t index = 0; index < scope.samples().size(); ++index)
    {
        // Every delay counts from the latest primary edge, not from the sample before, so
        // lastPrimaryEdge may only move on after this sample is placed. With an edge at tick 1000,
        // delays of 300 and 500 put two samples at 1300 and 1500.
        const eScopeSample& sample = scope.samples()[index];
        const int64_t now = lastPrimaryEdge + sample.delay();
        const double start = (now - sample.duration()) / eScopeSample::ticksPerMs;
        const double end = now / eScopeSample::ticksPerMs;
        if (!sample.isEvent())
            addPulse(sample, start, end);
        else if (auto bar = pairing.add(sample, {start, end}))
            m_events.push_back(std::move(*bar));

        if (sample.isPrimaryEdge())
            lastPrimaryEdge = now;
        // Reads the period of the pulse that addPulse has just appended to the first row, so it
        // has to come after that call.
        if (sample.isPrimaryEdge() && index > settlingSamples)
            m_longestPrimaryPeriod = std::max(m_longestPrimaryPeriod, primaryPulses().back().period);
    }
    addFactors();
}

void eScopeTrace::addPulse(const eScopeSample& sample, double start, double end)
{
    const auto index = static_cast<size_t>(sample.signal());
    if (index >= m_rows.size())
        return;
    std::vector<eScopePulse>& pulses = m_rows[index].pulses;
    pulses.push_back({.start = start,
                      .end = end,
                      .period = end - (pulses.empty() ? 0 : pulses.back().end),
                      .tooth = sample.hasTooth() ? std::optional<int>{sample.tooth()} : std::nullopt,
                      .marker1 = sample.marker1(),
                      .marker2 = sample.marker2()});
}

// Pulses that begin before the capture are passed over, and the first one that counts only sets
// the base: periods of 2, 2 and 3 give no factor, 1 and 1.5.
void eScopeTrace::addFactors()
{
    double previousPeriod = 0;
    for (eScopePulse& pulse : m_rows[static_cast<size_t>(eScopeSignal::SecondaryTrigger)].pulses)
    {
        if (pulse.start < 0)
            continue;
        if (previousPeriod > 0)
            pulse.factor = pulse.period / previousPeriod;
        previousPeriod = pulse.period;
    }
}

eCrankAngle eScopeTrace::angleAtTime(double time) const
{
    if (m_teeth == 0)
        return {};

    eCrankAngle angle;
    double lastTime = 0;
    int lastTooth = 0;
    for (const eScopePulse& pulse : primaryPulses())
    {
        if (!pulse.tooth)
            continue;
        // The numbers start again after a cycle, so a fall means a wrap, and the steps across it
        // get a full cycle of teeth added. With 60 teeth and two revolutions, from tooth 117 to 0
        // is 0 - 117 + 120 = 3 steps; halfway between them the angle is (1.5 + 117) * 360 / 60 =
        // 711.
        const bool wraps = *pulse.tooth < lastTooth;
        if (time > lastTime && time <= pulse.end)
        {
            const int steps = *pulse.tooth - lastTooth + (wraps ? m_revolutionsPerCycle * m_teeth : 0);
            angle.inCycle = ((time - lastTime) / (pulse.end - lastTime) * steps + lastTooth) * revolution / m_teeth;
            break;
        }
        // A time before the capture is before every wrap.
        if (time <= lastTime)
            break;
        angle.wholeCycles += wraps ? m_revolutionsPerCycle * revolution : 0;
        lastTime = pulse.end;
        lastTooth = *pulse.tooth;
    }
    return angle;
}

int eScopeTrace::countPrimaryEdges(double from, double to) const
{
    return std::ranges::upper_bound(primaryPulses(), std::max(from, to), {}, &eScopePulse::end) -
           std::ranges::lower_bound(primaryPulses(), std::min(from, to), {}, &eScopePulse::end);
}

std::optional<eTimeSpan> eScopeTrace::findCycle() const
{
    const auto beginsCycle = [](const eScopePulse& pulse) {
        return pulse.end >= cycleLeadIn && pulse.marker1 && pulse.marker2 && pulse.tooth == 0;
    };
    const auto none = primaryPulses().end();
    const auto first = std::ranges::find_if(primaryPulses(), beginsCycle);
    const auto second = first == none ? none : std::find_if(first + 1, none, beginsCycle);
    if (second == none || second->end - first->end <= shortestCycleMs)
        return std::nullopt;
    return eTimeSpan{first->end, second->end};
}

eScopeTrace::eReadout eScopeTrace::readout(double cursor1, double cursor2, double mouseTime) const
{
    // Equal cursors span no range, and the division by duration below would be by zero.
    if (cursor1 == cursor2)
        return {.plain = {wxString::Format(" t = %.3f ms", mouseTime),
                          wxString::Format(L" α = %.2f °", angleAtTime(mouseTime).inCycle)}};

    const double duration = std::abs(cursor2 - cursor1);
    const eCrankAngle angle1 = angleAtTime(cursor1);
    const eCrankAngle angle2 = angleAtTime(cursor2);
    const int edges = countPrimaryEdges(cursor1, cursor2);
    // RPM takes the range as one revolution: 20 ms gives 3000. The totals include whole cycles, so
    // the angle between the cursors holds across a wrap.
    return {.range = {wxString::Format(" t = %.3f - %.3f ms", cursor1, cursor2),
                      wxString::Format(L" Δt = %.3f ms", duration),
                      wxString::Format(L" α = %.2f - %.2f °", angle1.inCycle, angle2.inCycle),
                      wxString::Format(L" Δα = %.2f °", angle2.total() - angle1.total())},
            .plain = {wxString::Format(" RPM = %.1f", msPerMinute / duration),
                      wxString::Format(" %d primary %s", edges, chooseSingularPlural(edges, "signal", "signals"))}};
}
