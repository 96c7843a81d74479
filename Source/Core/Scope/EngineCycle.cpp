/*
 * Finds one complete engine cycle in a scope recording, gives the edges of a signal their angles
 * within the cycle, and picks a start tooth clear of the edges that wander across tooth 0. The
 * sample range from findEngineCycle feeds cycleEdgeAngles and edgeAnglesToEnd. findStartTooth then
 * compares the edges of one cycle with those of the longer stretch, and prefers a tooth that was
 * seen. Nothing is kept between calls.
 */
#include "Core/Scope/EngineCycle.h"

#include "Common/Numbers.h"
#include "Common/Trace.h"

namespace
{
// No camshaft moves this far: an edge that seems to has passed tooth 0.
constexpr int wrapJump = 6000;

// Kept free between the start tooth and the furthest edge.
constexpr int startMargin = 70;

// The widest gap of a wheel, in teeth.
constexpr int widestGap = 5;

int teethPerCycle(const eScopeData& scope)
{
    return 2 * scope.header()[scopeHeader::teeth];
}

// An edge gets its angle from the numbered teeth on either side of it.
eAngles edgeAngles(std::span<const eScopeSample> samples, int cycleTeeth, eScopeSignal signal)
{
    eAngles angles;
    std::vector<double> pending; // Ticks since the last numbered tooth, like `elapsed`.
    double elapsed = 0;
    int lastTooth = 0;
    for (const eScopeSample& sample : samples)
    {
        if (sample.isEdgeOf(signal))
            pending.push_back(elapsed + sample.delay());
        if (!sample.isPrimaryEdge())
            continue;
        elapsed += sample.delay();
        // The time of an unnumbered tooth stays in `elapsed`, so the interval runs on to the next
        // numbered one.
        if (!sample.hasTooth())
            continue;

        // Numbers start again at 0 with the next cycle: from tooth 118 to tooth 0 of 120 is 2
        // steps, and an edge halfway between them lies at tooth 119.
        const int steps = sample.tooth() - lastTooth + (sample.tooth() < lastTooth ? cycleTeeth : 0);
        for (const double time : pending)
        {
            const double tooth = lastTooth + (elapsed > 0 ? steps * time / elapsed : 0);
            angles.push_back(roundTo<uint16_t>(tooth * cycleAngle / cycleTeeth));
        }
        pending.clear();
        lastTooth = sample.tooth();
        elapsed = 0;
    }
    // Edges after the last numbered tooth are left out, as no tooth ahead bounds them.
    return angles;
}

// How far the edges that crossed tooth 0 got.
struct eCrossings
{
    std::optional<int> advance;
    std::optional<int> retard;
};

eCrossings findCrossings(const eAngles& first, size_t count, const eAngles& all)
{
    eCrossings crossings;
    for (size_t edge = 0; edge < count; ++edge)
    {
        // `all` repeats the same `count` edges in order, so a stride of `count` meets the same
        // edge in each cycle. `first` must hold at least `count` angles.
        for (size_t again = edge; again < all.size(); again += count)
        {
            const int angle = all[again];
            const int moved = first[edge] - angle;
            if (edge == 0)
                debugTrace("tooth 0: %d\n", moved);
            // A first angle of 100 and a later one of 7000 give -6900: the edge went back past
            // tooth 0. The smallest such angle is the furthest advance.
            if (moved < -wrapJump)
                crossings.advance = std::min(crossings.advance.value_or(cycleAngle), angle);
            if (moved > wrapJump)
            {
                debugTrace("ZERO CROSSING tooth %d: %d\n", int(edge), moved);
                crossings.retard = std::max(crossings.retard.value_or(0), angle);
            }
        }
    }
    return crossings;
}
}

std::optional<eEngineCycle> findEngineCycle(const eScopeData& scope, eSeenTeeth& seen)
{
    seen.reset();
    std::optional<size_t> start;
    int lastTooth = 0;
    for (size_t index = 0; index < scope.samples().size(); ++index)
    {
        const eScopeSample& sample = scope.samples()[index];
        const int tooth = sample.tooth();
        if (!sample.isPrimaryEdge() || (sample.marker2() && tooth == eScopeSample::unnumberedTooth))
            continue;

        // A cycle runs from one marked tooth 0 to the next. Numbers may skip upwards, but a
        // repeated one, or a fall to anything but 0, abandons the attempt.
        if (!start)
            start = sample.marker2() && tooth == 0 ? std::optional{index} : std::nullopt;
        else if (!sample.marker2() || tooth >= teethPerCycle(scope) || tooth == lastTooth)
            start.reset();
        else if (tooth > lastTooth)
            seen.set(tooth);
        else if (tooth != 0)
            start.reset();
        else
        {
            seen.set(0);
            return eEngineCycle{*start, index};
        }
        lastTooth = tooth;
    }
    return std::nullopt;
}

std::optional<eEngineCycle> findEngineCycle(const eScopeData& scope)
{
    eSeenTeeth seen;
    return findEngineCycle(scope, seen);
}

eAngles cycleEdgeAngles(const eScopeData& scope, eEngineCycle cycle, eScopeSignal signal)
{
    // The closing tooth 0 is included, since the edges just before it need it for their angles.
    return edgeAngles(scope.samples().subspan(cycle.first, cycle.last - cycle.first + 1), teethPerCycle(scope), signal);
}

eAngles edgeAnglesToEnd(const eScopeData& scope, eEngineCycle cycle, eScopeSignal signal)
{
    return edgeAngles(scope.samples().subspan(cycle.first), teethPerCycle(scope), signal);
}

eStartTooth findStartTooth(const eAngles& first, size_t count, const eAngles& all, int teethPerRevolution,
                           const eSeenTeeth& seen)
{
    const auto [advance, retard] = findCrossings(first, count, all);
    if (advance.has_value() == retard.has_value())
        return {advance ? eStartTooth::eCrossing::Both : eStartTooth::eCrossing::None};

    const int cycleTeeth = 2 * teethPerRevolution;
    const int toothAngle = cycleAngle / cycleTeeth;
    const auto isSeen = [&](int number) { return number >= 0 && number < int(seen.size()) && seen[number]; };

    // In advance the start lies in the cycle before, and its number is negative.
    int tooth =
        advance ? -((cycleAngle + startMargin - *advance) / toothAngle) - 1 : (*retard + startMargin) / toothAngle + 1;
    // Steps away from tooth 0, so the margin only grows. After `widestGap` steps the tooth is
    // taken even if unseen.
    for (int skipped = 0; skipped < widestGap && !isSeen(advance ? tooth + cycleTeeth : tooth); ++skipped)
        tooth += advance ? -1 : 1;

    const int startAngle = tooth * cycleAngle / cycleTeeth;
    if (advance)
        return {eStartTooth::eCrossing::Advance, tooth, startAngle + cycleAngle < first.back()};
    return {eStartTooth::eCrossing::Retard, tooth, first.front() < startAngle};
}
