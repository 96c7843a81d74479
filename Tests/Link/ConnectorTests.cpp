/*
 * Puts three USB connectors through the same tests on a simulated bus, then drives the Brannoc
 * connector alone with scripted driver functions. In the first half the test parameter picks the
 * connector and the port it opens; frames that pass the bus are collected by its monitor for
 * sent(), and those put there by inject() come back through the adapter's read. In the second half
 * a file-level script holds the driver's answers, and the fixture resets it before a test sets its
 * own.
 */
#include "CAN/BrannocConnector.h"
#include "CAN/Drivers/CanPort.h"
#include "CAN/Kvaser/KvaserConnector.h"
#include "CAN/PCAN/PeakConnector.h"
#include "Common/ScopeExit.h"
#include "Support/ConnectedTest.h"

#include <wx/utils.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr int patienceMs = 5000;

eCanFrame frameOf(uint32_t id, std::string_view hex)
{
    return eCanFrame::withData(id, hexBytes(hex));
}

// Each connector over its stand-in driver, on a bus without units.
class Connector : public eTest, public testing::WithParamInterface<const char*>
{
protected:
    Connector()
    {
        setenv("VELLIX_CAN", (name + ":" + eTestBus::socketPath()).c_str(), 1);
        simulator.bus()->monitor = [this](const eCanFrame& frame) { m_sent.push_back(frame); };
        if (name == "brannoc")
            adapter = std::make_unique<BrannocConnector>();
        else if (name == "peak")
            adapter = std::make_unique<PeakConnector>();
        else
            adapter = std::make_unique<KvaserConnector>();
    }

    // The frames on the bus, once there are that many.
    std::vector<eCanFrame> sent(size_t count)
    {
        // The list is looked at and emptied while the bus handle is held, because the monitor
        // fills it. The result is everything collected so far, so a surplus frame shows up in an
        // exact comparison. After a timeout the result is empty and the frames stay listed for the
        // next call.
        for (int waited = 0; waited < patienceMs; ++waited, wxMilliSleep(1))
            if (const auto bus = simulator.bus(); m_sent.size() >= count)
                return std::exchange(m_sent, {});
        return {};
    }

    void inject(const std::vector<eCanFrame>& frames, uint32_t bitRate = 1'000'000)
    {
        const auto bus = simulator.bus();
        for (const eCanFrame& frame : frames)
            bus->inject(frame, bitRate);
    }

    std::vector<eCanFrame> receive(size_t count, bool anyDlc, int timeoutMs = patienceMs)
    {
        std::vector<eCanFrame> frames(count);
        frames.resize(adapter->read(frames, anyDlc, timeoutMs).count);
        // Reception times differ from run to run; zeroing them lets the frames be compared with
        // those that frameOf() built.
        for (eCanFrame& frame : frames)
            frame.timestampUs = 0;
        return frames;
    }

private:
    // Holds injected frames as well as written ones, since the monitor sees both. It is declared
    // before the simulator so that it is destroyed after it and outlives the monitor.
    std::vector<eCanFrame> m_sent;

protected:
    const std::string name = GetParam();
    eSimulator simulator{eTestBus::socketPath(), {}, {}};
    std::unique_ptr<UsbInterface> adapter;
};

TEST_P(Connector, CutsBuffersIntoFrames)
{
    ASSERT_EQ(adapter->open(), eOpenResult::Opened);
    EXPECT_TRUE(adapter->writeBuffer(0x12, {}, true));
    EXPECT_TRUE(adapter->writeBuffer(0x12, hexBytes("1 2 3 4 5 6 7 8"), true));
    // With true the id goes up by one per frame: nine bytes leave as eight under 0x12 and one
    // under 0x13. The empty buffer still sends a frame, so the four calls make 1 + 1 + 2 + 1 = 5.
    EXPECT_TRUE(adapter->writeBuffer(0x12, hexBytes("1 2 3 4 5 6 7 8 9"), true));
    EXPECT_TRUE(adapter->writeCommand(8));
    EXPECT_THAT(sent(5), ElementsAre(frameOf(0x12, ""), frameOf(0x12, "1 2 3 4 5 6 7 8"),
                                     frameOf(0x12, "1 2 3 4 5 6 7 8"), frameOf(0x13, "9"), frameOf(0x12, "8 0 0 0")));

    // 65535 is 8191 * 8 + 7, hence 8192 frames with seven bytes in the last. With false the id is
    // still 0x33 there.
    EXPECT_TRUE(adapter->writeBuffer(0x33, eBytes(65535, 0xAB), false));
    const auto frames = sent(8192);
    ASSERT_EQ(frames.size(), 8192u);
    EXPECT_EQ(frames.back(), frameOf(0x33, "AB AB AB AB AB AB AB"));
}

