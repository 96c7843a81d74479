/*
 * Turns the check voltages recorded over the throttle position into the curve to store, with fewer
 * points where the tolerances allow it. fitCheckSignalCurve() tries one line first, then two
 * segments, and otherwise keeps the measured points. Whatever remains must begin and end near a
 * voltage extreme that the signal reached, or an error text is returned instead of a curve. The
 * valid-voltage window comes from the same two extremes.
 */
#include "Model/Tuners/CheckSignalCurve.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// The deviations are kept in single precision, so the thresholds are the single-precision values too.
constexpr float linearTolerance = 0.02f;
constexpr float kneeTolerance = 0.025f;
constexpr double endTolerance = 0.1; // V

// |line - y| / range, with the signed difference rounded to single precision first.
double relativeDeviation(double line, double y, double range)
{
    return std::fabs(static_cast<float>(line - y)) / range;
}

bool nearEither(double voltage, double checkMin, double checkMax)
{
    // Either extreme will do, so a check signal that falls while the throttle opens is accepted
    // like one that rises.
    return std::fabs(voltage - checkMax) <= endTolerance || std::fabs(voltage - checkMin) <= endTolerance;
}

wxString endError(const char* position, double voltage, double checkMin, double checkMax)
{
    return wxString::Format("Check signal voltage for %s position (%.3f V) is not equal to minimum (%.3f V) neither "
                            "maximum (%.3f V) sensor reachable voltage.\r\nSwap the 'Main signal / Input' with 'Check "
                            "signal / Input'.",
                            position, voltage, checkMin, checkMax);
}
} // namespace

// A lowest voltage of 0.05 V gives 0, 0.2 V gives 0.05 V and 0.7 V gives 0.5 V.
double validVoltageMin(double lowest)
{
    if (lowest < 0.1)
        return 0.0;
    if (lowest < 0.25)
        return 0.05;
    return lowest - 0.2;
}

// Mirrors the lower limit at the 5 V end: 4.95 V gives 5.0 V, 4.8 V gives 4.95 V and 4.5 V gives
// 4.7 V.
double validVoltageMax(double highest)
{
    if (highest + 0.1 >= 5.0)
        return 5.0;
    if (highest + 0.25 >= 5.0)
        return 4.95;
    return highest + 0.2;
}

eValidVoltage validVoltageWindow(double lowest, double highest)
{
    return {validVoltageMin(lowest), validVoltageMax(highest)};
}

bool fitLinear(eCheckPoints& points, double range)
{
    if (points.size() <= 2)
        return false;
    const auto [x1, y1] = *points.begin();
    const auto [x2, y2] = *points.rbegin();
    const double m = (y2 - y1) / (x2 - x1);
    const double b = y1 - x1 * m;
    // The comparison is negated so that a deviation that is not a number also rejects the line.
    for (const auto& [x, y] : points)
        if (!(relativeDeviation(b + m * x, y, range) <= linearTolerance))
            return false;
    // The line is extended to the full travel: (2, 0.58) and (98, 4.42) have a slope of 0.04 and
    // become (0, 0.5) and (100, 4.5).
    points = {{0.0, b}, {100.0, b + 100.0 * m}};
    return true;
}

bool reduceToThreePoints(eCheckPoints& points, double range)
{
    if (points.size() < 4)
        return false;
    const auto [x1, y1] = *points.begin();
    const auto [x2, y2] = *points.rbegin();
    const double m = (y2 - y1) / (x2 - x1);
    const double y0 = y1 - x1 * m;
    const double y100 = y0 + 100.0 * m;

    const auto first = points.begin();
    const auto last = std::prev(points.end());
    std::optional<eCheckPoints::const_iterator> chosen;
    float chosenError = 0.0f;
    // A knee is tried at the interior points. Its segments run from the extrapolated 0 % end to it
    // and on to the 100 % end, and its error is the largest deviation of the interior points
    // between. On equal errors the earlier knee stays.
    for (auto knee = std::next(first); knee != last; ++knee)
    {
        const auto [ox, oy] = *knee;
        float error = 0.0f;
        bool rejected = false;
        const double slope1 = (oy - y0) / ox;
        for (auto p = std::next(first); p != knee && !rejected; ++p)
        {
            const auto deviation = static_cast<float>(relativeDeviation(y0 + slope1 * p->first, p->second, range));
            error = std::max(error, deviation);
            rejected = deviation > kneeTolerance;
        }
        const double slope2 = (y100 - oy) / (100.0 - ox);
        const double offset2 = oy - ox * slope2;
        for (auto p = std::next(knee); p != last && !rejected; ++p)
        {
            const auto deviation = static_cast<float>(relativeDeviation(offset2 + slope2 * p->first, p->second, range));
            error = std::max(error, deviation);
            rejected = deviation > kneeTolerance;
        }
        if (!rejected && error < kneeTolerance && (!chosen || error < chosenError))
        {
            chosen = knee;
            chosenError = error;
        }
    }
    if (!chosen)
        return false;
    // The knee is copied out before the assignment below destroys the map node that it points to.
    const auto [kx, ky] = **chosen;
    points = {{0.0, y0}, {kx, ky}, {100.0, y100}};
    return true;
}

eCheckSignalFit fitCheckSignalCurve(eCheckPoints points, double checkMin, double checkMax)
{
    const double range = checkMax - checkMin;
    if (points.empty() || !(range > 0.0))
        return {std::nullopt, wxString::Format("The check signal did not change during the calibration (%.3f V to "
                                               "%.3f V).\r\nCheck the wiring of 'Check signal / Input'.",
                                               checkMin, checkMax)};
    if (!fitLinear(points, range))
        reduceToThreePoints(points, range);

    const double at100 = points.rbegin()->second;
    if (!nearEither(at100, checkMin, checkMax))
        return {std::nullopt, endError("100%", at100, checkMin, checkMax)};
    const double at0 = points.begin()->second;
    if (!nearEither(at0, checkMin, checkMax))
        return {std::nullopt, endError("0%", at0, checkMin, checkMax)};
    return {eCheckSignalCurve{std::move(points), validVoltageWindow(checkMin, checkMax)}, {}};
}
