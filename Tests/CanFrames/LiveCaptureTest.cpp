#include "Simulator/UnitCanBus.h"
#include "Support/ConnectedTest.h"
#include "UI/CanFrames/CanCapture.h"

namespace
{
struct eBlobCounter : eILogBlobListener
{
    void onLogBlob(uint8_t /*blobId*/, eByteSpan data) override { sizes.push_back(data.size()); }
    std::vector<size_t> sizes;
};

class LiveCapture : public eConnectedTest
{
protected:
    // The units' time, which moves only with receiveFrames.
    double seconds = 0;

    void run(int frames)
    {
        receiveFrames(frames);
        seconds += frames * 0.040;
    }

    std::optional<std::pair<uint32_t, int>> captured() { return device()->feature<eUnitCanBus>().capturing(); }
};
}

TEST_F(LiveCapture, TheUnitStreamsTheEditedFrameUntilTheEditorCloses)
{
    std::vector<eCaptureBlob> blobs;
    {
        eCanCapture capture{*theCommManager, *theLogStore, [&] { return seconds; }};
        capture.onCapture = [&](const eCaptureBlob& blob) { blobs.push_back(blob); };
        // Each key in the identifier field asks again; only the last request goes out.
        for (const uint32_t id : {0x1u, 0x10u, 0x100u})
            capture.request(captureParameter(id, 0));
        ASSERT_TRUE(capture.flush());
        EXPECT_FALSE(capture.hasWaitingRequest());
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{0x100, 0}));

        run(50);
        ASSERT_GE(blobs.size(), 40u);
        const eCaptureBlob& last = blobs.back();
        EXPECT_EQ(last.length, 8);
        EXPECT_NEAR(last.counter, 50, 1);
        EXPECT_EQ(capture.texts().frequency.Left(2), "25");
        EXPECT_NE(loadU16(&blobs.front().data[0]), loadU16(&last.data[0])) << "The value moves.";
        EXPECT_EQ(loadU16(&last.data[0]) % 10, 0);

        capture.request(captureParameter(eUnitCanBus::silentId, 0));
        ASSERT_TRUE(capture.flush());
        run(10);
        EXPECT_FALSE(capture.latest()->hasFrame());
        EXPECT_EQ(capture.texts().length, "-");
        EXPECT_EQ(capture.texts().frequency, "");

        capture.request(captureParameter(eUnitCanBus::multiplexedId, 1));
        ASSERT_TRUE(capture.flush());
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{eUnitCanBus::multiplexedId, 1}));
        run(10);
        EXPECT_EQ(capture.latest()->length, 4);
        EXPECT_NEAR(capture.latest()->counter, 20, 1) << "50 Hz, counted from the new request.";

        // An editor open on top gets every blob, unchanged.
        eBlobCounter child;
        capture.setForwardTarget(&child);
        capture.request(captureParameter(eUnitCanBus::extendedId, 0));
        ASSERT_TRUE(capture.flush());
        run(10);
        capture.setForwardTarget(nullptr);
        EXPECT_THAT(child.sizes, testing::Each(captureBlob::size));
        EXPECT_GE(child.sizes.size(), 8u);
        EXPECT_EQ(capture.latest()->length, 4);
        EXPECT_EQ(capture.latest()->data[0], 0xA0);
    }
    EXPECT_FALSE(captured()) << "Closing stops the stream.";
    EXPECT_EQ(theLogStore->blobListener(), nullptr);
}

TEST(UnitCanFrames, TheUnitDecodesWhatItReceivesAndLaysOutWhatItSends)
{
    eChannelValues values{};
    eUnitReceiveFrame frame{.id = 0x200, .bus = 1, .compound = true};
    frame.subFrames = {{0, {{.startBit = 56, .bitCount = 8, .channel = 10}}},
                       {1, {{.startBit = 40, .bitCount = 8, .isSigned = true, .channel = 11}}},
                       {2, {{.startBit = 32, .bitCount = 16, .littleEndian = true, .channel = 12}}}};
    decodeReceivedFrame(frame, eCanFrame::withData(0x200, std::array<uint8_t, 4>{1, 0, 0xFE, 0}), values);
    EXPECT_EQ(values[10], 1);
    EXPECT_EQ(values[11], -2) << "Index 1 is selected by the multiplexer.";
    EXPECT_EQ(values[12], 0);
    decodeReceivedFrame(frame, eCanFrame::withData(0x200, std::array<uint8_t, 6>{2, 0, 0, 0, 0x34, 0x12}), values);
    EXPECT_EQ(values[11], -2) << "Index 1 is not in this frame.";
    EXPECT_EQ(values[12], 0x1234);

    const eUnitCanChannel floating{.startBit = 0, .bitCount = 32, .littleEndian = true, .isFloat = true};
    EXPECT_EQ(decodeUnitChannel(floating, {0x00, 0x00, 0x80, 0x3F}), 1000);

    // Little-endian, slots "8-bit unsigned", "16-bit signed", "32-bit unsigned": bytes 0, 1..2 and 3..6.
    eUnitTransmitFrame sent{.id = 0x321, .dlc = 7, .bigEndian = false};
    const auto constant = [](int32_t value) { return [value](const eChannelValues&) { return value; }; };
    sent.slots[0] = {constant(0xAB), 0x07};
    sent.slots[1] = {constant(-2), 0x2F};
    sent.slots[2] = {constant(0x01020304), 0x1F};
    const eCanFrame little = encodeTransmitFrame(sent, values);
    EXPECT_EQ(little.dlc, 7);
    EXPECT_EQ(eBytes(little.data.begin(), little.data.end()), hexBytes("AB FE FF 04 03 02 01 00"));
    sent.bigEndian = true;
    const eCanFrame big = encodeTransmitFrame(sent, values);
    EXPECT_EQ(eBytes(big.data.begin(), big.data.end()), hexBytes("AB FF FE 01 02 03 04 00"));
    sent.dlc = 2;
    const eCanFrame cut = encodeTransmitFrame(sent, values);
    EXPECT_EQ(eBytes(cut.data.begin(), cut.data.end()), hexBytes("AB 00 00 00 00 00 00 00"))
        << "A slot that does not fit is not sent.";
}

TEST_F(LiveCapture, TheUnitSendsItsFramesOnTheLinkBusAtTheirRate)
{
    std::vector<eCanFrame> seen;
    bus()->monitor = [&](const eCanFrame& frame) {
        if (frame.id == 0x321)
            seen.push_back(frame);
    };
    {
        auto unit = device();
        eUnitTransmitFrame frame{.id = 0x321, .dlc = 2, .frequency = 25, .bigEndian = true};
        frame.slots[0] = {[](const eChannelValues&) { return 0x1234; }, 0x0F};
        unit->feature<eUnitCanBus>().transmitFrames = {frame};
    }
    run(25);
    bus()->monitor = nullptr;
    EXPECT_NEAR(static_cast<double>(seen.size()), 25, 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().dlc, 2);
    EXPECT_EQ(seen.back().data[0], 0x12);
    EXPECT_EQ(seen.back().data[1], 0x34);
}
