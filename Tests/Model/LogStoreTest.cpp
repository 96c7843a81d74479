/*
 * Fills the log store with known samples and checks what comes back by cursor, by tick, as ranges,
 * after trimming and as laps. Samples appended with appendLogSamples start at the store's end and
 * move it on, so the order of calls sets the ticks. Samples put straight into a run from
 * getBufferFor leave the end where it is. One second is 500 ticks, so a sample lasts 20 ticks at
 * 25 Hz and 100 at 5 Hz. The fixture works on the global store, and valueAt moves its cursor.
 */
#include "Model/Channels/ChannelRef.h"
#include "Model/Log/LogDump.h"
#include "Support/ModelTest.h"
#include "Support/TestLog.h"

#include <random>

using enum eLogFrequency;
using testing::Each;
using testing::ElementsAre;

namespace
{
class LogStore : public eModelTest
{
protected:
    static uint16_t firstChannelOf(eStorageType storage)
    {
        return std::ranges::find(theLogMap->channels, storage, &eChannelDef::storage)->channelId;
    }

    std::optional<int32_t> valueAt(int tick)
    {
        store.setCursorTick(tick);
        return store.getRawValueAtCursor(rpm);
    }

    // The lap number changes at these ticks, and the log ends 1000 ticks after the last.
    void driveLaps(const std::vector<int>& changes, int firstNumber = 0)
    {
        // The ticks count from here, so laps can follow an earlier part of the log. Each round
        // fills the log up to the next change with samples of 100 ticks, so the changes must be
        // multiples of 100: {1000, 2000} gives ten samples of 0, ten of 1 and ten of 2.
        const int start = store.endTick();
        for (int number = firstNumber; const int tick : changes)
            appendLogSamples(theLogMap->trackLapId, hz5, std::vector((start + tick - store.endTick()) / 100, number++));
        appendLogSamples(theLogMap->trackLapId, hz5, std::vector<int>(10, firstNumber + changes.size()));
        store.detectLaps(start, store.endTick());
    }

    eLogStore& store = *theLogStore;
    const uint16_t rpm = channelNamed("engine/rpm");
};
}

TEST_F(LogStore, FindsTheValueAtTheCursorAcrossRunsAndGaps)
{
    // The samples begin at 100, 120 and 140, then at 160 and 165. The gap from 170 to 191 starts a
    // third run with samples at 191 and 196, and the log ends at 201.
    store.advanceEnd(100);
    appendLogSamples(rpm, hz25, {1, 2, 3});
    appendLogSamples(rpm, hz100, {4, 5});
    store.advanceEnd(21);
    appendLogSamples(rpm, hz100, {6, 7});
    ASSERT_EQ(store.channel(rpm)->buffers().size(), 3u);

    // At the cursor, the sample that the graph's legend shows: the last whose period has ended there. By time, the
    // sample whose period holds the tick.
    struct eCase
    {
        int tick;
        int atCursor;
        int atTick;
    };
    // At 120 the first sample has just ended and the second begins, so the two ways differ. At 0,
    // 160 and 191 no sample of the run has ended yet, and the cursor takes the run's first one. At
    // 190, in the gap, both still give 5.
    const eCase cases[] = {{0, 1, -1},  {119, 1, 1}, {120, 1, 2}, {140, 2, 3}, {160, 4, 4},
                           {165, 4, 5}, {190, 5, 5}, {191, 6, 6}, {200, 6, 7}};
    const eChannelRef reference{rpm, -1};
    for (const auto& [tick, atCursor, atTick] : cases)
    {
        EXPECT_EQ(valueAt(tick), atCursor) << tick;
        EXPECT_EQ(reference.getValueAt(tick), atTick) << tick;
    }
    EXPECT_EQ(reference.getValueAt(120), 2);
    EXPECT_EQ(reference.getEndStep(), 10);

    store.setCursorTick(store.visibleEndTick());
    EXPECT_EQ(store.cursorTick(), eLogStore::liveEndCursor);
    EXPECT_EQ(store.getValueAtCursor(noChannel), std::nullopt);

    store.clear();
    EXPECT_EQ(reference.getValueAt(120), -1);
    EXPECT_EQ(store.numPages(), 0);
}

TEST_F(LogStore, AValueAtTheLiveEndExpiresAfterThreePeriods)
{
    appendLogSamples(rpm, hz10, {900});
    // A period at 10 Hz is 50 ticks, so the end is at 50 after the sample. With 99 more it is at
    // 149, one tick short of three periods from the sample's start.
    store.advanceEnd(99);
    EXPECT_EQ(store.getValueAtCursor(rpm), 900);
    store.advanceEnd(1);
    EXPECT_EQ(store.getValueAtCursor(rpm), std::nullopt);
}

