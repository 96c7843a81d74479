/*
 * Checks the layout, scaling and ids that a signal gets in a CANX file. The layout test makes a
 * round trip: a channel built by canxChannelLayout() is read by canxChannelValue() and must agree
 * with fieldValue() on the same bytes. The other tests compare canxScaling() and distinctCanxId()
 * with fixed results.
 */
#include "Model/CanFiles/CanxLayout.h"
#include "CanxDecoding.h"
#include "Support/Test.h"

#include <random>

namespace
{
// Every field of up to 32 bits, in either byte order: the layout's attributes, read as a CANX import reads them,
// give the field's bits. A big-endian field is given to the layout by its first bit counted from the top of byte 0.
TEST(CanxLayout, EveryFieldReadsBackTheSameBits)
{
    std::mt19937 random{20};
    eFrameBytes data;
    for (int bitCount = 1; bitCount <= maxCanxBitCount; ++bitCount)
        for (int startBit = 0; startBit + bitCount <= 64; ++startBit)
            for (const bool littleEndian : {true, false})
            {
                // Mirrors the position for big-endian: startBit 0 with 8 bits gives 64 - 0 - 8 =
                // 56, the first bit of byte 7.
                const int firstBit = littleEndian ? startBit : 64 - startBit - bitCount;
                const eCanxChannel channel = canxChannelLayout(firstBit, bitCount, bitCount > 1, !littleEndian);
                for (uint8_t& byte : data)
                    byte = static_cast<uint8_t>(random());
                ASSERT_EQ(canxChannelValue(data, channel),
                          static_cast<double>(fieldValue(data, startBit, bitCount, littleEndian, bitCount > 1)))
                    << startBit << "|" << bitCount << (littleEndian ? " le " : " be ") << channel.type;
            }
}

TEST(CanxLayout, ScalingReproducesFactorAndOffset)
{
    // The four numbers stand for (raw * multiplier / divider + offset) / 10^decimalPlaces: 0.0625
    // is 25 / 4 / 100, and the offset -40 with one decimal place is -400.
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

TEST(CanxLayout, IdsAreCutTo30AndKeptDistinct)
{
    std::set<wxString> used;
    const wxString longName = "EngineCoolantTemperatureSensor_Bank1";
    EXPECT_EQ(distinctCanxId(longName, used), longName.Left(30));
    // The first 30 characters equal those of the id before, so two of them give way to the number.
    EXPECT_EQ(distinctCanxId(longName + "_Raw", used), longName.Left(28) + "_2");
    EXPECT_EQ(distinctCanxId("temp", used), "temp");
    // Ids that differ only in case count as equal.
    EXPECT_EQ(distinctCanxId("Temp", used), "Temp_2");
    // Characters beyond the basic plane count as two.
    const wxString wide = wxString::FromUTF8("\xF0\x9F\x94\xA5") + wxString(29, 'x');
    EXPECT_EQ(distinctCanxId(wide, used), wxString::FromUTF8("\xF0\x9F\x94\xA5") + wxString(28, 'x'));
}
} // namespace
