/*
 * Runs eTSTransport against simulated devices on a test bus and checks the results, the failure
 * messages and the frames sent. A buffer request names no device, so one has to be selected first,
 * which is what selected() does for several tests. The fixture's bus, clock and first device are
 * shared by the steps of a test, which switch faults on and off in them. Replies can also be
 * planted by hand, either waiting before a request or as the answer to the next one.
 */
#include "SmallDeviceBus.h"

#include "SmallDevice/Device.h"

#include "Common/Crc16.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace SmallDevice;
using testing::ElementsAre;

namespace
{
class Transport : public testing::Test
{
protected:
    // The order of these members matters: the bus takes the clock, the transport takes both, and
    // the device is added to a bus that must already exist.
    eCountingClock clock;
    eSmallDeviceTestBus bus{clock};
    eTSTransport transport{bus, clock};
    wxString message;

    eSimSmallDevice& device = bus.add(firstAddress, simBigEndianDevice());

    // Puts the first address at the start of a zeroed record and selects that device. An ASSERT
    // cannot leave a function that returns a value, so a failed selection is recorded and the test
    // goes on.
    eTSRecord selected()
    {
        eTSRecord record{};
        std::copy(firstAddress.begin(), firstAddress.end(), record.begin());
        EXPECT_TRUE(transport.setDevice(record, message)) << message;
        return record;
    }
};
} // namespace

TEST_F(Transport, EnumeratesEachDeviceOnceAndRestoresTheReplyRange)
{
    bus.add(secondAddress, simLittleEndianDevice());
    bus.add(firstAddress, simLittleEndianDevice()); // Answers with the same address as the first.
    std::vector<eTSAddress> found;
    EXPECT_EQ(transport.enumerateDevices(found), 0);
    EXPECT_THAT(found, ElementsAre(firstAddress, secondAddress));
    // Enumeration must leave the bus listening to the two reply identifiers, which the ordinary
    // exchanges depend on.
    EXPECT_EQ(bus.lowest(), replyHeaderId);
    EXPECT_EQ(bus.highest(), replyDataId);

    bus.refuseWrites = true;
    // The failed run is reported as 1, and the two addresses left in the vector by the first run
    // must be gone.
    EXPECT_EQ(transport.enumerateDevices(found), 1);
    EXPECT_TRUE(found.empty());
}

TEST_F(Transport, ReadsTheIdentityAndVersionOfADevice)
{
    const char kind[] = "Pendix";
    // Both constants are offsets in the record, and the identity block starts at commentAt, so the
    // difference is the offset within the block. The end is moved back by one to leave out the
    // terminating zero: six letters are copied, not seven.
    std::copy(std::begin(kind), std::end(kind) - 1, device.identity.begin() + (kindNameAt - commentAt));
    eTSRecord record{};
    ASSERT_TRUE(transport.readDeviceIdentity(record, firstAddress, message)) << message;
    eTSDevice model;
    model.setRecord(record);
    EXPECT_EQ(model.kindName(), "Pendix");
    EXPECT_EQ(model.versionText(), "FW 1.2");
    EXPECT_EQ(model.serialText(), "1234-5678");
}

TEST_F(Transport, ReadsWritesAndReadsBackTheVariablesOfBothByteOrders)
{
    bus.add(secondAddress, simLittleEndianDevice());
    for (const eTSAddress& address : {firstAddress, secondAddress})
    {
        SCOPED_TRACE(address[1]);
        eTSRecord record{};
        std::copy(address.begin(), address.end(), record.begin());
        // The selection comes before setRecord, so the model gets the record as the selection left
        // it.
        ASSERT_TRUE(transport.setDevice(record, message)) << message;
        eTSDevice model;
        model.setRecord(record);
        ASSERT_TRUE(model.readFromDevice(transport, message)) << message;
        ASSERT_TRUE(model.isReady()) << model.statusText();

        const auto& entries = model.descriptor()->entries();
        for (const eTSVariableEntry& entry : entries)
            if (entry.hasValue())
            {
                EXPECT_EQ(model.getValue(entry), entry.defaultValue) << entry.name;
            }

        for (const eTSVariableEntry& entry : entries)
            if (entry.hasValue())
                model.setRawValue(entry, entry.maximum());
        ASSERT_TRUE(model.writeVariables(transport, message)) << message;

        // A second model starts without the written values, so what it shows can only have come
        // from the device.
        eTSDevice reread;
        reread.setRecord(record);
        ASSERT_TRUE(reread.readFromDevice(transport, message)) << message;
        for (const eTSVariableEntry& entry : reread.descriptor()->entries())
            if (entry.hasValue())
            {
                EXPECT_EQ(reread.getValue(entry), entry.maximum()) << entry.name;
            }
        // Comparing the raw bytes also covers those that belong to no entry.
        EXPECT_TRUE(std::equal(model.variables().begin(), model.variables().end(), reread.variables().begin()));
    }
}