TEST_F(LogStore, RangesOfSamplesAgreeWithTheSamplesBeforeAndAfterTrimming)
{
    std::minstd_rand random;
    using enum eStorageType;
    for (const eStorageType storage : {u8, s8, u16, s16, s32})
    {
        store.clear();
        const uint16_t id = firstChannelOf(storage);
        const eStorageTypeInfo& type = storageTypeInfo(storage);
        std::vector<int32_t> values(20000);
        std::ranges::generate(values, [&] { return std::uniform_int_distribution{type.min, type.max}(random); });
        const auto rangeOf = [&](int first, int end) {
            // The end may equal the size of the vector, so it is reached from data() and not by an
            // index.
            const auto [low, high] = std::minmax_element(&values[first], values.data() + end);
            return eSampleRange{*low, *high};
        };
        // Consecutive stretches of one sample to many blocks, as the columns of a curve ask for them.
        const auto expectStretchesUpToTheEnd = [&](const eLogBuffer& run) {
            std::vector<int> ends;
            const int begin = static_cast<int>(random() % 100);
            // Stretches of up to 700 samples take turns with pairs of short ones of 1 to 3.
            for (int end = begin; (end += 1 + random() % (ends.size() % 3 ? 3 : 700)) < std::ssize(values);)
                ends.push_back(end);
            ends.push_back(std::ssize(values));
            std::vector<eSampleStretch> stretches(ends.size());
            run.getStretches(begin, ends, stretches);
            for (size_t k = 0; k < ends.size(); ++k)
            {
                const int first = k ? ends[k - 1] : begin;
                ASSERT_EQ(stretches[k], (eSampleStretch{values[first], values[ends[k] - 1], rangeOf(first, ends[k])}))
                    << type.name << " " << first;
            }
        };

        // Summaries made before more samples come must not hide them.
        constexpr int firstPart = 12345;
        appendLogSamples(id, hz500, {values.begin(), values.begin() + firstPart});
        const eLogBuffer& run = store.channel(id)->buffers().front();
        // The check compares up to the end of values, so values is cut to what has been appended
        // and made whole again before the second append.
        const std::vector<int32_t> secondPart{values.begin() + firstPart, values.end()};
        values.resize(firstPart);
        expectStretchesUpToTheEnd(run);
        values.insert(values.end(), secondPart.begin(), secondPart.end());
        appendLogSamples(id, hz500, secondPart);

        for (const int seconds : {40, 20})
        {
            // 20000 samples at 500 Hz are just 40 seconds, so the first call has nothing to trim.
            // The second keeps 10000 and less than a page more.
            store.keepLastSeconds(seconds);
            // The run tells how many samples it still has, and as many are kept at the back of
            // values.
            values.erase(values.begin(), values.end() - run.sampleCount());
            ASSERT_EQ(loggedSamples(id), values) << type.name;
            for (int i = 0; i < 200; ++i)
            {
                const int first = random() % (values.size() - 300);
                const int end = first + 1 + random() % (i % 2 ? 300 : values.size() - first);
                ASSERT_EQ(run.getMinMax(first, end), rangeOf(first, end)) << type.name;
            }
            expectStretchesUpToTheEnd(run);
        }
        EXPECT_LT(run.sampleCount(), 10000 + run.samplesPerPage());
    }
}

TEST_F(LogStore, AMarkedRecordIsKeptButLeftOutOfTheRange)
{
    const uint16_t id = theLogMap->firstU8x16Id;
    eLogRecord plain;
    plain.fill(7);
    eLogRecord marked = plain;
    // If this record counted, 0xFF and 0 would widen the range to 0..255.
    marked[4] = 0xFF;
    marked[5] = 0;
    for (const eLogRecord& record : {plain, marked})
        store.getBufferFor(id, hz25).appendRecord(record);

    EXPECT_EQ(store.channel(id)->getMinMax(), (eSampleRange{7, 7}));
    EXPECT_EQ(eChannelRef{id}.getSampleRecordAtStep(1), marked);
    EXPECT_THAT((eChannelRef{"no such channel", 0x109}.getSampleRecordAtStep(0)), Each(9));
}

TEST_F(LogStore, TrimmingMovesDataAndBookmarksAndFreesWhatLiesBeforeTickZero)
{
    const uint16_t stopped = channelNamed("sensors/clt");
    appendLogSamples(stopped, hz25, {80});
    // The ramp starts at tick 20, where the single sample ends, so each value equals its own tick.
    std::vector<int32_t> ramp(9980);
    std::iota(ramp.begin(), ramp.end(), 20);
    appendLogSamples(rpm, hz500, ramp);
    store.addBookmark(100, 200, "gone");
    store.addBookmark(9000, 9100, "kept");

    // Keeping 2000 of 10000 ticks moves the rest back by 8000. The bookmark goes from 9000 to
    // 1000, and the value 9000 now has its period end at 1001. The single sample and the first
    // bookmark lie before 8000 and are dropped.
    store.keepLastSeconds(4);
    EXPECT_EQ(store.endTick(), 2000);
    EXPECT_EQ(valueAt(1001), 9000);
    EXPECT_THAT(store.bookmarks(), ElementsAre(eLogBookmark{1000, 1100, "kept"}));
    EXPECT_EQ(store.channel(stopped), nullptr);
    EXPECT_EQ(store.numPages(), 2);
    EXPECT_EQ(measureLogMemory(store).pages, 2);
}

