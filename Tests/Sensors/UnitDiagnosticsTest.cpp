/*
 * Runs the output tester and the fault memory reader against a simulated unit and compares what
 * the client reports with what the unit itself did. Nothing moves on by itself in the output
 * tests: receiveFrames() lets the unit run and the client receive, so each expectation belongs to
 * a number of frames, at 40 ms a frame. The output tests fill the shared values before they open a
 * session, while the fault memory tests use their own memory objects and break the exchange by a
 * lock, a lost connection or an unplugged device.
 */
#include "Core/Diagnostics/Obd2Reader.h"
#include "Core/Diagnostics/OutputTestSession.h"
#include "Model/Description/ProjectStructure.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Simulator/UnitOutputTest.h"
#include "Support/ConnectedTest.h"

namespace
{
class UnitDiagnostics : public eConnectedTest
{
protected:
    // Replaces a session that is still open. The unit streams its progress from here until the
    // session is destroyed.
    eOutputTestSession& openTester()
    {
        session.emplace(*theCommManager, *theLogStore, values, eOutputTester::readConfiguration());
        return *session;
    }

    eUnitOutputTest::eProgress unitProgress() { return device()->feature<eUnitOutputTest>().progress(); }

    // The session works on these values, so they are declared before it: members are destroyed in
    // reverse order, and the session has to go first.
    eOutputTestValues values;
    std::optional<eOutputTestSession> session;
};

// A reader's outcome names the job as well as the result; the tests here only start reads.
eObd2Reader::eOutcome readOutcome(eObd2Memory::eResult result)
{
    return {eObd2Reader::eJob::read, result};
}
} // namespace

TEST_F(UnitDiagnostics, aPulseTestReportsItsProgressUntilItIsStopped)
{
    values.category = static_cast<int>(eOutputCategory::ignition);
    values.output[values.category] = 1;
    eOutputTestSession& tester = openTester();
    EXPECT_TRUE(device()->feature<eUnitOutputTest>().isStreaming());
    tester.startTest();
    receiveFrames(2);
    EXPECT_TRUE(tester.isRunning());
    EXPECT_EQ(tester.progressText(), "Test in progress: Pulse: 1/20");

    // The unit's progress and the text are cleared at once, without another frame. That the tester
    // no longer runs is checked only after five more.
    tester.stopTest();
    EXPECT_EQ(unitProgress()[2], 0) << "mode";
    EXPECT_EQ(unitProgress()[3], 0) << "active";
    EXPECT_EQ(tester.progressText(), "");
    receiveFrames(5);
    EXPECT_FALSE(tester.isRunning());

    session.reset();
    EXPECT_FALSE(device()->feature<eUnitOutputTest>().isStreaming());
}

TEST_F(UnitDiagnostics, aTestThatEndsByItselfClearsTheProgressLine)
{
    values.category = static_cast<int>(eOutputCategory::injector);
    values.output[values.category] = 11;
    values.count = 2;
    values.onTime = 10;
    values.offTime = 50;
    eOutputTestSession& tester = openTester();
    tester.startTest();
    receiveFrames(1);
    EXPECT_EQ(tester.progressText(), "Test in progress: Pulse: 1/2");
    // Four more frames, 160 ms, see both pulses through. No stopTest() is called: the tester has
    // to notice the end from the unit's progress.
    receiveFrames(4);
    EXPECT_FALSE(tester.isRunning());
    EXPECT_EQ(tester.progressText(), "");
    EXPECT_EQ(unitProgress(), eUnitOutputTest::eProgress{});
}

TEST_F(UnitDiagnostics, aWholeBridgeHoldsTheLevelsOfItsInputsAndAGroupRunsInSequences)
{
    values.category = static_cast<int>(eOutputCategory::hbridge);
    values.output[values.category] = 53;
    values.inputA = true;
    values.inputB = false;
    eOutputTestSession& tester = openTester();
    tester.startTest();
    receiveFrames(2);
    EXPECT_EQ(device()->feature<eUnitOutputTest>().drivenOutput(), (std::pair<uint8_t, bool>{53, true}));
    EXPECT_EQ(unitProgress()[2], 0x14);
    EXPECT_EQ(tester.progressText(), "Test in progress");

    // The output is kept per category, so the bridge chosen above stays stored while the injector
    // group is set.
    values.category = static_cast<int>(eOutputCategory::injector);
    values.output[values.category] = 129;
    // Tells the open session that its values have changed; the bridge test must be stopped before
    // the group can start.
    tester.valueChanged(false);
    tester.startTest();
    receiveFrames(5); // The three blobs after the stop, and two more.
    EXPECT_EQ(tester.progressText(), "Test in progress: Sequence: 1/20, index: 1/4");
}

