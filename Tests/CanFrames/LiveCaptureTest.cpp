/*
 * Runs live capture and the unit's CAN side end to end, against a simulated unit on a virtual bus.
 * eCanCapture asks the unit for one identifier on one bus, and the blobs that come back reach its
 * callback, its texts and a forward target. Other tests define received and transmitted frames
 * through an editor function in place of a window, then check the log or the frames seen on the
 * bus. In the fixture, run moves the unit and the test's clock together, 40 ms a frame, so 25
 * frames are one second.
 */
#include "Model/CanFrames/ReceiveFrameModel.h"
#include "Model/CanFrames/TransmitFrame.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ChannelReference.h"
#include "Model/Log/LogStore.h"
#include "Protocol/LinkFrames.h"
#include "Simulator/UnitCanBus.h"
#include "Simulator/VirtualBus.h"
#include "Support/ConnectedTest.h"
#include "Support/TestElements.h"
#include "UI/CanFrames/CanCapture.h"

#include <atomic>
#include <climits>
#include <set>

namespace
{
// Takes the place of an editor opened on top; the sizes are enough to see that blobs arrive whole.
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

    // The clock moves after the frames have arrived, so a rate is to be read once run has
    // returned: 50 frames are then 2 s.
    void run(int frames)
    {
        receiveFrames(frames);
        seconds += frames * 0.040;
    }

    // The identifier and bus that the unit is streaming, or nothing when no capture runs.
    std::optional<std::pair<uint32_t, int>> captured() { return device()->feature<eUnitCanBus>().capturing(); }

    // A received frame on 0x100 of CAN1 whose channel "ramp" is its bytes 0 and 1 big-endian, times 0.1.
    void addRampFrame()
    {
        // The registered function plays the user: onNew calls it with the new item, and true
        // accepts the edit.
        theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [](eElementEdit& edit) {
            eReceiveFrameModel model{edit.items, edit.index, edit.isNew, "rx_ramp"};
            model.setCanId(eUnitCanBus::rampId);
            eReceiveChannel ramp = newReceiveChannel("ramp");
            eReceiveChannelSettings settings = loadChannel(ramp);
            settings.format = eDataFormat::bits16;
            settings.bitCount = 16;
            settings.factor = 0.1;
            // Marks the factor as changed, since a scale that was not edited is kept as it was
            // stored.
            settings.scaleEdited = true;
            storeChannel(settings, ramp);
            // addChannel returns a problem when it refuses, so false means that the channel was
            // taken.
            EXPECT_FALSE(model.addChannel(0, ramp));
            model.storeName("rx_ramp");
            return true;
        });
        ASSERT_GE(theAdapterRegistry->receiveFrames().onNew(0), 0);
    }
};
}

TEST_F(LiveCapture, TheUnitStreamsTheEditedFrameUntilTheEditorCloses)
{
    std::vector<eCaptureBlob> blobs;
    {
        // The inner block ends the capture's life, on which the two checks after it depend.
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
        // This refers into blobs, so it holds only until the next run appends to the vector.
        const eCaptureBlob& last = blobs.back();
        EXPECT_EQ(last.length, 8);
        EXPECT_NEAR(last.counter, 50, 1);
        // The counter may be one ahead: 51 frames in 2 s give 25.5, so only the whole part is
        // compared.
        EXPECT_EQ(capture.texts().frequency.Left(2), "25");
        EXPECT_NE(loadU16(&blobs.front().data[0]), loadU16(&last.data[0])) << "The value moves.";
        EXPECT_EQ(loadU16(&last.data[0]) % 10, 0);

        capture.request(captureParameter(eUnitCanBus::silentId, 0));
        ASSERT_TRUE(capture.flush());
        run(10);
        // The unit sends blobs for an identifier that nobody uses too, marked as holding no frame.
        // The texts then show a dash and no rate.
        EXPECT_FALSE(capture.latest()->hasFrame());
        EXPECT_EQ(capture.texts().length, "-");
        EXPECT_EQ(capture.texts().frequency, "");

        capture.request(captureParameter(eUnitCanBus::multiplexedId, 1));
        ASSERT_TRUE(capture.flush());
        EXPECT_EQ(captured(), (std::pair<uint32_t, int>{eUnitCanBus::multiplexedId, 1}));
        // Ten frames are 0.4 s, in which 50 Hz makes 20 sendings.
        run(10);
        EXPECT_EQ(capture.latest()->length, 4);
        EXPECT_NEAR(capture.latest()->counter, 20, 1) << "50 Hz, counted from the new request.";

        // An editor open on top gets every blob, unchanged.
        eBlobCounter child;
        capture.setForwardTarget(&child);
        capture.request(captureParameter(eUnitCanBus::extendedId, 0));
        ASSERT_TRUE(capture.flush());
        run(10);
        // child is destroyed before capture, so it has to be detached first.
        capture.setForwardTarget(nullptr);
        EXPECT_THAT(child.sizes, testing::Each(captureBlob::size));
        // Each also passes on an empty list, so this count is what proves that blobs were
        // forwarded.
        EXPECT_GE(child.sizes.size(), 8u);
        // The capture goes on taking in the blobs that it passes on.
        EXPECT_EQ(capture.latest()->length, 4);
        EXPECT_EQ(capture.latest()->data[0], 0xA0);
    }
    EXPECT_FALSE(captured()) << "Closing stops the stream.";
    EXPECT_EQ(theLogStore->blobListener(), nullptr);
}

