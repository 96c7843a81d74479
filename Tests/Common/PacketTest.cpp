/*
 * Checks how values become bytes and are read back: the checksum, the byte reader, the packet
 * builder and the password hash. Expected bytes are written out where the layout is fixed; the
 * large splice is instead judged by applying its packets to a small region, and the hash by
 * counting distinct results.
 */
#include "Common/Crc16.h"
#include "Common/SettingsStore.h"
#include "Protocol/PacketBuilder.h"
#include "Protocol/PasswordHash.h"
#include "Support/Test.h"

#include <numeric>

TEST(Crc16, EveryFormGivesThePublishedValue)
{
    const eByteSpan digits = asBytes("123456789");
    EXPECT_EQ(crc16Modbus(digits), 0x4B37);
    EXPECT_EQ(crc16ModbusBitwise(digits), 0x4B37);
    // Continues from the checksum of the first digit, so a sum can be taken in parts without a
    // closing step.
    EXPECT_EQ(crc16Update(digits.subspan(1), crc16Modbus(digits.first(1))), 0x4B37);

    eCrc16 crc;
    crc.updateU16(0x3132);
    crc.updateString("3456789");
    EXPECT_EQ(crc.value(), 0x4B37);

    // A text adds as many bytes of its UTF-8 as it has characters, as the stored layouts were summed.
    const std::string longName(150, 'n');
    const auto ofText = [](const wxString& text) {
        eCrc16 sum;
        sum.updateString(text);
        return sum.value();
    };
    EXPECT_EQ(ofText(longName), crc16Modbus(asBytes(longName)));
    // Two characters, so two bytes are summed: both belong to the degree sign, and the C adds
    // nothing.
    EXPECT_EQ(ofText(wxString{L"\u00B0C"}), crc16Modbus(asBytes("\xC2\xB0")));
    EXPECT_EQ(ofText(""), eCrc16{}.value());
}

TEST(ByteReader, GivesZerosPastTheEndAndSaysSo)
{
    const eBytes bytes = hexBytes("01 02 03 04 05");
    eByteReader in{bytes};
    EXPECT_EQ(in.u16(), 0x0102);
    EXPECT_EQ(in.u16Le(), 0x0403);
    EXPECT_FALSE(in.overran());
    EXPECT_EQ(in.u16(), 0);
    // A bound computed as position plus count would wrap around with this size.
    EXPECT_TRUE(in.bytes(SIZE_MAX).empty());
    EXPECT_TRUE(in.overran());
}

TEST(PacketBuilder, FramesItsItems)
{
    ePacketBuilder packet;
    packet.addItem(eItem::beginUpload);
    EXPECT_EQ(packet.finalize(1, 0), hexBytes("E7 01 00 08 A6 7E 00 06"));

    packet.clear();
    packet.beginItem(eItem::writeImage);
    packet.appendU16(0x0102);
    packet.appendU16(2);
    packet.appendBytes(hexBytes("AA BB"));
    packet.endItem();
    packet.addItem(eItem::stopBlobStream);
    const eBytes wire = packet.finalize(1, 0);
    // Skips the seven bytes before the first item. The item's length, 00 06, covers two numbers of
    // two bytes each and AA BB.
    EXPECT_EQ(eBytes(wire.begin() + 7, wire.end()), hexBytes("97 00 06 01 02 00 02 AA BB 9E 00 00 00 00 00 00 00"));
}

TEST(PacketBuilder, ASpliceTooLargeForOnePacketHasTheSameEffectInSeveral)
{
    eBytes inserted(12504);
    std::iota(inserted.begin(), inserted.end(), 0);
    ePacketBuilder packet;
    packet.beginItem(eItem::uberSplice);
    packet.appendU8(3);
    packet.appendU16(1);
    packet.appendU16(2);
    packet.appendBytes(inserted);
    packet.endItem();

    eBytes region = {10, 11, 12, 13};
    for (size_t i = 0; i < packet.packetCount(); ++i)
    {
        EXPECT_LE(packet.items(i).size(), ePacketBuilder::dataCapacity);
        eByteReader in{packet.items(i)};
        in.skip(3);
        EXPECT_EQ(in.u8(), 3);
        // Reads the position here and the count to remove in the next statement, the order in
        // which the packet holds them. Later packets are applied to a region that earlier ones
        // have already changed, so their positions have to allow for that.
        const auto at = region.begin() + in.u16();
        const auto gap = region.erase(at, at + in.u16());
        const eByteSpan bytes = in.rest();
        region.insert(gap, bytes.begin(), bytes.end());
    }
    eBytes expected;
    eByteWriter{expected}.u8(10).bytes(inserted).u8(13);
    EXPECT_EQ(region, expected);
}

using PasswordHash = eTest;

TEST_F(PasswordHash, DependsOnThePasswordTheKeyAndTheSharedSecret)
{
    std::set<uint64_t> masks;
    std::set<eHashBlock> blocks;
    const auto hash = [&](const ePassword& password, const eHashKey& key) {
        eHashBlock block{};
        masks.insert(devicePasswordHash(block, password, key, initialHashState()));
        blocks.insert(block);
    };
    hash({'a'}, {1, 2, 3, 4});
    hash({'a'}, {1, 2, 3, 4});
    hash({'b'}, {1, 2, 3, 4});
    hash({'a'}, {1, 2, 3, 5});
    theSettingsStore->write("passwordHashState", "00000001000000020000000300000004FFFFFFFF");
    EXPECT_EQ(initialHashState(), (eHashState{1, 2, 3, 4, 0xFFFFFFFF}));
    hash({'a'}, {1, 2, 3, 4});
    // Five calls give four results: the repeated one matches the first, and the last differs from
    // it by the stored state alone.
    EXPECT_EQ(masks.size(), 4u);
    EXPECT_EQ(blocks.size(), 4u);
}
