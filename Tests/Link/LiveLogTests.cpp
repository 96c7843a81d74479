#include "CAN/UsbInterface.h"
#include "Common/Paths.h"
#include "Common/ScopeExit.h"
#include "Core/CommThread.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"
#include "Support/ConnectedTest.h"
#include "Support/TestLog.h"

#include <atomic>
#include <chrono>
#include <semaphore>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace
{
constexpr int periods[] = {1, 2, 5, 10, 20, 50, 100, 500};
constexpr int rateCount = std::size(periods);

class LiveLog : public eConnectedTest
{
protected:
    static uint16_t channel(const char* name) { return theLogMap->findChannel(name); }

    // Unsigned channels of each width: one of every width for each rate, then a second set for the slow rates.
    static std::vector<uint16_t> pickChannels()
    {
        std::vector<uint16_t> ids;
        for (const auto storage : {eStorageType::u8, eStorageType::u16, eStorageType::u32})
        {
            int wanted = storage == eStorageType::u32 ? rateCount : 5 * rateCount;
            for (const eChannelDef& definition : theLogMap->channels)
                if (definition.storage == storage && !definition.clientFlag && definition.channelId > 3 &&
                    (storage == eStorageType::u32 || definition.minFreq == eLogFrequency::off) && wanted-- > 0)
                    ids.push_back(definition.channelId);
        }
        return ids;
    }

    // Differs from tick to tick and from channel to channel, in every byte.
    static int32_t pattern(uint16_t id, int64_t tick)
    {
        const uint32_t value = static_cast<uint32_t>(tick * 2654435761u + id * 40503u) >> 1;
        const int bits = 8 * theLogMap->getChannelDef(id).getStorageSize();
        return static_cast<int32_t>(bits == 32 ? value : value >> (31 - bits));
    }

    // Channel n is logged at rate n + shift in the first profile, and three rates further in the second.
    static bool request(const std::vector<uint16_t>& ids, int shift)
    {
        eLogRequestBlock block = workingLogSettings();
        block.resetFrequencies();
        for (size_t n = 0; n < ids.size(); ++n)
            for (const int profile : {0, 1})
                block.setChannelProfileFrequency(ids[n], profile, eLogFrequency((n + shift + 3 * profile) % rateCount));
        return prepareLogRequestsToQARNO(block) && sendLogRequestsToQARNO(block);
    }

    static std::optional<int32_t> valueAt(uint16_t id, int tick) { return loggedValueAt(id, tick); }
};

TEST_F(LiveLog, EqualsTheDevicesValuesAtEveryRateInBothProfilesAcrossAChangeOfRequest)
{
    const std::vector<uint16_t> ids = pickChannels();
    const uint16_t profileSwitch = channel("logger/userMarker");
    constexpr int phaseFrames = 75;
    constexpr int phaseTicks = phaseFrames * 20;
    for (const uint16_t id : ids)
    {
        std::vector<int32_t> values;
        for (int tick = 0; tick < 3 * phaseTicks; ++tick)
            values.push_back(pattern(id, tick));
        device()->driveChannel(id, [values](int64_t tick) { return values.at(tick); });
    }
    device()->driveChannel(profileSwitch,
                           [](int64_t tick) { return tick >= phaseTicks - 1 && tick < 2 * phaseTicks - 1; });
    eMapVariable& selector = variableAt("logger/customProfileEnableChan");
    selector.setRawValue(theMemoryMap->workingImage.data(), profileSwitch);
    ASSERT_TRUE(theCommManager->writeSingleVariable(selector));

    ASSERT_TRUE(request(ids, 0));
    receiveFrames(2 * phaseFrames);
    // The frames of the last phase are fetched by the thread while the request changes once more, to the same rates.
    ASSERT_TRUE(request(ids, 5));
    simulator->advanceClock(phaseFrames / 2 * 40);
    eLogRequestBlock other = workingLogSettings();
    other.setChannelFrequency(channel("sensors/gear"), eLogFrequency(2));
    ASSERT_TRUE(prepareLogRequestsToQARNO(other) && sendLogRequestsToQARNO(other));
    receiveFrames(phaseFrames - phaseFrames / 2);
    ASSERT_EQ(theLogStore->endTick(), 3 * phaseTicks);
    EXPECT_EQ(valueAt(theLogMap->conditionId, phaseTicks), 2);

    for (size_t n = 0; n < ids.size(); ++n)
    {
        const uint16_t id = ids[n];
        std::vector<int> rates;
        for (const auto& run : theLogStore->channel(id)->buffers())
        {
            rates.push_back(int(run.frequency()));
            const int period = periods[rates.back()];
            EXPECT_NEAR(run.sampleCount() * period, phaseTicks, period) << "channel " << id;
            for (int sample = 0; sample < run.sampleCount(); ++sample)
            {
                // A 10 Hz sample travels in the frame that is nearest to its time.
                const int tick = run.startTick() + sample * period;
                const int slack = period == 50 && sample % 2 != 0 ? 10 : 0;
                ASSERT_THAT(run.getSample(sample), testing::AnyOf(pattern(id, tick - slack), pattern(id, tick + slack)))
                    << "channel " << id << ", tick " << tick << ", period " << period;
            }
        }
        EXPECT_THAT(rates, ElementsAre(n % rateCount, (n + 3) % rateCount, (n + 5) % rateCount));
    }
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LiveLog, LambdaFollowsTheVolumetricEfficiencyTable)
{
    const auto meanError = [&] {
        receiveFrames(25);
        double sum = 0;
        for (int frame = 0; frame < 100; ++frame)
        {
            receiveFrames(1);
            sum += *theLogStore->getLatestValue(channel("sensors/lambda1")) /
                   *theLogStore->getLatestValue(channel("fuel/lambdaTarget"));
        }
        return sum / 100;
    };
    EXPECT_NEAR(meanError(), 1, 0.04);

    eMapTable& table = tableAt("engine/volumetricEff/base");
    for (int y = 0; y < table.rows(); ++y)
        for (int x = 0; x < table.width(); ++x)
            table.setCellValue(x, y, table.getCellValue(x, y) * 1.25);
    ASSERT_TRUE(theCommManager->writeTables(table.cellAreaOffset(), table.cellAreaSize()));
    EXPECT_NEAR(meanError(), 0.8, 0.04);
}

TEST_F(LiveLog, TheBaseIgnitionAngleIsLoggedAsTheTableGivesIt)
{
    receiveFrames(25);
    const std::optional<double> base = theLogStore->getLatestValue(channel("ignition/angle/base"));
    ASSERT_TRUE(base);
    EXPECT_GT(*base, 5);
    EXPECT_LT(*base, 60);
    EXPECT_EQ(theLogStore->getLatestValue(channel("ignition/angle/cylinder4")), base);
}

TEST_F(LiveLog, TheTriggerCountsTheTeethThatTheRunningEngineTurns)
{
    const auto latest = [](const char* name) { return theLogStore->getLatestValue(channel(name)).value_or(-1); };
    receiveFrames(25);
    const double pulses = latest("trigger/primary/samples");
    const double camPulses = latest("trigger/secondary/samples");
    receiveFrames(25);
    EXPECT_NE(latest("trigger/primary/samples"), pulses);
    EXPECT_GT(latest("trigger/secondary/samples"), camPulses);
    EXPECT_THAT(latest("trigger/primary/fullCycleTooth"), testing::AllOf(testing::Ge(0), testing::Lt(120)));
    EXPECT_THAT(latest("trigger/ignitionEvent"), testing::AllOf(testing::Ge(0), testing::Lt(4)));
    EXPECT_GT(latest("trigger/queueSize"), 0);
}

TEST_F(LiveLog, TheRpmLimiterShowsItsSoftLimitAndHowFarTheEngineIsBelowIt)
{
    receiveFrames(25);
    // The default table allows 7200 rpm from 60 °C, and the simulated engine starts warm.
    EXPECT_EQ(theLogStore->getLatestValue(channel("engine/rpmLimiter/targetBase")), 7200);
    const std::optional<double> error = theLogStore->getLatestValue(channel("engine/rpmLimiter/targetError"));
    ASSERT_TRUE(error);
    EXPECT_LT(*error, -100);
    EXPECT_GT(*error, -7200);
}

TEST_F(LiveLog, ARecordedSessionLoadsWithItsSamplesLapsAndBookmarks)
{
    receiveFrames(25 * 110);
    theLogStore->addBookmark(1003, 1503, "Pit");
    theCommManager->addBookmarkPacket(1003, 1503, "Pit");
    const auto sampled = [&] {
        std::vector<std::optional<int32_t>> values;
        for (const char* name : {"engine/rpm", "sensors/clt", "sport/lapTime", "sensors/gps/longitude", "sensors/gear"})
            for (int tick = 0; tick < theLogStore->endTick(); tick += 37)
                values.push_back(valueAt(channel(name), tick));
        return values;
    };
    const auto live = sampled();
    const auto bookmarks = theLogStore->bookmarks();
    const wxString path = tempPath("lap.vellixlog");
    ASSERT_TRUE(theCommManager->saveLog(path));

    wxString error;
    ASSERT_TRUE(theCommManager->loadLog(path, error, false)) << error;
    receiveFrames(5);
    EXPECT_EQ(sampled(), live);
    EXPECT_EQ(theLogStore->bookmarks(), bookmarks);
    EXPECT_THAT(theLogStore->laps(), testing::Not(IsEmpty()));
    EXPECT_EQ(theCommManager->getStatus(eStatusField::EngineState).text, "-");
    // The tuner is told that the session is no longer recorded, how to record again, and the status bar says so.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(AllOf(HasSubstr("The live recording has stopped"), HasSubstr("Space in the graph log"))));
    const auto logField = [] { return theCommManager->getStatus(eStatusField::SavingLog); };
    EXPECT_EQ(logField(), (eStatusText{"STOPPED", eStatusLevel::Warning}));

    prompter.answers = {wxCANCEL, wxOK};
    EXPECT_FALSE(theCommManager->prepareRealtimeRecording());
    EXPECT_TRUE(theCommManager->prepareRealtimeRecording());
    receiveFrames(5);
    EXPECT_EQ(theLogStore->endTick(), 100);
    EXPECT_EQ(logField(), (eStatusText{"", eStatusLevel::Good}));
}

TEST_F(LiveLog, ALateAnswerLosesNothingAndCorruptFramesWarnOnceAConnectionAndAreCounted)
{
    const auto inLogFrame = [](const eCanFrame& frame) { return frame.id == canId::logRest; };
    const auto logField = [] { return theCommManager->getStatus(eStatusField::SavingLog); };
    bus()->addFault({.kind = eFrameFault::eKind::Delay, .matches = inLogFrame, .delayMs = 150});
    receiveFrames(10);
    EXPECT_EQ(theLogStore->endTick(), 200);
    EXPECT_EQ(logField(), (eStatusText{"", eStatusLevel::Good}));

    const auto corruptFrames = [&](int count) {
        for (int round = 0; round < count; ++round)
        {
            bus()->addFault({eFrameFault::eKind::Corrupt, inLogFrame});
            receiveFrames(5);
        }
    };
    corruptFrames(3);
    EXPECT_EQ(theLogStore->endTick(), 440);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("CRC")));
    EXPECT_EQ(logField(), (eStatusText{"3 damaged", eStatusLevel::Warning}));
    EXPECT_TRUE(theCommManager->isConnected());

    theCommManager->setConnected(false);
    EXPECT_EQ(logField().text, "");
    ASSERT_TRUE(connectClient());
    corruptFrames(2);
    EXPECT_THAT(prompter.messages, ElementsAre(HasSubstr("CRC")));
    EXPECT_EQ(logField().text, "2 damaged");
}

