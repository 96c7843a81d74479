/*
 * Keeps the tables' blocks in order: lays them out at their defaults, resizes and rewrites them,
 * and finds them again in a replaced image. The blocks have no directory; each offset is the sum
 * of the lengths before it, so a resize has to shift the later tables. A blockLength of 0 marks a
 * table without a usable block. A new shape takes a resize first, then the header, then the axes,
 * whose places depend on the sizes in that header. Column and row edits go through an
 * eTableContent that is loaded from the table and stored back.
 */
#include "Model/Tables/TableBlocks.h"

#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Tables/TableContent.h"

#include <algorithm>

namespace
{
int tableGrowthReserve()
{
    // A quarter of the quota: 8000 leaves 2000 bytes for growth.
    return theMemoryMap->uberBufferQuota / 4;
}

int blockBytesOf(const eMapTable& table, int width, int height, const wxString& userName)
{
    // Counts the name as it will be stored. It has to agree with what writeTableHeader writes, or
    // the block gets the wrong length.
    return eMapTable::blockBytes(width, height, table.storage, static_cast<int>(storedTableName(userName).size()));
}

void initTableAxis(const eMapTableAxis& axis, const eAxisChannelRef& channel)
{
    // The channel comes first, because spreadBins takes the value range and the sign from the
    // header.
    axis.setChannel(channel.channelId);
    axis.spreadBins();
}

bool editContent(eMapTable& table, bool (eTableContent::*edit)(int), int index)
{
    eTableContent content;
    // The chain stops at the first failure, so a refused edit is not stored.
    return content.loadFromTable(table) && (content.*edit)(index) && content.storeToTable(table);
}

// Only the first of a table's sub-tables is in use by default.
std::pair<int, int> initialShape(const eMapTable& table)
{
    return table.subIndex == 0 ? std::pair{table.defaultWidth, table.defaultHeight} : std::pair{0, 0};
}

// Binds a table to the block at an offset of the table region, if there is a sound one.
class eBlockCheck
{
public:
    explicit eBlockCheck(eMapTable& table)
        : m_table{table}, m_label{table.subCount > 1 ? table.id + wxString::Format("[%i]", table.subIndex) : table.id}
    {
    }

    // Each step allows the next: the header must lie inside the space before it is read, and its
    // sizes must be in range before the whole length is worked out from them. A failure up to
    // there leaves the length at 0. A sign mismatch is only reported, after the block has been
    // bound.
    wxString bind(int offset, int space)
    {
        // Until it is shown to be sound, the table has no block that anyone may read.
        m_table.blockOffset = std::min(offset, space);
        m_table.blockLength = 0;
        if (offset + eMapTable::headerSize > space)
            return outside(offset, space);
        if (const wxString faults = checkHeader(); !faults.empty())
            return faults;
        if (const int end = offset + m_table.packedLength(); end > space)
            return outside(end, space);

        m_table.layoutFromImage(offset);
        return checkSign(m_table.xAxis(), 'x') + checkSign(m_table.yAxis(), 'y');
    }

private:
    wxString outside(int offset, int space) const
    {
        return wxString::Format(" - %s: offset (%i) is outside the tables space (%i)\n", m_label, offset, space);
    }

    wxString checkHeader() const
    {
        const uint8_t* block = m_table.block();
        wxString faults;
        if (block[0] != eMapTable::magic)
            faults += wxString::Format(" - %s: invalid table magicE3 (0x%02X)\n", m_label, block[0]);
        if (m_table.storedCellType() != m_table.storage)
            faults += wxString::Format(" - %s: inconsistent storage (%i)\n", m_label, block[3]);
        // The sizes mean nothing in a block that is no table or has another cell type, so they are
        // not judged there.
        if (!faults.empty())
            return faults;

        if (m_table.width() > maxTableBins)
            faults += wxString::Format(" - %s: table width out of range (w=%i)\n", m_label, m_table.width());
        if (m_table.height() > maxTableBins)
            faults += wxString::Format(" - %s: table height out of range (h=%i)\n", m_label, m_table.height());
        return faults;
    }

    wxString checkSign(const eMapTableAxis& axis, char axisName) const
    {
        // Compares the flag stored in the header with the sign that the channel's definition calls
        // for. An axis without bins has nothing to compare.
        if (axis.bins() == 0 || axis.isSigned() == hasSignedBins(axis.channelId()))
            return {};
        return wxString::Format(" - %s: signed/unsigned mismatch for %cBins \n", m_label, axisName);
    }

    eMapTable& m_table;
    wxString m_label;
};
} // namespace

std::string storedTableName(const wxString& userName)
{
    return userName == L"default" ? std::string{} : truncateToUtf8Length(userName, maxTableNameBytes).utf8_string();
}

bool resizeTableBlock(eMapTable& table, int length)
{
    if (table.servedElsewhere)
    {
        // The handler, if there is one, has to grant the length before the bytes are touched. No
        // other table moves in this case.
        if (table.storageHandler && !table.storageHandler->allocateTableBlock(length))
            return false;
        std::fill_n(table.block(), length, 0);
        table.blockLength = length;
        return true;
    }

    // With a damaged block anywhere in the region, nobody knows where the others lie.
    if (table.blockLength == 0 ||
        !theUberBuffer->uberSplice(T_TableBuffer, table.blockOffset, table.blockLength, length))
        return false;
    // The tables behind this one move by the difference: growing from 100 to 120 bytes adds 20 to
    // their offsets. The old length is needed for that, so blockLength is updated only after the
    // loop.
    std::deque<eMapTable>& tables = theMemoryMap->tables;
    for (auto later = tables.begin() + theMemoryMap->indexOfTable(table) + 1; later != tables.end(); ++later)
        later->blockOffset += length - table.blockLength;
    table.blockLength = length;
    return true;
}

