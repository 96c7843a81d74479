/*
 * Keeps a square grid of trims as 32-bit integers in the caller's bytes and, while enabled, moves
 * one entry a call towards the lacking fuel. The settings must be read first, since learning
 * starts disabled.
 */
#include "Simulator/FuelTrimLearner.h"

#include "Common/Numbers.h"

#include <algorithm>

namespace
{
constexpr int trimsPerAxis = 16;
constexpr double rawPerPercent = 1e7;

// The learning rate is the share of the error that is taken over in this time.
constexpr double learningSeconds = 0.04;
} // namespace

void eFuelTrimLearner::readSettings(const eUnitMemory& memory)
{
    const auto setting = [&](const std::string& id) {
        return eByteReader{memory.variable("fuel/longTermTrim/" + id)}.u8();
    };
    m_enabled = setting("enable") != 0;
    m_ratePerSecond = setting("learningRate") / 100.0 / learningSeconds;
    m_limit = setting("correctionLimit");
}

double eFuelTrimLearner::learn(eTablePlace place, double lackingFuel, double seconds)
{
    if (!m_enabled)
        return 0;

    // Entries lie row by row: y = 1 and x = 0.2 give 15 × 16 + 3 = 243.
    const int entry = roundTo(place.y * (trimsPerAxis - 1)) * trimsPerAxis + roundTo(place.x * (trimsPerAxis - 1));
    uint8_t* stored = &m_trims[entry * sizeof(int32_t)];
    double trim = static_cast<int32_t>(loadU32(stored)) / rawPerPercent;
    // With a learning rate of 100, a step of 0.002 s takes over 5% of the error.
    trim = std::clamp(std::lerp(trim, lackingFuel, m_ratePerSecond * seconds), -m_limit, m_limit);
    storeU32(stored, static_cast<uint32_t>(roundTo<int32_t>(trim * rawPerPercent)));
    return trim;
}