TEST(UnitCanFrames, TheUnitDecodesWhatItReceivesAndLaysOutWhatItSends)
{
    // The values outlive each frame, so a channel that a frame does not carry keeps its last
    // value.
    eChannelValues values{};
    eUnitReceiveFrame frame{.id = 0x200, .bus = 1, .compound = true};
    // Sub-frame 0 holds the index itself and is decoded although the first frame selects index 1.
    // Big-endian bit 56 is byte 0 and bit 40 is byte 2; little-endian bit 32 is byte 4.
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
    // The unit's values are integers, and a float is kept in thousandths: these bytes are 1.0,
    // which gives 1000.
    EXPECT_EQ(decodeUnitChannel(floating, {0x00, 0x00, 0x80, 0x3F}), 1000);

    // Little-endian, slots "8-bit unsigned", "16-bit signed", "32-bit unsigned": bytes 0, 1..2 and 3..6.
    eUnitTransmitFrame sent{.id = 0x321, .dlc = 7, .bigEndian = false};
    // Makes a slot source that ignores the channels and yields a fixed value.
    const auto constant = [](int32_t value) { return [value](const eChannelValues&) { return value; }; };
    sent.slots[0] = {constant(0xAB), 0x07};
    sent.slots[1] = {constant(-2), 0x2F};
    sent.slots[2] = {constant(0x01020304), 0x1F};
    const eCanFrame little = encodeTransmitFrame(sent, values);
    EXPECT_EQ(little.dlc, 7);
    // -2 goes out as FE FF and 0x01020304 as 04 03 02 01. Byte 7 belongs to no slot and stays 0.
    EXPECT_EQ(eBytes(little.data.begin(), little.data.end()), hexBytes("AB FE FF 04 03 02 01 00"));
    sent.bigEndian = true;
    const eCanFrame big = encodeTransmitFrame(sent, values);
    EXPECT_EQ(eBytes(big.data.begin(), big.data.end()), hexBytes("AB FF FE 01 02 03 04 00"));
    // Slot 1 needs bytes 1 and 2, but a length of 2 ends with byte 1, so the slot is left out
    // whole and not half sent.
    sent.dlc = 2;
    const eCanFrame cut = encodeTransmitFrame(sent, values);
    EXPECT_EQ(eBytes(cut.data.begin(), cut.data.end()), hexBytes("AB 00 00 00 00 00 00 00"))
        << "A slot that does not fit is not sent.";
}

TEST_F(LiveCapture, AChannelDefinedOnAReceivedFrameFollowsItInTheLog)
{
    addRampFrame();
    EXPECT_TRUE(deviceHoldsImage());
    const uint32_t id = parseChannelRef("ramp");
    ASSERT_NE(id, channelRef::none);

    run(30);
    const eLogChannel* samples = theLogStore->channel(channelRef::id(id));
    ASSERT_TRUE(samples);
    // The log holds raw values, before the factor of 0.1. The simulated ramp moves in steps of
    // ten, so any other value would point to wrong bits or a wrong byte order.
    std::set<int> values;
    for (const auto& buffer : samples->buffers())
        for (int sample = 0; sample < buffer.sampleCount(); ++sample)
            values.insert(static_cast<int>(buffer.getSample(sample)));
    EXPECT_GE(values.size(), 10u) << "The value moves.";
    for (const int value : values)
        EXPECT_EQ(value % 10, 0) << value;
}

