// The log store's laps, and the comparison of two of them over distance.

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Model/Channels/ChannelRef.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogDump.h"
#include "Model/Log/LogStore.h"
#include "Platform/Clock.h"

namespace
{
// Calls visit(tick, value) for the samples of a channel that take effect after `from` and before `to`.
template <class Visit>
void forEachSample(const eLogChannel* data, int from, int to, Visit visit)
{
    if (!data)
        return;
    const auto& runs = data->buffers();
    for (size_t index = data->findBufferIndex(from); index < runs.size(); ++index)
    {
        const eLogBuffer& run = runs[index];
        // A run counts only until the next one starts, so samples that overlap the next run are
        // left out.
        const int end = index + 1 < runs.size() ? std::min(to, runs[index + 1].startTick()) : to;
        for (int sample = run.indexAt(from); sample < run.sampleCount(); ++sample)
        {
            const int tick = run.startTick() + sample * run.period();
            if (tick >= end)
                break;
            if (tick > from)
                visit(tick, run.getSample(sample));
        }
    }
}
}

void eLogStore::detectLaps(int fromTick, int toTick)
{
    // Laps found in one call share a letter. The next call goes on from the last stored lap, so a
    // call that finds none uses up no letter.
    const auto letter = static_cast<uint8_t>(m_laps.empty() ? 0 : m_laps.back().letter + 1);
    const uint16_t lapChannel = theLogMap->trackLapId;

    // A slow channel's first sample comes a little after the start of a file. What it says is no change of lap.
    std::optional<uint8_t> current;
    std::optional<int> start;
    // Starting one tick earlier lets a sample at fromTick itself count. The readings 3, 3, 4, 4, 5
    // store one lap, number 4: the lap under way at the start has no known beginning, and lap 5
    // has no end yet.
    forEachSample(channel(lapChannel), fromTick - 1, toTick, [&](int tick, int32_t value) {
        const auto number = static_cast<uint8_t>(value);
        if (current && *current != number)
        {
            if (start)
                m_laps.push_back({*start, tick, letter, *current});
            start = tick;
        }
        current = number;
    });
    printLaps(*this);
}

void eLogStore::calculateTimeVsDistanceTables()
{
    const uint64_t started = getPerfCounter();
    const bool useGps = m_lapComparison.lapSpeedSource == eLapSpeedSource::gpsSpeed;
    const eChannelRef speed{useGps ? theLogMap->gpsSpeedId : theLogMap->vehicleSpeedId};

    constexpr double kilometresPerHourPerMetrePerSecond = 3.6;
    const eChannelDef& definition = speed.getChannelDef();
    // Metres per second equal millimetres per millisecond: 72 km/h is 20 m/s, so each millisecond
    // of a tick adds 20 mm.
    const double millimetresPerRawTick =
        definition.getMultiplier() / definition.divider / kilometresPerHourPerMetrePerSecond * millisecondsPerTick;

    m_distanceMm.resize(m_endTick + 1);
    double distance = 0;
    for (int tick = 0; tick <= m_endTick; ++tick)
    {
        // Each entry is stored before its tick's speed is added, so it holds the distance at the
        // start of the tick, and entry 0 is 0. The sum stays a double so that rounding to whole
        // millimetres does not build up; the entries saturate at about 2147 km.
        m_distanceMm[tick] = saturate<int32_t>(distance);
        distance += millimetresPerRawTick * speed.getValueAt(tick);
    }
    debugTrace("calculateTimeVsDistanceTables: took %i ms\n",
               saturate<int>(std::ceil(getElapsedSeconds(started) * 1000)));
}

// Without a reference the run holds zeros.
void eLogStore::addTimeSlipRun(eLogChannel& timeSlip, const eLogLap& lap, const eLogLap* reference) const
{
    const auto covered = [this](const eLogLap& of, int ticks) {
        return int64_t{getDistanceAt(of.startTick + ticks)} - getDistanceAt(of.startTick);
    };

    // This position is kept from sample to sample and only moves forward, so the samples must be
    // asked for in ascending order.
    int referenceTicks = 0;
    const auto slipAt = [&](int ticks) -> int16_t {
        if (!reference)
            return 0;
        // At the end of the reference it stands still, and the slip then grows by one per tick.
        while (reference->startTick + referenceTicks < reference->endTick &&
               covered(*reference, referenceTicks) < covered(lap, ticks))
            ++referenceTicks;
        // Positive where the lap is slower: a distance reached after 5000 ticks, and by the
        // reference after 4900, gives 100.
        return saturate<int16_t>(ticks - referenceTicks);
    };
    timeSlip.startBuffer(eLogFrequency::hz500, lap.startTick, eSampleType::s16)
        .appendSamples<int16_t>(lap.endTick - lap.startTick, slipAt);
}

std::optional<uint16_t> eLogStore::compareLaps(const eLapComparison& comparison)
{
    const int red = comparison.lapRed;
    const int blue = comparison.lapBlue;
    const uint16_t id = theLogMap->timeSlipId;
    if (std::min(red, blue) < 0 || std::max(red, blue) >= std::ssize(m_laps) || id == noChannel)
        return std::nullopt;

    // The comparison is stored first because it selects the speed for the distance table, and that
    // table must be complete before the runs below read it.
    m_lapComparison = comparison;
    m_lapCompareActive = true;
    ++m_generation;
    calculateTimeVsDistanceTables();

    // Runs are kept in time order, like the laps.
    eLogChannel& timeSlip = createChannel(id);
    if (blue < red)
        addTimeSlipRun(timeSlip, m_laps[blue], &m_laps[red]);
    // Comparing a lap with itself leaves just this run of zeros.
    addTimeSlipRun(timeSlip, m_laps[red], nullptr);
    if (blue > red)
        addTimeSlipRun(timeSlip, m_laps[blue], &m_laps[red]);

    if (blue != red)
        debugTrace("lap1: %.3fm, lap2: %.3fm\n", getLapDistance(blue) / 1000.0, getLapDistance(red) / 1000.0);
    return id;
}

int32_t eLogStore::getDistanceAt(int tick) const
{
    return m_distanceMm.empty() ? 0 : m_distanceMm[std::clamp<ptrdiff_t>(tick, 0, std::ssize(m_distanceMm) - 1)];
}

int32_t eLogStore::getLapDistance(int lap) const
{
    if (lap < 0 || lap >= std::ssize(m_laps))
        return 0;
    return saturate<int32_t>(int64_t{getDistanceAt(m_laps[lap].endTick)} - getDistanceAt(m_laps[lap].startTick));
}

int eLogStore::findTickAtDistance(uint32_t millimetres) const
{
    if (m_distanceMm.size() < 2)
        return 0;

    // The last entry is the distance after the last tick, and the last tick is the answer for all beyond it.
    const auto found = std::lower_bound(m_distanceMm.begin(), m_distanceMm.end() - 2, int64_t{millimetres});
    // With the distances 0, 40, 80 and 120, a search for 60 or for 500 gives tick 2.
    return static_cast<int>(found - m_distanceMm.begin());
}
