#pragma once

#include "Simulator/UnitDescription.h"

// From 0 at an axis' first bin to 1 at its last, counted in bins.
struct eTablePlace
{
    double x = 0;
    double y = 0;
};

// A packed table block, as a unit reads it.
class eUnitTable
{
public:
    // The block is at the start of the bytes, which outlive the table.
    explicit eUnitTable(eByteSpan bytes);
    eUnitTable() = default;

    // 0 when the bytes do not begin with a whole block.
    size_t blockSize() const { return m_blockSize; }

    // The raw cell value at the present values of the axes' channels, interpolated. 0 for a table without cells.
    double lookUp(const eChannelValues& values, const eUnitDescription& description) const;
    eTablePlace placeOf(const eChannelValues& values, const eUnitDescription& description) const;

private:
    size_t rowSize() const;
    int32_t cell(size_t x, size_t y) const;

    size_t m_width = 0;
    size_t m_height = 0;
    unsigned m_cellType = 0;
    eByteSpan m_xAxis; // With its header.
    eByteSpan m_yAxis;
    eByteSpan m_cells;
    size_t m_blockSize = 0;
};
