/*
 * Checks the buffer that packs names, settings and runtime state of the elements into consecutive
 * regions of one image. Growing a region moves those behind it, so the tests compare whole regions
 * or whole images after an edit, not just the edited spot. Items are taken from an adapter,
 * changed, and applied to the buffer, which also queues packets for the device. Other tests damage
 * a valid image to see it refused, or build a second buffer from the same parts beside the global
 * one.
 */
#include "Common/Crc16.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/UberItem.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"

#include <random>

using testing::ElementsAre;
using testing::HasSubstr;

using UberBuffer = eModelTest;

TEST_F(UberBuffer, RandomSplicesKeepEveryRegionAndTheAlignmentOfTheGroups)
{
    eUberBuffer& buffer = *theUberBuffer;
    // A plain copy of every region, edited alongside the buffer and compared with it after each
    // accepted splice.
    std::vector<eBytes> expected;
    for (const eUberRegionInfo& region : buffer.regions())
        expected.emplace_back(buffer.regionBytes(region.index).begin(), buffer.regionBytes(region.index).end());

    // The fixed seed gives the same splices on every run, so a round number in a failure can be
    // reproduced.
    std::mt19937 random{1};
    int refusals = 0;
    for (int round = 0; round < 3000; ++round)
    {
        // The first two regions are left out, here and in the comparison below.
        const eUberRegionInfo& region = buffer.regions()[2 + random() % (buffer.regions().size() - 2)];
        eBytes& bytes = expected[region.index];
        // An offset equal to the size appends, and the old length is cut to what lies behind the
        // offset, so a request is never out of range.
        const size_t offset = random() % (bytes.size() + 1);
        const size_t oldLength = std::min<size_t>(random() % 40, bytes.size() - offset);
        // The fill byte is odd and so never zero, which tells it from the zero padding of the end
        // regions. Up to 59 bytes come and up to 39 go, so the buffer tends to fill up.
        const eBytes added(random() % 60, static_cast<uint8_t>(round | 1));
        if (!buffer.uberSplice(region.index, offset, oldLength, added.size(), added.data()))
        {
            // End regions refuse every splice, so only refusals by other regions count as a sign
            // of a full buffer.
            refusals += region.kind != eUberRegionKind::End;
            continue;
        }
        ASSERT_NE(region.kind, eUberRegionKind::End);
        bytes.insert(bytes.erase(bytes.begin() + offset, bytes.begin() + offset + oldLength), added.begin(),
                     added.end());

        // An end region pads its group: fewer than eight bytes, all zero, so that the next region
        // starts at a multiple of eight. Its length follows from the others, which is why it is
        // not compared with the copy.
        for (const eUberRegionInfo& each : std::span{buffer.regions()}.subspan(2))
        {
            const eByteSpan actual = buffer.regionBytes(each.index);
            if (each.kind != eUberRegionKind::End)
                ASSERT_TRUE(std::ranges::equal(actual, expected[each.index])) << each.name << " in round " << round;
            else
                ASSERT_TRUE(actual.size() < 8 && std::ranges::count(actual, 0) == std::ssize(actual) &&
                            buffer.regionStart(each.index + 1) % 8 == 0)
                    << each.name << " in round " << round;
        }
    }
    EXPECT_GT(refusals, 0) << "The buffer never filled up.";
}

TEST_F(UberBuffer, CanBeFilledToItsLastByteAndNoFurther)
{
    // One byte too many is tried first; had that refusal changed anything, the exact fit after it
    // would fail.
    const size_t room = uber::totalSize - theUberBuffer->getImageSize();
    EXPECT_FALSE(theUberBuffer->uberInsert(theUberBuffer->programRegion(), 0, room + 1));
    EXPECT_TRUE(theUberBuffer->uberInsert(theUberBuffer->programRegion(), 0, room));
    EXPECT_EQ(
        theUberBuffer->formatUsage(),
        L"  Usage: 100\u2009% (20480/20480\u2009B)    x8: 0/255\u2009ch   x16: 0/255\u2009ch   x32: 0/120\u2009ch");
}

TEST_F(UberBuffer, TheNameBufferHasTheBytesThatTheDeviceReads)
{
    addNumber("ab");
    const eByteSpan group = theUberBuffer->image().subspan(uber::headerSize, theUberBuffer->regionStart(N_END1));
    eBytes expected = hexBytes("E9 16 00 2B 00 00 03 84 03 87 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 03 00 00 "
                               "80 00 00 00 3F 80 00 00 00 00 00 00 42 61 62");
    // The checksum covers the group with its own field still zero, so it is computed before it is
    // stored.
    storeU16(&expected[4], crc16Modbus(expected));
    EXPECT_THAT(group, testing::ElementsAreArray(expected));
}

