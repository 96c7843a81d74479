/*
 * Presents one table in displayed units: its cells, bins, live cursor, ranges, number formats and
 * axis titles. setTable has to come first; getColumns and getRows accept a missing table, but the
 * cell and bin access does not. If fixedDivisor is not 0, a cell reads as its raw value divided by
 * it instead of going through the table's own conversion. The value range is a stored result:
 * setCell does not refresh it, so updateValueRange must run after edits before getHeightRange can
 * follow them.
 */
#include "Model/Tables/TableConfig.h"

#include "Common/ClientSettings.h"
#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
constexpr int maxDigits = 6;
constexpr int maxDecimals = 7;
constexpr int usualDecimals = 2;
constexpr int minHeightInSteps = 20;

// Counts the digits before the point from the limit with the larger magnitude: 250 passes 10 and
// 100 and gives 3. The count starts at 1 and stops at maxDigits.
eNumberFormat formatOfRange(double low, double high, int decimals)
{
    eNumberFormat format{low < 0, decimals, 1};
    for (double limit = 10; format.digits < maxDigits && std::max(std::abs(low), std::abs(high)) >= limit; limit *= 10)
        ++format.digits;
    return format;
}

std::optional<eSensorWizardInfo> findSensorWizard(const eMapItem& item, const eInstance& holder, int tableNumber)
{
    const eStructDef* structure = item.getStruct();
    if (!structure)
        return std::nullopt;

    const eInstance instance = item.instanceIn(holder);
    // A structure that holds the table but has no wizard does not end the search; its fields are
    // still tried.
    if (instance.tableIndex == tableNumber && structure->wizard != eSensorWizardKind::None)
        return eSensorWizardInfo{structure->wizard, instance.address, structure->sensorTypeField,
                                 structure->wizardName};
    // Depth first, with this instance as the holder, so that nested addresses build on it. The
    // first match wins.
    for (const eMapItem& field : structure->fields)
        if (auto found = findSensorWizard(field, instance, tableNumber))
            return found;
    return std::nullopt;
}
} // namespace

void eTableConfig::setTable(eMapTable* table, int tableNumber)
{
    m_table = table;
    m_tableNumber = tableNumber;
    updateValueRange();
}

int eTableConfig::getColumns() const
{
    return m_table && m_table->isIntact() ? m_table->width() : 0;
}

int eTableConfig::getRows() const
{
    // Without an intact table there is still one row but no column, so loops over the cells do
    // nothing.
    return m_table && m_table->isIntact() ? m_table->rows() : 1;
}

bool eTableConfig::isResizable() const
{
    return m_table->isResizable();
}

float eTableConfig::getCell(int column, int row) const
{
    if (fixedDivisor != 0)
        return static_cast<float>(m_table->getRawCell(column, row)) / static_cast<float>(fixedDivisor);
    return static_cast<float>(m_table->getCellValue(column, row));
}

void eTableConfig::setCell(int column, int row, float value)
{
    // NaN and infinity are ignored and the cell keeps its value.
    if (std::isfinite(value))
        m_table->setCellValue(column, row, fixedDivisor != 0 ? double{value} * fixedDivisor : value);
}

float eTableConfig::getBin(eAxis axis, int i) const
{
    const eMapTableAxis bins = m_table->axis(axis);
    // An index past the last bin reads as 0. This covers the single row of a table without Y axis,
    // which has no bin.
    return i < bins.bins() ? bins.getBinValue(i) : 0;
}

void eTableConfig::setBin(eAxis axis, int i, float value)
{
    if (const eMapTableAxis bins = m_table->axis(axis); i < bins.bins() && std::isfinite(value))
        bins.setBinValue(i, value);
}

float eTableConfig::getBinFraction(eAxis axis, int i) const
{
    return eCellRange{getBin(axis, 0), getBin(axis, getCount(axis) - 1)}.fractionOf(getBin(axis, i));
}

float eTableConfig::getCellUnit() const
{
    return static_cast<float>(m_table->multiplier / (fixedDivisor != 0 ? fixedDivisor : m_table->divider));
}

float eTableConfig::getCursor(eAxis axis) const
{
    std::vector<float> bins(getCount(axis));
    for (int i = 0; i < std::ssize(bins); ++i)
        bins[i] = getBin(axis, i);
    // With a single bin the position is 0.5, the centre of the only cell, whatever the live value
    // is.
    return positionAmongBins(bins, m_table->axis(axis).getLiveValue());
}

void eTableConfig::updateValueRange()
{
    const int columns = getColumns();
    if (columns == 0)
    {
        // Without cells there is nothing to measure, so a plain range stands in.
        m_valueRange = {0, 100};
        return;
    }

    eCellRange range{getCell(0, 0), getCell(0, 0)};
    for (int row = getRows() - 1; row >= 0; --row)
        for (int column = 0; column < columns; ++column)
        {
            const float value = getCell(column, row);
            range = {std::min(range.minimum, value), std::max(range.maximum, value)};
        }
    // A flat table gets a span of 1, so that the range is never empty: all cells at 50 give 50 to
    // 51.
    if (range.minimum == range.maximum)
        range.maximum += 1;
    m_valueRange = range;
}

