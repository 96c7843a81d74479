/*
 * Holds a table's raw bins and cells outside the image, so that it can be reshaped there and
 * written back in one go. Loading copies an intact block into a fixed grid; storing first makes
 * room for the block, then writes header, axes and cells. Reshaping relies on grid cells outside
 * the current shape being 0. Row edits run as column edits on the swapped table, so both
 * directions share one set of rules.
 */
#include "Model/Tables/TableContent.h"

#include "Model/Channels/ChannelDef.h"
#include "Model/Tables/TableBlocks.h"

#include <algorithm>
#include <functional>

namespace
{
// Below this many, a new bin has no two neighbours to follow.
constexpr int minBinsToFollow = 3;

eTableContentAxis loadAxis(const eMapTableAxis& axis)
{
    eTableContentAxis content;
    if (axis.bins() > 0)
        content.channel = axis.channelId();
    for (int i = 0; i < axis.bins(); ++i)
        content.bins.push_back(axis.getRawBin(i));
    return content;
}

// The smaller of the two counts limits the copy: a single row can have one Y bin here, but it is
// stored without a Y axis.
void storeAxis(const eTableContentAxis& content, const eMapTableAxis& axis)
{
    axis.setChannel(content.channel);
    for (int i = 0; i < std::min(axis.bins(), content.count()); ++i)
        axis.setRawBin(i, content.bins[i]);
}

// At an end the new bin repeats the neighbouring step: 500 and 1000 get 0 in front or 1500 behind,
// clamped to the channel's limits. With fewer than three bins, the new one included, it stays 0.
void insertBin(eTableContentAxis& axis, int index)
{
    std::vector<int32_t>& bins = axis.bins;
    bins.insert(bins.begin() + index, 0);
    if (axis.count() < minBinsToFollow)
        return;

    if (index == 0)
        bins[index] = 2 * bins[1] - bins[2];
    else if (index == axis.count() - 1)
        bins[index] = 2 * bins[index - 1] - bins[index - 2];
    else
    {
        // Between its neighbours it is in order, even if they lie beyond the channel's limits.
        bins[index] = (bins[index - 1] + bins[index + 1]) / 2;
        return;
    }
    bins[index] = rawBinLimits(axis.channel).clamp(bins[index]);
}

int storedHeight(int rows)
{
    return rows > 1 ? rows : 0;
}
} // namespace

void eTableContentAxis::setBinValue(int i, double value)
{
    bins[i] = channelRef::isBit(channel) ? value != 0 : axisChannelDef(channel).valueToRaw(value);
}

// Strictly ascending: the search looks for a pair whose left bin is greater than or equal to the
// right one, so duplicates fail. No bins or a single one pass.
bool eTableContentAxis::isAscending() const
{
    return std::ranges::adjacent_find(bins, std::greater_equal{}) == bins.end();
}

bool eTableContentAxis::isStorable() const
{
    const eBinRange range = rawBinRange(hasSignedBins(channel));
    return isAscending() && (bins.empty() || (bins.front() >= range.low && bins.back() <= range.high));
}

bool eTableContent::loadFromTable(const eMapTable& table)
{
    clear();
    multiplier = table.multiplier;
    divider = table.divider;
    if (!table.isIntact())
        return false;

    name = table.getUserName();
    m_columns = table.width();
    m_rows = table.rows();
    xAxis = loadAxis(table.xAxis());
    yAxis = loadAxis(table.yAxis());
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            cell(column, row) = table.getRawCell(column, row);
    return true;
}

int eTableContent::blockBytesIn(const eMapTable& table) const
{
    return eMapTable::blockBytes(m_columns, storedHeight(m_rows), table.storage,
                                 static_cast<int>(storedTableName(name).size()));
}

bool eTableContent::storeToTable(eMapTable& table) const
{
    if (!resizeTableBlock(table, blockBytesIn(table)))
        return false;

    table.writeBlockHeader(m_columns, storedHeight(m_rows), storedTableName(name));
    storeAxis(xAxis, table.xAxis());
    storeAxis(yAxis, table.yAxis());
    for (int row = 0; row < m_rows; ++row)
        for (int column = 0; column < m_columns; ++column)
            table.setRawCell(column, row, cell(column, row));
    return true;
}

void eTableContent::clear()
{
    xAxis = yAxis = {};
    name.clear();
    resize(0, 0);
}

void eTableContent::resize(int newColumns, int newRows)
{
    // For 3 columns and 2 rows, rows 0 and 1 are zeroed from column 3 on, and the remaining rows
    // entirely.
    m_columns = std::clamp(newColumns, 0, maxTableBins);
    m_rows = std::clamp(newRows, 0, maxTableBins);
    xAxis.bins.resize(m_columns);
    yAxis.bins.resize(m_rows);
    // Cells outside the shape are kept at 0, which is what a later growth gains.
    for (int row = 0; row < maxTableBins; ++row)
        std::fill(m_cells[row].begin() + (row < m_rows ? m_columns : 0), m_cells[row].end(), 0);
}

void eTableContent::setCellValue(int column, int row, double value)
{
    cell(column, row) = scaleToRaw(value, divider, multiplier);
}

void eTableContent::setName(const wxString& text)
{
    name = text == "default" ? wxString{} : text;
}

bool eTableContent::insertColumn(int index)
{
    if (index < 0 || index > m_columns || m_columns == maxTableBins)
        return false;

    // The bins are public and may differ in length from the shape, so they are first brought to
    // the old column count. insertBin() then adds the new one.
    xAxis.bins.resize(m_columns++);
    insertBin(xAxis, index);
    for (auto& row : std::span{m_cells}.first(m_rows))
    {
        std::shift_right(row.begin() + index, row.begin() + m_columns, 1);
        // At either edge both sides name the same neighbour, so the new cell copies it. Inside, it
        // is the mean: 10 and 20 give 15. Below three columns it is 0.
        const int32_t left = row[index > 0 ? index - 1 : 1];
        const int32_t right = row[index + 1 < m_columns ? index + 1 : std::max(index - 1, 0)];
        row[index] = m_columns < minBinsToFollow ? 0 : (left + right) / 2;
    }
    return true;
}

bool eTableContent::deleteColumn(int index)
{
    if (index < 0 || index >= m_columns)
        return false;

    xAxis.bins.resize(m_columns--);
    xAxis.bins.erase(xAxis.bins.begin() + index);
    for (auto& row : m_cells)
    {
        std::shift_left(row.begin() + index, row.end(), 1);
        row.back() = 0;
    }
    return true;
}

bool eTableContent::editTransposed(bool (eTableContent::*columnEdit)(int), int index)
{
    swapAxes();
    const bool done = (this->*columnEdit)(index);
    // Swapped back even when the edit was refused, or the table would stay transposed.
    swapAxes();
    return done;
}

bool eTableContent::insertRow(int index)
{
    return editTransposed(&eTableContent::insertColumn, index);
}

bool eTableContent::deleteRow(int index)
{
    return editTransposed(&eTableContent::deleteColumn, index);
}

void eTableContent::swapAxes()
{
    // Visiting the cells below the diagonal swaps a pair once; a pass over the full grid would
    // swap it back.
    for (int row = 0; row < maxTableBins; ++row)
        for (int column = 0; column < row; ++column)
            std::swap(m_cells[row][column], m_cells[column][row]);
    std::swap(xAxis, yAxis);
    std::swap(m_columns, m_rows);
}
