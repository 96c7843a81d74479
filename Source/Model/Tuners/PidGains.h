// The controller gains that the throttle and camshaft calibrations derive from what the unit measured. Pure rules:
// the constant 3.1415 and the order of operations are those the stored gains have always been computed with.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

struct ePidGains
{
    double kP = 0.0;
    double kI = 0.0;
    double kD = 0.0;
};

// Throttle, from the oscillation of its position loop: period in ticks of 2 ms and the amplitude the unit reports.
// Each gain is limited to 0...255. None when the throttle did not oscillate (a zero period or amplitude).
struct eThrottleGains
{
    double tU = 0.0; // s
    double kU = 0.0;
    ePidGains unlimited;
    ePidGains limited;
};
std::optional<eThrottleGains> throttleGains(uint16_t oscillationPeriod, uint16_t oscillationAmplitude);
constexpr double throttleGainMax = 255.0;

// Camshaft, relay rule: period in ms, amplitude and position range in 0.1 °, relay amplitude d in 0.1 %.
// None when the period, amplitude or range is zero.
std::optional<ePidGains> relayGains(uint16_t period, uint16_t amplitude, double range, double d);

// Camshaft, AMIGO rule: dead time in 0.5 ms, time constant in ms. None when either is zero.
std::optional<ePidGains> amigoGains(uint16_t deadTime, uint16_t timeConstant);

// A camshaft gain as the unit stores it: thousandths, truncated, limited to 0...65535.
uint16_t camshaftGainValue(double gain);

struct eCamshaftGainValues
{
    std::array<uint16_t, 3> values{}; // kP, kI, kD
    bool limited = false;             // one of them is at the largest value
};
eCamshaftGainValues camshaftGainValues(const ePidGains& gains);
