/*
 * Copies a rectangle of table cells into a fixed 32 by 32 array, turns that into bytes and back,
 * and also writes cells as text. Both forms put the highest row index first. The array holds
 * values times 100 and value() divides again, so the bytes carry hundredths.
 */
#include "UI/Tables/PasteBlock.h"

#include "Model/Tables/TableConfig.h"

#include <wx/numformatter.h>

#include <bit>

namespace
{
constexpr uint32_t marker = 0xFF128866;
constexpr float hundred = 100;
} // namespace

ePasteBlock::ePasteBlock(const eTableConfig& config, const eCellBlock& cells)
    : m_columns{cells.size(eAxis::x)}, m_rows{cells.size(eAxis::y)}
{
    // Rows are flipped and the block moves to the array's start: with rows 2 to 4 selected, row 4
    // begins at index 0 and row 2 at index 64.
    cells.forEach([&](eCellPosition cell) {
        m_hundredths[(cells.last.row - cell.row) * maxTableBins + cell.column - cells.first.column] =
            config.getCell(cell.column, cell.row) * hundred;
    });
}

std::optional<ePasteBlock> ePasteBlock::decode(eByteSpan bytes)
{
    eByteReader in{bytes};
    // The size is tested first, so no read can run past the end.
    if (bytes.size() != encodedSize || in.u32Le() != marker)
        return std::nullopt;

    ePasteBlock block;
    for (int* count : {&block.m_columns, &block.m_rows})
    {
        *count = static_cast<int32_t>(in.u32Le());
        // A count too large for a signed int turns negative and fails here too.
        if (*count < 1 || *count > maxTableBins)
            return std::nullopt;
    }
    for (float& value : block.m_hundredths)
        value = std::bit_cast<float>(in.u32Le());
    return block;
}

eBytes ePasteBlock::encode() const
{
    eBytes bytes;
    eByteWriter out{bytes};
    out.u32Le(marker).u32Le(m_columns).u32Le(m_rows);
    for (const float value : m_hundredths)
        out.u32Le(std::bit_cast<uint32_t>(value));
    return bytes;
}

float ePasteBlock::value(int column, int rowFromTop) const
{
    return m_hundredths[rowFromTop * maxTableBins + column] / hundred;
}

wxString formatCellsAsText(const eTableConfig& config, const eCellBlock& cells)
{
    const int precision = config.getPrecision();
    // Precision 1 and 3 are kept; any other, 0 included, gives two decimals.
    const int decimals = precision == 1 || precision == 3 ? precision : 2;
    wxString text;
    for (int row = cells.last.row; row >= cells.first.row; --row)
    {
        for (int column = cells.first.column; column <= cells.last.column; ++column)
        {
            const double value = config.getCell(column, row);
            text +=
                config.isIntegral() ? wxString::Format("%.0f", value) : wxNumberFormatter::ToString(value, decimals);
            text += "\t";
        }
        text += "\r\n";
    }
    return text;
}
