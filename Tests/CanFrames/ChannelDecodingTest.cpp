/*
 * Checks the arithmetic that links a channel's editor settings, its stored record and the bits of
 * an eight-byte frame, with no unit or window. The tests build settings, put them through
 * storeChannel, and then read the record, preview a value or load the settings back. Bits are
 * numbered from byte 0 in little-endian and from byte 7 in big-endian, where byte 0 therefore
 * starts at bit 56. Storing what was just loaded must change nothing.
 */
#include "Model/CanFrames/ChannelDecoding.h"
#include "Support/ModelTest.h"

#include <bit>

namespace
{
// Its sixteen hex digits all differ, so a decoded value shows which bits it was taken from.
constexpr eCanData testBytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};

// Fills both ways of placing a field, so that one call serves every format: bitPosition is also
// the custom format's start bit, and bitCount its width. The custom cases leave byteOffset at 0.
eReceiveChannelSettings settings(eChannelType type, eDataFormat format, bool littleEndian, int byteOffset,
                                 int bitPosition, int bitCount, bool extract, double factor = 1)
{
    eReceiveChannelSettings s;
    s.name = "c";
    s.type = type;
    s.format = format;
    s.littleEndian = littleEndian;
    s.byteOffset = byteOffset;
    s.bitPosition = bitPosition;
    s.bitCount = bitCount;
    s.extractBitfield = extract;
    s.customBitCount = bitCount;
    s.startBit = bitPosition;
    s.factor = factor;
    return s;
}

eReceiveChannel stored(const eReceiveChannelSettings& s)
{
    eReceiveChannel channel = newReceiveChannel("c");
    storeChannel(s, channel);
    return channel;
}
}

TEST(ChannelDecoding, EveryFormatEndiannessSignAndPositionDecodesEncodesAndLoadsBack)
{
    using enum eChannelType;
    using enum eDataFormat;
    // Little-endian start bits are offset times 8 plus position: 2 * 8 + 3 = 19. Big-endian counts
    // from the frame's end: 32 bits at offset 3 leave one byte after them, so position 4 gives 8 +
    // 4 = 12, and the bytes 78 9A BC DE, shifted by 4 and cut to 16 bits, are 0xABCD or 43981. The
    // custom field of 8 bits at 60 would run past bit 63, so it is stored at 56.
    const struct
    {
        eReceiveChannelSettings in;
        eCanData data;
        int startBit, bitCount;
        double value;
        eDataFormat loadedFormat;
        int loadedOffset, loadedPosition;
    } cases[] = {
        {settings(unsignedInt, bits8, false, 0, 0, 8, false), testBytes, 56, 8, 18, bits8, 0, 0},
        {settings(unsignedInt, bits16, true, 2, 3, 12, true), testBytes, 19, 12, 3850, bits16, 2, 3},
        {settings(unsignedInt, bits16, false, 6, 4, 12, true), testBytes, 4, 12, 3567, bits16, 6, 4},
        {settings(unsignedInt, bits32, false, 3, 4, 16, true), testBytes, 12, 16, 43981, bits32, 3, 4},
        {settings(unsignedInt, custom, true, 0, 4, 32, false), testBytes, 4, 32, 2810536769.0, custom, 0, 4},
        {settings(unsignedInt, custom, false, 0, 60, 8, false), testBytes, 56, 8, 18, custom, 0, 0},
        {settings(signedInt, bits32, false, 4, 0, 32, false), testBytes, 0, 32, -1698898192, bits32, 4, 0},
        {settings(signedInt, bits8, false, 7, 0, 8, false), testBytes, 0, 8, -16, bits8, 7, 0},
        {settings(unsignedInt, bits8, true, 0, 4, 1, true), testBytes, 4, 1, 1, bits8, 0, 4},
        {settings(signedInt, bits8, false, 0, 0, 8, false, 0.1), {0xFF}, 56, 8, -0.1f, bits8, 0, 0},
        {settings(unsignedInt, bits8, false, 0, 0, 8, false, 0.1), {0xFF}, 56, 8, 25.5f, bits8, 0, 0},
        {settings(floating, bits32, true, 0, 0, 32, false), {0x00, 0x00, 0x80, 0x3F}, 0, 32, 1.0, bits32, 0, 0},
    };
    for (const auto& c : cases)
    {
        const eReceiveChannel channel = stored(c.in);
        SCOPED_TRACE(testing::Message() << "start bit " << c.startBit << ", " << c.bitCount << " bits");
        EXPECT_EQ(channel.record[receiveChannelField::startBit], c.startBit);
        EXPECT_EQ(channel.record[receiveChannelField::bitCountMinus1] + 1, c.bitCount);
        EXPECT_EQ(channel.record[receiveChannelField::isLittleEndian], c.in.littleEndian);
        // The kind is the smallest width that holds the field: 12 bits need x16.
        EXPECT_EQ(channel.entry.kind, c.bitCount <= 8    ? nameKind::x8
                                      : c.bitCount <= 16 ? nameKind::x16
                                                         : nameKind::x32);
        EXPECT_EQ(channel.entry.channel.isSigned, c.in.type != unsignedInt);
        EXPECT_FLOAT_EQ(previewChannel(c.in, c.data, 8, "").value, c.value);

        // The raw value written into a zero frame at the field reads back, and leaves the other bits alone.
        const eBitField field{c.startBit, c.bitCount, c.in.littleEndian};
        // The complement changes every bit of the field. The mask is built in 64 bits, because
        // shifting a 32-bit 1 by 32 is undefined. Writing raw again must restore the whole frame,
        // which shows any lasting change outside the field.
        eCanData encoded = c.data;
        const uint32_t raw = extractBits(c.data, field);
        insertBits(encoded, field, ~raw);
        EXPECT_EQ(extractBits(encoded, field), ~raw & static_cast<uint32_t>((uint64_t{1} << c.bitCount) - 1));
        insertBits(encoded, field, raw);
        EXPECT_EQ(encoded, c.data);

        const eReceiveChannelSettings loaded = loadChannel(channel);
        EXPECT_EQ(loaded.format, c.loadedFormat);
        EXPECT_EQ(loaded.byteOffset, c.loadedOffset);
        EXPECT_EQ(loaded.bitPosition, c.loadedPosition);
        EXPECT_EQ(loaded.bitCount, c.bitCount);
        EXPECT_EQ(loaded.type, c.in.type);
        eReceiveChannel again = channel;
        storeChannel(loaded, again);
        EXPECT_EQ(again.record, channel.record);
        EXPECT_EQ(again.entry.channel, channel.entry.channel);
    }
}

