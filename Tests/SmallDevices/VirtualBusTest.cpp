/*
 * Takes the small devices through the real adapter path: SetUp puts them on the simulator's bus
 * and opens the adapter, and the transport then reaches them through the communication port. The
 * tests compare what the client sees with the simulator's own objects. Those take in frames in
 * their own time, so a test that sends a frame without an answer polls the simulator for its
 * effect. Keypads and the start of the mode are tested on the same fixture.
 */
#include "SmallDevice/CommunicationPort.h"
#include "SmallDevice/Device.h"
#include "SmallDevice/Keypads.h"
#include "SmallDevice/Mode.h"

#include "Support/ConnectedTest.h"

#include <chrono>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// The small devices on the simulator's bus, reached through the adapter and its connector as the program does.
class SmallDevicesOnTheBus : public eLinkTest
{
protected:
    void SetUp() override
    {
        // No units are plugged in. The sample devices join the bus before the adapter opens, so
        // they are there from the first request on.
        plugIn({});
        for (std::unique_ptr<eSimSmallDevice>& device : simSampleSmallDevices())
            simulator->addSmallDevice(std::move(device));
        ASSERT_TRUE(theCommManager->openAdapter());
        port.setBitRate(1); // The small devices run at 500 kbit/s.
        theCommManager->flushAdapter(true);
    }

    // The port and the transport are built before SetUp opens the adapter, so they can exchange
    // nothing until it has run. The port comes first because the transport is built on it.
    eTSCommunicationPort port{*theCommManager};
    eTSTransport transport{port, systemSmallDeviceClock()};
    wxString message;
};
} // namespace

TEST_F(SmallDevicesOnTheBus, AreEnumeratedReadWrittenAndReadBack)
{
    std::vector<eTSAddress> addresses;
    EXPECT_EQ(transport.enumerateDevices(addresses), 0);
    ASSERT_EQ(addresses.size(), 2u);

    std::vector<wxString> kinds;
    for (const eTSAddress& address : addresses)
    {
        eTSRecord record{};
        ASSERT_TRUE(transport.readDeviceIdentity(record, address, message)) << message;
        eTSDevice device;
        device.setRecord(record);
        // No setDevice is needed before this: readDeviceIdentity leaves the device selected.
        ASSERT_TRUE(device.readFromDevice(transport, message)) << message;
        ASSERT_TRUE(device.isReady()) << device.statusText();
        kinds.push_back(device.kindName());

        for (const eTSVariableEntry& entry : device.descriptor()->entries())
        {
            if (entry.hasValue())
                device.setRawValue(entry, entry.maximum());
        }
        ASSERT_TRUE(device.writeVariables(transport, message)) << message;

        // The second model begins with the record alone and selects the device anew, so its
        // variables come from the bus.
        eTSDevice reread;
        reread.setRecord(record);
        ASSERT_TRUE(transport.setDevice(reread.record(), message)) << message;
        ASSERT_TRUE(reread.readFromDevice(transport, message)) << message;
        EXPECT_TRUE(std::ranges::equal(reread.variables(), device.variables()));
    }
    EXPECT_EQ(kinds, (std::vector<wxString>{"Pendix", "Ostrid"}));
    // Looks into the simulated device itself, to show that the write arrived there and not just in
    // the client's models.
    EXPECT_EQ(simulator->smallDevice(0)->variables[0], 2);
}