TEST_F(UberBuffer, NamesOf31BytesAndMoreTakeALengthByte)
{
    // The low five bits of the first byte hold the length: 2 * 32 + 30 = 0x5E. The value 31 means
    // that a byte with the real length follows, so even a name of exactly 31 needs it, and 255 is
    // the longest possible.
    EXPECT_EQ(encodeNameEntry(2, 0, wxString('a', 30))->front(), 0x5E);
    const eBytes entry = *encodeNameEntry(2, 0, wxString('a', 31));
    EXPECT_THAT(eByteSpan{entry}.first(3), ElementsAre(0x5F, 31, 'a'));
    EXPECT_EQ(decodeNameEntry(entry), wxString('a', 31));
    // The entry promises 31 characters but is cut off after 20 bytes; decoding has to notice that
    // instead of reading on.
    EXPECT_EQ(decodeNameEntry(eByteSpan{entry}.first(20)), "<CORRUPTED>");
    EXPECT_EQ(decodeNameEntry({}), "<UNNAMED>");
    EXPECT_FALSE(encodeNameEntry(0, 0, wxString('a', 256)));
}

TEST_F(UberBuffer, AChannelTakesSignScaleAndRangeFromItsRecord)
{
    // The program is still empty, so index 0 yields an item to be filled in as a new element.
    eUberItems items = theAdapterRegistry->program().loadItems(0, 0);
    theAdapterRegistry->program().logicals.initNew(items[0], "Level");
    items[0].setNumberName(nameKind::x8, "Level", true, 1, 0);
    theUberBuffer->applyItemsAndSend(items);

    const eChannelDef& channel = theLogMap->getChannelDef(theUberBuffer->findUnifiedChannel("level"));
    EXPECT_EQ(channel.getStorageType(), eStorageType::s8);
    // Signed 8-bit storage at a tenth per step: -128 to 127 become -12.8 to 12.7. The lookup
    // ignores case but wants the whole name.
    EXPECT_FLOAT_EQ(channel.fullScaleMin, -12.8f);
    EXPECT_FLOAT_EQ(channel.fullScaleMax, 12.7f);
    EXPECT_EQ(theUberBuffer->findUnifiedChannel("lev"), channelRef::none);
}

TEST_F(UberBuffer, AnImageFromOutsideIsRefusedWhenItsPartsDisagree)
{
    addReceiveFrame("frame", {{"a", "b"}});
    addLogical("f", {makeOperation(logicalOpcode::isTrue, "a")});
    const eBytes sound{theUberBuffer->image().begin(), theUberBuffer->image().end()};
    // The undamaged image has to pass, or the refusals below would prove nothing.
    ASSERT_TRUE(theUberBuffer->validateImage(sound));

    const auto startOf = [](uint8_t region) { return uber::headerSize + theUberBuffer->regionStart(region); };
    // Table entries are two bytes with the high one first, so 0x7F there moves a start far past
    // the next region. In a name's first byte 0x5E claims thirty characters, while 0x61 claims
    // one.
    const std::tuple<const char*, size_t, uint8_t> damages[] = {
        {"region count", 1, 3},
        {"region beyond the next", uber::regionTableOffset + 2 * N_TypesNames, 0x7F},
        {"end beyond the buffer", uber::regionTableOffset + 2 * theUberBuffer->regionCount(), 0xFF},
        {"record length", startOf(theUberBuffer->programRegion()), 0x10},
        {"state length", startOf(theUberBuffer->programRegion()) + 2, 0x10},
        {"name length", startOf(N_TypesNames), 0x5E},
        {"channel without a record", startOf(N_TypesNames), 0x61},
        {"counter set", startOf(N_TypesNames), 0xE0},
    };
    for (const auto& [what, offset, value] : damages)
    {
        eBytes image = sound;
        image[offset] = value;
        EXPECT_FALSE(theUberBuffer->validateImage(image)) << what;
    }
    // Every byte that is left is valid, but the image is shorter than its region table says.
    EXPECT_FALSE(theUberBuffer->validateImage(eByteSpan{sound}.first(sound.size() - 8)));
}

