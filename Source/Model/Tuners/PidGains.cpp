/*
 * Turns measured oscillation or step figures into PID gains, and camshaft gains further into the
 * integers that are stored. Each rule refuses inputs that would make it divide by zero, so a
 * caller must test the optional first. The throttle rule limits its own gains and keeps the
 * unlimited ones beside them, while the two camshaft rules return plain doubles that
 * camshaftGainValues scales and limits.
 */
#include "Model/Tuners/PidGains.h"

#include <algorithm>

namespace
{
constexpr double roughPi = 3.1415;
constexpr double throttleTick = 0.002; // s
constexpr double throttleAmplitudeScale = 8000.0;
constexpr double camshaftGainScale = 1000.0;
constexpr double camshaftGainMax = 65535.0;

ePidGains limitedTo(const ePidGains& gains, double largest)
{
    return {std::clamp(gains.kP, 0.0, largest), std::clamp(gains.kI, 0.0, largest), std::clamp(gains.kD, 0.0, largest)};
}
} // namespace

std::optional<eThrottleGains> throttleGains(uint16_t oscillationPeriod, uint16_t oscillationAmplitude)
{
    if (oscillationPeriod == 0 || oscillationAmplitude == 0)
        return std::nullopt;
    eThrottleGains result;
    result.tU = oscillationPeriod * throttleTick;
    result.kU = throttleAmplitudeScale / (oscillationAmplitude * roughPi);
    const double kP = 0.2 * result.kU;
    // Period 50 and amplitude 100 give tU = 0.1 and kU = 25.46, so kP = 5.09, kI = 101.9 and kD =
    // 0.17.
    result.unlimited = {kP, 2.0 * kP / result.tU, kP * result.tU / 3.0};
    result.limited = limitedTo(result.unlimited, throttleGainMax);
    return result;
}

std::optional<ePidGains> relayGains(uint16_t period, uint16_t amplitude, double range, double d)
{
    if (range == 0.0)
        return std::nullopt;
    const double tu = period / 1000.0;
    // The amplitude as a percentage of the range: 20 (2°) in a range of 500 (50°) gives 2 x 2 = 4.
    const double a = (amplitude / 10.0) * (1000.0 / range);
    if (tu == 0.0 || a == 0.0)
        return std::nullopt;
    const double ku = ((d * 4.0) / 10.0) / (a * roughPi);
    const double p = 4.0 * (ku * 0.2);
    return ePidGains{p, ((p + p) / tu) / 40.0, ((p * tu) / 3.0) * 0.25};
}

std::optional<ePidGains> amigoGains(uint16_t deadTime, uint16_t timeConstant)
{
    const double l = deadTime / 2000.0;
    const double t = timeConstant / 1000.0;
    if (l == 0.0 || t == 0.0)
        return std::nullopt;
    // Dead time 200 and time constant 1000 give l = 0.1 and t = 1, so kP = 4.7, kI = 1.12 and kD =
    // 0.23.
    const double kP = ((t * 0.45) / l + 0.2) * t;
    const double kI = ((l * 10.0) + t) * kP / ((t * 8.0) + (l * 4.0));
    const double kD = ((l * 5.0) * t) * kP / ((l * 3.0) + (t * 10.0));
    return ePidGains{kP, kI, kD};
}

uint16_t camshaftGainValue(double gain)
{
    // Limited while still a double: a large gain times 1000 passes the range of any integer it could be cast to.
    const double scaled = gain * camshaftGainScale;
    // Negated so that NaN also ends as 0; casting it to an integer would be undefined.
    if (!(scaled > 0.0))
        return 0;
    return static_cast<uint16_t>(std::min(scaled, camshaftGainMax));
}

eCamshaftGainValues camshaftGainValues(const ePidGains& gains)
{
    eCamshaftGainValues result;
    result.values = {camshaftGainValue(gains.kP), camshaftGainValue(gains.kI), camshaftGainValue(gains.kD)};
    result.limited = std::ranges::find(result.values, uint16_t{65535}) != result.values.end();
    return result;
}
