#include "CanxDecoding.h"
#include "Support/Test.h"

#include <random>

namespace
{
TEST(CanxLayout, PlacesFieldsInTheSmallestTypeThatHoldsThem)
{
    const struct
    {
        int startBit, bitCount;
        bool littleEndian, isSigned;
        std::string type;
        int byteOffset, bitPosition;
        bool whole;
    } cases[] = {
        {16, 16, true, true, "s16-le", 2, 0, true}, // Intel whole value
        {12, 4, true, false, "u8", 1, 4, false},    // Intel field inside one byte
        {4, 8, true, false, "u16-le", 0, 4, false}, // across a byte boundary
        {8, 8, true, false, "u8", 1, 0, true},
        {0, 1, true, false, "u8", 0, 0, false},
        {48, 16, false, false, "u16-be", 0, 0, true}, // Motorola 7|16
        {60, 4, false, false, "u8", 0, 4, false},     // upper half of byte 0
        {4, 24, true, false, "u32-le", 0, 4, false},  // over three bytes
        {7, 32, true, true, "s64-le", 0, 7, false},
        {40, 20, true, false, "u32-le", 4, 8, false}, // a type that would leave the data moves down
        {0, 17, false, false, "u32-be", 4, 0, false},
        {32, 32, false, false, "u32-be", 0, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.startBit << "|" << c.bitCount << (c.littleEndian ? " le" : " be"));
        const std::optional<eCanxPlacement> placement =
            placeCanxField(c.startBit, c.bitCount, c.littleEndian, c.isSigned);
        ASSERT_TRUE(placement);
        EXPECT_EQ(placement->type, c.type);
        EXPECT_EQ(placement->byteOffset, c.byteOffset);
        EXPECT_EQ(placement->bitPosition, c.bitPosition);
        EXPECT_EQ(placement->bitCount, c.bitCount);
        EXPECT_EQ(placement->whole, c.whole);
    }
    for (const auto& [startBit, bitCount] : {std::pair{0, 0}, {0, 33}, {60, 8}, {-1, 4}})
        EXPECT_FALSE(placeCanxField(startBit, bitCount, true, false)) << startBit << "|" << bitCount;
}

TEST(CanxLayout, EveryPlacementReadsBackTheSameBits)
{
    std::mt19937 random{20};
    eFrameBytes data;
    for (int bitCount = 1; bitCount <= maxCanxBitCount; ++bitCount)
        for (int startBit = 0; startBit + bitCount <= 64; ++startBit)
            for (const bool littleEndian : {true, false})
            {
                const std::optional<eCanxPlacement> placement =
                    placeCanxField(startBit, bitCount, littleEndian, bitCount > 1);
                ASSERT_TRUE(placement) << startBit << "|" << bitCount;
                for (uint8_t& byte : data)
                    byte = static_cast<uint8_t>(random());
                ASSERT_EQ(canxChannelValue(data, *placement, {}),
                          static_cast<double>(fieldValue(data, startBit, bitCount, littleEndian, bitCount > 1)))
                    << startBit << "|" << bitCount << (littleEndian ? " le " : " be ") << placement->type;
            }
}

TEST(CanxLayout, ScalingReproducesFactorAndOffset)
{
    const struct
    {
        double factor, offset;
        int multiplier, divider, decimalPlaces, canxOffset;
    } cases[] = {
        {1, 0, 1, 1, 0, 0},        {0.1, 0, 1, 1, 1, 0},     {0.001, 0, 1, 1, 3, 0},    {0.002, 0, 2, 1, 3, 0},
        {0.3, 0, 3, 1, 1, 0},      {1.5, 0, 3, 2, 0, 0},     {0.1, -40, 1, 1, 1, -400}, {-0.5, 0, -5, 1, 1, 0},
        {0, 0, 0, 1, 0, 0},        {0.0001, 0, 1, 10, 3, 0}, {1, 12.5, 10, 1, 1, 125},  {0.0625, 0, 25, 4, 2, 0},
        {1.0 / 3, 0, 10, 3, 1, 0}, {3, 100, 3, 1, 0, 100},
    };
    for (const auto& c : cases)
    {
        const eCanxScaling scaling = canxScaling(c.factor, c.offset);
        SCOPED_TRACE(testing::Message() << c.factor << ", " << c.offset);
        EXPECT_EQ(scaling.multiplier, c.multiplier);
        EXPECT_EQ(scaling.divider, c.divider);
        EXPECT_EQ(scaling.decimalPlaces, c.decimalPlaces);
        EXPECT_EQ(scaling.offset, c.canxOffset);
    }
}

TEST(CanxLayout, ChannelIdsAreCutTo30AndKeptDistinct)
{
    std::set<wxString> used;
    const wxString longName = "EngineCoolantTemperatureSensor_Bank1";
    EXPECT_EQ(canxChannelId(longName, used), longName.Left(30));
    EXPECT_EQ(canxChannelId(longName + "_Raw", used), longName.Left(28) + "_2");
    EXPECT_EQ(canxChannelId("temp", used), "temp");
    EXPECT_EQ(canxChannelId("Temp", used), "Temp_2");
    // Characters beyond the basic plane count as two.
    const wxString wide = wxString::FromUTF8("\xF0\x9F\x94\xA5") + wxString(29, 'x');
    EXPECT_EQ(canxChannelId(wide, used), wxString::FromUTF8("\xF0\x9F\x94\xA5") + wxString(28, 'x'));
}
} // namespace