// Copies of several arrays applied at once land where each would alone, in either order: the items of an array behind
// one that grew are found moved by what it added.
TEST_F(UberBuffer, CopiesOfSeveralArraysLandWhereEachWouldAlone)
{
    ASSERT_TRUE(addTransmitFrame("t", 0x100));
    ASSERT_TRUE(addGroup("g"));
    const auto newItem = [](const eAdapter& adapter, const wxString& name) {
        // The index just past the last element yields a new item. It is returned without being
        // applied, so both items are prepared against the same unchanged buffer.
        eUberItems items = adapter.loadItems(adapter.count(), 0);
        items.front().initNew(nameKind::plain, 0, name);
        return items.front();
    };
    // The transmit frames' names lie before the groups'.
    const eUberItem transmit = newItem(theAdapterRegistry->transmitFrames(), "a name of thirty-one characters");
    const eUberItem group = newItem(theAdapterRegistry->groups(), "h");
    const eUberItemIndex::eCheckpoint start = theUberBuffer->checkpoint();
    const auto apply = [&](const std::vector<eUberItems>& applies) {
        // Each variant starts from the same checkpoint. The index describes the image, so it is
        // rebuilt after the image was rolled back and before items are applied.
        theUberBuffer->rollBack(start);
        EXPECT_EQ(theUberBuffer->rebuildIndex(), "");
        ePacketBuilder builder;
        for (const eUberItems& copies : applies)
            EXPECT_TRUE(theUberBuffer->applyItems(copies, builder));
        eBytes queued;
        for (size_t packet = 0; packet < builder.packetCount(); ++packet)
            queued.insert(queued.end(), builder.items(packet).begin(), builder.items(packet).end());
        return std::pair{eBytes{theUberBuffer->image().begin(), theUberBuffer->image().end()}, queued};
    };

    // Two inner lists are two separate applications; one list with both items is a single one.
    const auto alone = apply({{transmit}, {group}});
    EXPECT_EQ(theAdapterRegistry->transmitFrames().name(1), "a name of thirty-one characters");
    EXPECT_EQ(theAdapterRegistry->groups().name(1), "h");
    EXPECT_EQ(apply({{transmit, group}}), alone);
    // Only the image is compared, since the packets are queued in the other order.
    EXPECT_EQ(apply({{group, transmit}}).first, alone.first);
    EXPECT_TRUE(theUberBuffer->validateImage(theUberBuffer->image()));
}

TEST_F(UberBuffer, WritesItsRegionsAsAHeaderForTheFirmware)
{
    ASSERT_TRUE(theUberBuffer->writeUberRegionHeader(tempPath("UberRegion.h")));
    // A start marker shares its number with the first region of its group, hence 8 twice.
    EXPECT_THAT(readFile(tempPath("UberRegion.h")),
                testing::AllOf(HasSubstr("\teUberRegion_L_START8 = 8,\n\teUberRegion_L_RequestHeader = 8,\n"),
                               HasSubstr("eMAX_UNIFIED_X16_CHANNELS = 255;"), HasSubstr(" // #6: Program ")));
}

TEST_F(UberBuffer, ItsPartsWorkOnAWindowOfTheirOwnAndLeaveTheWorkingImageAlone)
{
    addLogical("f", {makeOperation(logicalOpcode::isTrue, "a")});
    const eBytes working{theUberBuffer->image().begin(), theUberBuffer->image().end()};

    eUberRegionTable table;
    ASSERT_TRUE(table.buildRegions());
    // Filled with a non-zero value, so that the zeros counted below must have been written.
    eBytes window(uber::totalSize, 0xAA);
    eUberBytes bytes{window, table};
    eUnifiedPools pools{bytes};
    pools.resetPools();
    eUberItemIndex index{table, bytes, pools};

    // A fresh image holds the name buffer's header alone.
    EXPECT_EQ(bytes.regionSize(N_NameBufferHeader), uber::nameBufferHeaderSize);
    EXPECT_EQ(bytes.regionStart(L_START8), 32u);
    EXPECT_EQ(bytes.getImageSize(), uber::headerSize + 32);
    // 160 is the 128-byte header plus the 32 bytes of the name buffer's header.
    EXPECT_EQ(std::ranges::count(eByteSpan{window}.subspan(bytes.getImageSize()), 0), std::ssize(window) - 160);

    const eUberArray& channels = table.findUberArray("CanbusReceiveChannels");
    // A channel consists of a name, a channel record, settings and runtime state in different
    // regions. Rebuilding the index counts the items anew, and validation expects these parts to
    // agree, so all four are added before either is called.
    ASSERT_TRUE(index.insertItemName(nameKind::x16, 0, "Oil", channels));
    ASSERT_TRUE(index.insertUnifiedChannel(nameKind::x16, {.unitId = 7}, channels));
    ASSERT_TRUE(bytes.appendRegionSpace(channels.settingsRegion, channels.elementSize));
    ASSERT_TRUE(bytes.appendRegionSpace(channels.runtimeRegion, channels.stateSize));
    EXPECT_EQ(index.rebuildIndex(), "");
    EXPECT_TRUE(index.validateImage(bytes.image()));

    EXPECT_EQ(channels.itemCount, 1);
    EXPECT_EQ(index.readItemName(channels.firstLayoutIndex), "Oil");
    const uint32_t oil = pools.findUnifiedChannel("oil");
    EXPECT_EQ(oil, pools.pool(nameKind::x16).firstId);
    EXPECT_EQ(pools.getUnifiedUnit(oil, 0), 7);
    // The global buffer must not have learned of the channel.
    EXPECT_EQ(theUberBuffer->findUnifiedChannel("oil"), channelRef::none);
    EXPECT_TRUE(std::ranges::equal(theUberBuffer->image(), working));
}
