// The fixtures of tests that need a device: a simulator on a bus of its own, and the real link to it.
#pragma once

#include "Core/Communication.h"
#include "Core/CoreObjects.h"
#include "Simulator/Simulator.h"
#include "Support/ModelTest.h"

// A simulator of the loaded description, with an adapter plugged into its bus while it lives (VELLIX_CAN).
class eTestBus : public eSimulator
{
public:
    explicit eTestBus(const std::vector<eUnitSettings>& units = {{}}, const std::string& adapter = "brannoc");
    ~eTestBus();

    static std::string socketPath();
};

// Ticks the communication timer, without its pauses, until the condition holds. False when it never does.
bool tickUntil(const std::function<bool()>& condition, double seconds = 30);

// The same until a device is connected, and starts the receive thread.
bool connectClient();

// Whether the unit's working memory holds what the client's working image does. Says where it does not.
testing::AssertionResult holdsWorkingImage(const eSimulatedUnit& unit);

// Until the unit has acknowledged, or the link given up on, every edit queued so far. Not while the simulator is held:
// it answers them.
void settleQueuedEdits();

// The link and no device yet: `plugIn`, then `connectClient`. No timer runs, so the test ticks.
class eLinkTest : public eModelTest
{
protected:
    // The units' clock stands still: they make log frames only in `receiveFrames`.
    void plugIn(const std::vector<eUnitSettings>& units = {{}}, const std::string& adapter = "brannoc");

    // The simulator waits while the result lives, so use it within one expression.
    eSimulator::eAccess<eSimulatedUnit> device(size_t index = 0) { return simulator->unit(index); }
    eSimulator::eAccess<eVirtualBus> bus() { return simulator->bus(); }

    // Once the edits queued so far have reached it.
    testing::AssertionResult deviceHoldsImage(size_t index = 0)
    {
        settleQueuedEdits();
        return holdsWorkingImage(*device(index));
    }

    // Lets the connected unit make this many log frames of 40 ms, and returns when the client has decoded them.
    void receiveFrames(int count);

    std::optional<eTestBus> simulator;
    eCoreObjects coreObjects;
};

// Connected to the unit "Car", which holds the defaults. With windows: eWindowed<eConnectedTest>.
class eConnectedTest : public eLinkTest
{
protected:
    eConnectedTest();
};