// A frame that loses one of its CAN frames on the way, the last or one inside it, is eight bytes short: the unit's
// CRC would still hold for the bytes that came, but the frame never ends.
TEST_F(LiveLog, FramesThatLostACanFrameOnTheWayAreCountedAsDamaged)
{
    // The bus's thread reads them.
    std::atomic<int> lost = 0; // 0 the last CAN frame, else the one at this position.
    std::atomic<int> cutsLeft = 0;
    bus()->forge = [&](const eCanFrame&, std::vector<eCanFrame> answer) {
        if (cutsLeft == 0 || answer.size() < 3 || answer.front().id != canId::log)
            return answer;
        --cutsLeft;
        answer.erase(lost == 0 ? answer.end() - 1 : answer.begin() + lost);
        return answer;
    };
    const auto damaged = [] { return theCommManager->getStatus(eStatusField::SavingLog).text; };
    receiveFrames(5);
    ASSERT_EQ(damaged(), "");

    for (const auto& [position, shown] :
         {std::pair{0, "3 damaged"}, std::pair{1, "6 damaged"}, std::pair{2, "9 damaged"}})
    {
        const int start = theLogStore->endTick();
        lost = position;
        cutsLeft = 3;
        receiveFrames(10);
        EXPECT_EQ(cutsLeft.load(), 0);
        EXPECT_EQ(theLogStore->endTick() - start, 7 * ticksPerFrame) << "the ten frames less the three cut";
        EXPECT_EQ(damaged(), shown);
    }
    receiveFrames(30);
    EXPECT_EQ(damaged(), "9 damaged") << "more than a turn of the unit's frame counter, none missing";
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LiveLog, AnAlarmBlinksAndStaysForThirtyTicks)
{
    eChannelDef& coolant = theLogMap->getChannelDef(channel("sensors/clt"));
    coolant.alarmEnabled = true;
    coolant.alarmCondition = eAlarmCondition::greater;
    coolant.alarmValue = 110;
    theCommManager->state().addAlarmChannel(coolant.channelId);
    eAlarmDisplay shown;
    std::set<bool> colours;
    const eSubscription watch = theCommManager->alarmsChanged.subscribe([&](const eAlarmDisplay& display) {
        shown = display;
        colours.insert(display.whiteOnRed);
    });
    const auto heatTo = [&](int degrees) {
        device()->driveChannel(coolant.channelId, [=](int64_t) { return degrees; });
        receiveFrames(25);
    };

    heatTo(110);
    EXPECT_THAT(shown.labels, IsEmpty());
    heatTo(111);
    ASSERT_EQ(shown.labels.size(), 1u);
    coolant.alarmValue = 120;
    for (int tick = 0; tick < 28; ++tick)
        theCommManager->tick();
    EXPECT_EQ(shown.labels.size(), 1u);
    EXPECT_EQ(colours.size(), 2u);
    theCommManager->tick();
    EXPECT_THAT(shown.labels, IsEmpty());
}