TEST(ChannelDecoding, ThePreviewIsFormattedByTheFactorAndIsRedOutsideTheTestFrame)
{
    using enum eChannelType;
    const auto text = [](eChannelType type, double factor, eCanData data, const wxString& unit = "km/h") {
        return previewChannel(settings(type, eDataFormat::bits8, false, 0, 0, 8, false, factor), data, 8, unit).text;
    };
    EXPECT_EQ(text(unsignedInt, 1, testBytes), "18 km/h");
    EXPECT_EQ(text(signedInt, 0.1, {0xFF}), "-0.1 km/h");
    EXPECT_EQ(text(unsignedInt, 0.1, {0xFF}), "25.5 km/h");
    EXPECT_EQ(text(unsignedInt, 0.01, {0xFF}), "2.55 km/h");
    // The decimals follow the factor, not the value: 255 * 0.05 = 12.75 is shown with one, and 255
    // * 0.5 = 127.5 with none.
    EXPECT_EQ(text(unsignedInt, 0.05, {0xFF}), "12.8 km/h");
    EXPECT_EQ(text(unsignedInt, 0.5, {0xFF}), "128 km/h");
    EXPECT_EQ(text(unsignedInt, 1, testBytes, "user"), "18 ");
    EXPECT_STREQ(valueFormatForFactor(0), "%.7f");

    // Byte 2 lies outside a frame of 1 byte, which previews as 0, and is the last byte of a frame
    // of 3.
    const eReceiveChannelSettings byte2 = settings(unsignedInt, eDataFormat::bits8, true, 2, 0, 8, false);
    EXPECT_FALSE(previewChannel(byte2, testBytes, 1, "").inFrame);
    EXPECT_EQ(previewChannel(byte2, testBytes, 1, "").value, 0);
    EXPECT_TRUE(previewChannel(byte2, testBytes, 3, "").inFrame);
}

TEST(ChannelDecoding, DefaultValuesAreClampedRoundedAndAFactorOfZeroStoresZero)
{
    eReceiveChannelSettings s = settings(eChannelType::unsignedInt, eDataFormat::bits8, false, 0, 0, 8, false);
    // 300 exceeds the 8-bit maximum of 255, and 2.5 is rounded up to 3.
    s.defaultValue = 300;
    s.timeoutValue = 2.5;
    eReceiveChannel channel = stored(s);
    EXPECT_EQ(loadU32(&channel.record[receiveChannelField::defaultValue]), 255u);
    EXPECT_EQ(loadU32(&channel.record[receiveChannelField::timeoutValue]), 3u);

    s.type = eChannelType::signedInt;
    // A negative raw value is stored sign-extended to 32 bits, not as 0xFB.
    s.defaultValue = -5;
    channel = stored(s);
    EXPECT_EQ(loadU32(&channel.record[receiveChannelField::defaultValue]), 0xFFFFFFFBu);
    EXPECT_EQ(loadChannel(channel).defaultValue, -5);

    // A factor of 0 cannot be divided by, so the stored value is 0 whatever the default says.
    s.factor = 0;
    s.defaultValue = 7;
    channel = stored(s);
    EXPECT_EQ(loadU32(&channel.record[receiveChannelField::defaultValue]), 0u);
    EXPECT_EQ(valueToRaw(std::nan(""), 1, 0, 2, true), 0u);
}