int writeTableHeader(eMapTable& table, int width, int height, const wxString& userName)
{
    // Width and height have to be in the header before the axes are touched, since they decide how
    // many bins there are and where the Y axis begins.
    table.writeBlockHeader(width, height, storedTableName(userName));
    initTableAxis(table.xAxis(), table.xAxisRef);
    initTableAxis(table.yAxis(), table.yAxisRef);
    return table.packedLength();
}

bool setTableShape(eMapTable& table, int width, int height, const wxString& userName)
{
    if (std::min(width, height) < 0 || std::max(width, height) > maxTableBins)
        return false;

    // Read before the resize, which clears the block. A table that is not intact yields no
    // channels and gets those of its description from writeTableHeader.
    const bool hasChannels = table.isIntact();
    const uint32_t xChannel = hasChannels ? table.xAxis().channelId() : channelRef::none;
    const uint32_t yChannel = hasChannels ? table.yAxis().channelId() : channelRef::none;
    if (!resizeTableBlock(table, blockBytesOf(table, width, height, userName)))
        return false;

    writeTableHeader(table, width, height, userName);
    if (xChannel != channelRef::none)
        table.xAxis().setChannel(xChannel);
    if (yChannel != channelRef::none)
        table.yAxis().setChannel(yChannel);
    return true;
}

void clearTable(eMapTable& table)
{
    setTableShape(table, 0, 0, {});
}

bool resetTableLayout(eMapTable& table, const wxString& userName)
{
    if (!resizeTableBlock(table, blockBytesOf(table, table.defaultWidth, table.defaultHeight, userName)))
        return false;
    writeTableHeader(table, table.defaultWidth, table.defaultHeight, userName);
    return table.resetToDefaults();
}

bool insertTableColumn(eMapTable& table, int index)
{
    return editContent(table, &eTableContent::insertColumn, index);
}

bool deleteTableColumn(eMapTable& table, int index)
{
    return editContent(table, &eTableContent::deleteColumn, index);
}

bool insertTableRow(eMapTable& table, int index)
{
    return editContent(table, &eTableContent::insertRow, index);
}

bool deleteTableRow(eMapTable& table, int index)
{
    return editContent(table, &eTableContent::deleteRow, index);
}

int getFreeTableSpace()
{
    // With 6000 bytes at the start, a reserve of 2000 and 7000 in use now, 1000 are left. This is
    // only a budget figure; resizeTableBlock does not consult it.
    return theMemoryMap->initialTablesSize + tableGrowthReserve() - theMemoryMap->workingImage.getTableRegionSize();
}

bool layoutDefaultTables()
{
    // Measured with the same shapes and the same empty name that the loop below writes, so the
    // inserted space is filled exactly.
    int total = 0;
    for (const eMapTable& table : theMemoryMap->tables)
        total += blockBytesOf(table, initialShape(table).first, initialShape(table).second, {});
    if (!theUberBuffer->uberInsert(T_TableBuffer, 0, total))
        return false;

    int offset = 0;
    for (eMapTable& table : theMemoryMap->tables)
    {
        const auto [width, height] = initialShape(table);
        // Address and offset must be set before the header is written, because the axes are
        // written through the block. The length that comes back places the next table.
        table.regionAddress = uberAddress(T_TableBuffer);
        table.blockOffset = offset;
        table.blockLength = writeTableHeader(table, width, height, {});
        if (table.subIndex == 0)
            table.resetToDefaults();
        offset += table.blockLength;
    }

    debugTrace("tables: %i\n", total);
    // The baseline from which getFreeTableSpace measures growth.
    theMemoryMap->initialTablesSize = total;
    // Going over the quota only gives a warning; the layout stands and the result is still true.
    if (total + tableGrowthReserve() > theMemoryMap->uberBufferQuota)
        debugWarning("Total tables size exceed quota (%i+%i > %i).", total, tableGrowthReserve(),
                     theMemoryMap->uberBufferQuota);
    return true;
}

wxString unpackTables()
{
    const int space = theMemoryMap->workingImage.getTableRegionSize();
    wxString faults;
    int offset = 0;
    bool isLost = false;
    for (eMapTable& table : theMemoryMap->tables)
    {
        // Behind a damaged block nothing can be found, and the old bindings would point at other tables' bytes.
        if (isLost)
        {
            table.blockOffset = table.blockLength = 0;
            continue;
        }
        const wxString found = eBlockCheck{table}.bind(offset, space);
        if (faults.empty())
            faults = found;
        // A block with a mere sign mismatch has its length, so the walk goes on behind it.
        isLost = table.blockLength == 0;
        offset += table.blockLength;
    }

    // Sound blocks must also fill the region to the last byte. After a fault the offset may have
    // stopped early, so the sum is compared only when there was none.
    if (faults.empty() && offset != space)
        faults.Printf(" - calculated size of all tables in %s memory (%i) does not match table usage (%i)\n", "VELLIX",
                      offset, space);
    return faults;
}

bool checkUnpackTables()
{
    const wxString faults = unpackTables();
    if (!faults.empty())
        showMessageBox("Found errors in unpackTables:\n" + faults, wxOK | wxICON_WARNING);
    return faults.empty();
}
