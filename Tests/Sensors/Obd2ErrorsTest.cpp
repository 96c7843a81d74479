/*
 * Checks how an eight-byte error record becomes display texts and how error indices map to names.
 * The record's index picks the trouble code, while its bytes supply the freeze frame and two
 * counters. The counters also decide the tint.
 */
#include "Model/Sensors/Obd2Errors.h"
#include "Support/Test.h"

TEST(Sensors, anObd2RecordWithAnErrorShowsItsCodeAndFreezeFrame)
{
    // 60 * 50 gives 3000 rpm, 128 of 255 is 50 percent, and the two temperatures are stored 40 too
    // high: 130 reads as 90, 65 as 25.
    const eObd2RowTexts texts = decodeObd2Record(0, hexBytes("3C 80 65 82 41 03 01 00")); // 60 128 101 130 65 3 1
    EXPECT_EQ(texts, (eObd2RowTexts{"P0117", "3", "1", "3000", "50", "101", "90", "25", eObd2Tint::both}));
}

TEST(Sensors, anObd2RecordWithoutAnErrorShowsItsCountersOnly)
{
    // The sixth byte is 0, so code and freeze frame become dashes although their bytes are filled.
    // The seventh alone gives the sinceClear tint.
    const eObd2RowTexts cleared = decodeObd2Record(0, hexBytes("3C 80 65 82 41 00 07 00"));
    EXPECT_EQ(cleared, (eObd2RowTexts{"-", "0", "7", "-", "-", "-", "-", "-", eObd2Tint::sinceClear}));
    EXPECT_EQ(decodeObd2Record(0, hexBytes("00 00 00 00 00 00 00 00")).tint, eObd2Tint::none);
    EXPECT_EQ(decodeObd2Record(0, hexBytes("00 00 00 00 00 02 00 00")).tint, eObd2Tint::sinceError);

    const eObd2RowTexts noCode = decodeObd2Record(5, hexBytes("3C 80 65 82 41 03 01 00"));
    EXPECT_EQ(noCode.troubleCode, "-") << "IAT_INTERMITTENT has no trouble code";
    EXPECT_EQ(noCode.rpm, "3000");
    EXPECT_EQ(decodeObd2Record(60, hexBytes("00 00 00 28 28 01 01 00")).troubleCode, "P0031");
}

TEST(Sensors, obd2ErrorNamesLeaveTheUnusedIndicesEmpty)
{
    EXPECT_EQ(obd2ErrorName(0), "CLT_LOW");
    EXPECT_EQ(obd2ErrorName(24), "BARO_SENSOR_CIRCUIT_MALFUNCTION");
    // Index 32 has a dash as its name, unlike the gaps below, which are empty.
    EXPECT_EQ(obd2ErrorName(32), "-");
    EXPECT_EQ(obd2ErrorName(44), "SYSTEM_VOLTAGE_HIGH");
    EXPECT_EQ(obd2ErrorName(60), "HEATER_SHORT_GND");
    for (const size_t empty : {25, 31, 45, 47, 61, 63, 64})
        EXPECT_EQ(obd2ErrorName(empty), "") << empty;
}