TEST_F(Transport, ARefusedWriteGivesTheCallersTextOrTheGenericOne)
{
    selected();
    // This is the device's switch, not the one of the bus: the request gets through and the
    // refusal comes back as status 5, which the generic text quotes.
    device.refuseWrites = true;
    const uint8_t page[3] = {0, 0, 1};
    EXPECT_FALSE(transport.sendSetBuffer(writeVariablesBuffer, page, message));
    EXPECT_EQ(message, "ack failed: 5");
    EXPECT_FALSE(transport.sendSetBuffer(firmwarePageBuffer, page, message, "The device has rejected the upgrade."));
    EXPECT_EQ(message, "The device has rejected the upgrade.");
}

TEST_F(Transport, ASilentDeviceTimesOutAsEachExchangeSays)
{
    selected();
    // Silence begins only after the selection, which needs an answer.
    device.silent = true;
    uint8_t buffer[64];
    EXPECT_EQ(transport.getBuffer(descriptorBuffer, buffer, eTSTransport::getTimeoutMs, message), -1);
    EXPECT_EQ(message, "processGetBuffer(0xF1): receive header failed");
    EXPECT_FALSE(transport.sendSetBuffer(writeVariablesBuffer, eByteSpan{buffer, 4}, message));
    EXPECT_EQ(message, "reply time out");
    eTSRecord record{};
    EXPECT_FALSE(transport.setDevice(record, message));
    EXPECT_EQ(message, "failed to get setDevice reply");
    // One term for each of the three failed exchanges, 1050 in all. The selection at the start was
    // answered and adds no waiting time.
    EXPECT_EQ(clock.now, 500u + 500u + 50u);
}