TEST_F(SmallDevicesOnTheBus, TheModeReleasesTheAddressedDeviceAtItsEnd)
{
    {
        // The session lives in a block of its own because its end is what releases the device.
        eTarselSession session{*theCommManager, parseTarselWords({"-dev", "/tmp/PendixChangelog.TD"})};
        EXPECT_TRUE(session.adapterOpen());
        EXPECT_TRUE(session.options().developer);
        EXPECT_THAT(session.options().changelogPaths, testing::ElementsAre("/tmp/PendixChangelog.TD"));
        std::vector<eTSAddress> addresses;
        session.transport().enumerateDevices(addresses);
        ASSERT_FALSE(addresses.empty());
        eTSRecord record{};
        ASSERT_TRUE(session.transport().readDeviceIdentity(record, addresses[0], message)) << message;
        EXPECT_TRUE(simulator->smallDevice(0)->selected);
    }
    // The release frame needs no answer, so the test waits for the device to have taken it.
    for (int wait = 0; wait < 200 && simulator->smallDevice(0)->selected; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The wait gives up after 200 steps of 10 ms, about two seconds, so a device that was never
    // released fails here instead of hanging the test.
    EXPECT_FALSE(simulator->smallDevice(0)->selected);
    EXPECT_FALSE(parseTarselWords({}).developer);
}

TEST_F(SmallDevicesOnTheBus, ChangeLogsOnTheCommandLineArePreviewedInsteadOfTheWindow)
{
    EXPECT_TRUE(parseTarselWords({"-DEV"}).developer);
    std::vector<wxString> previewed;
    int windows = 0;
    // The comma counts the window and then returns 0, which startTarselMode passes on as its
    // result.
    const auto runWindow = [&](eTarselSession&) { return ++windows, 0; };
    const auto preview = [&](const wxString& path) { previewed.push_back(path); };

    // The ending counts in either case, so "A.TD" and "b.td" are change logs, but "c.tdx" is not.
    // One change log is enough to keep the window closed.
    EXPECT_EQ(startTarselMode({"/tmp/A.TD", "-dev", "b.td", "c.tdx"}, *theCommManager, runWindow, preview), 0);
    EXPECT_THAT(previewed, testing::ElementsAre("/tmp/A.TD", "b.td"));
    EXPECT_EQ(windows, 0);

    previewed.clear();
    EXPECT_EQ(startTarselMode({"-dev", "c.tdx"}, *theCommManager, runWindow, preview), 0);
    EXPECT_TRUE(previewed.empty());
    EXPECT_EQ(windows, 1);
}

TEST_F(SmallDevicesOnTheBus, KeypadsAreFoundAndTakeANewNodeNumber)
{
    simulator->addKeypad(std::make_unique<eSimKeypad>(21, true, "PKP2400"));
    simulator->addKeypad(std::make_unique<eSimKeypad>(22, false, "PKP1200"));
    eTSKeypadList list{port, systemSmallDeviceClock()};
    ASSERT_TRUE(list.discoverKeypads());
    ASSERT_EQ(list.keypadCount(), 2u);
    EXPECT_EQ(list.keypads()[0].describe(), "keypad 4x2 RGB");
    EXPECT_EQ(list.keypads()[1].describe(), "keypad 2x1 RG");
    EXPECT_TRUE(list.keypads()[0].setNodeNumber(port, 24));
    port.setAcceptanceRange(0, 0xFFFFFFFF);
    // The list is built again. The keypad that moved from node 21 to 24 now comes after node 22,
    // so its index goes from 0 to 1: an index does not identify a keypad across discoveries.
    ASSERT_TRUE(list.discoverKeypads());
    EXPECT_EQ(list.keypads()[0].nodeNumber, 22);
    EXPECT_EQ(list.keypads()[1].nodeNumber, 24);
}

TEST_F(SmallDevicesOnTheBus, StreamTheirValuesAndMoveToTheBitRateTheyAreTold)
{
    // Lets in only the streaming identifiers, so that the first frame read is a streamed one.
    port.setAcceptanceRange(0x400, 0x40F);
    std::optional<eCanFrame> streamed;
    for (int tries = 0; tries < 50 && !streamed; ++tries)
    {
        // The simulator's clock stands still: each step makes the devices stream once more.
        simulator->advanceClock(100);
        uint16_t errors = 0;
        streamed = port.read(100, errors);
    }
    ASSERT_TRUE(streamed) << "the first sample device streams on 0x400";
    EXPECT_EQ(streamed->id, 0x400u);
    EXPECT_EQ(streamed->data[0], 0x01); // Temperature 500, high byte first.
    EXPECT_EQ(streamed->data[1], 0xF4);
    EXPECT_NE(streamed->timestampUs, 0u);
    // The replies to the enumeration below lie outside the streaming range and would not get
    // through.
    port.setAcceptanceRange(0, 0xFFFFFFFF);

    std::array<uint8_t, 8> change{};
    std::copy(std::begin(SmallDevice::bitRateChangePrefix), std::end(SmallDevice::bitRateChangePrefix), change.begin());
    // The new rate fills the last two bytes in kbit/s, high byte first: 125 is 0x00 0x7D.
    storeU16(&change[6], 125);
    ASSERT_TRUE(port.write(eCanFrame::withData(SmallDevice::requestHeaderId, change)));
    // One frame is meant for both devices. The second is watched to see that it has been taken in.
    for (int wait = 0; wait < 200 && simulator->smallDevice(1)->bitRateKbps != 125; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    std::vector<eTSAddress> addresses;
    transport.enumerateDevices(addresses);
    EXPECT_TRUE(addresses.empty()) << "nobody answers at the old rate";
    // The port takes the number of a rate, not the rate itself: 1 stood for 500 kbit/s, and 3 is
    // the 125 just set.
    port.setBitRate(3);
    EXPECT_EQ(transport.enumerateDevices(addresses), 0);
    EXPECT_EQ(addresses.size(), 2u);
}
