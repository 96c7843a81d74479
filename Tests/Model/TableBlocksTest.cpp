/*
 * Checks how tables are laid out in the working image, reshaped, edited, read from XML and
 * examined after a transfer. The fixture loads a description with two tables, the second stored
 * behind the first, so that a change in the first one's length moves the second. The tests work on
 * a table through its functions and compare raw bytes, bins or cells with numbers worked out by
 * hand. Where a test ends with the defaults restored, the working image must equal the reference
 * image again, which shows that no stray byte stayed behind.
 */
#include "Model/Tables/TableBlocks.h"

#include "Common/Xml.h"
#include "Model/EditedDescriptionTest.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/ValueXml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Tables/TableContent.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
eBytes bytesOf(const eMapTable& table)
{
    return {table.block(), table.block() + table.blockLength};
}

std::vector<int> binsOf(const eMapTableAxis& axis)
{
    std::vector<int> bins;
    for (int i = 0; i < axis.bins(); ++i)
        bins.push_back(axis.getRawBin(i));
    return bins;
}

std::vector<int> cellsOf(const eMapTable& table)
{
    std::vector<int> cells;
    for (int i = 0; i < table.width() * table.rows(); ++i)
        cells.push_back(table.getRawCell(i % table.width(), i / table.width()));
    return cells;
}

class TableBlocks : public eEditedDescriptionTest
{
protected:
    void SetUp() override
    {
        // The x channel goes below zero, so packed has one signed and one unsigned axis reference.
        // The second table has no y axis and therefore one row, and its maximum of 250 lies below
        // the 255 of its type.
        addScope(R"(<channel id="x" name="X" type="s16" minLimit="-50" maxLimit="100"/>
            <table id="packed" name="Packed" type="s12" xBins="test/x" yBins="engine/rpm">
              <x data="-10 0 20"/><y data="1000 2000"/><v data="-3 0 291  -1 2047 5"/></table>
            <table id="last" name="Last" type="u8" max="250" xBins="engine/rpm"><x data="1 2"/><v data="7 8"/></table>)");
        load();
        packed = &tableAt("test/packed");
        last = &tableAt("test/last");
    }

    wxString read(const std::string& children)
    {
        // Axis channels are resolved after the table has been read, so notes about them follow the
        // table's own errors in the report. Whatever the XML held, the tables must unpack without
        // a message.
        eProjectConversion conversion{90, 90};
        readTableXml(*packed, *parseXml(asBytes("<table userName='Wet'>" + children + "</table>"))->GetRoot(),
                     conversion);
        conversion.resolvePendingTableChannels();
        EXPECT_EQ(unpackTables(), "");
        return conversion.report();
    }

    eMapTable* packed = nullptr;
    eMapTable* last = nullptr;
};
} // namespace

TEST_F(TableBlocks, HoldTheBytesThatTheDeviceReads)
{
    // Four header bytes come first, then each axis as a two-byte channel reference and two bytes
    // per bin. The 12-bit cells are packed: -3, 0, 291 are FFD, 000, 123 and fill FF D0 00 12 30,
    // and the second row begins on a new byte. Room is counted at two bytes per cell, so six cells
    // own twelve bytes, of which the last two stay zero.
    eBytes expected =
        hexBytes("E3 03 02 03  00 00 FF F6 00 00 00 14  00 00 03 E8 07 D0  FF D0 00 12 30  FF F7 FF 00 50  00 00");
    // The top bit marks a signed channel. The y axis names an unsigned one and goes without it.
    storeU16(&expected[4], 0x8000 | encodeChannelRef(packed->xAxisRef.channelId));
    storeU16(&expected[12], encodeChannelRef(packed->yAxisRef.channelId));
    EXPECT_EQ(bytesOf(*packed), expected);

    // The last cell of an odd row shares its bytes with the next row.
    packed->setRawCell(2, 0, -3000);
    packed->setRawCell(1, 1, 0x456);
    EXPECT_THAT(cellsOf(*packed), ElementsAre(-3, 0, -2048, -1, 0x456, 5));
    // 300 stops at the table's own maximum, not at the 255 that a byte could hold.
    last->setRawCell(0, 0, 300);
    EXPECT_EQ(last->getRawCell(0, 0), 250);
}

