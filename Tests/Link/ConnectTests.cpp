/*
 * Runs the client's connection logic against simulated devices on a simulated CAN bus. The tests
 * set one variable, the displacement, to different values in the device and in the working image
 * on screen, let the communication manager tick, and then see which side won, what the user was
 * asked and whether anything was written. The prompter answers from the choices and answers queued
 * beforehand, so these must be set before the step that asks. Searching, connecting and
 * reconnecting advance with the ticks, which is why outcomes are waited for with tickUntil().
 */
#include "Common/Paths.h"
#include "Core/CommThread.h"
#include "Core/DeviceManager.h"
#include "Core/Transport.h"
#include "Core/UsbNotifications.h"
#include "Model/Image/Upload.h"
#include "Model/Project/ProjectFile.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ChildProcess.h"
#include "Support/ConnectedTest.h"

#include <fcntl.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr const char* displacement = "engine/displacement";

class Connect : public eLinkTest
{
protected:
    static int onScreen() { return variableAt(displacement).getRawValueAt(); }
    // Changes the working image alone; the device keeps its value until something is sent.
    // Different values on the two sides are what makes a connection ask.
    static void setOnScreen(int value)
    {
        variableAt(displacement).setRawValue(theMemoryMap->workingImage.data(), value);
    }
    int inDevice(size_t index = 0) { return loadU16(device(index)->memory.variable(displacement).data()); }
    void setInDevice(int value, size_t index = 0)
    {
        storeU16(device(index)->memory.variable(displacement).data(), value);
    }

    static wxString connectionField() { return theCommManager->getStatus(eStatusField::Connection).text; }
    static bool disconnects()
    {
        return tickUntil([] { return !theCommManager->isConnected(); });
    }

    // Long enough for several searches of the bus.
    static void idle()
    {
        for (int tick = 0; tick < 16; ++tick)
            theCommManager->tick();
    }

    void countPackets()
    {
        // Counts request frames with this first byte. The monitor holds a pointer to the fixture,
        // so the destructor has to remove it.
        bus()->monitor = [this](const eCanFrame& frame) {
            packets += frame.id == canId::request && frame.data[0] == 0xE7;
        };
    }

    // Swaps the state kept for each unit before changing the connection. The current unit's state
    // must be stored first, as restoring the other one replaces it, and connecting comes last so
    // that it works with the restored state.
    static bool switchTo(size_t index)
    {
        theCommManager->storeDeviceState(theCommManager->getCurrentDeviceIndex());
        theCommManager->restoreDeviceState(index);
        return theCommManager->switchToDevice(index, 2000) && theCommManager->connectDevice(true);
    }

    ~Connect() override
    {
        if (simulator)
            bus()->monitor = nullptr;
    }

    std::atomic<int> packets = 0;
};

TEST_F(Connect, ReadsTheDeviceWithoutAQuestionOrAWrite)
{
    plugIn();
    setInDevice(1234);
    // Installed before connecting, so that writes made during the connection itself are counted as
    // well.
    countPackets();
    ASSERT_TRUE(connectClient());
    EXPECT_EQ(onScreen(), 1234);
    EXPECT_EQ(packets, 0);
    EXPECT_THAT(prompter.messages, IsEmpty());
    EXPECT_EQ(connectionField(), "CONNECTED");
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Firmware).text, "90.3");
    EXPECT_EQ(theDeviceManager->getCurrentDeviceDir(), userPath("Car") + "/");
    EXPECT_EQ(theCommManager->getDeviceButtonLabel(0), "#1: Car");
    EXPECT_EQ(theCommManager->getDeviceButtonLabel(1), "#2: -");
}

TEST_F(Connect, LetsTheUserSettleADifference)
{
    plugIn();
    setInDevice(1111);
    setOnScreen(2222);
    // No choice is queued yet, so the attempt ends offline and both sides keep their values.
    ASSERT_TRUE(tickUntil([] { return !theCommManager->state().isOnline(); }));
    EXPECT_EQ(connectionField(), "OFFLINE");
    EXPECT_EQ(inDevice(), 1111);
    EXPECT_EQ(onScreen(), 2222);

    prompter.choices = {1};
    // Once offline, the client does not look for the adapter by itself, so it is opened by hand
    // before connecting.
    ASSERT_TRUE(theCommManager->openAdapter() && connectClient());
    EXPECT_EQ(inDevice(), 2222);

    // It was not made permanent, and the device's configuration is not the open project.
    theMemoryMap->setProjectPath("engine.vellix");
    // The reboot loses the 2222 that was sent, so the two sides differ again. This time the
    // device's configuration is taken, and the project path is cleared with it.
    prompter.choices = {0};
    ASSERT_TRUE(theCommManager->rebootDevice());
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(theMemoryMap->getProjectPath(), "");
}

