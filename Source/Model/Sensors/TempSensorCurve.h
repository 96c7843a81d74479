// The calibration table of an NTC temperature input, computed from three points of the sensor and the pull-up of the
// input's voltage divider. The X axis holds sensor voltages, the cells temperatures times a scale (tenths of a degree).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class eMapTable;
class eTableContent;

// Point i is (temperatures[i] in degrees Celsius, resistances[i] in ohm). Held at full width: the wizard's rows allow
// resistances above 65535 and temperatures above 127.
struct eTempSensorPoints
{
    std::array<int32_t, 3> temperatures{};
    std::array<uint32_t, 3> resistances{};
};

// The range of values that the table's cells can hold, in degrees Celsius.
struct eTempCurveRange
{
    double lowLimit = 0;
    double highLimit = 0;
};

// The table's raw cell limits scaled by its multiplier and divider.
eTempCurveRange tempCurveRange(const eMapTable& table);

// One row: bins in volts, cells in raw units, as many of each as the table has columns.
struct eTempCurveTable
{
    std::vector<float> voltages;
    std::vector<int32_t> cells;
};

// The number of X axis cells of the best fit. Kept between wizard runs, never stored; the fixed layout resets it.
inline uint8_t temperatureCellCount = 20;

inline constexpr int minTempCurveCells = 2;
inline constexpr int maxTempCurveCells = 32;
inline constexpr int fixedTempCurveCells = 20;
inline constexpr std::array<float, fixedTempCurveCells> fixedTempSensorVoltages{
    0.0f, 0.111f, 0.222f, 0.333f, 0.49f,  0.67f,  0.82f, 1.0f,   1.333f, 1.667f,
    2.0f, 2.333f, 2.667f, 3.0f,   3.333f, 3.667f, 4.0f,  4.333f, 4.667f, 5.0f};

// Solves 1/T = A + B ln R + C (ln R)^3 through the three points. Equal points give non-finite coefficients.
void steinhartHartCoefficients(const std::array<float, 3>& temperatures, const std::array<double, 3>& resistances,
                               double& a, double& b, double& c);
// Degrees Celsius at this resistance; -273.15 when the sum is exactly 0.
double steinhartHartTemperature(float resistance, double a, double b, double c);
// The sensor's resistance at this input voltage, for a pull-up from 5 V.
float sensorResistance(float pullUp, double voltage);

struct eFarthestPoint
{
    int32_t index = 0; // 0: the segment has no inner point.
    double deviation = 0;
};

// Indices count doubles of a flat (x, y) array and address the X of a pair.
eFarthestPoint findFarthestPoint(const double* values, int32_t start, int32_t end);
// One flag per point, 1 for the n points that follow the polyline most closely (first and last always).
void selectCurvePoints(const double* values, int count, int n, uint8_t* flags);
// Appends the kept pairs of [first, last) to output in input order; all of them when there are at most n points.
std::vector<double>& reduceCurvePoints(const double* first, const double* last, int n, std::vector<double>& output);
std::vector<double>& reduceCurvePoints(const std::vector<double>& values, int n, std::vector<double>& output);

class eTempSensorCurve
{
public:
    // Fills `result` and returns true; false, and `result` untouched, when the points give no usable curve (equal
    // points, a non-finite temperature), when the best fit keeps fewer than two samples, or cellCount is outside
    // 2 ... 32. The best fit has min(cellCount, samples kept) columns, the fixed layout 20.
    bool compute(const eTempSensorPoints& points, const eTempCurveRange& range, bool bestFit, float pullUpOhm,
                 uint16_t cellScale, int cellCount, double minUsable, double maxUsable, eTempCurveTable& result);

    // The same for a table, with the best fit's cell count from temperatureCellCount (the fixed layout sets that to
    // 20). The content gets the table's X axis channel and is ready to be stored; false leaves it untouched.
    bool buildContent(const eTempSensorPoints& points, const eMapTable& table, bool bestFit, float pullUpOhm,
                      uint16_t cellScale, double minUsable, double maxUsable, eTableContent& content);

    double minVoltage = 0.01;
    double maxVoltage = 5.0;
    std::vector<double> points;   // (voltage, temperature) pairs of the best-fit scan.
    std::vector<double> selected; // The pairs that the reduction kept.
    double a = 0;
    double b = 0;
    double c = 0;
    float pullUp = 0;

private:
    bool computeBestFit(const eTempCurveRange& range, uint16_t cellScale, int cellCount, double minUsable,
                        double maxUsable, eTempCurveTable& result);
    bool computeFixed(const eTempCurveRange& range, uint16_t cellScale, eTempCurveTable& result) const;
};
