/*
 * Turns three (temperature, resistance) points of a sensor into a one-row table of voltages and
 * temperatures. compute solves the curve's coefficients, keeps them in the object with the
 * pull-up, and hands over to one of two layouts that both read them: computeFixed evaluates the
 * listed voltages, while computeBestFit samples the voltage range in small steps and thins the
 * samples out with reduceCurvePoints. Both go from voltage to resistance to temperature, and both
 * assign the result only when nothing can fail any more. buildContent runs compute for a given
 * table and copies the outcome into its content.
 */
#include "Model/Sensors/TempSensorCurve.h"

#include "Model/Tables/MapTable.h"
#include "Model/Tables/TableContent.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kelvinOffset = 273.15;
constexpr double referenceVolts = 5.0;
constexpr double scanStep = 0.01;
constexpr double scanTop = 4.99;
// Both layouts stay clear of the ends of the 0 to 5 V span: 0 V gives zero resistance, whose
// logarithm is infinite, and 5 V would divide by zero in sensorResistance.
constexpr float lowestVolts = 0.01f;
constexpr float highestVolts = 4.99f;
constexpr float lowestResistance = 10.0f;

// Toward zero, held within 32 bits (the value is finite).
int32_t truncatedCell(double value)
{
    // Cuts rather than rounds: 256.7 becomes 256 and -32.9 becomes -32. The bounds are tested on
    // the double, because converting an out-of-range double to int32_t is undefined.
    const double whole = std::trunc(value);
    if (whole <= INT32_MIN)
        return INT32_MIN;
    if (whole >= INT32_MAX)
        return INT32_MAX;
    return static_cast<int32_t>(whole);
}

double squaredDistance(double x0, double y0, double x1, double y1)
{
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

// A stretch of the polyline that can still be split. The three positions index the flat array of
// pairs and so are even; deviation is the squared distance of the farthest point.
struct eCurveSegment
{
    int32_t start = 0;
    int32_t end = 0;
    int32_t farthest = 0;
    double deviation = 0;
};

// A max-heap on the deviation whose order among equal deviations is part of the result.
class eSegmentQueue
{
public:
    bool empty() const { return m_heap.empty(); }

    void push(const eCurveSegment& segment)
    {
        m_heap.push_back(segment);
        moveUp(m_heap.size() - 1);
    }

    eCurveSegment pop()
    {
        const eCurveSegment root = m_heap.front();
        const eCurveSegment last = m_heap.back();
        m_heap.pop_back();
        if (m_heap.empty())
            return root;
        // The larger child moves up until the hole reaches a leaf, without a look at the last
        // entry; that entry then fills the hole and climbs back as far as it belongs. Of two equal
        // children the right one moves up.
        size_t hole = 0;
        const size_t size = m_heap.size();
        for (;;)
        {
            const size_t left = 2 * hole + 1;
            const size_t right = left + 1;
            if (left >= size)
                break;
            const size_t child = right < size && !(m_heap[left].deviation > m_heap[right].deviation) ? right : left;
            m_heap[hole] = m_heap[child];
            hole = child;
        }
        m_heap[hole] = last;
        moveUp(hole);
        return root;
    }

private:
    void moveUp(size_t i)
    {
        const eCurveSegment entry = m_heap[i];
        while (i > 0)
        {
            const size_t parent = (i - 1) / 2;
            // Strictly greater: an entry equal to its parent stays below it, which is half of the
            // tie order.
            if (!(entry.deviation > m_heap[parent].deviation))
                break;
            m_heap[i] = m_heap[parent];
            i = parent;
        }
        m_heap[i] = entry;
    }

    std::vector<eCurveSegment> m_heap;
};
} // namespace

eTempCurveRange tempCurveRange(const eMapTable& table)
{
    return {table.min * static_cast<double>(table.multiplier) / table.divider,
            table.max * static_cast<double>(table.multiplier) / table.divider};
}

void steinhartHartCoefficients(const std::array<float, 3>& temperatures, const std::array<double, 3>& resistances,
                               double& a, double& b, double& c)
{
    std::array<double, 3> y{};
    std::array<double, 3> l{};
    for (size_t i = 0; i < 3; ++i)
    {
        y[i] = 1.0 / (static_cast<double>(temperatures[i]) + kelvinOffset);
        l[i] = std::log(resistances[i]);
    }
    // Subtracting the equations in pairs removes a, and eliminating b from the two differences
    // leaves c; b and a follow by substitution. A zero resistance has an infinite logarithm and
    // ends in coefficients that compute rejects.
    const double d12 = l[0] - l[1];
    const double d13 = l[0] - l[2];
    const double e12 = std::pow(l[0], 3) - std::pow(l[1], 3);
    const double e13 = std::pow(l[0], 3) - std::pow(l[2], 3);
    const double y12 = y[0] - y[1];
    const double y13 = y[0] - y[2];
    c = (y12 - y13 * d12 / d13) / (e12 - e13 * d12 / d13);
    b = (y12 - e12 * c) / d12;
    a = y[0] - l[0] * (b + l[0] * l[0] * c);
}

