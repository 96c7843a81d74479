// Finds an engine cycle in a scope capture and the crank angles of the camshafts' teeth in it. Angles are in tenths of
// a degree after tooth 0 of the primary trigger.
#pragma once

#include "Core/Scope/ScopeData.h"

#include <bitset>
#include <optional>

constexpr int cycleAngle = 7200;

using eAngles = std::vector<uint16_t>;

// By tooth number. A tooth that the wheel lacks is never seen.
using eSeenTeeth = std::bitset<256>;

// Sample indexes: of one tooth 0, and of the next.
struct eEngineCycle
{
    size_t first = 0;
    size_t last = 0;
};

// The first cycle through which the unit stayed synchronised.
std::optional<eEngineCycle> findEngineCycle(const eScopeData& scope, eSeenTeeth& seen);
std::optional<eEngineCycle> findEngineCycle(const eScopeData& scope);

// The edges of a signal within the cycle, and from its start to the end of the capture.
eAngles cycleEdgeAngles(const eScopeData& scope, eEngineCycle cycle, eScopeSignal signal);
eAngles edgeAnglesToEnd(const eScopeData& scope, eEngineCycle cycle, eScopeSignal signal);

// Where the count of a camshaft's angle has to start so that none of its teeth crosses that point as it moves.
struct eStartTooth
{
    enum class eCrossing
    {
        None,
        Advance,
        Retard,
        Both,
    };

    eCrossing crossing = eCrossing::None; // How a tooth crosses tooth 0.
    int tooth = 0;
    bool mayOverlap = false; // The tooth at the other end of the cycle lies beyond the new start.
};

// `first` holds one cycle's edges, of which `count` are used, and `all` those of every cycle in a row.
eStartTooth findStartTooth(const eAngles& first, size_t count, const eAngles& all, int teethPerRevolution,
                           const eSeenTeeth& seen);