eCellRange eTableConfig::getLimitRange() const
{
    const auto scaled = [&](double raw) { return static_cast<float>(raw * m_table->multiplier / m_table->divider); };
    return {scaled(m_table->min), scaled(m_table->max)};
}

eCellRange eTableConfig::getHeightRange() const
{
    const auto stepSpan = static_cast<float>(m_table->step * m_table->multiplier / m_table->divider * minHeightInSteps);
    const eCellRange limits = getLimitRange();
    // Keeps small differences from filling the whole height. With a displayed step of 0.5 the
    // least span is 10, so cells from 40 to 43 are shown from 40 to 50. Cells that already span
    // more, or limits no wider than that, leave the range as it is.
    if (limits.maximum - limits.minimum > stepSpan && stepSpan > m_valueRange.maximum - m_valueRange.minimum)
        return {m_valueRange.minimum, m_valueRange.minimum + stepSpan};
    return m_valueRange;
}

int eTableConfig::getPrecision() const
{
    return formatOverride.value_or(m_table->precision);
}

bool eTableConfig::isIntegral() const
{
    if (fixedDivisor != 0)
        return fixedDivisor == 1;
    // A table that names such a variable does not count as integral, even with a divider of 1.
    return m_table->divider <= 1 && m_table->decimalPlacesVariableName.empty();
}

int eTableConfig::cellDecimals() const
{
    const int precision = getPrecision();
    // Precision 0 means whole numbers only for integral cells. Otherwise 0, like a value below 0
    // or above 7, falls back to 2 decimals; 3 stays 3.
    if (precision == 0 && isIntegral())
        return 0;
    return precision >= 1 && precision <= maxDecimals ? precision : usualDecimals;
}

eNumberFormat eTableConfig::getNumberFormat() const
{
    const eCellRange limits = getLimitRange();
    // A fixedDivisor of 0 means none is set, so the limits are then divided by 1.
    const float divisor = static_cast<float>(std::max(fixedDivisor, 1));
    return formatOfRange(limits.minimum / divisor, limits.maximum / divisor, cellDecimals());
}

eNumberFormat eTableConfig::getAxisFormat(eAxis axis) const
{
    const eChannelDef* channel = m_table->axis(axis).channel();
    if (!channel || (axis == eAxis::y && !hasYAxis()))
        return {};

    // A bin has 16 bits, whatever the channel has.
    const double rawPerUnit = channel->getDivider() / channel->getMultiplier();
    double low = channel->minLimit;
    double high = channel->maxLimit;
    // For a channel with two ids the limits are cut to what a bin can show: unsigned at 100 raw
    // per unit, the upper limit is at most 655.35.
    if (const eStorageType type = channel->getStorageType(); channel->getIdCount() == 2)
    {
        const eBinRange bins = rawBinRange(isSignedStorage(type));
        low = std::max(low, bins.low / rawPerUnit);
        high = std::min(high, bins.high / rawPerUnit);
    }
    // An element's channel has a multiplier such as 0.1f, whose inverse is not quite 10.
    constexpr double tolerance = 1.001;
    // Up to 1 raw per unit needs no decimals, up to 10 needs one, anything finer gets two. The
    // tolerance keeps a multiplier of 0.1f at one decimal.
    return formatOfRange(low, high, rawPerUnit <= tolerance ? 0 : rawPerUnit <= 10 * tolerance ? 1 : 2);
}

wxString eTableConfig::formatCellValue(float value) const
{
    return formatDecimals(value, cellDecimals());
}

eAxisInfo eTableConfig::getAxisInfo(eAxis axis) const
{
    eAxisInfo info;
    const eMapTableAxis bins = m_table->axis(axis);
    info.title = info.shortTitle = bins.getLabel();
    // Without bins there is no channel to take a colour or group from, so only the titles are
    // filled in.
    if (bins.bins() == 0)
        return info;

    const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(bins.channelId()));
    info.colour = theSettings->getGraphColour(channel.color);
    if (channel.groupIndex < theLogMap->logGroups.size())
    {
        const eLogGroupDef& group = theLogMap->logGroups[channel.groupIndex];
        info.iconName = group.icon;
        info.iconIndex = channel.color;
        // Cuts the group's name off the short title. StartsWith writes the rest only on a match,
        // so otherwise the full title stays.
        info.title.StartsWith(group.name + " ", &info.shortTitle);
    }
    return info;
}

std::optional<eSensorWizardInfo> eTableConfig::getSensorWizard() const
{
    // Searches the variables of the sensors scope in order, each from an empty holder. A table
    // that no sensor with a wizard refers to gives nullopt.
    const eMapScope& sensors = theMemoryMap->findScopeChecked("sensors");
    for (int i = sensors.firstVariable; i < sensors.endVariable; ++i)
        if (auto found = findSensorWizard(theMemoryMap->variables[i], {}, m_tableNumber))
            return found;
    return std::nullopt;
}