TEST(ChannelDecoding, OpeningAndStoringUntouchedKeepsAnImportedScaleAndAnOddPosition)
{
    eReceiveChannel imported = newReceiveChannel("imported");
    imported.entry.channel.multiplier = 1e-7f;
    imported.entry.channel.offset = 0.0078125f;
    storeU32(&imported.record[receiveChannelField::defaultValue], 12345);
    // A 16-bit little-endian field over bytes 5 to 7 fits no standard format at its offset.
    imported.record[receiveChannelField::valueWidth] = 1;
    imported.record[receiveChannelField::bitCountMinus1] = 15;
    imported.record[receiveChannelField::isLittleEndian] = 1;
    // Bits 44 to 59: 16 bits from position 4 overrun a 16-bit word at byte 5, and a 32-bit word
    // there would overrun the frame.
    imported.record[receiveChannelField::startBit] = 44;
    imported.record[receiveChannelField::reservedByte] = 0x5A;

    const eReceiveChannelSettings loaded = loadChannel(imported);
    EXPECT_EQ(loaded.format, eDataFormat::custom);
    // Loading reports custom, but a plain store must not alter the record to say so.
    eReceiveChannel again = imported;
    storeChannel(loaded, again);
    EXPECT_EQ(again.record, imported.record);
    // Moved in the custom format, or custom chosen on purpose, it is a custom field.
    eReceiveChannelSettings moved = loaded;
    // Bits 40 to 55 fill bytes 5 and 6 exactly, yet a field moved as a custom one stays custom.
    moved.startBit = 40;
    eReceiveChannelSettings chosen = loaded;
    chosen.formatEdited = true;
    for (const eReceiveChannelSettings& edited : {moved, chosen})
    {
        again = imported;
        storeChannel(edited, again);
        EXPECT_EQ(again.record[receiveChannelField::isCustomFormat], 1) << edited.startBit;
    }
    // Here again holds the second edit, chosen: a change of format alone leaves the scale exact.
    EXPECT_EQ(again.entry.channel.multiplier, 1e-7f);
    EXPECT_EQ(again.entry.channel.offset, 0.0078125f);
}

TEST(ChannelDecoding, TheExchangeFileTypesPlaceTheirBitsAsTheirByteOrderSays)
{
    ASSERT_EQ(canValueTypes().size(), 14u);
    // The raw value is the plain bit pattern, so s8 gives 0xF0 and not -16. For u64-le, 20 bits at
    // position 6 are 0x78563412 shifted by 6 and cut to 0x158D0. An unknown type name is read as
    // u8.
    const struct
    {
        const char* type;
        int byteOffset, bitPosition, bitCount, startBit;
        uint32_t raw;
    } cases[] = {
        {"u8", 0, 0, 8, 56, 0x12},
        {"u8", 3, 4, 1, 36, 1},
        {"s8", 7, 0, 8, 0, 0xF0},
        {"u16-be", 0, 0, 16, 48, 0x1234},
        {"s16-le", 2, 0, 16, 16, 0x7856},
        {"u16-le", 2, 0, 16, 16, 30806},
        {"u32-be", 4, 0, 32, 0, 0x9ABCDEF0},
        {"s32-le", 4, 0, 32, 32, 0xF0DEBC9A},
        {"u64-be", 0, 0, 32, 0, 0x9ABCDEF0},
        {"u64-le", 0, 6, 20, 6, 0x158D0},
        {"nonsense", 0, 0, 8, 56, 0x12},
    };
    for (const auto& c : cases)
    {
        const eCanValueType& type = findCanValueType(c.type);
        EXPECT_EQ(canStartBit(type, c.byteOffset, c.bitPosition), c.startBit) << c.type;
        EXPECT_EQ(readCanValue(testBytes, type, c.byteOffset, c.bitPosition, c.bitCount), c.raw) << c.type;
    }
}

TEST(ChannelDecoding, TheListShowsWhichBytesAndBitsAChannelTakes)
{
    // Bytes count from the frame's start in either byte order, so big-endian bits 0 to 31 are
    // bytes 4..7. The bits follow in brackets when the field does not fill whole bytes.
    EXPECT_EQ(channelBytesText(56, 8, false), "0");
    EXPECT_EQ(channelBytesText(4, 8, true), "0..1 (4..11)");
    EXPECT_EQ(channelBytesText(3, 1, true), "0 (3)");
    EXPECT_EQ(channelBytesText(0, 32, false), "4..7");

    eReceiveChannelSettings custom = settings(eChannelType::unsignedInt, eDataFormat::custom, false, 0, 60, 8, false);
    // Bit 60 is moved back to 56, as when stored, so only byte 0 is marked.
    EXPECT_EQ(highlightedBytes(custom), (std::array<bool, 8>{true, false, false, false, false, false, false, false}));
    custom.littleEndian = true;
    // Bits 6 to 25 touch bytes 0 to 3.
    custom.startBit = 6;
    custom.customBitCount = 20;
    EXPECT_EQ(highlightedBytes(custom), (std::array<bool, 8>{true, true, true, true, false, false, false, false}));
}
