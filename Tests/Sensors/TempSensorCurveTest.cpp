/*
 * Checks how three known points of a temperature sensor become a calibration table from a
 * divider's voltage to raw temperature cells. A best fit samples the curve into points, a flat
 * list of (volt, degree) pairs, and reduces them to the cells asked for; the fixed layout gives 20
 * columns. The tests go from whole tables to the resistance, coefficient and reduction functions,
 * then to buildContent(), which takes its limits from a map table. There the cell count is a
 * global that buildContent() reads and may write.
 */
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/MapTable.h"
#include "Model/Tables/TableContent.h"
#include "Support/ModelTest.h"

#include <algorithm>
#include <cmath>

using testing::ElementsAre;

namespace
{
// A table of tenths of a degree within 16 signed bits.
constexpr eTempCurveRange tenthsRange{-3276.8, 3276.7};
// Raw cells for one degree: 64.9 degrees are stored as 649.
constexpr uint16_t tenths = 10;
constexpr float pullUp2200 = 2200;

// Temperatures in degrees come first, then the resistance in ohm at each of them: 4000 ohm at 0
// degrees, 200 ohm at 120.
const eTempSensorPoints typicalSensor{{-40, 0, 120}, {50000, 4000, 200}};

// A result that is already filled, so that a failing compute() shows whether it wrote anything:
// the 1.5 V bin and the cell 777 must both survive.
eTempCurveTable untouched()
{
    return {{1.5f}, {777}};
}

struct eCurveCase
{
    const char* what;
    eTempSensorPoints sensor;
    bool bestFit;
    int cellCount;
    // The degrees between which a best fit may use samples; the fixed layout ignores both.
    double minUsable;
    double maxUsable;
    bool succeeds;
    int columns; // -1: one a sample kept, fewer than the cells asked for.
    // (column, raw cell) pairs that the table must hold.
    std::vector<std::pair<int, int32_t>> cells;
};

class CurveCases : public testing::TestWithParam<eCurveCase>
{
};

// A failing case returns right after the check of the untouched result, because the checks further
// down need at least one column: front() of an empty vector is undefined.
TEST_P(CurveCases, buildsTheCalibrationOrLeavesTheResultAlone)
{
    const eCurveCase& test = GetParam();
    eTempSensorCurve curve;
    eTempCurveTable result = untouched();
    const bool built = curve.compute(test.sensor, tenthsRange, test.bestFit, pullUp2200, tenths, test.cellCount,
                                     test.minUsable, test.maxUsable, result);
    ASSERT_EQ(built, test.succeeds);
    if (!test.succeeds)
    {
        EXPECT_THAT(result.voltages, ElementsAre(1.5f));
        EXPECT_THAT(result.cells, ElementsAre(777));
        return;
    }
    // Each sample takes two values in points, the voltage and then the temperature.
    const size_t samples = curve.points.size() / 2;
    const size_t columns = test.columns >= 0 ? static_cast<size_t>(test.columns) : samples;
    if (test.columns < 0)
    {
        EXPECT_GE(samples, 2u);
        EXPECT_LT(samples, static_cast<size_t>(test.cellCount));
    }
    // Sizes are asserted before anything is indexed: the loops below read up to these sizes
    // without a check of their own.
    ASSERT_EQ(result.cells.size(), columns);
    ASSERT_EQ(result.voltages.size(), columns);
    for (const auto& [column, raw] : test.cells)
        EXPECT_EQ(result.cells[column], raw) << "column " << column;
    // Bins ascend and no bin is left at 0 V. Below 4.5 V, where the sensor is known, a hotter sensor has less
    // resistance: the cells fall.
    EXPECT_GT(result.voltages.front(), 0);
    for (size_t i = 1; i < columns; ++i)
    {
        EXPECT_LT(result.voltages[i - 1], result.voltages[i]);
        // At 4.5 V the divider gives 2200 * 4.5 / 0.5 = 19800 ohm, still between the sensor's
        // points of 4000 and 50000 ohm. From there on only the voltages are checked.
        if (result.voltages[i] < 4.5f)
        {
            EXPECT_GT(result.cells[i - 1], result.cells[i]) << "column " << i;
        }
    }
}

// Fixed layout: column 7 is 1 V, column 10 is 2 V, column 16 is 4 V.
INSTANTIATE_TEST_SUITE_P(
    Sensors, CurveCases,
    testing::Values(
        eCurveCase{"fixed layout", typicalSensor, false, 12, -1000, 1000, true, 20, {{7, 649}, {10, 275}, {16, -162}}},
        eCurveCase{"fixed layout ignores the cell count and the usable range",
                   typicalSensor,
                   false,
                   1,
                   50,
                   60,
                   true,
                   20,
                   {{7, 649}, {10, 275}, {16, -162}}},
        eCurveCase{"best fit with 12 cells", typicalSensor, true, 12, -1000, 1000, true, 12, {}},
        eCurveCase{"best fit with 32 cells", typicalSensor, true, 32, -1000, 1000, true, 32, {}},
        eCurveCase{"best fit with 2 cells", typicalSensor, true, 2, -1000, 1000, true, 2, {}},
        eCurveCase{"fewer samples than cells: one column a sample", typicalSensor, true, 32, 20, 21, true, -1, {}},
        eCurveCase{"equal points, fixed", {{0, 0, 120}, {4000, 4000, 200}}, false, 20, -1000, 1000, false, 0, {}},
        eCurveCase{"equal points, best fit", {{0, 0, 120}, {4000, 4000, 200}}, true, 12, -1000, 1000, false, 0, {}},
        eCurveCase{"equal resistances", {{-40, 0, 120}, {4000, 4000, 200}}, true, 12, -1000, 1000, false, 0, {}},
        eCurveCase{"a zero resistance", {{-40, 0, 120}, {50000, 4000, 0}}, false, 20, -1000, 1000, false, 0, {}},
        eCurveCase{"no sample in the usable range", typicalSensor, true, 12, 500, 600, false, 0, {}},
        eCurveCase{"a single sample in the usable range", typicalSensor, true, 12, 20, 20.1, false, 0, {}},
        eCurveCase{"too few cells", typicalSensor, true, 1, -1000, 1000, false, 0, {}},
        eCurveCase{"too many cells", typicalSensor, true, 33, -1000, 1000, false, 0, {}}),
    [](const testing::TestParamInfo<eCurveCase>& info) { return "case" + std::to_string(info.index); });

// Three coefficients fitted to three points must give these points back, so the 0.05 degrees only
// leave room for rounding. Cut to 16 bits, 131070 ohm would become 65534, and 150 degrees in a
// signed 8 bit value would become -106.
TEST(Sensors, eachPointReturnsItsOwnTemperatureAtFullWidth)
{
    // Resistances above 65535 and temperatures above 127 are not cut to 16 or 8 bits.
    const std::vector<eTempSensorPoints> sensors{
        typicalSensor, {{-40, 25, 150}, {100000, 10000, 300}}, {{-30, 20, 140}, {131070, 12000, 250}}};
    for (const eTempSensorPoints& sensor : sensors)
    {
        double a = 0, b = 0, c = 0;
        steinhartHartCoefficients(
            {float(sensor.temperatures[0]), float(sensor.temperatures[1]), float(sensor.temperatures[2])},
            {double(sensor.resistances[0]), double(sensor.resistances[1]), double(sensor.resistances[2])}, a, b, c);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(steinhartHartTemperature(float(sensor.resistances[i]), a, b, c), sensor.temperatures[i], 0.05)
                << "point " << i << " of a sensor with " << sensor.resistances[0] << " ohm";
    }
}

// The expected values follow pullUp * V / (5 - V): at 1 V that is 2200 * 1 / 4 = 550 ohm, and at
// half of the 5 V the sensor equals the pull-up.
TEST(Sensors, aDividerResistanceFromTheVoltage)
{
    EXPECT_FLOAT_EQ(sensorResistance(2200, 1.0), 550);
    EXPECT_FLOAT_EQ(sensorResistance(2200, 2.5), 2200);
    EXPECT_NEAR(sensorResistance(2200, 0.01), 4.409, 0.001);
}

TEST(Sensors, theBestFitScanAccumulatesItsStepsAndKeepsTheFirstAndLastSample)
{
    // A pull-up small enough that every step is above 10 ohm: all 499 steps are sampled.
    eTempSensorCurve curve;
    eTempCurveTable result;
    // At 0.01 V this pull-up gives 1100000 * 0.01 / 4.99, about 2204 ohm. Two cells leave the
    // reduction nothing but the ends, and the wide usable range drops no sample.
    ASSERT_TRUE(curve.compute(typicalSensor, tenthsRange, true, 1100000, tenths, 2, -1e6, 1e6, result));
    ASSERT_EQ(curve.points.size(), 2 * 499u);
    EXPECT_DOUBLE_EQ(curve.points[0], 0.01);
    // The last pair's voltage is next to last in the flat list. It carries the rounding of all the
    // additions before it, hence just under 4.99.
    EXPECT_LT(curve.points[curve.points.size() - 2], 4.99);
    EXPECT_GT(curve.points[curve.points.size() - 2], 4.98);
    EXPECT_EQ(result.voltages.front(), float(curve.points.front()));
    EXPECT_EQ(result.voltages.back(), float(curve.points[curve.points.size() - 2]));
    // The cell is cut towards zero, not rounded: 64.98 degrees would give 649.
    EXPECT_EQ(result.cells.front(), int32_t(std::trunc(10 * curve.points[1])));
}

// A first run with wide limits finds the coldest and the hottest sample, and a second run takes
// exactly these two as the table's limits. Samples at the coldest value must go, while the hottest
// must stay.
TEST(Sensors, theLowerTableLimitIsStrictAndTheUpperInclusive)
{
    eTempSensorCurve wide;
    eTempCurveTable result;
    ASSERT_TRUE(wide.compute(typicalSensor, tenthsRange, true, pullUp2200, tenths, 32, -1e6, 1e6, result));
    const size_t samples = wide.points.size() / 2;
    double hottest = -1e6;
    double coldest = 1e6;
    size_t coldestCount = 0;
    for (size_t i = 1; i < wide.points.size(); i += 2)
    {
        hottest = std::max(hottest, wide.points[i]);
        coldest = std::min(coldest, wide.points[i]);
    }
    // Several samples may share the coldest value, so they are counted instead of taken as one.
    for (size_t i = 1; i < wide.points.size(); i += 2)
        coldestCount += wide.points[i] == coldest;

    eTempSensorCurve bounded;
    ASSERT_TRUE(bounded.compute(typicalSensor, {coldest, hottest}, true, pullUp2200, tenths, 32, -1e6, 1e6, result));
    EXPECT_EQ(bounded.points.size() / 2, samples - coldestCount);
    // The first sample has the lowest voltage, so the least resistance and the highest
    // temperature.
    EXPECT_EQ(bounded.points[1], hottest);
    EXPECT_EQ(std::count(bounded.points.begin(), bounded.points.end(), coldest), 0);
}

// The usable range of 0 to 0 has no effect on the fixed layout. The end bins stay off 0 V and 5 V,
// where 5 - V would be 0, and only cells beyond -20 or 100 degrees change: the 64.9 degrees in
// column 7 pass as they are.
TEST(Sensors, theFixedLayoutClampsItsEndsAndItsTemperatures)
{
    eTempSensorCurve curve;
    eTempCurveTable result;
    ASSERT_TRUE(curve.compute(typicalSensor, {-20, 100}, false, pullUp2200, tenths, 20, 0, 0, result));
    EXPECT_EQ(result.voltages.front(), 0.01f);
    EXPECT_EQ(result.voltages.back(), 4.99f);
    // 0.01 V gives 4.4 ohm, computed at 10 ohm: far above 100 degrees, so held at the table's top.
    EXPECT_EQ(result.cells.front(), 1000);
    EXPECT_EQ(result.cells.back(), -200);
    EXPECT_EQ(result.cells[7], 649);
}

TEST(Sensors, theReductionKeepsTheFarthestPointsAndTheLaterOfEqualOnes)
{
    struct eCase
    {
        std::vector<double> polyline;
        int n;
        std::vector<double> kept;
    };
    // In the case that keeps four points, (1, 3) is farthest from the chord between the ends. From
    // (1, 3) to (5, 0) the chord is at 2.25 for x = 2 and at 1.5 for x = 3, so (2, 0), off by
    // 2.25, goes in before (3, 1), off by 0.5.
    const std::vector<eCase> cases{
        {{0, 0, 1, 0, 2, 5, 3, 0, 4, 0}, 3, {0, 0, 2, 5, 4, 0}},
        {{0, 0, 1, 0, 2, 5, 3, 0, 4, 0}, 2, {0, 0, 4, 0}},
        // Equally far from the chord: the later point wins.
        {{0, 0, 1, 1, 2, 0, 3, 1, 4, 0}, 3, {0, 0, 3, 1, 4, 0}},
        // The largest deviation of both halves comes out first.
        {{0, 0, 1, 3, 2, 0, 3, 1, 4, 0, 5, 0}, 4, {0, 0, 1, 3, 2, 0, 5, 0}},
        // As many points as asked for, or fewer: copied whole.
        {{0, 0, 1, 1, 2, 0}, 3, {0, 0, 1, 1, 2, 0}},
        {{0, 0, 1, 1, 2, 0}, 1, {0, 0, 1, 1, 2, 0}},
        // An odd count is no list of pairs: copied whole.
        {{0, 0, 1, 1, 2}, 2, {0, 0, 1, 1, 2}},
    };
    for (const eCase& test : cases)
    {
        // The output is not empty at the start: the function must append behind these two values,
        // not clear them.
        std::vector<double> output{9, 9};
        reduceCurvePoints(test.polyline, test.n, output);
        std::vector<double> expected{9, 9};
        expected.insert(expected.end(), test.kept.begin(), test.kept.end());
        EXPECT_EQ(output, expected) << "n = " << test.n << ", " << test.polyline.size() << " values";
    }
}
class TableContentOfACurve : public eModelTest
{
protected:
    // The cell count is global and outlives the test, so it is put back here, which also happens
    // when an assertion ends the test early.
    ~TableContentOfACurve() override { temperatureCellCount = 20; }

