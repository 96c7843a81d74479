// The check signal's expected-voltage curve that a throttle calibration stores, fitted from the voltages recorded at
// each position, and the valid-voltage window written beside a signal's calibration.
#pragma once

#include <map>
#include <optional>

#include <wx/string.h>

// Throttle position in percent -> check signal voltage. The first voltage recorded at a position is kept.
using eCheckPoints = std::map<double, double>;

// The limits of the valid-voltage window of a signal whose lowest and highest reachable voltages are given.
double validVoltageMin(double lowest);
double validVoltageMax(double highest);

struct eValidVoltage
{
    double min = 0.0;
    double max = 0.0;

    // Too close to a supply rail for a fault to be told from a position.
    bool touchesRails() const { return min < 0.05 || max > 4.95; }
};
eValidVoltage validVoltageWindow(double lowest, double highest);

// Replaces more than two points by the line through the first and last when all lie within 2 % of the range of it.
// True when it did.
bool fitLinear(eCheckPoints& points, double range);

// Replaces four or more points by two segments that meet at the interior point that fits best within 2.5 % of the
// range. True when it did.
bool reduceToThreePoints(eCheckPoints& points, double range);

// The curve to store, and its valid-voltage window.
struct eCheckSignalCurve
{
    eCheckPoints points;
    eValidVoltage valid;
};

// The final curve from the recorded points and the lowest and highest check voltage seen: a line, two segments, or
// the points as measured. Its ends must lie at the reachable extremes. The text says why not, when it does not.
struct eCheckSignalFit
{
    std::optional<eCheckSignalCurve> curve;
    wxString error;
};
eCheckSignalFit fitCheckSignalCurve(eCheckPoints points, double checkMin, double checkMax);