TEST_F(TableBlocks, AReshapedTableMovesTheLaterOnesWhole)
{
    const eBytes lastBefore = bytesOf(*last);
    // The room there would be without packed, so the new length can be subtracted directly.
    const int freeBefore = getFreeTableSpace() + packed->blockLength;
    packed->xAxis().setChannel(channelRef::one);

    ASSERT_TRUE(setTableShape(*packed, 5, 0, wxString(L'é', 40)));
    EXPECT_EQ(packed->getUserName(), wxString(L'é', 15));
    EXPECT_EQ(packed->xAxis().channelId(), channelRef::one);
    // Header 4, x axis 2 + 5 * 2, five cells at two bytes, and a name of 15 letters that take two
    // UTF-8 bytes each. Zero rows mean one row and no y axis.
    EXPECT_EQ(getFreeTableSpace(), freeBefore - (4 + 12 + 10 + 30));
    EXPECT_EQ(bytesOf(*last), lastBefore);

    // The new bins are spread evenly. The name "default" takes no bytes: 4 + (2 + 4 * 2) + 4 = 18.
    ASSERT_TRUE(setTableShape(*last, 4, 0, "default"));
    EXPECT_THAT(binsOf(last->xAxis()), ElementsAre(0, 3000, 6000, 9000));
    EXPECT_EQ(last->blockLength, 18);
    clearTable(*packed);
    EXPECT_EQ(bytesOf(*packed), hexBytes("E3 00 00 03"));
    EXPECT_EQ(unpackTables(), "");

    ASSERT_TRUE(resetTableLayout(*packed, {}) && last->resetToDefaults());
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
}

TEST_F(TableBlocks, WithoutRoomNothingChanges)
{
    // Elements and tables draw on the same memory, so eight-byte inserts until the first refusal
    // leave the tables no room to grow.
    while (theUberBuffer->uberInsert(L_ProfileTwo, 0, 8))
        ;
    const eConfigImage before = theMemoryMap->workingImage;

    EXPECT_FALSE(setTableShape(*packed, 8, 8, {}));
    EXPECT_THAT(read("<x size='30'/><v/>").utf8_string(), HasSubstr("Error: Not enough free table memory"));
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before.bytes);
    EXPECT_THAT(cellsOf(*last), ElementsAre(7, 8));
}

TEST_F(TableBlocks, AnEditedBinStaysInOrderAndWithinTheLimits)
{
    // The bins start as -10, 0, 20. A middle bin that would not lie strictly between its
    // neighbours goes halfway, (-10 + 20) / 2 = 5; -9.8 does so because it rounds to -10. An outer
    // bin stops one short of its neighbour or at the channel's limits of -50 and 100.
    const std::tuple<int, double, int> cases[] = {{1, 5.4, 5}, {1, -10, 5},    {1, -9.8, 5}, {1, 99, 5},
                                                  {0, 3, -1},  {0, -1e9, -50}, {2, -5, 1},   {2, 1e9, 100}};
    for (const auto& [bin, value, expected] : cases)
    {
        // Without the reset a case would start from the bins its predecessor left.
        packed->resetToDefaults();
        packed->xAxis().setBinValue(bin, value);
        EXPECT_EQ(packed->xAxis().getRawBin(bin), expected) << bin << " " << value;
    }

    // A single bin spans no range, so its fraction has to be defined as 0.
    ASSERT_TRUE(setTableShape(*packed, 1, 0, {}));
    packed->xAxis().setBinValue(0, 12);
    EXPECT_EQ(packed->xAxis().getBinValue(0), 12);
    EXPECT_EQ(packed->xAxis().getBinFraction(0), 0);
}