    eMapTable& table = tableAt("engine/volumetricEff/base");
};

TEST_F(TableContentOfACurve, takesTheTablesAxisChannelAndLimitsAndResetsTheCellCountForTheFixedLayout)
{
    // Raw limits are scaled by multiplier / divider: -400 * 1 / 10 = -40 degrees.
    table.min = -400;
    table.max = 1200;
    table.multiplier = 1;
    table.divider = 10;
    const eTempCurveRange range = tempCurveRange(table);
    EXPECT_EQ(range.lowLimit, -40);
    EXPECT_EQ(range.highLimit, 120);

    // buildContent() has no parameter for the cell count; the best fit reads it from this global.
    temperatureCellCount = 12;
    eTempSensorCurve bestFit;
    eTableContent content;
    ASSERT_TRUE(bestFit.buildContent(typicalSensor, table, true, pullUp2200, tenths, -1000, 1000, content));
    EXPECT_EQ(content.columns(), 12);
    EXPECT_EQ(content.rows(), 1);
    EXPECT_EQ(content.xAxis.channel, table.xAxis().channelId());
    EXPECT_EQ(temperatureCellCount, 12);

    // The same input given straight to compute(), with the count and the limits handed in, must
    // lead to the same cells.
    eTempSensorCurve same;
    eTempCurveTable expected;
    ASSERT_TRUE(same.compute(typicalSensor, range, true, pullUp2200, tenths, 12, -1000, 1000, expected));
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(content.cell(i, 0), expected.cells[i]) << "column " << i;

    // Goes into the content that still holds the best fit, so its 12 columns have to be replaced
    // by 20.
    eTempSensorCurve fixed;
    ASSERT_TRUE(fixed.buildContent(typicalSensor, table, false, pullUp2200, tenths, -1000, 1000, content));
    EXPECT_EQ(content.columns(), 20);
    EXPECT_EQ(temperatureCellCount, 20);
    // Held within the table's -40 ... 120 degrees.
    EXPECT_EQ(content.cell(0, 0), 1200);

    // A failure leaves both the content and the cell count alone.
    temperatureCellCount = 12;
    eTempSensorCurve equal;
    EXPECT_FALSE(
        equal.buildContent({{0, 0, 120}, {4000, 4000, 200}}, table, false, pullUp2200, tenths, -1000, 1000, content));
    EXPECT_EQ(content.columns(), 20);
    EXPECT_EQ(content.cell(0, 0), 1200);
    EXPECT_EQ(temperatureCellCount, 12);
}
} // namespace
