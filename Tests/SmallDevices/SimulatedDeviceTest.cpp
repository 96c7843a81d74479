/*
 * Drives a simulated small device and checks its answers to tool requests, a verification block,
 * stream settings and a bit rate change. The fixture puts one device on a test bus; requests pass
 * from the transport through the bus to the device, and the replies wait in the bus until they are
 * read. Bus and transport share a clock that only counts, so a timeout costs no real time. Tests
 * set the simulator's fields directly, then look at the replies, the frames that are due or what
 * the simulator recorded.
 */
#include "SmallDeviceBus.h"

#include "SmallDevice/Device.h"
#include "SmallDevice/FirmwareUpgrader.h"

#include "Simulator/SmallDeviceStream.h"
#include "Support/Sandbox.h"

#include <gmock/gmock.h>

using namespace SmallDevice;
using testing::ElementsAre;

namespace
{
class SimulatedDevice : public testing::Test
{
protected:
    // Members are built in the order they are declared, and each of the next ones needs an earlier
    // one: bus keeps a reference to clock, transport is given both, and sim refers to a device
    // that bus owns.
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    eSimSmallDevice& sim = bus.add(firstAddress, simBigEndianDevice());
    eTSRecord record{};
    wxString message;

    // Fills record, which the tests pass to setRecord before they read a device. A failed
    // assertion here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message; }