TEST_P(Connector, CarriesExtendedAndRemoteFrames)
{
    ASSERT_EQ(adapter->open(), eOpenResult::Opened);
    // The first two ids carry bit 29 on top of a 29-bit extended id: 0x3FFFFFFF is 0x20000000 plus
    // the largest one, 0x1FFFFFFF. 0x7FF is the largest standard id.
    const std::vector frames{frameOf(0x20000123, "1 2"), frameOf(0x3FFFFFFF, "1 2 3 4 5 6 7 8"),
                             eCanFrame{.id = 0x7FF, .dlc = 2, .remote = true}};
    for (const eCanFrame& frame : frames)
        EXPECT_TRUE(adapter->writeDataN(frame));
    EXPECT_EQ(sent(3), frames);
    inject(frames);
    EXPECT_EQ(receive(3, true), frames);
}

TEST_P(Connector, DeliversOnlyWhatWasAskedFor)
{
    ASSERT_EQ(adapter->open(), eOpenResult::Opened);
    adapter->setAcceptanceRange(0x14, 0x16);
    const auto full = [](uint32_t id) { return frameOf(id, "1 2 3 4 5 6 7 8"); };
    // Both ends of the range are accepted, while 0x13 and 0x17 fall outside it. 0x15 is in range
    // but has four bytes, which a read with anyDlc false skips, so 0x14 and 0x16 fill the request
    // for two.
    inject({full(0x13), full(0x14), frameOf(0x15, "1 2 3 4"), full(0x17), full(0x16)});
    EXPECT_THAT(receive(2, false), ElementsAre(full(0x14), full(0x16)));

    inject({frameOf(0x15, "1 2 3 4"), full(0x15)});
    EXPECT_THAT(receive(8, true, 300), ElementsAre(frameOf(0x15, "1 2 3 4"), full(0x15)));
}