double steinhartHartTemperature(float resistance, double a, double b, double c)
{
    const double x = std::log(resistance); // Single precision, as the calibration has always been computed.
    const double sum = a + b * x + c * x * x * x;
    if (sum == 0)
        return -kelvinOffset;
    return 1.0 / sum - kelvinOffset;
}

// The divider equation V = 5 R / (pullUp + R) solved for R: with a pull-up of 1000 ohm, 4 V gives
// 4000 ohm.
float sensorResistance(float pullUp, double voltage)
{
    return static_cast<float>(-(pullUp * voltage) / (voltage - referenceVolts));
}

eFarthestPoint findFarthestPoint(const double* values, int32_t start, int32_t end)
{
    const double ax = values[start];
    const double ay = values[start + 1];
    const double bx = values[end];
    const double by = values[end + 1];
    const double dx = bx - ax;
    const double dy = by - ay;
    const double lengthSquared = dx * dx + dy * dy;

    eFarthestPoint best;
    for (int32_t i = start + 2; i < end; i += 2)
    {
        const double px = values[i];
        const double py = values[i + 1];
        const double dot = (px - ax) * dx + (py - ay) * dy;
        double d = 0;
        // The distance is to the segment, not to the endless line through it: a point that
        // projects before the start or past the end is measured to that end point.
        if (dot <= 0)
            d = squaredDistance(ax, ay, px, py);
        else if (dot >= lengthSquared)
            d = squaredDistance(bx, by, px, py);
        else
        {
            const float t = lengthSquared == 0
                                ? 0.0f
                                : static_cast<float>(static_cast<float>(dot) / static_cast<float>(lengthSquared));
            d = squaredDistance(ax + t * dx, ay + t * dy, px, py);
        }
        // At equal distance the later point wins. As the best starts at 0, an inner point lying
        // exactly on the segment is still returned with its index.
        if (d >= best.deviation)
            best = {i, d};
    }
    return best;
}

void selectCurvePoints(const double* values, int count, int n, uint8_t* flags)
{
    const int pointCount = count / 2;
    std::fill(flags, flags + pointCount, uint8_t{0});
    flags[0] = 1;
    flags[pointCount - 1] = 1;
    int kept = 2;
    if (n == 2)
        return;

    // Each round splits the segment that deviates most and so adds one point: n = 20 takes 18
    // rounds after the two ends. reduceCurvePoints passes n below the number of points, so here
    // the whole line has inner points.
    eSegmentQueue queue;
    const eFarthestPoint whole = findFarthestPoint(values, 0, count - 2);
    queue.push({0, count - 2, whole.index, whole.deviation});
    while (!queue.empty())
    {
        const eCurveSegment segment = queue.pop();
        flags[segment.farthest / 2] = 1;
        if (++kept == n)
            return;
        // Both halves share the split point: 0 to 8 split at 4 gives 0 to 4 and 4 to 8. A half
        // without inner points must not be queued, as its index 0 would count the first point as
        // kept once more.
        for (const auto& [start, end] : {std::pair{segment.start, segment.farthest}, {segment.farthest, segment.end}})
        {
            const eFarthestPoint half = findFarthestPoint(values, start, end);
            if (half.index != 0)
                queue.push({start, end, half.index, half.deviation});
        }
    }
}

std::vector<double>& reduceCurvePoints(const double* first, const double* last, int n, std::vector<double>& output)
{
    const auto count = static_cast<int>(last - first);
    // An odd number of values, or n below 2, also passes the input through whole.
    if (count % 2 != 0 || n >= count / 2 || n < 2)
    {
        output.insert(output.end(), first, last);
        return output;
    }
    const std::vector<double> scratch(first, last);
    std::vector<uint8_t> flags(static_cast<size_t>(count / 2));
    selectCurvePoints(scratch.data(), count, n, flags.data());
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0)
            output.insert(output.end(), {scratch[2 * i], scratch[2 * i + 1]});
    return output;
}

std::vector<double>& reduceCurvePoints(const std::vector<double>& values, int n, std::vector<double>& output)
{
    return reduceCurvePoints(values.data(), values.data() + values.size(), n, output);
}