    // The 3-byte state of a tool after a start or poll request; empty when it was refused.
    std::vector<uint8_t> tool(uint8_t buffer, uint8_t number)
    {
        std::array<uint8_t, 26> reply{};
        // A negative length means the request was refused; otherwise it counts the bytes used in
        // reply, so only those are returned.
        const int length = transport.requestBuffer(buffer, std::array<uint8_t, 1>{number}, reply, 500, message);
        if (length < 0)
            return {};
        return {reply.begin(), reply.begin() + length};
    }
};

TEST_F(SimulatedDevice, RunsItsToolsStepByStepAndTakesACancel)
{
    // Tool numbers are indexes into this list, so 3 is the first that does not exist. The third
    // byte of a state counts steps: tool 0 goes from 0 at its start to 3 at its third poll, where
    // the end flag and result code appear.
    sim.tools = {{.steps = 3, .resultCode = 2}, {.steps = 2, .resultCode = 7, .fails = true}, {.steps = 0}};
    EXPECT_THAT(tool(startToolBuffer, 0), ElementsAre(0, 0, 0));
    EXPECT_THAT(tool(pollToolBuffer, 0), ElementsAre(0, 0, 1));
    EXPECT_THAT(tool(pollToolBuffer, 0), ElementsAre(0, 0, 2));
    EXPECT_THAT(tool(pollToolBuffer, 0), ElementsAre(0x01, 2, 3)) << "finished successfully, with its code";
    EXPECT_THAT(tool(pollToolBuffer, 0), ElementsAre()) << "a tool that ended is not polled";

    EXPECT_THAT(tool(startToolBuffer, 1), ElementsAre(0, 0, 0));
    EXPECT_THAT(tool(pollToolBuffer, 1), ElementsAre(0, 0, 1));
    EXPECT_THAT(tool(pollToolBuffer, 1), ElementsAre(0x80, 7, 2)) << "failed, with its code";

    EXPECT_THAT(tool(startToolBuffer, 2), ElementsAre(0x01, 0, 0)) << "a tool without steps is done at once";
    EXPECT_THAT(tool(startToolBuffer, 3), ElementsAre()) << "no such tool";

    EXPECT_THAT(tool(startToolBuffer, 0), ElementsAre(0, 0, 0));
    EXPECT_TRUE(transport.sendSetBuffer(cancelToolBuffer, std::array<uint8_t, 1>{0}, message)) << message;
    EXPECT_THAT(sim.cancelledTools, ElementsAre(0));
    EXPECT_FALSE(transport.sendSetBuffer(cancelToolBuffer, std::array<uint8_t, 1>{0}, message))
        << "nothing runs that could be cancelled";
}

TEST_F(SimulatedDevice, TakesOrRefusesTheVerificationBlock)
{
    eSandbox sandbox;
    eTSDevice running;
    running.setRecord(record);
    ASSERT_TRUE(running.readFromDevice(transport, message)) << message;
    const eSimDescriptorBuilder next = simLittleEndianDevice();
    const std::vector<uint8_t> payload = simFirmwarePayload(13, next.build(), simDefaultVariables(next), 1000);
    eFirmwareUpgraderTarsel upgrader{clock};
    const wxString file = sandbox.writeFile("dev_1.3.bin", eByteSpan{simFirmwareFile(payload, 13, 0x34)});
    ASSERT_TRUE(upgrader.loadFirmwareFile(file, smallDeviceTarget(running, *running.descriptor())));

    ASSERT_TRUE(upgrader.sendVerificationBlock(64, transport, message)) << message;
    // The comparison runs over the length of the received block, so an empty one would also pass;
    // the size check that follows rules that out.
    EXPECT_TRUE(std::equal(sim.verificationBlock.begin(), sim.verificationBlock.end(), payload.begin()));
    EXPECT_EQ(sim.verificationBlock.size(), 64u);

    // The same call on the same loaded file now fails, so the refusal by the device is the only
    // difference.
    sim.refuseVerification = true;
    EXPECT_FALSE(upgrader.sendVerificationBlock(64, transport, message));
    EXPECT_EQ(message, "Verification failed.");
}

TEST_F(SimulatedDevice, StreamsItsValuesWhereItsVariablesSay)
{
    sim.streamValues = {{0, 500}, {1, 2}, {2, 1}, {5, 2000}};
    sim.streamPeriodMs = 100;
    // The time is passed in by hand, so the fixture's clock plays no part in when a frame is due.
    const auto frames = [&](uint64_t nowMs) { return sim.dueFrames(nowMs); };
    // Temperature 500 as s16, mode 2, the ready bit at bit 2 of byte 3.
    EXPECT_THAT(frames(0), ElementsAre(eCanFrame::withData(0x400, std::array<uint8_t, 8>{0x01, 0xF4, 2, 0x04})));
    EXPECT_THAT(frames(50), ElementsAre()) << "once a period";
    EXPECT_EQ(frames(100).size(), 1u);

    // The client moves the stream to 0x7F0 + 3, in extended ids, and chooses the other bank.
    eTSDevice device;
    device.setRecord(record);
    ASSERT_TRUE(device.readFromDevice(transport, message)) << message;
    for (const eTSVariableEntry& entry : device.descriptor()->entries())
    {
        if (entry.name == "Stream id")
            device.setU32(entry, 0x20000000u | 0x7F0);
        if (entry.name == "Id offset")
            device.setU8(entry, 3);
        if (entry.name == "Stream bank")
            device.setU8(entry, 1);
    }
    // The setters change the client's copy; the simulator streams by the new values once they are
    // written. The id then is 0x7F0 + 3 + 1 = 0x7F4, and 2000 is sent as 0x07, 0xD0.
    ASSERT_TRUE(device.writeVariables(transport, message)) << message;
    // The pressure is frame 1 of its slot.
    EXPECT_THAT(frames(200), ElementsAre(eCanFrame::withData(0x20000000u | 0x7F4, std::array<uint8_t, 8>{0x07, 0xD0})));

    // A frame would be due at 300, a full period after the last one, so the empty result comes
    // from the silence.
    sim.silent = true;
    EXPECT_THAT(frames(300), ElementsAre());
}

TEST(SimulatedStream, NeedsASlotWithItsIdSetAndADescriptorThatIsNoBootloader)
{
    const eSimDescriptorBuilder little = simLittleEndianDevice();
    EXPECT_THAT(simStreamFrames(little.build(), simDefaultVariables(little), {{0, 7}}), ElementsAre())
        << "no variable gives its slot an id";
    EXPECT_THAT(simStreamFrames(simBootloaderDescriptor(256), {}, {}), ElementsAre());
    EXPECT_THAT(simStreamFrames({}, {}, {}), ElementsAre());
}

TEST_F(SimulatedDevice, MovesToTheBitRateItIsTold)
{
    std::array<uint8_t, 8> change{};
    std::copy(std::begin(bitRateChangePrefix), std::end(bitRateChangePrefix), change.begin());
    // The rate takes the last two bytes, behind the prefix, in thousands: 125 becomes 125000.
    storeU16(&change[6], 125);
    // The bus hands the frame to its devices before write returns, so the new rate can be checked
    // at once.
    bus.write(eCanFrame::withData(requestHeaderId, change));
    EXPECT_EQ(sim.bitRate(), 125000u);
}
} // namespace
