// Learns the long-term fuel trims while "fuel/longTermTrim/enable" is on: 16 x 16 of them, spread evenly over the bins
// of the volumetric-efficiency table.
#pragma once

#include "Simulator/UnitMemory.h"
#include "Simulator/UnitTable.h"

class eFuelTrimLearner
{
public:
    // The trims lie at the start of the bytes, which outlive the learner.
    explicit eFuelTrimLearner(eMutableByteSpan trims) : m_trims{trims} {}

    void readSettings(const eUnitMemory& memory);

    // Moves the trim nearest to the operating point towards the fuel that is lacking there, and returns it. In percent.
    double learn(eTablePlace place, double lackingFuel, double seconds);

private:
    eMutableByteSpan m_trims;
    bool m_enabled = false;
    double m_ratePerSecond = 0;
    double m_limit = 0;
};
