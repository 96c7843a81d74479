/*
 * Reads a packed table of one or two axes and finds the value at the current channel readings. The
 * constructor splits the bytes into axes and cells; a look-up then locates each axis's channel
 * between its bins and interpolates along two rows and between them. A block size of zero marks a
 * table that could not be read, and its look-up gives 0.
 */
#include "Simulator/UnitTable.h"

#include "Simulator/UnitReference.h"

#include <cmath>

namespace
{
constexpr uint8_t magic = 0xE3;
constexpr uint16_t signedAxis = 0x8000;

// By cell type. The odd types are signed.
constexpr int cellBits[] = {8, 8, 12, 12, 16, 16, 0, 0};

struct eAxisPosition
{
    size_t lower = 0;
    size_t upper = 0;
    double fraction = 0;
};

// Outside the bins the position stays at the nearest end. A reading of 1250 between bins 1000 and
// 2000 gives fraction 0.25.
eAxisPosition locate(eByteSpan axis, const eChannelValues& values, const eUnitDescription& description)
{
    if (axis.empty())
        return {};
    const uint16_t header = loadU16(axis.data());
    // The sign flag must be cleared, as decoding would otherwise take it for the tag of a
    // constant.
    const int32_t value = eUnitReference::decode(description, header & ~signedAxis).read(values);
    const auto bin = [&](size_t index) -> int32_t {
        const uint16_t raw = loadU16(&axis[2 + 2 * index]);
        return header & signedAxis ? static_cast<int16_t>(raw) : raw;
    };

    // The header takes one of the 16-bit words: 8 bins are 18 bytes, so the last index is 7.
    const size_t last = axis.size() / 2 - 2;
    if (value <= bin(0))
        return {};
    for (size_t i = 0; i < last; ++i)
        if (value < bin(i + 1))
            return {i, i + 1, static_cast<double>(value - bin(i)) / (bin(i + 1) - bin(i))};
    return {last, last};
}
}

eUnitTable::eUnitTable(eByteSpan bytes)
{
    eByteReader in{bytes};
    const bool marked = in.u8() == magic;
    m_width = in.u8();
    m_height = in.u8();
    const uint8_t nameAndType = in.u8();
    m_cellType = nameAndType & 7;
    if (m_width > 0)
    {
        m_xAxis = in.bytes(2 + 2 * m_width);
        m_yAxis = in.bytes(m_height > 0 ? 2 + 2 * m_height : 0);
        // Three 12-bit cells by two rows take 10 bytes, plus one spare, rounded up to 12.
        const size_t spare = cellBits[m_cellType] == 12 ? m_width % 2 : 0;
        m_cells = in.bytes(roundUp(std::max<size_t>(m_height, 1) * rowSize() + spare, 2));
    }
    in.skip(roundUp(nameAndType >> 3, 2));
    m_blockSize = marked && !in.overran() ? in.position() : 0;
}

size_t eUnitTable::rowSize() const
{
    return (m_width * cellBits[m_cellType] + 7) / 8;
}

// The cells of a row follow each other bit by bit, the most significant first.
int32_t eUnitTable::cell(size_t x, size_t y) const
{
    const int bits = cellBits[m_cellType];
    const uint8_t* at = &m_cells[y * rowSize() + x * bits / 8];
    // An 8-bit cell is read alone because a 16-bit load would run past the last one.
    const int32_t raw = bits == 8 ? *at : loadU16(at) >> (16 - bits - x * bits % 8) & ((1 << bits) - 1);
    return m_cellType % 2 != 0 && raw >> (bits - 1) ? raw - (1 << bits) : raw;
}

double eUnitTable::lookUp(const eChannelValues& values, const eUnitDescription& description) const
{
    if (m_blockSize == 0 || m_cells.empty())
        return 0;
    const eAxisPosition x = locate(m_xAxis, values, description);
    const eAxisPosition y = locate(m_yAxis, values, description);
    const auto along = [&](size_t row) { return std::lerp(cell(x.lower, row), cell(x.upper, row), x.fraction); };
    return std::lerp(along(y.lower), along(y.upper), y.fraction);
}

eTablePlace eUnitTable::placeOf(const eChannelValues& values, const eUnitDescription& description) const
{
    const auto along = [&](eByteSpan axis, size_t bins) {
        const eAxisPosition position = locate(axis, values, description);
        // From 0 at the first bin to 1 at the last; a single bin gives 0, avoiding a division by
        // zero.
        return bins > 1 ? (position.lower + position.fraction) / (bins - 1) : 0;
    };
    return {along(m_xAxis, m_width), along(m_yAxis, m_height)};
}
