/*
 * Checks how measured check signal voltages, keyed by position in percent, become the curve that
 * is stored. The fit tries a straight line, then two segments with a knee, and otherwise keeps the
 * points as measured. The curve's ends must lie near the lowest and highest voltage reached, and
 * the valid window is derived from those same two voltages. When no curve can be stored, the
 * result carries an error text instead.
 */
#include "Model/Tuners/CheckSignalCurve.h"
#include "Support/Test.h"

#include <ranges>

using testing::DoubleNear;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Pair;

namespace
{
// The window reaches 0.2 V past the voltage but stops at 0.05 V and 4.95 V: 0.24 gives 0.05 and
// not 0.04, and 4.8 gives 4.95 and not 5.0. A voltage that itself lies below 0.1 V or above 4.8 V
// opens the window to the rail, as 0.05 and 4.9 do.
TEST(CheckSignalCurve, ValidVoltageWindowKeepsClearOfTheRails)
{
    struct eCase
    {
        double voltage;
        double min;
        double max;
    };
    for (const eCase& c : {eCase{0.05, 0.0, 0.25}, eCase{0.1, 0.05, 0.3}, eCase{0.24, 0.05, 0.44},
                           eCase{0.25, 0.05, 0.45}, eCase{1.0, 0.8, 1.2}, eCase{4.7, 4.5, 4.9}, eCase{4.75, 4.55, 4.95},
                           eCase{4.8, 4.6, 4.95}, eCase{4.9, 4.7, 5.0}})
    {
        EXPECT_NEAR(validVoltageMin(c.voltage), c.min, 1e-12) << c.voltage;
        EXPECT_NEAR(validVoltageMax(c.voltage), c.max, 1e-12) << c.voltage;
    }
    EXPECT_TRUE(validVoltageWindow(0.05, 2.0).touchesRails());
    EXPECT_TRUE(validVoltageWindow(1.0, 4.9).touchesRails());
    EXPECT_FALSE(validVoltageWindow(0.1, 4.8).touchesRails());
}

// A point every 5 %, rising 0.04 V per percent up to 0.5 + 0.04 * 50 = 2.5 V and flat from there,
// so the true knee is at 50.
eCheckPoints risingThenFlat()
{
    eCheckPoints points;
    for (int x = 0; x <= 100; x += 5)
        points[x] = x <= 50 ? 0.5 + 0.04 * x : 2.5;
    return points;
}

TEST(CheckSignalCurve, PointsBecomeALineTwoSegmentsOrStayAsMeasured)
{
    struct eCase
    {
        const char* name;
        eCheckPoints measured;
        eCheckPoints stored;
        // The extremes seen over the whole run; those of the points when not given.
        std::optional<std::pair<double, double>> reached = std::nullopt;
    };
    // Neither inner point makes a good knee. With the knee at 30, the second segment passes 60 at
    // about 3.07 V where 2.4 was measured; with it at 60, the first passes 30 at 1.45 V instead of
    // 2.0.
    const eCheckPoints bent = {{0, 0.5}, {30, 2.0}, {60, 2.4}, {100, 4.5}};
    const eCase cases[] = {
        {"linear", {{0, 0.5}, {50, 2.5}, {100, 4.5}}, {{0, 0.5}, {100, 4.5}}},
        {"nearly linear, extended to the ends",
         {{10, 0.9}, {50, 2.52}, {90, 4.1}},
         {{0, 0.5}, {100, 4.5}},
         std::pair{0.5, 4.5}},
        {"knee", risingThenFlat(), {{0, 0.5}, {50, 2.5}, {100, 2.5}}},
        {"two points", {{3, 0.6}, {97, 4.4}}, {{3, 0.6}, {97, 4.4}}},
        {"three bent points", {{0, 0.5}, {40, 3.0}, {100, 4.5}}, {{0, 0.5}, {40, 3.0}, {100, 4.5}}},
        {"no good knee", bent, bent},
    };
    for (const eCase& c : cases)
    {
        // The "nearly linear" case gives its own extremes because its points stop at 10 % and 90
        // %: they span 0.9 to 4.1 V, while the fitted line goes on to 0.5 and 4.5 V.
        const double lowest = c.reached ? c.reached->first : std::ranges::min(c.measured | std::views::values);
        const double highest = c.reached ? c.reached->second : std::ranges::max(c.measured | std::views::values);
        const eCheckSignalFit fit = fitCheckSignalCurve(c.measured, lowest, highest);
        ASSERT_TRUE(fit.curve) << c.name << ": " << fit.error;
        ASSERT_EQ(fit.curve->points.size(), c.stored.size()) << c.name;
        for (auto stored = c.stored.begin(); const auto& [x, y] : fit.curve->points)
        {
            EXPECT_NEAR(x, stored->first, 1e-9) << c.name;
            EXPECT_NEAR(y, stored->second, 1e-9) << c.name;
            ++stored;
        }
        // The window follows the extremes reached, not the ends of the stored curve.
        EXPECT_NEAR(fit.curve->valid.min, validVoltageMin(lowest), 1e-12) << c.name;
        EXPECT_NEAR(fit.curve->valid.max, validVoltageMax(highest), 1e-12) << c.name;
    }
}

TEST(CheckSignalCurve, TheKneeWithTheSmallestErrorIsChosen)
{
    // Both 40 and 50 fit within 2.5 %; 50 fits exactly.
    eCheckPoints points = risingThenFlat();
    points[45] = 2.3;
    // Reduces the map in place. The second argument matches the voltage span of the points, here
    // 2.5 - 0.5 = 2.0 V.
    EXPECT_TRUE(reduceToThreePoints(points, 2.0));
    EXPECT_THAT(points, ElementsAre(Pair(0.0, DoubleNear(0.5, 1e-12)), Pair(50.0, 2.5), Pair(100.0, 2.5)));

    eCheckPoints three = {{0, 0.5}, {40, 3.0}, {100, 4.5}};
    EXPECT_FALSE(reduceToThreePoints(three, 4.0));
    EXPECT_FALSE(fitLinear(three, 4.0));
}

TEST(CheckSignalCurve, TheCurveMustEndAtTheReachableExtremes)
{
    const auto fit = [](double at0, double at100) { return fitCheckSignalCurve({{0, at0}, {100, at100}}, 0.55, 4.50); };
    EXPECT_TRUE(fit(0.55, 4.45).curve);
    EXPECT_TRUE(fit(4.50, 0.60).curve) << "a falling check signal";
    EXPECT_TRUE(fit(0.65, 4.40).curve) << "0.1 V from each end passes";

    // 4.35 V lies 0.15 V below the highest voltage, more than the 0.1 V that still passes.
    const eCheckSignalFit high = fit(0.55, 4.35);
    EXPECT_FALSE(high.curve);
    EXPECT_EQ(high.error, "Check signal voltage for 100% position (4.350 V) is not equal to minimum (0.550 V) neither "
                          "maximum (4.500 V) sensor reachable voltage.\r\nSwap the 'Main signal / Input' with 'Check "
                          "signal / Input'.");
    const eCheckSignalFit both = fit(2.0, 3.0);
    EXPECT_THAT(both.error.ToStdString(), HasSubstr("for 100% position (3.000 V)")) << "the 100 % end is checked first";
    EXPECT_THAT(fit(2.0, 4.5).error.ToStdString(), HasSubstr("for 0% position (2.000 V)"));
}

TEST(CheckSignalCurve, ACheckSignalThatNeverMovedStoresNoCurve)
{
    // The second pair has its lowest voltage above its highest, and it is treated like a signal
    // that stood still.
    for (const auto& [low, high] : {std::pair{2.5, 2.5}, std::pair{3.0, 2.0}})
    {
        const eCheckSignalFit fit = fitCheckSignalCurve({{0, 2.5}, {50, 2.5}, {100, 2.5}}, low, high);
        EXPECT_FALSE(fit.curve);
        EXPECT_THAT(fit.error.ToStdString(), HasSubstr("did not change")) << fit.error;
    }
}
} // namespace
