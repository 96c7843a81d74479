/*
 * Turns a factor and an offset given as doubles into the whole numbers of a CANX channel, and a
 * name into an id that none before it has. canxScaling settles the decimal places first, because
 * the fraction and the offset are both taken at that scale; nearestFraction then finds the
 * multiplier and divider. distinctCanxId keeps its state in the caller's set, so calls that share
 * a set get distinct ids.
 */
#include "Model/CanFiles/CanxLayout.h"

#include "Common/Numbers.h"
#include "Model/CanFiles/CanxDocument.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr int maxDecimalPlaces = 3;
constexpr double closeEnough = 1e-9;
constexpr int64_t maxDivider = 1'000'000;

bool closeTo(double value, double target)
{
    return std::fabs(value - target) <= closeEnough * std::max(1.0, std::fabs(target));
}

// The nearest fraction with a divider up to maxDivider and a multiplier that an int holds, by continued fractions.
std::pair<int, int> nearestFraction(double value)
{
    const double magnitude = std::fabs(value);
    int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
    double rest = magnitude;
    std::pair<int64_t, int64_t> best{saturate<int>(std::round(magnitude)), 1};
    for (int step = 0; step < 40; ++step)
    {
        const double whole = std::floor(rest);
        if (whole > INT32_MAX)
            break;
        const auto a = static_cast<int64_t>(whole);
        // `a` and p1 are both at most INT32_MAX, so the products fit 64 bits before they are
        // tested. For 0.25 the steps give 0/1, then 1/4.
        const int64_t p2 = a * p1 + p0, q2 = a * q1 + q0;
        if (q2 > maxDivider || p2 > INT32_MAX)
            break;
        best = {p2, q2};
        if (closeTo(static_cast<double>(p2) / static_cast<double>(q2), magnitude) || rest - whole < 1e-12)
            break;
        rest = 1 / (rest - whole);
        p0 = p1, q0 = q1, p1 = p2, q1 = q2;
    }
    const auto sign = value < 0 ? -1 : 1;
    return {static_cast<int>(sign * best.first), static_cast<int>(best.second)};
}
} // namespace

eCanxScaling canxScaling(double factor, double offset)
{
    eCanxScaling scaling;
    // Enough decimals to show a step of the factor, and those that the offset has.
    int places = 0;
    while (places < maxDecimalPlaces && factor != 0 && std::fabs(factor) * decimalScale(places) < 1 - closeEnough)
        ++places;
    // Goes on from the places that the factor needed. Factor 0.25 with offset -1.25 needs 1 place
    // for the factor and 2 for the offset, which gives 25/1 and the offset -125.
    while (places < maxDecimalPlaces &&
           !closeTo(offset * decimalScale(places), std::round(offset * decimalScale(places))))
        ++places;
    scaling.decimalPlaces = places;
    const auto [multiplier, divider] = nearestFraction(factor * decimalScale(places));
    scaling.multiplier = multiplier;
    scaling.divider = divider;
    scaling.offset = roundTo<int>(offset * decimalScale(places));
    return scaling;
}

wxString distinctCanxId(const wxString& name, std::set<wxString>& used)
{
    // UTF-16 code units: characters beyond the basic plane count twice.
    const auto cut = [](const wxString& text, size_t units) {
        wxString result;
        size_t length = 0;
        for (const wxUniChar character : text)
        {
            const size_t size = character.GetValue() > 0xFFFF ? 2 : 1;
            if (length + size > units)
                break;
            length += size;
            result += character;
        }
        return result;
    };
    wxString id = cut(name, maxCanxIdLength);
    for (int number = 2; used.count(id.Lower()); ++number)
    {
        const wxString suffix = wxString::Format("_%d", number);
        // Cut anew from the name, so that suffixes do not pile up. The set is searched in lower
        // case, so a caller that fills it must do so in lower case.
        id = cut(name, maxCanxIdLength - suffix.length()) + suffix;
    }
    used.insert(id.Lower());
    return id;
}
