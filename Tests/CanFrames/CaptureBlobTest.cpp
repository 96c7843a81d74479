/*
 * Checks the raw capture blob from a unit: parsing and encoding it, its display texts, the frame
 * rate and the parameter that asks for it.
 */
#include "Model/CanFrames/CaptureBlob.h"
#include "Support/Test.h"

TEST(CaptureBlob, ShowsTheCapturedLengthBytesAndRate)
{
    const eBytes bytes = hexBytes("00 83 01 02 03 04 05 06 07 08 00 00 00 64");
    const std::optional<eCaptureBlob> blob = parseCaptureBlob(bytes);
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->length, 8);
    EXPECT_EQ(blob->counter, 100u);
    EXPECT_EQ(parseCaptureBlob(encodeCaptureBlob(*blob)), blob);

    // The counter's 100 frames over the 4 s from 10 to 14 give 25.0; 250000 needs more than 16
    // bits.
    eCaptureRate rate;
    rate.restart(10);
    EXPECT_EQ(rate.frequencyText(100, 14), "25.0");
    EXPECT_EQ(rate.frequencyText(100, 10), "") << "No time has passed.";
    EXPECT_EQ(rate.frequencyText(250000, 10010), "25.0") << "All 32 bits of the counter count.";

    eCaptureTexts texts = captureTexts(*blob, "25.0");
    EXPECT_EQ(texts.length, "8");
    EXPECT_EQ(texts.bytes[7], "08");
    EXPECT_EQ(texts.frequency, "25.0");

    eCaptureBlob two = *blob;
    two.length = 2;
    texts = captureTexts(two, "25.0");
    EXPECT_EQ(texts.length, "2");
    EXPECT_EQ(texts.bytes[1], "02");
    EXPECT_EQ(texts.bytes[2], "");

    // A blob without a frame still parses, but its texts drop even the rate passed in.
    const std::optional<eCaptureBlob> none = parseCaptureBlob(hexBytes("00 F0 00 00 00 00 00 00 00 00 00 00 00 05"));
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->hasFrame());
    EXPECT_EQ(captureTexts(*none, "1.0"), (eCaptureTexts{"-", {}, ""}));

    // 13 bytes, one short, are refused.
    EXPECT_FALSE(parseCaptureBlob(hexBytes("00 83 01 02 03 04 05 06 07 08 00 00 00")));
    // The bus goes into bit 31, above the identifier.
    EXPECT_EQ(captureParameter(0x100, 1), 0x80000100u);
    EXPECT_EQ(captureParameter(0x20000100, 1), 0xA0000100u);
}
