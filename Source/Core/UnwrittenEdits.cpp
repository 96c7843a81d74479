#include "Core/UnwrittenEdits.h"

#include "Common/Bytes.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/TableConfig.h"
#include "Protocol/PacketBuilder.h"

#include <algorithm>
#include <map>
#include <set>

namespace
{
// More lines would not fit a message box.
constexpr size_t mostLinesShown = 12;

// What else changes the configuration that a project holds. The rest, such as applying, overrides and tests of the
// outputs, is not kept.
constexpr eItem otherConfigurationItems[] = {eItem::writeBuffer,  eItem::uberWriteRaw,  eItem::uberSplice,
                                             eItem::uberSwap,     eItem::uberOverwrite, eItem::swapTables,
                                             eItem::swapImageRuns};

// The bytes of one table's block that were written, counted from the block's start of the table storage.
struct eWrittenRange
{
    int start = 0;
    int end = 0;
};

struct eUnwrittenItems
{
    std::set<const eMapVariable*> variables;
    std::map<const eMapTable*, std::vector<eWrittenRange>> tables;
    int others = 0;
};

void addVariablesIn(eUnwrittenItems& found, int offset, int count)
{
    for (const eMapVariable* variable : theMemoryMap->imageOrder)
    {
        const int end = variable->offset + variable->getStorageSize();
        if (variable->offset < offset + count && end > offset)
            found.variables.insert(variable);
    }
}

void addTablesIn(eUnwrittenItems& found, int offset, int count)
{
    for (const eMapTable& table : theMemoryMap->tables)
    {
        const int start = std::max(offset, table.blockOffset);
        const int end = std::min(offset + count, table.blockOffset + table.blockLength);
        if (start < end)
            found.tables[&table].push_back({start, end});
    }
}

// Items of one packet: u8 command, and for those with a payload u16 length and the payload.
void collect(eUnwrittenItems& found, eByteSpan items)
{
    eByteReader in{items};
    while (!in.atEnd() && !in.overran())
    {
        const auto item = static_cast<eItem>(in.u8());
        if (!hasPayload(item))
            continue;
        eByteReader payload{in.bytes(in.u16())};
        if (item == eItem::writeImage)
        {
            // Runs of u16 offset, u16 count, bytes.
            while (!payload.atEnd())
            {
                const int offset = payload.u16();
                const int count = payload.u16();
                payload.skip(count);
                if (payload.overran())
                    break;
                addVariablesIn(found, offset, count);
            }
        }
        else if (item == eItem::writeTables)
        {
            payload.skip(2); // The table to resize.
            const int offset = payload.u16();
            addTablesIn(found, offset, static_cast<int>(payload.remaining()));
        }
        else if (std::ranges::count(otherConfigurationItems, item) > 0)
            ++found.others;
    }
}

wxString describeValue(const eMapVariable& variable)
{
    if (variable.isStringType())
        return "\"" + variable.getStringValueAt() + "\"";
    const wxString value = doubleToString(variable.getScaledValue(theMemoryMap->workingImage.data()));
    return variable.unit.empty() || variable.unit.StartsWith("=") ? value : value + " " + variable.unit;
}

wxString nameOf(const eMapVariable& variable)
{
    return variable.name.empty() ? variable.id : variable.name;
}

// As the table's pane is captioned; a table of several sub-tables is named with the one written.
wxString nameOf(const eMapTable& table)
{
    wxString name = theConfigTree ? theConfigTree->findCaptionOfTable(theMemoryMap->indexOfTable(table)) : wxString{};
    if (name.empty())
        name = table.name.empty() ? table.id : table.name;
    return table.subCount > 1 ? wxString::Format("'%s' (%s)", name, table.getDisplayName()) : "'" + name + "'";
}

// The cells are named as the table's window shows them: by the values of their bins, a range of each axis.
wxString describeBins(const eTableConfig& config, eAxis axis, int first, int last)
{
    const eNumberFormat format = config.getAxisFormat(axis);
    const auto bin = [&](int index) { return wxString::Format("%.*f", format.decimals, config.getBin(axis, index)); };
    // A label reads "Engine RPM[rpm]".
    const wxString label = config.getAxisInfo(axis).title;
    wxString values = first == last ? bin(first) : bin(first) + " to " + bin(last);
    if (label.EndsWith("]") && label.Contains("["))
        return label.BeforeLast('[').Trim() + " " + values + " " + label.AfterLast('[').BeforeLast(']');
    return label.empty() ? values : label + " " + values;
}

// Rows of cells lie one after the other, each in whole bytes; a cell is at most two bytes, and two of 12 bits share
// three.
wxString describeTable(const eMapTable& table, const std::vector<eWrittenRange>& written)
{
    const int cellStart = table.cellAreaOffset();
    const int cellEnd = cellStart + table.cellAreaSize();
    const int cellBits = eMapTable::cellBits(table.storage);
    const int rowBytes = (table.width() * cellBits + 7) / 8;
    const wxString name = "The table " + nameOf(table);
    const bool bins = std::ranges::any_of(written, [&](const eWrittenRange& range) { return range.start < cellStart; });
    const bool cells = std::ranges::any_of(
        written, [&](const eWrittenRange& range) { return range.start < cellEnd && range.end > cellStart; });
    if (!cells || cellBits == 0 || rowBytes == 0)
        return bins ? name + ": its bins" : name;

    int firstRow = table.rows();
    int lastRow = -1;
    int firstColumn = table.width();
    int lastColumn = -1;
    for (const eWrittenRange& range : written)
    {
        const int start = std::max(range.start, cellStart) - cellStart;
        const int end = std::min(range.end, cellEnd) - cellStart;
        if (start >= end)
            continue;
        const int startRow = start / rowBytes;
        const int endRow = (end - 1) / rowBytes;
        int startColumn = (start % rowBytes) * 8 / cellBits;
        int endColumn = std::min(((end - 1) % rowBytes * 8 + 7) / cellBits, table.width() - 1);
        // The bytes of a block of cells run from its first cell to its last; any others run on through whole rows.
        if (endColumn < startColumn)
        {
            startColumn = 0;
            endColumn = table.width() - 1;
        }
        firstRow = std::min(firstRow, startRow);
        lastRow = std::max(lastRow, endRow);
        firstColumn = std::min(firstColumn, startColumn);
        lastColumn = std::max(lastColumn, endColumn);
    }
    const bool all =
        firstRow == 0 && lastRow == table.rows() - 1 && firstColumn == 0 && lastColumn == table.width() - 1;
    wxString text = name + ": " + (bins ? "its bins and " : "");
    if (all)
        return text + "all its cells";

    eTableConfig config;
    config.setTable(const_cast<eMapTable*>(&table), theMemoryMap->indexOfTable(table));
    const bool one = firstRow == lastRow && firstColumn == lastColumn;
    text += one ? "the cell at " : "the cells at ";
    text += describeBins(config, eAxis::x, firstColumn, lastColumn);
    if (config.hasYAxis())
        text += ", " + describeBins(config, eAxis::y, firstRow, lastRow);
    return text;
}
}

wxString describeUnwrittenEdits(const std::vector<ePacketBuilder>& packets)
{
    eUnwrittenItems found;
    for (const ePacketBuilder& packet : packets)
        for (size_t index = 0; index < packet.packetCount(); ++index)
            collect(found, packet.items(index));

    std::vector<wxString> lines;
    for (const eMapVariable* variable : theMemoryMap->imageOrder)
        if (found.variables.contains(variable))
            lines.push_back("    " + nameOf(*variable) + ": " + describeValue(*variable));
    for (const eMapTable& table : theMemoryMap->tables)
        if (const auto written = found.tables.find(&table); written != found.tables.end())
            lines.push_back("    " + describeTable(table, written->second));
    int others = found.others;
    if (lines.size() > mostLinesShown)
    {
        others += static_cast<int>(lines.size() - mostLinesShown);
        lines.resize(mostLinesShown);
    }
    if (others > 0)
        lines.push_back("    " +
                        chooseSingularPlural(others, "1 other change of the configuration",
                                             wxString::Format("%i other changes of the configuration", others)));
    return joinStrings(lines, "\n");
}