TEST_F(LogStore, TheRangeToShowHoldsTheHotspotsAndIsNeverEmpty)
{
    eChannelDef& channel = theLogMap->getChannelDef(rpm);
    // Raw values are 10000 times the scaled ones, so the hotspots 0.25 and 0.5 below stand at 2500
    // and 5000. Together with the sample 500 they give 500 to 5000.
    channel.divider = 10000;
    channel.hotspotMin = channel.hotspotMax = 0;
    EXPECT_EQ(eChannelRef{rpm}.getValueRange(), (eSampleRange{0, 10}));
    appendLogSamples(rpm, hz25, {500});
    EXPECT_EQ(eChannelRef{rpm}.getValueRange(), (eSampleRange{500, 501}));
    channel.hotspotMin = 0.25f;
    channel.hotspotMax = 0.5f;
    EXPECT_EQ(eChannelRef{rpm}.getValueRange(), (eSampleRange{500, 5000}));
}

TEST_F(LogStore, ALapRunsFromOneChangeOfTheLapChannelToTheNext)
{
    driveLaps({1000, 61000, 121000});
    EXPECT_THAT(store.laps(), ElementsAre(eLogLap{1000, 61000, 0, 1}, eLogLap{61000, 121000, 0, 2}));

    // The next file begins in the middle of its lap 7, and its first sample comes late.
    store.beginFile("second", {}, true);
    ASSERT_EQ(store.endTick(), 300000);
    // The number 7 first appears at 300100, after a gap, and that is no change, so it gives no
    // lap. Lap 8 has a change at both ends, three samples of 100 ticks apart.
    store.advanceEnd(100);
    appendLogSamples(theLogMap->trackLapId, hz5, {7, 7, 8, 8, 8, 9});
    store.detectLaps(300000, store.endTick());
    ASSERT_EQ(store.laps().size(), 3u);
    EXPECT_EQ(store.laps().back(), (eLogLap{300300, 300600, 1, 8}));
}

TEST_F(LogStore, TheTimeSlipShowsHowLateTheComparedLapIs)
{
    // 180 km/h is 100 mm a tick. The second lap begins by standing for 100 ticks.
    eLogBuffer& speed = store.getBufferFor(theLogMap->vehicleSpeedId, hz500);
    // The store's end is still at 0 after this, so driveLaps starts there too and the laps match
    // these ticks.
    speed.appendSamples<uint16_t>(4000, [](int tick) { return tick >= 2000 && tick < 2100 ? 0 : 1800; });
    driveLaps({1000, 2000, 3000});

    ASSERT_EQ(store.compareLaps({.lapRed = 0, .lapBlue = 1}), theLogMap->timeSlipId);
    EXPECT_NEAR(store.getLapDistance(0), 100000, 1);
    EXPECT_NEAR(store.getLapDistance(1), 90000, 1);
    // The distance is about 149900 at tick 1499 and 150000 at 1500, and the later tick is given. A
    // distance beyond the end gives the last tick.
    EXPECT_EQ(store.findTickAtDistance(149950), 1500);
    EXPECT_EQ(store.findTickAtDistance(UINT32_MAX), store.endTick() - 1);
    const eChannelRef slip{theLogMap->timeSlipId};
    for (const auto& [tick, ticksLate] : {std::pair{1500, 0}, {2050, 50}, {2100, 100}, {2999, 100}})
        EXPECT_NEAR(slip.getValueAt(tick), ticksLate, 1) << tick;

    ASSERT_TRUE(store.compareLaps({.lapRed = 1, .lapBlue = 0}));
    // At 50000 mm the first lap is 500 ticks old and the second 600, hence -100.
    EXPECT_NEAR(slip.getValueAt(1500), -100, 1);
    ASSERT_TRUE(store.compareLaps({.lapRed = 1, .lapBlue = 1}));
    EXPECT_THAT(loggedSamples(theLogMap->timeSlipId), testing::AllOf(testing::SizeIs(1000), Each(0)));

    store.endLapCompare();
    EXPECT_FALSE(store.compareLaps({.lapRed = 4, .lapBlue = 1}));
    EXPECT_FALSE(store.lapCompareActive());
}

TEST_F(LogStore, LapsBeyondFiveHoursCanBeCompared)
{
    store.advanceEnd(eLogStore::liveSeconds * ticksPerSecond);
    // This one sample lasts 500 ticks, but lap 1 begins 2000 ticks after it. The distance below
    // comes out in full because the last speed is held.
    store.getBufferFor(theLogMap->gpsSpeedId, hz1).append(1800);
    driveLaps({1000, 2000, 3000});
    ASSERT_TRUE(store.compareLaps({.lapSpeedSource = eLapSpeedSource::gpsSpeed}));
    EXPECT_NEAR(store.getLapDistance(1), 100000, 1);
}