TEST_F(Connect, ComesBackByItselfAfterAnyCableWasPulled)
{
    plugIn();
    setInDevice(1234);
    ASSERT_TRUE(connectClient());

    // With the device gone the adapter stays open and nobody acknowledges frames. Pulling the
    // adapter's cable further down closes the adapter instead.
    device()->setPluggedIn(false);
    ASSERT_TRUE(disconnects());
    idle();
    EXPECT_EQ(connectionField(), "NO DEVICE");
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Can1).text, "passive - ack");
    device()->setPluggedIn(true);
    ASSERT_TRUE(connectClient());

    bus()->setAdaptersPluggedIn(false);
    ASSERT_TRUE(disconnects());
    idle();
    EXPECT_FALSE(theCommManager->isAdapterOpen());
    bus()->setAdaptersPluggedIn(true);
    ASSERT_TRUE(connectClient());

    EXPECT_TRUE(deviceHoldsImage());
    // Both sides still hold the same configuration after each return, so there is nothing to ask.
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(Connect, WritesNothingToADeviceOfAnotherLayout)
{
    plugIn({{.layoutError = 0x0100}});
    countPackets();
    ASSERT_TRUE(tickUntil([] { return theCommManager->deviceList().isCurrentDeviceIncompatible(); }));
    idle();
    // The message comes once, although idle() ticks on after it.
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("does not match")));
    EXPECT_FALSE(theCommManager->isConnected());

    ePacketBuilder builder;
    variableAt(displacement).setRawValueAt(2222, 0, builder);
    // Sending is refused on the direct path and for the whole configuration alike, and the packet
    // count confirms that nothing reached the bus.
    EXPECT_FALSE(theTransport->sendPacket(builder));
    EXPECT_FALSE(sendAllDataToQARNO());
    EXPECT_EQ(packets, 0);
}

TEST_F(Connect, RestoresADamagedConfiguration)
{
    plugIn();
    // Flips a byte of the stored configuration and boots, so that the device starts from the
    // damaged copy. During a connection this also breaks the link.
    const auto damage = [&] {
        device()->flash.data[flashLayout::uberBufferOffset] ^= 0xFF;
        device()->boot();
    };
    damage();
    EXPECT_THROW(connectClient(), eQuit);
    // At this point the first option cannot be picked, so sending the open configuration is the
    // way on.
    EXPECT_FALSE(prompter.choiceRequests.back().options[0].enabled);

    prompter.choices = {1};
    ASSERT_TRUE(connectClient());
    EXPECT_TRUE(deviceHoldsImage());
    setOnScreen(2222);
    ASSERT_TRUE(saveProject(theDeviceManager->makeQuickSavePath(), eSaveMode::copy));
    ASSERT_TRUE(theCommManager->makeMapsPermanent());

    // The screen now differs from the quick save, so 2222 in the device afterwards shows that the
    // saved state came back and not the one on screen.
    setOnScreen(3333);
    damage();
    ASSERT_TRUE(disconnects());
    prompter.answers = {wxNO};
    prompter.choices = {0};
    ASSERT_TRUE(connectClient());
    EXPECT_EQ(inDevice(), 2222);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(theMemoryMap->getProjectPath(), "");
}