TEST_F(LiveCapture, ATransmittedFrameIsOnTheBusWithTheBytesOfItsLayout)
{
    // The ramp has to exist first, because slot 2 names it.
    addRampFrame();
    theAdapterRegistry->registerEditor("eCanbusTransmitFrame", [](eElementEdit& edit) {
        prepareTransmitItem(edit.items[0], edit.isNew, "tx_level");
        eTransmitFrameSettings settings = loadTransmitFrame(edit.items[0].data(), "tx_level");
        settings.canId = 0x321;
        settings.dlc = 5;
        settings.frequency = 25;
        settings.bigEndian = false;
        // The slots follow one another without gaps: u8 in byte 0, s16 in bytes 1 and 2, u16 in
        // bytes 3 and 4, which makes the length of 5.
        settings.slots[0] = {"5", transmitFormat::u8, 0};
        settings.slots[1] = {"-2", transmitFormat::s16, 0};
        settings.slots[2] = {"ramp", transmitFormat::u16, 10};
        eValidatedFrame checked;
        EXPECT_FALSE(checkTransmitFrame(
            settings, edit.index, {}, [](int) { return 0; }, checked));
        storeTransmitFrame(settings, checked, edit.items[0].data());
        return true;
    });
    ASSERT_GE(theAdapterRegistry->transmitFrames().onNew(0), 0);
    std::vector<eCanFrame> seen;
    // The monitor refers to the local vector, so it is cleared again before that goes out of
    // scope.
    bus()->monitor = [&](const eCanFrame& frame) {
        if (frame.id == 0x321)
            seen.push_back(frame);
    };
    run(25);
    bus()->monitor = nullptr;
    EXPECT_NEAR(static_cast<double>(seen.size()), 25, 2);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().dlc, 5);
    EXPECT_EQ(eBytes(seen.back().data.begin(), seen.back().data.begin() + 3), hexBytes("05 FE FF"));
    // The received ramp, 0.1 a step, goes out again times 10: the raw value of the frame 0x100.
    std::set<int> ramp;
    for (const eCanFrame& frame : seen)
        ramp.insert(frame.data[3] | frame.data[4] << 8);
    EXPECT_GE(ramp.size(), 10u);
    for (const int value : ramp)
        EXPECT_TRUE(value % 10 == 0 && value < 1000) << value;
}

TEST_F(LiveCapture, ChannelsHoldTheirDefaultUntilTheFrameComesAndTheirTimeoutValueWhenItStaysAway)
{
    theAdapterRegistry->registerEditor("eCanbusReceiveFrame", [](eElementEdit& edit) {
        // One editor serves both onNew calls. No frame exists yet during the first, so that call
        // makes the silent frame and the second makes the ramp.
        const bool silent = theAdapterRegistry->receiveFrames().count() == 0;
        eReceiveFrameModel model{edit.items, edit.index, edit.isNew, silent ? "rx_silent" : "rx_ramp"};
        model.setCanId(silent ? eUnitCanBus::silentId : eUnitCanBus::rampId);
        model.setTimeoutSeconds(0.2);
        eReceiveChannel channel = newReceiveChannel(silent ? "quiet" : "ramp");
        eReceiveChannelSettings settings = loadChannel(channel);
        settings.format = eDataFormat::bits16;
        settings.bitCount = 16;
        settings.defaultValue = 7;
        settings.timeoutValue = 3;
        // Off, so that a timeout puts 3 in place of the last value received.
        settings.keepPrevious = false;
        settings.valuesEdited = true;
        storeChannel(settings, channel);
        EXPECT_FALSE(model.addChannel(0, channel));
        model.storeName(silent ? "rx_silent" : "rx_ramp");
        return true;
    });
    ASSERT_GE(theAdapterRegistry->receiveFrames().onNew(0), 0);
    ASSERT_GE(theAdapterRegistry->receiveFrames().onNew(0), 0);
    // Gives the newest sample. Inside it, run is the last buffer and not the fixture's method.
    const auto last = [&](const char* name) {
        const eLogChannel* samples = theLogStore->channel(channelRef::id(parseChannelRef(name)));
        EXPECT_TRUE(samples);
        const auto& run = samples->buffers().back();
        return static_cast<int>(run.getSample(run.sampleCount() - 1));
    };

    // 0.4 s is past the timeout of 0.2 s, yet the silent channel shows 7 and not 3: the timeout
    // value needs a frame to have come before.
    run(10);
    EXPECT_EQ(last("quiet"), 7) << "Never received: the default value.";
    EXPECT_NE(last("ramp"), 3);
    // With its script empty the simulated bus sends no more frames, so the ramp can time out.
    device()->feature<eUnitCanBus>().script.clear();
    run(10);
    EXPECT_EQ(last("ramp"), 3) << "Gone for longer than 0.2 s.";
    EXPECT_EQ(last("quiet"), 7);
}

