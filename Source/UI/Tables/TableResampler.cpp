/*
 * Keeps a copy of a table's bins and cells and reads values between them by bilinear
 * interpolation. Call capture() before the bins change and resampleToBins() afterwards, on the
 * config that holds the new bins.
 */
#include "UI/Tables/TableResampler.h"

#include "Model/Tables/TableConfig.h"

#include <algorithm>
#include <cmath>

namespace
{
// A place between two neighbouring bins.
struct eBinPosition
{
    size_t low = 0;
    size_t high = 0;
    float fraction = 0;
};

// From the last bin on, the cell before it still counts a little: between cells of 10 and 20 the
// result is 19.999.
constexpr float lastBinWeight = 0.9999f;

// Values outside the bins are not extrapolated.
eBinPosition fractionalIndex(const std::vector<float>& bins, float x)
{
    // The first bin above x. With bins 10, 20 and 30, 25 gives {1, 2, 0.5}, and 20 gives {1, 2,
    // 0}. Since x is not below the bin before, the divisor further down is never zero, even with
    // equal bins.
    const size_t high = std::ranges::find_if(bins, [&](float bin) { return x < bin; }) - bins.begin();
    // Below the first bin, the first cell counts alone. A single bin must leave here too, as high
    // - 2 would wrap round.
    if (high == 0 || bins.size() == 1)
        return {};
    if (high == bins.size())
        return {high - 2, high - 1, lastBinWeight};
    return {high - 1, high, (x - bins[high - 1]) / (bins[high] - bins[high - 1])};
}

std::vector<float> binsOf(const eTableConfig& config, eAxis axis)
{
    std::vector<float> bins(config.getCount(axis));
    for (int i = 0; i < std::ssize(bins); ++i)
        bins[i] = config.getBin(axis, i);
    return bins;
}
} // namespace

void eTableResampler::capture(const eTableConfig& config)
{
    m_xBins = binsOf(config, eAxis::x);
    m_yBins = binsOf(config, eAxis::y);
    m_cells.clear();
    for (int row = 0; row < std::ssize(m_yBins); ++row)
        for (int column = 0; column < std::ssize(m_xBins); ++column)
            m_cells.push_back(config.getCell(column, row));
}

float eTableResampler::interpolate(float x, float y) const
{
    if (m_cells.empty())
        return 0;

    const eBinPosition across = fractionalIndex(m_xBins, x);
    const eBinPosition up = fractionalIndex(m_yBins, y);
    const auto inRow = [&](size_t row) {
        const float* cells = &m_cells[row * m_xBins.size()];
        return std::lerp(cells[across.low], cells[across.high], across.fraction);
    };
    return std::lerp(inRow(up.low), inRow(up.high), up.fraction);
}

void eTableResampler::resampleToBins(eTableConfig& config) const
{
    const std::vector<float> xBins = binsOf(config, eAxis::x);
    const std::vector<float> yBins = binsOf(config, eAxis::y);
    // Reads only the snapshot, so cells already written do not affect later ones.
    for (int row = 0; row < std::ssize(yBins); ++row)
        for (int column = 0; column < std::ssize(xBins); ++column)
            config.setCell(column, row, interpolate(xBins[column], yBins[row]));
}