TEST_F(TableBlocks, InsertedLinesFollowTheirNeighbours)
{
    // Between two columns bins and cells are averaged: -10 and 0 give -5, -1 and 2047 give 1023.
    // At an edge the bin continues the last step, 20 + 20 = 40, and the cells repeat their
    // neighbour's.
    ASSERT_TRUE(insertTableColumn(*packed, 1));
    ASSERT_TRUE(insertTableColumn(*packed, 4));
    ASSERT_TRUE(insertTableRow(*packed, 0));
    EXPECT_THAT(binsOf(packed->xAxis()), ElementsAre(-10, -5, 0, 20, 40));
    EXPECT_THAT(binsOf(packed->yAxis()), ElementsAre(0, 1000, 2000));
    EXPECT_THAT(cellsOf(*packed), ElementsAre(-3, -1, 0, 291, 291, -3, -1, 0, 291, 291, -1, 1023, 2047, 5, 5));

    // Column 4 goes before column 1, whose removal would shift it to index 3.
    ASSERT_TRUE(deleteTableRow(*packed, 0) && deleteTableColumn(*packed, 4) && deleteTableColumn(*packed, 1));
    EXPECT_TRUE(theMemoryMap->isSameAsReference());

    eTableContent content;
    content.loadFromTable(*packed);
    content.swapAxes();
    ASSERT_TRUE(content.storeToTable(*packed));
    EXPECT_THAT(cellsOf(*packed), ElementsAre(-3, -1, 0, 2047, 291, 5));
    EXPECT_THAT(binsOf(packed->yAxis()), ElementsAre(-10, 0, 20));

    // 32 columns are the limit, so there is no place for another.
    ASSERT_TRUE(setTableShape(*packed, 32, 0, {}));
    EXPECT_FALSE(insertTableColumn(*packed, 0));
}

TEST_F(TableBlocks, AStoredTableIsCheckedBeforeItIsTaken)
{
    for (const char* size : {"33", "-1", "255"})
        EXPECT_THAT(read(std::string{"<x size='"} + size + "'/><v/>").utf8_string(),
                    HasSubstr("Error: Table 'Packed' has invalid size"));
    EXPECT_TRUE(theMemoryMap->isSameAsReference());

    // The missing third cell becomes 0, but the two that were read are kept.
    EXPECT_EQ(read("<x size='3' channel='nobody' data='1  x'/><v data='4 5'/>"),
              "Error: Bins of the 'x' axis of the table 'Packed' are not valid. Default value 0 will be assigned.\n"
              "Error: Content of the table 'Packed' is not valid. Default value 0 will be assigned.\n"
              "Note: Axis channel 'nobody' for table 'Packed' not found.\n");
    EXPECT_THAT(cellsOf(*packed), ElementsAre(4, 5, 0));
    EXPECT_EQ(packed->getUserName(), "Wet");

    EXPECT_EQ(read("<x size='3'/>"), "Error: Table 'Packed' should have 'v' sub node\n");
    // Nothing but the header is left of a table whose cells are missing.
    EXPECT_EQ(packed->blockLength, 4);
}

TEST_F(TableBlocks, ADamagedRegionIsReportedAndItsTablesAreLeftAlone)
{
    const struct
    {
        int byte;
        uint8_t value;
        const char* report;
    } cases[] = {
        {0, 0x11, " - test/packed: invalid table magicE3 (0x11)\n"},
        {3, 0x04, " - test/packed: inconsistent storage (4)\n"},
        {1, 40, " - test/packed: table width out of range (w=40)\n"},
        {2, 255, " - test/packed: table height out of range (h=255)\n"},
        {2, 32, ") is outside the tables space ("},
    };
    const int block = static_cast<int>(packed->block() - theMemoryMap->workingImage.data());
    const auto takeDamaged = [&](int byte, uint8_t value) {
        // Starting from the reference each time keeps the damage to a single byte.
        theMemoryMap->deviceImage = theMemoryMap->referenceImage;
        theMemoryMap->deviceImage.bytes[block + byte] = value;
        theMemoryMap->copyDeviceImageToWorking();
        return unpackTables().utf8_string();
    };
    for (const auto& [byte, value, report] : cases)
    {
        EXPECT_THAT(takeDamaged(byte, value), HasSubstr(report));
        // One damaged block also bars changes to the intact table, as moving blocks relies on
        // every length being right.
        EXPECT_FALSE(packed->isIntact() || last->isIntact() || setTableShape(*last, 2, 2, {})) << report;
    }

    // The axis channel's reference without its sign flag.
    const auto unsignedReference = static_cast<uint8_t>(theMemoryMap->referenceImage.bytes[block + 4] & 0x7F);
    EXPECT_EQ(takeDamaged(4, unsignedReference), " - test/packed: signed/unsigned mismatch for xBins \n");
    // This is the width of the next table. With one column instead of two its block is well formed
    // but takes 9 bytes instead of 12, so the total no longer adds up.
    EXPECT_THAT(takeDamaged(packed->blockLength + 1, 1), HasSubstr("does not match table usage"));
    EXPECT_FALSE(checkUnpackTables());
    EXPECT_THAT(prompter.messages,
                ElementsAre(testing::StartsWith("Found errors in unpackTables:\n - calculated size")));
}
