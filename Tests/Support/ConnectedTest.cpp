/*
 * Connects the client under test to a simulator over a socket in the documents folder. eTestBus
 * names that socket in an environment variable, and the client's global objects do the rest while
 * tickUntil drives the manager. plugIn has to come before connectClient, and it stops the
 * simulator's clock, so log frames come due only when receiveFrames advances it.
 */
#include "Support/ConnectedTest.h"

#include "Core/CommThread.h"
#include "Core/PacketQueue.h"
#include "Core/Transport.h"
#include "Model/Image/UberBuffer.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Simulator/LogEncoder.h"

namespace
{
testing::AssertionResult sameBytes(const char* what, eByteSpan client, eByteSpan device)
{
    // mismatch stops at the end of the shorter span, so both iterators must be at their ends.
    // Otherwise 10 bytes against 12 equal ones would pass; here they differ at offset 10.
    const auto [ours, theirs] = std::ranges::mismatch(client, device);
    if (ours == client.end() && theirs == device.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the " << what << " first differ at offset " << ours - client.begin() << " ("
                                       << client.size() << " bytes in the client, " << device.size()
                                       << " in the device)";
}
}

eTestBus::eTestBus(const std::vector<eUnitSettings>& units, const std::string& adapter)
    : eSimulator{socketPath(), eUnitDescription::fromModel(), units}
{
    setenv("VELLIX_CAN", (adapter + ":" + socketPath()).c_str(), 1);
}

eTestBus::~eTestBus()
{
    // The environment belongs to the whole process and would point later tests to a bus that is
    // gone.
    unsetenv("VELLIX_CAN");
}

std::string eTestBus::socketPath()
{
    return getDocumentsFolder().utf8_string() + "/bus";
}

bool tickUntil(const std::function<bool()>& condition, double seconds)
{
    const uint64_t start = getPerfCounter();
    // The condition is tested before the time, so one that already holds succeeds without a tick.
    while (!condition())
    {
        if (getElapsedSeconds(start) > seconds)
            return false;
        theCommManager->tick();
        std::this_thread::sleep_for(std::chrono::milliseconds{2});
    }
    return true;
}

bool connectClient()
{
    theCommThread->start();
    return tickUntil([] { return theCommManager->isConnected(); });
}

testing::AssertionResult holdsWorkingImage(const eSimulatedUnit& unit)
{
    const size_t end = theMemoryMap->variableEnd;
    const auto variables = sameBytes("variables", eByteSpan{theMemoryMap->workingImage.bytes}.first(end),
                                     eByteSpan{unit.memory.variables}.first(end));
    // The first difference decides: the uberBuffers are compared only if the variables agree.
    return variables ? sameBytes("uberBuffers", theUberBuffer->image(), unit.memory.usedUberBuffer()) : variables;
}

void settleQueuedEdits()
{
    if (thePacketQueue)
        thePacketQueue->waitUntilIdle();
}

void eLinkTest::plugIn(const std::vector<eUnitSettings>& units, const std::string& adapter)
{
    simulator.emplace(units, adapter);
    simulator->stopClock();
}

void eLinkTest::receiveFrames(int count)
{
    const size_t index = theCommManager->getCurrentDeviceIndex();
    const auto allFetched = [&] {
        // Under the lock no poll is under way, and an empty answer comes after the last frame.
        const eAdapterLock lock;
        return theTransport->pollLogFrame() == eTransport::ePollResult::NothingReady && !device(index)->isLogFrameDue();
    };
    // In portions, because a unit keeps only so much.
    constexpr int portion = 1000;
    // 2500 frames go as 1000, 1000 and 500, each portion fetched completely before the clock moves
    // on.
    for (int left = count; left > 0; left -= portion)
    {
        simulator->advanceClock(std::min(left, portion) * logFrameMs);
        ASSERT_TRUE(tickUntil(allFetched, 120));
    }
    theCommManager->tick();
}

eConnectedTest::eConnectedTest()
{
    plugIn();
    // A constructor cannot use ASSERT, so an exception keeps the test body from running
    // unconnected.
    if (!connectClient())
        throw std::runtime_error("The client did not connect to the simulator.");
}
