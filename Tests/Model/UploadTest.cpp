/*
 * Checks the bytes that uploads put on the link. The fixture adds test variables to the
 * description, loads it and hands out a recording link, so a test changes variables or names table
 * cells, lets a prepare function fill the shared builder and compares the packet sent. The full
 * upload goes straight to the link, and its packets are taken apart again and set against the
 * working image and the uber buffer.
 */
#include "Model/Image/Upload.h"

#include "Model/EditedDescriptionTest.h"
#include "Model/Image/UberBuffer.h"
#include "Protocol/PacketBuilder.h"

namespace
{
class Upload : public eEditedDescriptionTest
{
protected:
    // More variables than one packet holds.
    void SetUp() override
    {
        // The old value moves into an attribute called was, so its closing quote still has a
        // partner and the XML stays well-formed.
        replace("<variableQuota value=\"", "<variableQuota value='12K' was=\"");
        addScope(R"(<variable id="text" type="string32" count="200"/>
            <variable id="a" type="u8" default="1"/><variable id="b" type="u8" default="2"/>
            <variable id="c" type="u8" default="3"/><variable id="d" type="u8" default="4"/>)");
        load();
    }

    // Sends what the builder holds and empties the record, so the next call starts from no
    // packets. The result is empty if nothing was sent.
    eBytes takeItems()
    {
        link.sendPacket(builder);
        return link.packets.empty() ? eBytes{} : std::exchange(link.packets, {}).front();
    }

    eRecordingLink link;
    ePacketBuilder builder;
};
} // namespace

TEST_F(Upload, ChangedVariablesGoAsRunsWithOneApply)
{
    variableAt("test/a").initMask = 1;
    variableAt("test/d").initMask = 4;
    for (const char* path : {"test/a", "test/b", "test/d"})
        variableAt(path).changed = true;

    prepareDirtyVariables(builder);
    // Item 97 holds 11 bytes: two runs of offset, length and data. Neighbours a and b share the
    // first, while the unchanged c splits off d. Item B6 carries the joined masks, 1 | 4 = 5. The
    // zero offsets are filled in below.
    eBytes expected = hexBytes("97 00 0B  00 00 00 02 01 02  00 00 00 01 04  B6 00 04 00 00 00 05");
    storeU16(&expected[3], variableAt("test/a").offset);
    storeU16(&expected[9], variableAt("test/d").offset);
    EXPECT_EQ(takeItems(), expected);

    // The first call cleared the changed marks, so nothing is left to send.
    prepareDirtyVariables(builder);
    EXPECT_TRUE(builder.empty());
}

TEST_F(Upload, AWholeTableNamesItselfAndAFewCellsNameNoTable)
{
    const eMapTable& table = theMemoryMap->tables[3];
    eBytes expected;
    eByteWriter{expected}
        .u8(0x95)
        .u16(4 + table.blockLength)
        .u16(3)
        .u16(table.blockOffset)
        .bytes({table.block(), static_cast<size_t>(table.blockLength)});
    prepareWholeTable(builder, table);
    EXPECT_EQ(takeItems(), expected);

    // One cell gives a length of 5: the index field with 03 FF instead of a table, the offset and
    // one data byte.
    prepareTableData(builder, 0, 1);
    EXPECT_EQ(takeItems(), hexBytes("95 00 05 03 FF 00 00 E3"));
}

TEST_F(Upload, TheFullUploadCarriesEveryByteBetweenItsStartAndItsEnd)
{
    ASSERT_TRUE(sendAllDataToQARNO());
    EXPECT_EQ(link.packets.front(), hexBytes("06"));
    EXPECT_EQ(link.packets.back(), hexBytes("07"));

    eBytes variables;
    eBytes uberBuffer;
    std::vector<size_t> appliedAfter;
    for (const eBytes& packet : std::span{link.packets}.subspan(1, link.packets.size() - 2))
        for (eByteReader in{packet}; !in.atEnd();)
        {
            const auto item = static_cast<eItem>(in.u8());
            eByteReader payload{in.bytes(in.u16())};
            if (item == eItem::apply)
            {
                EXPECT_EQ(payload.u32(), 0xFFFFFFFF);
                appliedAfter.push_back(variables.size());
                continue;
            }
            eBytes& received = item == eItem::writeImage ? variables : uberBuffer;
            // Offsets must continue where the last item ended, which rules out gaps and overlaps.
            ASSERT_EQ(payload.u16(), received.size());
            payload.skip(item == eItem::writeImage ? 2 : 0);
            eByteWriter{received}.bytes(payload.rest());
        }
    EXPECT_TRUE(
        std::ranges::equal(variables, std::span{theMemoryMap->workingImage.bytes}.first(theMemoryMap->variableEnd)));
    EXPECT_TRUE(std::ranges::equal(uberBuffer, theUberBuffer->image()));
    // Exactly one apply, after the last variable byte.
    EXPECT_THAT(appliedAfter, testing::ElementsAre(variables.size()));
}

TEST_F(Upload, AnyLostPacketFailsTheFullUpload)
{
    ASSERT_TRUE(sendAllDataToQARNO());
    const int count = static_cast<int>(link.packets.size());
    // The link reads the loop counter itself. The lost packet is still recorded, so losing number
    // 0 leaves one packet.
    for (link.lostPacket = 0; link.lostPacket < count; ++link.lostPacket)
    {
        link.packets.clear();
        EXPECT_FALSE(sendAllDataToQARNO()) << link.lostPacket;
        EXPECT_EQ(std::ssize(link.packets), link.lostPacket + 1);
    }
}

TEST_F(Upload, TheDumpsHoldNoPassword)
{
    variableAt("ecu/passwordStr").setStringValue(theMemoryMap->workingImage.data(), "secret");
    variableAt("test/text0").setStringValue(theMemoryMap->workingImage.data(), "public");
    writeImageDumps(theMemoryMap->workingImage, tempPath("aaa_"));

    const std::string dump = readFile(tempPath("aaa_variables.bin"));
    // Finding the public text shows that strings do reach the dump.
    EXPECT_NE(dump.find("public"), std::string::npos);
    EXPECT_EQ(dump.find("secret"), std::string::npos);
    EXPECT_EQ(readFile(tempPath("aaa_ubuffer_total.bin")).size(), theUberBuffer->getImageSize());
}