TEST_F(UnitDiagnostics, theUnitRefusesToTestABridgeWhoseHalfIsInUse)
{
    // The model is changed first and then written to the unit, so that both know the output as
    // taken. The cast to a reference throws if the item is of another kind.
    auto& tacho = dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath("outputs/tacho/output", true));
    tacho.item->setRawValue(getValuePointer(tacho.base), 43);
    tacho.onValueChanged();
    ASSERT_TRUE(theCommManager->writeSingleVariable(variableAt("outputs/tacho")));
    values.category = static_cast<int>(eOutputCategory::hbridge);
    values.output[values.category] = 51;
    eOutputTestSession& tester = openTester();
    EXPECT_FALSE(tester.rows().testAllowed);
    receiveFrames(1);
    tester.startTest(); // What the client would not send.
    receiveFrames(2);
    // An all-zero progress shows that the unit itself refused, not only the client's testAllowed.
    EXPECT_EQ(unitProgress(), eUnitOutputTest::eProgress{});
    EXPECT_EQ(tester.progressText(), "");
}

TEST_F(UnitDiagnostics, theErrorMemoryHoldsTheCoolantFaultUntilItIsCleared)
{
    eObd2Memory memory;
    ASSERT_EQ(memory.download(), eObd2Memory::eResult::done);
    EXPECT_EQ(decodeObd2Record(0, memory.record(0)).troubleCode, "-");

    receiveFrames(80); // 3.2 s of running
    ASSERT_EQ(memory.download(), eObd2Memory::eResult::done);
    const eObd2RowTexts fault = decodeObd2Record(0, memory.record(0));
    EXPECT_EQ(fault.troubleCode, "P0117");
    EXPECT_EQ(fault.sinceError, "1");
    EXPECT_NE(fault.rpm, "-");
    EXPECT_EQ(device()->feature<eDiagnosticsMemory>().bytes.size(), 1536u);

    ASSERT_EQ(memory.clear(), eObd2Memory::eResult::done);
    // Ten frames are 0.4 s, too short for the fault to be stored again; it was given 3.2 s above.
    receiveFrames(10);
    ASSERT_EQ(memory.download(), eObd2Memory::eResult::done);
    EXPECT_EQ(decodeObd2Record(0, memory.record(0)).troubleCode, "-");
    EXPECT_EQ(memory.area(), eObd2Area{});
}

TEST_F(UnitDiagnostics, theErrorMemoryIsNotAskedForWhileOfflineOrInsideAnotherExchange)
{
    eObd2Memory memory;
    {
        const eAdapterLock lock;
        EXPECT_EQ(memory.download(), eObd2Memory::eResult::busy);
    }
    theCommManager->setConnected(false);
    EXPECT_EQ(memory.download(), eObd2Memory::eResult::notConnected);
    EXPECT_EQ(memory.clear(), eObd2Memory::eResult::notConnected);
}

TEST_F(UnitDiagnostics, aFailedReadOrClearLeavesTheRecordsThatWereRead)
{
    eObd2Memory memory;
    receiveFrames(80);
    ASSERT_EQ(memory.download(), eObd2Memory::eResult::done);
    const eObd2Area read = memory.area();
    // Without a stored fault the comparisons below would also pass for a memory that had been
    // emptied.
    ASSERT_NE(read, eObd2Area{});

    // The client still counts as connected, so the exchange is tried and reported as failed, not
    // as notConnected.
    device()->setPluggedIn(false);
    EXPECT_EQ(memory.download(), eObd2Memory::eResult::failed);
    EXPECT_EQ(memory.area(), read);
    EXPECT_EQ(memory.clear(), eObd2Memory::eResult::failed);
    EXPECT_EQ(memory.area(), read);
}

TEST_F(UnitDiagnostics, theReaderReadsTheRecordsBesideTheLiveLogAndTakesOverOnlyAWholeRead)
{
    eObd2Memory memory;
    eObd2Reader reader;
    receiveFrames(80);
    // From start(), done means only that the read has begun; how it ended comes from finish().
    // With the device unplugged further down, start() gives done again and finish() gives failed.
    ASSERT_EQ(reader.start(memory), eObd2Memory::eResult::done);
    EXPECT_EQ(reader.start(memory), eObd2Memory::eResult::busy) << "one read at a time";
    {
        const eAdapterLock lock;
        EXPECT_EQ(eObd2Reader{}.start(memory), eObd2Memory::eResult::busy) << "not inside another exchange";
    }
    receiveFrames(5); // The receive thread polls the unit meanwhile.
    EXPECT_EQ(reader.finish(memory), readOutcome(eObd2Memory::eResult::done));
    const eObd2Area read = memory.area();
    EXPECT_EQ(decodeObd2Record(0, memory.record(0)).troubleCode, "P0117");
    EXPECT_EQ(reader.collect(memory), std::nullopt) << "told once";

    device()->setPluggedIn(false);
    ASSERT_EQ(reader.start(memory), eObd2Memory::eResult::done);
    EXPECT_TRUE(reader.isReading()) << "the caller does not wait while the transport tries again";
    EXPECT_EQ(reader.finish(memory), readOutcome(eObd2Memory::eResult::failed));
    EXPECT_EQ(memory.area(), read);

    theCommManager->setConnected(false);
    EXPECT_EQ(reader.start(memory), eObd2Memory::eResult::notConnected);
    EXPECT_FALSE(reader.isReading());
}