TEST_P(Connector, HearsOnlyItsOwnBitRateAndIsSilentWhenToldBeforeOpening)
{
    adapter->setSpeed(2);
    adapter->setListenOnly(true);
    ASSERT_EQ(adapter->open(), eOpenResult::Opened);
    EXPECT_FALSE(adapter->writeCommand(2));
    adapter->getStatusText();

    inject({frameOf(0x100, "1")}, 500'000);
    eCanFrame frame;
    // Speed 2 is 250 kbit/s here, so a frame sent at 500 kbit/s is not delivered: it is reported
    // as a bus error and the read runs into its timeout.
    const eReadResult garbled = adapter->read({&frame, 1}, true, 300);
    EXPECT_FALSE(garbled.complete);
    EXPECT_TRUE(garbled.busError);
    EXPECT_NE(adapter->getStatusText(), "OK");

    inject({frameOf(0x100, "2")}, 250'000);
    EXPECT_THAT(receive(1, true), ElementsAre(frameOf(0x100, "2")));
    EXPECT_EQ(adapter->getStatusText(), "OK");

    adapter->setListenOnly(false);
    adapter->setSpeed(7);
    EXPECT_TRUE(adapter->writeCommand(2));
    // The two frames injected above count too, with this command as the third. The command refused
    // in listen-only mode never reached the bus.
    ASSERT_EQ(sent(3).size(), 3u);
    inject({frameOf(0x100, "3")}, 1'000'000);
    EXPECT_THAT(receive(1, true), ElementsAre(frameOf(0x100, "3")));
}

TEST_P(Connector, TellsAHeldAdapterFromAMissingOne)
{
    eCanPort otherProgram;
    ASSERT_EQ(otherProgram.open(name), eCanPort::eStatus::Opened);
    EXPECT_EQ(adapter->open(), eOpenResult::Busy);
    otherProgram.close();
    EXPECT_EQ(adapter->open(), eOpenResult::Opened);

    adapter->close();
    EXPECT_FALSE(adapter->writeCommand(2));
    // Without the variable there is no port to find, so the result is Failed, not Busy. Neither
    // case shows the user a message.
    unsetenv("VELLIX_CAN");
    EXPECT_EQ(adapter->open(), eOpenResult::Failed);
    EXPECT_FALSE(adapter->isOpen());
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_P(Connector, ThatDoesNotReadLosesFramesAndStallsNobody)
{
    ASSERT_EQ(adapter->open(), eOpenResult::Opened);
    constexpr size_t flood = 60'000;
    inject(std::vector(flood, frameOf(0x100, "1")));
    ASSERT_EQ(sent(flood).size(), flood);
    // More is asked for than was kept, so this read ends by its timeout with the backlog drained.
    // Otherwise the next read would return an old 0x100 frame instead of 0x101.
    const size_t kept = receive(flood, true, 1000).size();
    EXPECT_GT(kept, 8192u);
    EXPECT_LT(kept, flood);
    inject({frameOf(0x101, "2")});
    EXPECT_THAT(receive(1, true), ElementsAre(frameOf(0x101, "2")));
}

INSTANTIATE_TEST_SUITE_P(Each, Connector, testing::Values("brannoc", "peak", "kvaser"),
                         [](const auto& info) { return info.param; });

// A Brannoc driver that says what the stand-in never does.
struct eScript
{
    std::deque<int> initializeResults; // Then "ok".
    std::deque<int> updateResults;
    char mode = 'F';
    eBrannocVersion version{15, 1};
    std::function<int(eBrannocFrame&, uint32_t&, uint8_t&)> read;
    std::function<void()> duringUpdate = [] {};
} script;

class Brannoc : public eTest
{
protected:
    static int next(std::deque<int>& results)
    {
        if (results.empty())
            return brannocStatus::ok;
        // The entry is popped after the return value has been copied, so front() is still valid
        // when read. {243} thus gives 243 once and ok from then on.
        const eScopeExit pop{[&] { results.pop_front(); }};
        return results.front();
    }

    // The functions capture nothing and look into script when they are called, so a test can
    // change the answers after the adapter has been built.
    static eBrannocDriver scriptedDriver()
    {
        eBrannocDriver driver;
        driver.initialize = [](int, int) { return next(script.initializeResults); };
        driver.getVersion = [](char* mode, uint16_t*, eBrannocVersion* version) {
            *mode = script.mode;
            *version = script.version;
            return brannocStatus::ok;
        };
        driver.updateSoftware = [](const wchar_t*, eBrannocProgress progress, void* context) {
            progress(50, context);
            script.duringUpdate();
            return next(script.updateResults);
        };
        driver.read = [](eBrannocFrame* frame, uint32_t* time, uint8_t* status) {
            return script.read(*frame, *time, *status);
        };
        return driver;
    }

    // script outlives the fixture, so without this a test would start with the answers left by the
    // one before.
    Brannoc() { script = {}; }

    BrannocConnector adapter{scriptedDriver()};
    eCanFrame frame;
};

TEST_F(Brannoc, IsOfferedAnUpdateWhenItsSoftwareIsOld)
{
    const std::tuple<char, eBrannocVersion, const char*> cases[] = {
        {'F', {14, 9}, "from version 14.9 to 15.1"},
        {'F', {15, 0}, "from version 15.0 to 15.1"},
        {'B', {16, 0}, "from version 0.0 to 15.1"},
        {'F', {15, 1}, nullptr},
        {'F', {16, 0}, nullptr},
    };
    // The adapter is not closed between the cases, so open() has to ask for the version again each
    // time. Declining the update still opens it. In mode 'B' the reported 16.0 is disregarded and
    // counts as 0.0, which is older than 15.1.
    for (const auto& [mode, version, question] : cases)
    {
        script = {.mode = mode, .version = version};
        prompter.answers = {wxCANCEL};
        EXPECT_EQ(adapter.open(), eOpenResult::Opened);
        if (question)
            EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr(question)));
        else
            EXPECT_THAT(prompter.takeMessages(), IsEmpty());
    }
}

TEST_F(Brannoc, IsNotOpenAfterAFailedUpdateUntilOneSucceeds)
{
    script = {.updateResults = {241}, .version = {14, 9}};
    prompter.answers = {wxOK, wxCANCEL};
    EXPECT_EQ(adapter.open(), eOpenResult::Failed);
    EXPECT_FALSE(adapter.isOpen());
    EXPECT_THAT(prompter.takeMessages().back(), HasSubstr("(Update File is corrupted)"));

    // The update fails once with 243 and the second OK repeats it; the list is then empty, so
    // next() returns ok.
    script.updateResults = {243};
    prompter.answers = {wxOK, wxOK};
    // This runs in the middle of the update, where closeUnlessUpdating() must leave the adapter
    // alone.
    script.duringUpdate = [this] { adapter.closeUnlessUpdating(); };
    EXPECT_EQ(adapter.open(), eOpenResult::Opened);
    EXPECT_TRUE(adapter.isOpen());
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("needs to be updated"), HasSubstr("(Communication errors)"),
                                               "Halvorn Brannoc update SUCCESSFUL."));
}

