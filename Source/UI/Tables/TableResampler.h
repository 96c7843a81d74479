// A snapshot of a table in scaled values, from which the cells are worked out again after the bins changed, so that
// the table keeps its shape.
#pragma once

#include <vector>

class eTableConfig;

class eTableResampler
{
public:
    void capture(const eTableConfig& config);
    // Values beyond the old bins are not extrapolated.
    float interpolate(float x, float y) const;
    void resampleToBins(eTableConfig& config) const;

private:
    std::vector<float> m_xBins;
    std::vector<float> m_yBins;
    std::vector<float> m_cells; // Row after row.
};
