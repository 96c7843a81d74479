#include "StreamFixture.h"

#include <cmath>

using namespace SmallDevice;

namespace
{
eTSStreamItem item(uint8_t type, uint8_t byteInFrame, bool littleEndian = false, uint8_t bitCount = 0,
                   uint8_t bitPosition = 0)
{
    eTSStreamItem i;
    i.type = type;
    i.position = byteInFrame;
    i.slotByte = littleEndian ? streamLittleEndianBit : 0;
    i.bitCount = bitCount;
    i.bitPosition = bitPosition;
    return i;
}

// Slot 0 at base 0x600 with an offset of 2: three plain frames.
eSimDescriptorBuilder threeFrameSlot()
{
    eSimDescriptorBuilder b;
    b.variable({.text = "Base",
                .offset = 0,
                .type = u16Type,
                .semantic = outCanIdSemantic << 4,
                .maximum = 0x7FF,
                .defaultValue = 0x600})
        .variable(
            {.text = "Offset", .offset = 2, .type = u8Type, .semantic = canIdOffsetSemantic << 4, .defaultValue = 2})
        .streamItem({.text = "Speed\nkm/h", .frame = 0, .type = u8Type})
        .streamItem({.text = "Temp\ndegC",
                     .byteInFrame = 0,
                     .frame = 1,
                     .type = u16Type,
                     .detail = 1,
                     .divider = 10,
                     .offset = -40})
        .streamItem({.text = "Code", .frame = 2, .type = u16Type, .detail = 15});
    return b;
}
} // namespace

