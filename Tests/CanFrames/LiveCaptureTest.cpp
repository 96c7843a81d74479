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