TEST_F(LiveCapture, TheUnitSendsATriggeredFrameOnceOnEachEdgeOfItsChannel)
{
    // Both transmit frames use the ramp as trigger and as content, so it is defined before them.
    addRampFrame();
    // The frame 0x100 now carries 0 and 1 in turn, two sendings each: the channel "ramp" goes 0, 0, 1, 1, 0, ...
    device()->feature<eUnitCanBus>().script.at(0).make = [](uint32_t n) {
        // For n from 0 to 3, n / 2 % 2 gives 0, 0, 1, 1. So 40 sendings hold ten periods, each
        // with one edge up and one down.
        return eCanFrame::withData(eUnitCanBus::rampId, std::array<uint8_t, 2>{0, static_cast<uint8_t>(n / 2 % 2)});
    };
    for (const bool rising : {true, false})
    {
        // The second turn registers its own editor over the first, with its own value of rising.
        theAdapterRegistry->registerEditor("eCanbusTransmitFrame", [rising](eElementEdit& edit) {
            const wxString name = rising ? "tx_rising" : "tx_falling";
            prepareTransmitItem(edit.items[0], edit.isNew, name);
            eTransmitFrameSettings settings = loadTransmitFrame(edit.items[0].data(), name);
            settings.canId = rising ? 0x321 : 0x322;
            settings.dlc = 2;
            settings.triggered = true;
            settings.trigger = "ramp";
            settings.risingEdge = rising;
            settings.bigEndian = false;
            settings.slots[0] = {"ramp", transmitFormat::u16, 0};
            eValidatedFrame checked;
            EXPECT_FALSE(checkTransmitFrame(
                settings, edit.index, {}, [](int) { return 0; }, checked));
            storeTransmitFrame(settings, checked, edit.items[0].data());
            return true;
        });
        ASSERT_GE(theAdapterRegistry->transmitFrames().onNew(0), 0);
    }
    std::map<uint32_t, std::vector<int>> sent;
    bus()->monitor = [&](const eCanFrame& frame) {
        if (frame.id == 0x321 || frame.id == 0x322)
            sent[frame.id].push_back(frame.data[0] | frame.data[1] << 8);
    };
    run(40);
    bus()->monitor = nullptr;
    // 40 sendings of 0x100 make about ten edges each way; a cyclic frame would have gone out at 10 Hz, 16 times.
    for (const auto& [id, rising] : {std::pair{0x321u, true}, std::pair{0x322u, false}})
    {
        SCOPED_TRACE(id);
        EXPECT_NEAR(static_cast<double>(sent[id].size()), 10, 1);
        for (const int value : sent[id])
            EXPECT_EQ(value, rising ? 1 : 0) << "Sent at the edge, with the value after it.";
    }
}

TEST_F(LiveCapture, AUnitThatStopsAnsweringIsAskedOnceAndLaterRequestsWaitForNobody)
{
    // The unit hears nothing more: the first request is tried as every request is, and fails the link.
    std::atomic<int> tries = 0; // Counted on the bus's thread.
    // The filter counts each request and then has it dropped. INT_MAX keeps the fault in force for
    // the whole test.
    bus()->addFault({eFrameFault::eKind::Drop,
                     [&](const eCanFrame& frame) {
                         tries += frame.id == canId::request;
                         return frame.id == canId::request;
                     },
                     INT_MAX});
    eCanCapture capture{*theCommManager, *theLogStore, [&] { return seconds; }};
    capture.request(captureParameter(eUnitCanBus::rampId, 0));
    EXPECT_FALSE(capture.flush());
    // One request may be sent several times over, so the number reached is kept to show that later
    // requests add none.
    const int firstTries = tries;
    EXPECT_GE(firstTries, 1);
    // Every identifier typed after it goes nowhere at once, before and after the link is seen to be gone.
    for (const uint32_t id : {0x1u, 0x10u})
    {
        capture.request(captureParameter(id, 0));
        capture.flush();
        theCommManager->tick();
    }
    EXPECT_EQ(tries.load(), firstTries);
    EXPECT_FALSE(theCommManager->isConnected());
    // The filter refers to the local counter, so the fault is removed before the test ends.
    bus()->clearFaults();
}