TEST_F(Connect, DoesNotTakeOverBrokenTables)
{
    const auto breakATable = [&] {
        const auto unit = device();
        const eByteSpan block = unit->memory.tableBlock(3);
        // The block's distance from the start of the buffer is its index there, so the zero hits
        // the first byte of table block 3 in the device's running memory.
        unit->memory.uberBuffer[block.data() - unit->memory.uberBuffer.data()] = 0;
    };
    plugIn();
    breakATable();
    prompter.choices = {1};
    ASSERT_TRUE(connectClient());
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("unpackTables"), HasSubstr("is damaged")));
    EXPECT_TRUE(deviceHoldsImage());

    // The user chose to read the device's, and still has the open configuration to mend it with.
    setOnScreen(2222);
    breakATable();
    prompter.choices = {0};
    prompter.answers = {wxYES};
    ASSERT_TRUE(theCommManager->connectDevice(false));
    EXPECT_EQ(inDevice(), 2222);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(Connect, KeepsTwoDevicesApart)
{
    plugIn({{.name = "Bench", .serial = 0x20260002}, {.name = "Car", .serial = 0x20260001}});
    // These are the positions in the simulator. The client lists the unit with the lower serial
    // first, so its list is the other way round: 0 is Car and 1 is Bench.
    constexpr size_t bench = 0, car = 1;
    setInDevice(1111, car);
    setInDevice(2222, bench);
    ASSERT_TRUE(tickUntil([] {
        return theCommManager->openAdapter() && theCommManager->deviceList().enumerateDevices() &&
               theCommManager->getDevices().size() == 2;
    }));
    EXPECT_EQ(theCommManager->getDeviceButtonLabel(1), "#2: Bench");
    ASSERT_TRUE(theCommManager->deviceList().selectDevice(0, 2000) && theCommManager->connectDevice(true));
    EXPECT_EQ(onScreen(), 1111);
    theMemoryMap->setProjectPath("car.vellix");

    ASSERT_TRUE(switchTo(1));
    EXPECT_EQ(onScreen(), 2222);
    // The project path belongs to the other unit and must not follow to this one, which has none
    // stored yet.
    EXPECT_EQ(theMemoryMap->getProjectPath(), "");
    setOnScreen(3333);
    ASSERT_TRUE(theCommManager->writeSingleVariable(variableAt(displacement)));
    EXPECT_EQ(inDevice(bench), 3333);
    EXPECT_EQ(inDevice(car), 1111);
    // A newly made manager knows nothing from this session, so the serial has to come from what
    // was saved.
    EXPECT_EQ(eDeviceManager{}.getLastUsedDevice(), "2026-0002");

    // What was stored for a unit outlasts its absence from the bus.
    ASSERT_TRUE(theCommManager->openAdapter());
    ASSERT_TRUE(tickUntil(
        [] { return theCommManager->deviceList().enumerateDevices() && theCommManager->getDevices().size() == 2; }));
    EXPECT_EQ(theCommManager->getDeviceName(), "Bench");
    ASSERT_TRUE(switchTo(0));
    EXPECT_EQ(theMemoryMap->getProjectPath(), "car.vellix");
    EXPECT_TRUE(deviceHoldsImage(car));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(Connect, AsksOnceWhenThereIsNoAdapter)
{
    // OK searches again and brings the second message; Cancel goes offline, and the remaining
    // ticks ask nothing more.
    prompter.answers = {wxOK, wxCANCEL};
    idle();
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("No CAN adapter"), HasSubstr("No CAN adapter")));
    EXPECT_EQ(connectionField(), "OFFLINE");

    // Plugging in does not undo the user's Cancel. The adapter stays closed until it is opened on
    // request.
    plugIn();
    idle();
    EXPECT_FALSE(theCommManager->isAdapterOpen());
    EXPECT_TRUE(theCommManager->openAdapter() && connectClient());
}

TEST_F(Connect, WaitsWhileItIsPaused)
{
    plugIn();
    {
        // Three separate holds are tried in turn: a pause object for the length of its scope, an
        // open prompt, and auto connect switched off. No tick runs between the end of one and the
        // start of the next, so one check after the third serves them all.
        const eAutoConnectPause pause{theCommManager->state()};
        idle();
    }
    prompter.prompting.emit(true);
    idle();
    prompter.prompting.emit(false);
    theCommManager->state().setAutoConnect(false);
    idle();
    EXPECT_FALSE(theCommManager->isAdapterOpen());
    theCommManager->state().setAutoConnect(true);
    EXPECT_TRUE(connectClient());
}

TEST_F(Connect, SaysSoWhenARebootedDeviceDoesNotComeBack)
{
    plugIn();
    ASSERT_TRUE(connectClient());
    // Dropping the select frames keeps the client from picking the device again after its reboot,
    // while the rest of the bus goes on working.
    bus()->addFault(
        {eFrameFault::eKind::Drop, [](const eCanFrame& frame) { return frame.data[0] == frameKind::select; }});
    EXPECT_FALSE(theCommManager->rebootDevice());
    EXPECT_FALSE(theCommManager->isConnected());
    EXPECT_THAT(prompter.messages, ElementsAre("Connection lost"));
}

