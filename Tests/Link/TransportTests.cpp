/*
 * Sends packets through the transport to a simulated unit and compares the unit's image with the
 * client's. An edit changes the client's image as well as the packet or upload that carries it, so
 * deviceHoldsImage tells whether the unit has applied it exactly once. Bus faults are armed before
 * a transfer, which must then succeed through retries or fail in a way that a later tick or
 * connection puts right. Commands that leave the image alone are judged by the state they produce
 * in the unit's simulated features.
 */
#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"
#include "Protocol/PacketBuilder.h"
#include "Simulator/StoredCommands.h"
#include "Simulator/UnitCanBus.h"
#include "Simulator/UnitThrottle.h"
#include "Simulator/UnitVvt.h"
#include "Support/ConnectedTest.h"

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum eFrameFault::eKind;

namespace
{
class Transport : public eConnectedTest
{
protected:
    // Twice applied, it would leave the device with twice the bytes.
    bool spliceIntoEnumerations()
    {
        ePacketBuilder builder;
        // False means either that the splice could not be queued, and then nothing is sent, or
        // that sending the packet failed.
        return theUberBuffer->spliceAndQueue(N_Enumerations, 0, 0, eBytes(26, 0x5A), builder) &&
               theTransport->sendPacket(builder);
    }

    static auto onId(uint32_t id)
    {
        // The id is captured by value because the fault uses the predicate after this call has
        // returned. Frames shorter than the full length don't match.
        return [id](const eCanFrame& frame) { return frame.id == id && frame.dlc == eCanFrame::maxLength; };
    }
};

TEST_F(Transport, ARetriedSpliceIsAppliedOnce)
{
    bus()->dropNextAcknowledgement();
    const unsigned retries = theTransport->getRetryCount();
    EXPECT_TRUE(spliceIntoEnumerations());
    // Shows that the lost acknowledgement really led to a repeat. Without this the image check
    // would pass even if the packet had gone out once.
    EXPECT_GT(theTransport->getRetryCount(), retries);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Transport, WritesAndReadsSurviveEveryFaultOfAFrame)
{
    for (const auto kind : {Drop, Duplicate, Corrupt, Delay})
        for (const uint32_t id : {canId::request, canId::requestRest, canId::reply, canId::replyRest})
        {
            SCOPED_TRACE(testing::Message() << "fault " << int(kind) << " on id " << id);
            const eFrameFault fault{.kind = kind, .matches = onId(id), .delayMs = 600};
            // The splice leaves out replyRest and the read below leaves out requestRest, so the 16
            // pairs of kind and id give 12 writes and 12 reads. The splices add up: each puts
            // another 26 bytes into the image that the next one starts from.
            if (id != canId::replyRest)
            {
                bus()->addFault(fault);
                ASSERT_TRUE(spliceIntoEnumerations());
                ASSERT_TRUE(deviceHoldsImage());
            }
            if (id != canId::requestRest)
            {
                bus()->addFault(fault);
                ASSERT_TRUE(theCommManager->commands().readAllDataToTransfer());
                ASSERT_FALSE(theMemoryMap->differsFromDevice());
            }
        }
}

TEST_F(Transport, TheSamePacketAfterTheCountersComeRoundIsNoRepeat)
{
    const eMapVariable& first = variableAt("engine/firingSequence1");
    // Swaps two neighbouring bytes, so a second call restores their order. A unit that took the
    // second call for a repeat of the first would keep them swapped and fail the image check.
    const auto swap = [&] {
        ePacketBuilder builder;
        swapAdjacentBinary(builder, first.offset, 1, 1, false);
        return theTransport->sendPacket(builder);
    };
    ASSERT_TRUE(swap());
    // With 254 reads in between, the second swap is the 255th transfer after the first. The number
    // matters: with more or fewer reads the counters would not stand where they stood at the first
    // swap.
    for (int reads = 0; reads < 254; ++reads)
    {
        const eAdapterLock lock;
        eFrameBytes record;
        ASSERT_TRUE(theTransport->readRecord8(1, record));
    }
    ASSERT_TRUE(swap());
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Transport, AChunkThatIsNeverAcknowledgedFailsTheUploadAndLosesNoWork)
{
    // Written straight into the working image without a packet, so the unit can learn of the value
    // only through the upload.
    variableAt("engine/displacement").setRawValue(theMemoryMap->workingImage.data(), 2345);
    int tries = 0;
    bus()->addFault({Drop,
                     [&](const eCanFrame& frame) {
                         // Picks out the first frame of a raw write by its item byte, so the other
                         // traffic of the upload still gets through. INT_MAX keeps the fault armed
                         // for each repeat.
                         const bool chunk = frame.id == canId::request && frame.data[7] == uint8_t(eItem::uberWriteRaw);
                         tries += chunk;
                         return chunk;
                     },
                     INT_MAX});
    EXPECT_FALSE(sendAllDataToQARNO());
    bus()->clearFaults();
    // The same chunk is offered eight times before the upload gives up.
    EXPECT_EQ(tries, 8);
    // After the failed upload the maps may not be made permanent, and the next tick drops the
    // connection.
    EXPECT_FALSE(theCommManager->makeMapsPermanent());
    theCommManager->tick();
    EXPECT_FALSE(theCommManager->isConnected());

    prompter.answers = {wxYES};
    ASSERT_TRUE(connectClient());
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("is damaged")));
    // The edit made before the failure has survived the reconnection and, as the next check shows,
    // has reached the unit.
    EXPECT_EQ(variableAt("engine/displacement").getRawValueAt(), 2345);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Transport, ARefusedWriteIsNotLeftUnnoticed)
{
    ePacketBuilder builder;
    variableAt("engine/displacement").setRawValueAt(2345, 0, builder);
    // This extra item makes the unit refuse the packet, while the client's image already holds
    // 2345. The two sides now differ.
    builder.addItem(eItem::uberOverwrite, hexBytes("0C FF 00 01"));
    EXPECT_FALSE(theTransport->sendPacket(builder));
    EXPECT_FALSE(deviceHoldsImage());

    prompter.choices = {1};
    // Ticking alone has to discover the difference and ask; the prepared choice 1 then brings the
    // unit into line without losing the connection.
    ASSERT_TRUE(tickUntil([&] { return !prompter.choiceRequests.empty(); }));
    EXPECT_TRUE(theCommManager->isConnected());
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Transport, TablesAreResizedAndSwappedAlikeOnBothSides)
{
    for (const char* path : {"engine/volumetricEff/base", "sensors/clt/calibration"})
    {
        eMapTable& table = tableAt(path);
        ASSERT_TRUE(insertTableColumn(table, 2));
        EXPECT_TRUE(theCommManager->writeWholeTable(table));
        EXPECT_TRUE(deviceHoldsImage());
        ASSERT_TRUE(setTableShape(table, 3, 5, "odd"));
        EXPECT_TRUE(theCommManager->writeWholeTable(table));
        // The highest indices of a 3 by 5 table, so the write that follows must reach the far end
        // of the cell area.
        table.setRawCell(2, 4, 77);
        EXPECT_TRUE(theCommManager->writeTables(table.cellAreaOffset(), table.cellAreaSize()));
        EXPECT_TRUE(deviceHoldsImage());
    }

    ePacketBuilder builder;
    // Swaps the first two tables with all the others. The two counts add up to the size of the
    // list, so every table changes its place.
    swapAdjacentTables(builder, 0, 2, std::ssize(theMemoryMap->tables) - 2, false);
    EXPECT_TRUE(theTransport->sendPacket(builder));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Transport, CommandsArriveWithTheirFieldsInOrder)
{
    eCommunication& comm = *theCommManager;
    const auto received = [&](eItem item) { return device()->feature<eStoredCommands>().lastPayloads.at(item); };
    EXPECT_TRUE(comm.requestBlobStream(1, 0x80000123));
    // The top bit of 0x80000123 is not part of the id that the unit captures, and the 1 comes back
    // as the second member of the pair.
    EXPECT_EQ(device()->feature<eUnitCanBus>().capturing(), (std::pair<uint32_t, int>{0x123, 1}));
    EXPECT_TRUE(comm.stopBlobStream());
    EXPECT_FALSE(device()->feature<eUnitCanBus>().capturing());
    // Every byte differs, so exchanged fields or bytes would show: 0x0304 would arrive as 0x0403.
    EXPECT_TRUE(comm.setDbwOverride(1, 2, 0x0304, 0x0506));
    {
        const eUnitThrottle::eOverride held = device()->feature<eUnitThrottle>().override(1);
        EXPECT_EQ(held.mode, 2);
        EXPECT_EQ(held.a, 0x0304);
        EXPECT_EQ(held.b, 0x0506);
    }
    EXPECT_TRUE(comm.clearDbwOverride());
    EXPECT_EQ(device()->feature<eUnitThrottle>().override(1).mode, 0);
    EXPECT_TRUE(comm.setVvtOverride(3, 17, 0x0102, 0x0304));
    {
        const eUnitVvt::eCamshaft camshaft = device()->feature<eUnitVvt>().camshaft(3);
        EXPECT_EQ(camshaft.mode, eUnitVvt::eMode::Ramp);
        EXPECT_EQ(camshaft.value1, 0x0102);
        EXPECT_EQ(camshaft.value2, 0x0304);
    }
    EXPECT_TRUE(comm.commands().startOutputTest(1, 2, 3, 0x0405, 0x0607, 0x0809));
    // Three fields of one byte, then three of two bytes with the high byte first.
    EXPECT_EQ(received(eItem::testOutput), hexBytes("01 02 03 04 05 06 07 08 09"));

    // 512 characters are the last length accepted. The single message expected below comes from
    // the call with 513.
    EXPECT_TRUE(comm.writeDeviceUrl(wxString('u', 512)));
    EXPECT_FALSE(comm.writeDeviceUrl(wxString('u', 513)));
    EXPECT_THAT(prompter.messages, ElementsAre("URL too long, max 512B"));

    // A letter outside ASCII and an empty name must both come back unchanged, from the unit's
    // identity and from the client's own copy.
    for (const wxString& name : {wxString{L"Żuk"}, wxString{}})
    {
        EXPECT_TRUE(comm.writeDeviceName(name));
        EXPECT_EQ(decodeDeviceName(device()->identity()), name);
        EXPECT_EQ(comm.getDeviceName(), name);
    }
}

TEST_F(Transport, NothingIsSentWithoutAConnection)
{
    theCommManager->setConnected(false);
    int frames = 0;
    bus()->monitor = [&](const eCanFrame&) { ++frames; };
    EXPECT_FALSE(theCommManager->writeTables(0, 4));
    EXPECT_FALSE(sendAllDataToQARNO());
    EXPECT_FALSE(theCommManager->makeMapsPermanent());
    EXPECT_FALSE(spliceIntoEnumerations());
    ePacketBuilder empty;
    // A packet without items counts as sent even when there is no connection, but it puts no frame
    // on the bus.
    EXPECT_TRUE(theTransport->sendPacket(empty));
    // Lets the bus handle anything still waiting before the frames are counted.
    bus()->service();
    // The monitor refers to the local counter, so it is removed before the test returns.
    bus()->monitor = nullptr;
    EXPECT_EQ(frames, 0);
}
}