TEST(StreamValues, DecodesItemsInsideTheFrameOnly)
{
    const std::array<uint8_t, 8> data{0x00, 0x00, 0x12, 0x34, 0xAB, 0xCD, 0xEF, 0x99};
    const struct
    {
        eTSStreamItem item;
        int32_t expected;
    } cases[] = {
        {item(u16Type, 2), 0x1234},
        {item(u16Type, 2, true), 0x3412},
        {item(u16Type, 2, false, 4, 8), 2},
        {item(s16Type, 4), static_cast<int16_t>(0xABCD)},
        {item(s16Type, 4, false, 4, 0), -3},
        {item(s16Type | enumeratedTypeBit, 4, false, 4, 0), 0xD}, // Only the exact signed types extend.
        {item(s8Type, 4, false, 4, 4), -6},                       // 0xA as 4 signed bits.
        {item(u16Type, 7), 0x9900},                               // The missing byte reads 0.
        {item(u32Type, 5), static_cast<int32_t>(0xCDEF9900)},
        {item(u32Type, 4, false, 32, 0), static_cast<int32_t>(0xABCDEF99)}, // 32 bits: the whole value.
        {item(u32Type, 4, false, 40, 4), static_cast<int32_t>(0xABCDEF99u >> 4)},
        {item(7, 0), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeStreamItemValue(c.item, data), c.expected)
            << "type " << int(c.item.type) << " at " << c.item.position << " bits " << int(c.item.bitCount);
}

TEST(StreamValues, ScalesInDoublePrecisionAndNeverDividesByZero)
{
    eSimDescriptorBuilder b;
    b.enumItem(1, "On").enumItem(-1, "Fault").endEnum();
    b.variable({.text = "x", .offset = 0});
    const auto device = readyDevice(b);
    const eTSDescriptor& d = *device->descriptor();
    const auto plain = [](uint8_t type, uint8_t decimals, uint16_t multiplier, uint16_t divider, int16_t offset) {
        eTSStreamItem i = item(type, 0);
        i.detail = decimals;
        i.multiplier = multiplier;
        i.dividerField = divider;
        i.offset = offset;
        return i;
    };
    const struct
    {
        eTSStreamItem item;
        int32_t raw;
        const char* text;
    } cases[] = {
        {plain(u16Type, 1, 1, 10, -40), 500, "10.0"},
        {plain(u16Type, 2, 1, 50012, 0), 1234, "12.34"},                 // Divider 100 in the scaled encoding.
        {plain(u16Type, 0, 3, 50005, 0), 7, "21"},                       // A decoded divider of 0 counts as 1.
        {plain(u16Type, 0, 1, 0, 0), 7, "7"},                            // So does a plain 0.
        {plain(s32Type, 0, 65535, 1, 0), 0x7FFFFFFF, "140735340806145"}, // No 32-bit wrap.
        {plain(u32Type, 0, 2, 1, 0), -1, "8589934590"},                  // u32 reads unsigned.
        {plain(u16Type, 15, 1, 1, 0), 0x1234, "1234"},
        {plain(u16Type, 15, 1, 1, 0), 0x12, "0012"},
        {plain(u16Type, 12, 1, 4, 0), 1, "0.250000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(streamValueText(d, c.item, c.raw), c.text) << c.raw;

    eTSStreamItem enumerated = item(s8Type | enumeratedTypeBit, 0);
    EXPECT_EQ(streamValueText(d, enumerated, -1), "Fault");
    EXPECT_EQ(streamValueText(d, enumerated, 5), "5");
    enumerated.detail = 7; // No such table.
    EXPECT_EQ(streamValueText(d, enumerated, 1), "1");
    EXPECT_EQ(enumValueText(d, 0, -2, false), "4294967294");
}

TEST(StreamDecoder, TakesTheSlotsIdsAsItsFrames)
{
    eActiveDevice active{threeFrameSlot()};
    ASSERT_EQ(active.channels.rows().size(), 3u);
    EXPECT_EQ(active.value(0), "?");
    EXPECT_EQ(active.channels.rows()[0].unit, "km/h");
    EXPECT_EQ(active.state.slots[0].frameCount, 3);

    active.receive(0x601, {9});
    active.receive(0x605, {9});
    EXPECT_EQ(active.value(0), "?");
    active.receive(0x602, {42});
    active.receive(0x603, {0x01, 0xF4});
    active.receive(0x604, {0x00, 0x12});
    EXPECT_EQ(active.value(0), "42");
    EXPECT_EQ(active.value(1), "10.0");
    EXPECT_EQ(active.value(2), "0012");
    EXPECT_TRUE(active.channels.takeChanged());
    EXPECT_FALSE(active.channels.takeChanged());

    eCanFrame remote{.id = 0x602, .dlc = 1, .remote = true, .data = {7}};
    active.channels.decodeStreamFrame(active.state, remote);
    EXPECT_EQ(active.value(0), "42");
}

TEST(StreamDecoder, ASlotWithoutABaseIdDecodesNothing)
{
    eSimDescriptorBuilder b;
    b.variable({.text = "x", .offset = 0}).streamItem({.text = "Speed", .frame = 0, .type = u8Type, .slotByte = 3});
    eActiveDevice active{b};
    EXPECT_FALSE(active.state.slots[3].hasBaseId());
    for (uint32_t id : {0u, 1u, 0xFFFFFFFFu})
        active.receive(id, {42});
    EXPECT_EQ(active.value(0), "?");
}

TEST(StreamDecoder, ACompoundSlotNamesItsFrameByItsIndexItem)
{
    eSimDescriptorBuilder b;
    b.variable({.text = "Base",
                .offset = 0,
                .type = u16Type,
                .semantic = outCanIdSemantic << 4,
                .maximum = 0x7FF,
                .defaultValue = 0x700})
        .variable(
            {.text = "Index", .offset = 2, .type = u8Type, .semantic = compoundIndexSemantic << 4, .defaultValue = 10})
        .streamItem({.text = "Page", .frame = 0, .type = u8Type, .slotByte = streamCompoundBit})
        .streamItem({.text = "A", .byteInFrame = 1, .frame = 0, .type = u8Type})
        .streamItem({.text = "Page", .frame = 1, .type = u8Type, .slotByte = streamCompoundBit})
        .streamItem({.text = "B", .byteInFrame = 1, .frame = 1, .type = u8Type});
    eActiveDevice active{b};
    EXPECT_TRUE(active.state.slots[0].compound);
    active.receive(0x700, {11, 55}); // Index 11: frame 1.
    EXPECT_EQ(active.value(1), "?");
    EXPECT_EQ(active.value(3), "55");
    active.receive(0x700, {10, 66});
    EXPECT_EQ(active.value(1), "66");
    EXPECT_EQ(active.value(3), "55");
}

TEST(StreamDecoder, AnArrayItemIsReportedOnceAnActivation)
{
    eSimDescriptorBuilder b = threeFrameSlot();
    b.streamItem({.text = "List", .frame = 0, .type = u8Type | arrayTypeBit});
    eActiveDevice active{b};
    for (int i = 0; i < 5; ++i)
        active.receive(0x602, {1});
    EXPECT_TRUE(active.channels.takeArrayNotice());
    active.receive(0x602, {1});
    EXPECT_FALSE(active.channels.takeArrayNotice());
    active.channels.build(active.state);
    active.receive(0x602, {1});
    EXPECT_FALSE(active.channels.takeArrayNotice());
    active.channels.newActivation();
    active.receive(0x602, {1});
    EXPECT_TRUE(active.channels.takeArrayNotice());
    EXPECT_EQ(active.value(3), "");
}

TEST(StreamRules, EvaluatesTermsAndTheEmptyRuleAfterTheLast)
{
    const auto results = [](bool orOnThird, int a0, int a1, int a2) {
        eSimDescriptorBuilder b;
        b.variable({.text = "A0", .offset = 0, .defaultValue = a0})
            .variable({.text = "A1", .offset = 1, .defaultValue = a1})
            .variable({.text = "A2", .offset = 2, .defaultValue = a2})
            .condition(equalTo | ruleConstantBit, 0, 3)
            .endRule()
            .condition(greaterThan | ruleConstantBit, 1, 5)
            .condition(equalTo | ruleConstantBit | (orOnThird ? ruleOrBit : 0), 2, 1)
            .endRule();
        eTSStreamState state;
        evaluateRules(state, *readyDevice(b));
        return std::vector<int>{state.ruleResults[0], state.ruleResults[1], state.ruleResults[2], state.ruleResults[3],
                                state.ruleResults[255]};
    };
    EXPECT_EQ(results(true, 3, 0, 1), (std::vector<int>{1, 1, 1, 0, 1}));
    EXPECT_EQ(results(true, 2, 6, 0), (std::vector<int>{0, 1, 1, 0, 1}));
    EXPECT_EQ(results(false, 3, 6, 0), (std::vector<int>{1, 0, 1, 0, 1}));
    EXPECT_EQ(results(false, 3, 6, 1), (std::vector<int>{1, 1, 1, 0, 1}));
}

TEST(StreamSummary, ListsTheIdsTheDeviceReceivesAndSends)
{
    const auto summary = [](uint8_t exponent, uint16_t used, bool compound, int32_t outBase) {
        eSimDescriptorBuilder b;
        b.variable({.text = "In",
                    .offset = 0,
                    .type = u32Type,
                    .semantic = inCanIdSemantic << 4,
                    .detail = exponent,
                    .multiplier = used,
                    .divider = 2,
                    .maximum = 0x7FF,
                    .defaultValue = 0x605})
            .variable({.text = "Out",
                       .offset = 4,
                       .type = u32Type,
                       .semantic = outCanIdSemantic << 4 | 1,
                       .defaultValue = outBase})
            .streamItem({.text = "a", .frame = 0, .type = u8Type, .slotByte = 1})
            .streamItem({.text = "b",
                         .frame = 2,
                         .type = u8Type,
                         .slotByte = static_cast<uint8_t>(1 | (compound ? streamCompoundBit : 0))});
        eActiveDevice active{b};
        return updateStreamSummary(active.state, *active.device);
    };
    EXPECT_EQ(summary(4, 3, false, 0x610), "In: 602-604   Out: 610-612");
    EXPECT_EQ(summary(4, 40, false, 0x610), "In: 602-611   Out: 610-612");
    EXPECT_EQ(summary(4, 3, true, 0x610), "In: 602-604   Out: 610");
    EXPECT_EQ(summary(0, 1, false, 0x20000005), "In: 605   Out: 00000005-00000007");
    // A block exponent past 31 would shift by more than the value's width; 29 is as far as a block goes.
    EXPECT_EQ(summary(40, 1, true, 0x610), "In: 002   Out: 610");

    eTSIdRanges ranges{};
    ranges[3] = {true, 0x610, 1, 0};
    ranges[7] = {true, 0x600, 2, 0};
    EXPECT_EQ(formatIdRanges("In: ", ranges), "In: 600-601, 610");
    EXPECT_EQ(formatIdRanges("In: ", eTSIdRanges{}), "");
}