TEST_F(Transport, RequestsArePaddedToWholeFramesAndNumberedWithoutZero)
{
    const uint8_t nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    ASSERT_TRUE(transport.sendBufferHeader(writeVariablesBuffer, nine, message));
    // Nine bytes fill one data frame and put one byte in a second, which with the header makes
    // three.
    ASSERT_EQ(bus.written.size(), 3u);
    EXPECT_EQ(bus.written[0].id, requestHeaderId);
    // Byte 1 is the sequence number, bytes 2 and 3 the CRC, byte 5 the buffer and the last two the
    // length, high byte first.
    EXPECT_THAT(bus.written[0].data, ElementsAre(packetMagic, 1, testing::_, testing::_, 0, 0xF4, 0, 9));
    EXPECT_THAT(bus.written[2].data, ElementsAre(9, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(bus.written[2].id, requestDataId);

    bus.written.clear();
    ASSERT_TRUE(transport.sendBufferHeader(descriptorBuffer, {}, message));
    EXPECT_EQ(bus.written.size(), 1u);

    std::vector<uint8_t> sequences;
    // A byte has 255 values besides zero, so 260 requests are sure to pass the wrap from 255 to 1.
    for (int i = 0; i < 260; ++i)
        sequences.push_back(transport.sequence()), transport.sendBufferHeader(descriptorBuffer, {}, message);
    EXPECT_EQ(std::count(sequences.begin(), sequences.end(), 0), 0);
    const auto wrap = std::find(sequences.begin(), sequences.end(), 255);
    ASSERT_NE(wrap + 1, sequences.end());
    EXPECT_EQ(*(wrap + 1), 1);
}

TEST_F(Transport, AGetCopiesNoMoreThanTheDestinationHoldsAndReportsTheDevicesLength)
{
    selected();
    device.webAddress.assign(1000, 'x');
    std::array<uint8_t, 512> destination{};
    // The result is the device's length, 1000, although only 512 bytes fit, so a caller can tell
    // that the data was cut short.
    EXPECT_EQ(transport.getBuffer(webAddressBuffer, destination, 50, message), 1000);
    EXPECT_EQ(std::count(destination.begin(), destination.end(), 'x'), 512);
}

TEST_F(Transport, RepliesWithoutTheMagicOrWithAWrongCrcFail)
{
    selected();
    uint8_t buffer[32];
    // processGetBuffer only takes in a reply and sends no request, so a frame that is already
    // waiting will do here.
    bus.inject(eCanFrame::withData(replyHeaderId, std::array<uint8_t, 8>{0x55, 0, 0, 0, 0, getReply, 0, 0}));
    EXPECT_EQ(transport.processGetBuffer(identityBuffer, buffer, 500, message), -1);
    EXPECT_EQ(message, "processGetBuffer(0xF3): invalid packet magic 0x55");

    // sendSetBuffer sends a request first, so the bad reply has to arrive after it to count as the
    // answer.
    bus.answerNextWith(eCanFrame::withData(replyHeaderId, std::array<uint8_t, 8>{0x12, 0, 0, 0, 0, ackCrcOk, 0, 0}));
    EXPECT_FALSE(transport.sendSetBuffer(writeIdentityBuffer, eByteSpan{buffer, 32}, message));
    EXPECT_EQ(message, "sendSetBuffer(0xF5): invalid packet magic 0x12");
    // Whatever is left of this exchange must not be read by the next one.
    bus.dropPending();

    bus.answerNextWith(
        eCanFrame::withData(replyHeaderId, std::array<uint8_t, 8>{packetMagic, 0, 0xAB, 0xCD, 0, ackCrcOk, 0, 0}));
    EXPECT_FALSE(transport.sendSetBuffer(writeIdentityBuffer, eByteSpan{buffer, 32}, message));
    // The CRC bytes 0xAB and 0xCD are read high byte first. The calculated half is left open, so
    // only the start of the text is compared.
    EXPECT_THAT(message.ToStdString(), testing::StartsWith("crc failed: header-crc: 0xABCD vs calculated-crc: 0x"));
    bus.dropPending();

    bus.inject(eCanFrame::withData(replyHeaderId, std::array<uint8_t, 8>{packetMagic, 0, 0, 0, 0, ackCrcWrong, 0, 0}));
    EXPECT_EQ(transport.processGetBuffer(identityBuffer, buffer, 500, message), -1);
    EXPECT_EQ(message, "processGetBuffer(0xF3): receive buffer failed (reply: ACK_CRC_WRONG)");
}

TEST_F(Transport, TheBootloaderSwitchSelectsTheDeviceAgain)
{
    eTSRecord record = selected();
    EXPECT_TRUE(transport.gotoBootloader(record, message)) << message;
    EXPECT_EQ(device.bootloaderRequests, 1);

    device.silent = true;
    clock.now = 0;
    EXPECT_FALSE(transport.gotoBootloader(record, message));
    EXPECT_EQ(message, "reply time out");
}

// A reply still waiting when a request goes out answers an earlier request, never this one.
TEST_F(Transport, AReplyWaitingBeforeTheRequestIsNotItsAnswer)
{
    eTSRecord record = selected();
    // Builds an acknowledgement with a correct CRC, calculated while its own two bytes are still
    // zero. Nothing but its time of arrival is wrong, so no other check can reject it.
    const auto staleAck = [](uint8_t status) {
        std::array<uint8_t, 8> header{packetMagic, 0, 0, 0, 0, status, 0, 0};
        eCrc16 crc;
        crc.update(header);
        storeU16(&header[2], crc.value());
        return eCanFrame::withData(replyHeaderId, header);
    };
    const uint8_t block[32]{'n', 'e', 'w'};

    // The waiting reply says the opposite of what the device will answer. Taking it would turn the
    // refusal into a success, and in the next step a success into a refusal.
    bus.inject(staleAck(ackCrcOk));
    device.refuseWrites = true;
    EXPECT_FALSE(transport.sendSetBuffer(writeIdentityBuffer, block, message));
    EXPECT_EQ(message, "ack failed: 5");

    bus.inject(staleAck(ackRefused));
    device.refuseWrites = false;
    EXPECT_TRUE(transport.sendSetBuffer(writeIdentityBuffer, block, message)) << message;
    EXPECT_EQ(device.identity[0], 'n');

    bus.inject(staleAck(ackCrcOk));
    ASSERT_TRUE(transport.setDevice(record, message)) << message;
    EXPECT_EQ(record[versionBytesAt], 0) << "the selection took an acknowledgement as the version bytes";
}