TEST_F(Connect, FollowsSleepAndTheAdaptersOwnUsbEventsOnly)
{
    using enum eSystemEvent::eKind;
    plugIn();
    ASSERT_TRUE(connectClient());
    eUsbNotifications& notifications = theCommManager->adapter().registerUsbDeviceNotification();
    // The product number differs from the adapter's by one, so the removal of some other USB
    // device must leave the connection alone.
    notifications.onSystemEvent({UsbRemoval, 0x0483, 0x5741});
    EXPECT_TRUE(theCommManager->isConnected());

    for (const auto& [gone, back] : {std::pair{UsbRemoval, UsbArrival}, std::pair{Suspend, Resume}})
    {
        notifications.onSystemEvent({gone, 0x0483, 0x5740});
        EXPECT_FALSE(theCommManager->isAdapterOpen() || theCommManager->isConnected());
        notifications.onSystemEvent({back, 0x0483, 0x5740});
        // The adapter is open again as soon as the event has been handled, without a tick. The
        // device itself still has to be connected.
        EXPECT_TRUE(theCommManager->isAdapterOpen());
        ASSERT_TRUE(connectClient());
    }
}

// The second instance is the test program started afresh, for this test alone, with the first one's home and bus: a
// copy of a process that has threads could start none of its own. It takes the adapter over when the first is
// connected.
TEST_F(Connect, HandsTheAdapterToASecondInstanceAndGetsItBack)
{
    constexpr const char* startMark = "VELLIX_SECOND_INSTANCE_START"; // The descriptor that says when.
    constexpr const char* firstHome = "VELLIX_FIRST_INSTANCE_HOME";
    // The variable is set in the second instance alone and selects its part of the test; the first
    // one carries on below.
    if (const char* startDescriptor = getenv(startMark))
    {
        setenv("VELLIX_HOME", getenv(firstHome), 1);
        setenv("VELLIX_CAN", ("brannoc:" + eTestBus::socketPath()).c_str(), 1);
        prompter.answers = {wxOK, wxCANCEL};
        char signal = 0;
        // Blocks until the first instance writes a byte. If that one ends early, its end of the
        // pipe closes, read() returns 0 and the test fails instead of hanging.
        ASSERT_EQ(read(atoi(startDescriptor), &signal, 1), 1);
        ASSERT_TRUE(connectClient());
        EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("take it over")));
        return;
    }
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    // The second instance must not inherit the writing end, or its own copy would keep the pipe
    // open and hide the end of the first.
    fcntl(start[1], F_SETFD, FD_CLOEXEC);
    setenv(startMark, std::to_string(start[0]).c_str(), 1);
    setenv(firstHome, home.path().utf8_str(), 1);
    const wxString output = tempPath("second instance.txt");
    eChildProcess second{{"/proc/self/exe", "--gtest_filter=Connect.HandsTheAdapterToASecondInstanceAndGetsItBack"},
                         output.utf8_string()};
    // The child has taken its copy of the environment by now. Left in place, the mark would send a
    // repeated run of this test into the wrong branch.
    unsetenv(startMark);
    unsetenv(firstHome);
    close(start[0]);

    plugIn();
    ASSERT_TRUE(connectClient());
    eUsbNotifications& notifications = theCommManager->adapter().registerUsbDeviceNotification();

    std::atomic<bool> told = false;
    // Sent from a thread of its own, because the main thread has to keep polling notifications
    // while the sender waits for its result. This message must not cost the first instance its
    // connection.
    const std::jthread stranger{[&] { told = eInstanceMessages{}.sendToOthers("Halvorn:detachCanbusAdapter") == 1; }};
    ASSERT_TRUE(tickUntil([&] { return notifications.poll(), told.load(); }));
    EXPECT_TRUE(theCommManager->isConnected());

    ASSERT_EQ(write(start[1], "!", 1), 1);
    close(start[1]);
    // Keeps the first instance from reaching for the adapter again while the second one is still
    // using it.
    theCommManager->state().setAutoConnect(false);
    ASSERT_TRUE(tickUntil([&] { return notifications.poll(), second.wait(0).has_value(); }, 60));
    // An exit code of 0 means that the checks in the second instance passed; otherwise its output
    // is shown here.
    EXPECT_EQ(second.wait(0), 0) << readFile(output);
    EXPECT_TRUE(theCommManager->isAdapterLost());
    EXPECT_FALSE(theCommManager->isConnected());

    theCommManager->state().setAutoConnect(true);
    // After a loss to another instance the client asks before it takes the adapter back, unlike
    // after a pulled cable.
    prompter.answers = {wxOK};
    ASSERT_TRUE(connectClient());
    EXPECT_THAT(prompter.messages,
                ElementsAre("Access to CAN adapter has been lost.\n\nDo you want to restore connection?"));
}
}