TEST_F(Brannoc, ExplainsWhatIsWrongWithItsDriver)
{
    script.initializeResults = {brannocStatus::wrongApiVersion, brannocStatus::driverError};
    EXPECT_EQ(adapter.open(), eOpenResult::Failed);
    EXPECT_EQ(adapter.open(), eOpenResult::Failed);
    EXPECT_EQ(BrannocConnector{eBrannocDriver{}}.open(), eOpenResult::Failed);
    EXPECT_THAT(prompter.messages,
                ElementsAre("Brannoc: Wrong DLL API version (headers API: 15.1).", HasSubstr("driver not installed")));
}

TEST_F(Brannoc, TimesOutUnderEndlessReportsAndForeignFrames)
{
    // Reports come without a pause, so the read has to watch its deadline although the driver has
    // an answer at every call.
    script.read = [](eBrannocFrame&, uint32_t&, uint8_t& status) {
        status = 3 << 3 | 2;
        return brannocStatus::transferError;
    };
    const eReadResult result = adapter.read({&frame, 1}, true, 20);
    EXPECT_FALSE(result.complete);
    EXPECT_TRUE(result.busError);
    EXPECT_EQ(adapter.getStatusText(), "passive - ack");

    struct : eICanbusListener
    {
        void onCanFrame(const eCanFrame& frame) override { id = frame.id; }
        uint32_t id = 0;
    } listener;
    adapter.setCanbusListener(&listener);
    adapter.setAcceptanceRange(0x14, 0x17);
    script.read = [](eBrannocFrame& record, uint32_t&, uint8_t&) {
        // 0x195 lies outside 0x14 to 0x17, so the read never completes, yet the listener hears the
        // frame: the range does not apply to it.
        record = {.id = 0x195, .dlc = 8};
        return brannocStatus::ok;
    };
    EXPECT_FALSE(adapter.read({&frame, 1}, true, 20));
    EXPECT_EQ(listener.id, 0x195u);
    EXPECT_EQ(adapter.getStatusText(), "OK");
}

TEST_F(Brannoc, CountsItsClockPastThirtyTwoBits)
{
    // The driver's clock has 32 bits: the calls give 0xFFFFFFF0 and then 0x10. As the second stamp
    // is below the first, the connector has to add 2^32, which makes 0x100000010.
    script.read = [time = 0xFFFFFFD0u](eBrannocFrame&, uint32_t& stamp, uint8_t&) mutable {
        stamp = time += 0x20;
        return brannocStatus::ok;
    };
    std::array<eCanFrame, 2> frames;
    ASSERT_TRUE(adapter.read(frames, true, 0));
    EXPECT_EQ(frames[0].timestampUs, 0xFFFFFFF0u);
    EXPECT_EQ(frames[1].timestampUs, 0x100000010u);
}
}