bool eTempSensorCurve::compute(const eTempSensorPoints& sensor, const eTempCurveRange& range, bool bestFit,
                               float pullUpOhm, uint16_t cellScale, int cellCount, double minUsable, double maxUsable,
                               eTempCurveTable& result)
{
    std::array<float, 3> temperatures{};
    std::array<double, 3> resistances{};
    for (size_t i = 0; i < 3; ++i)
    {
        temperatures[i] = static_cast<float>(sensor.temperatures[i]);
        resistances[i] = sensor.resistances[i];
    }
    steinhartHartCoefficients(temperatures, resistances, a, b, c);
    pullUp = pullUpOhm;
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(c))
        return false;
    return bestFit ? computeBestFit(range, cellScale, cellCount, minUsable, maxUsable, result)
                   : computeFixed(range, cellScale, result);
}

bool eTempSensorCurve::computeBestFit(const eTempCurveRange& range, uint16_t cellScale, int cellCount, double minUsable,
                                      double maxUsable, eTempCurveTable& result)
{
    if (cellCount < minTempCurveCells || cellCount > maxTempCurveCells)
        return false;
    points.clear();
    // Rising voltages here make the bins of the finished table rise too, since the reduction keeps
    // the input order.
    for (double v = std::max(minVoltage, scanStep); v <= maxVoltage && v <= scanTop; v += scanStep)
    {
        const float r = sensorResistance(pullUp, v);
        if (!(r > lowestResistance))
            continue;
        const double t = steinhartHartTemperature(r, a, b, c);
        if (!std::isfinite(t))
            return false;
        // Samples outside the limits are dropped, not clamped, so the table gets no flat ends; a
        // temperature equal to lowLimit is dropped as well.
        if (range.lowLimit < t && t <= range.highLimit && minUsable <= t && t <= maxUsable)
            points.insert(points.end(), {v, t});
    }
    selected.clear();
    reduceCurvePoints(points, cellCount, selected);
    // Fewer samples than cells: the table gets one column a sample rather than repeated zero bins.
    const auto columns = static_cast<int>(std::min<size_t>(selected.size() / 2, static_cast<size_t>(cellCount)));
    if (columns < minTempCurveCells)
        return false;

    eTempCurveTable table;
    table.voltages.resize(columns);
    table.cells.resize(columns);
    // Pairs were appended as voltage, temperature, so the temperature comes off first and the
    // columns fill from the right. A successful run leaves `selected` empty.
    for (int i = columns - 1; i >= 0; --i)
    {
        const double t = selected.back();
        selected.pop_back();
        const double v = selected.back();
        selected.pop_back();
        table.voltages[i] = static_cast<float>(v);
        table.cells[i] = truncatedCell(cellScale * t);
    }
    result = std::move(table);
    return true;
}

bool eTempSensorCurve::computeFixed(const eTempCurveRange& range, uint16_t cellScale, eTempCurveTable& result) const
{
    eTempCurveTable table;
    table.voltages.resize(fixedTempCurveCells);
    table.cells.resize(fixedTempCurveCells);
    for (int i = 0; i < fixedTempCurveCells; ++i)
    {
        // The listed 0 V and 5 V become 0.01 V and 4.99 V, and these are also the bins stored.
        const float v = std::clamp(fixedTempSensorVoltages[i], lowestVolts, highestVolts);
        const float r = std::max(sensorResistance(pullUp, v), lowestResistance);
        double t = steinhartHartTemperature(r, a, b, c);
        if (!std::isfinite(t))
            return false;
        // Clamped rather than dropped, because this layout has a fixed number of columns. If the
        // limits were crossed, lowLimit would win.
        t = std::max(std::min(t, range.highLimit), range.lowLimit);
        table.voltages[i] = v;
        table.cells[i] = truncatedCell(cellScale * t);
    }
    result = std::move(table);
    return true;
}

bool eTempSensorCurve::buildContent(const eTempSensorPoints& sensor, const eMapTable& table, bool bestFit,
                                    float pullUpOhm, uint16_t cellScale, double minUsable, double maxUsable,
                                    eTableContent& content)
{
    eTempCurveTable curve;
    if (!compute(sensor, tempCurveRange(table), bestFit, pullUpOhm, cellScale, temperatureCellCount, minUsable,
                 maxUsable, curve))
        return false;
    // Reached only after success, so a failed fixed run keeps the count chosen for the best fit.
    if (!bestFit)
        temperatureCellCount = fixedTempCurveCells;

    const auto columns = static_cast<int>(curve.cells.size());
    content.clear();
    content.resize(columns, 1);
    content.setXAxisChannel(table.xAxis().channelId());
    for (int i = 0; i < columns; ++i)
    {
        content.xAxis.setBinValue(i, curve.voltages[i]);
        content.cell(i, 0) = curve.cells[i];
    }
    return true;
}