// Turning the log off while the unit is silent waits for the poll under way alone: the receive thread, which takes
// the adapter again a few milliseconds after each poll and waits most of a tenth of a second for a silent unit, begins
// no other, however late the caller gets the adapter.
TEST_F(LiveLog, TurnedOffWhileTheUnitIsSilentBeginsNoFurtherPoll)
{
    device()->setPluggedIn(false);
    std::atomic<bool> turnedOff = false;
    std::atomic<int> pollsBefore = 0;
    std::atomic<int> pollsAfter = 0;
    bus()->monitor = [&](const eCanFrame& frame) {
        if (frame.id == UsbInterface::commandId && frame.data[0] == rawCommand::poll)
            ++(turnedOff ? pollsAfter : pollsBefore);
    };
    const eScopeExit unwatch{[this] { bus()->monitor = nullptr; }};
    theCommThread->setPollingAllowed(true);
    theCommThread->setDeviceLogging(true);
    ASSERT_TRUE(tickUntil([&] { return pollsBefore > 0; }, 5)) << "the receive thread does not poll";
    // The adapter is held meanwhile, so that no poll is under way as the log is turned off, and both the receive
    // thread and the caller wait for it.
    std::binary_semaphore held{0};
    std::jthread holder{[&] {
        theCommThread->lockAdapter();
        held.release();
        std::this_thread::sleep_for(std::chrono::milliseconds{100});
        theCommThread->unlockAdapter();
    }};
    held.acquire();
    // The receive thread, back from its pause between polls, waits for the adapter before the caller does. The pause
    // only makes that order likely: no order lets a poll begin.
    std::this_thread::sleep_for(std::chrono::milliseconds{20});
    turnedOff = true;
    theCommThread->setDeviceLogging(false);
    // No poll is under way once it returns; what one sent has reached the bus.
    EXPECT_EQ(pollsAfter, 0);
}
}
