/*
 * Records engine errors in a part of the diagnostics memory that it does not own. Time is counted
 * in ticks since the last start; once it reaches the fault time, `tick` raises the coolant error
 * with the channel values of that moment, and `boot` arms it again. The records themselves are not
 * touched by a boot, which is how their counts grow from one start to the next.
 */
#include "Simulator/UnitObd2.h"

#include "Common/Numbers.h"
#include "Simulator/LogEncoder.h"

#include <algorithm>

namespace
{
constexpr int tickMs = logFrameMs / ticksPerLogFrame;
constexpr double rpmPerCount = 50;
constexpr double temperatureOffset = 40;
constexpr double fullLoad = 255;
constexpr double atmosphereKpa = 101.3;

// Bytes of a record.
constexpr size_t rpmByte = 0;
constexpr size_t loadByte = 1;
constexpr size_t mapByte = 2;
constexpr size_t coolantByte = 3;
constexpr size_t intakeAirByte = 4;
constexpr size_t sinceErrorByte = 5;
constexpr size_t sinceClearByte = 6;

uint8_t toByte(double value)
{
    return static_cast<uint8_t>(std::clamp(roundTo(value), 0, 255));
}
} // namespace

eUnitObd2::eUnitObd2(const eUnitDescription& description, eMutableByteSpan errors)
    : m_description{description}, m_errors{errors}
{
}

double eUnitObd2::value(const eChannelValues& values, const char* name) const
{
    const auto found = m_description.channels.find(name);
    if (found == m_description.channels.end())
        return 0;
    return values[found->second.id] / found->second.rawPerUnit + found->second.offset;
}

void eUnitObd2::raise(uint8_t index, const eChannelValues& values)
{
    if (index >= records || m_errors.size() < records * recordSize)
        return;
    const eMutableByteSpan record = m_errors.subspan(index * recordSize, recordSize);
    // A count of 0 marks a free record, so the count stops at 255 instead of wrapping round to 0,
    // which would let the next error overwrite the stored state.
    if (record[sinceErrorByte] != 0)
    {
        record[sinceErrorByte] = static_cast<uint8_t>(std::min(record[sinceErrorByte] + 1, 255));
        return;
    }
    const double pressure = value(values, "sensors/map");
    // Values are scaled to fit a byte: 850 rpm is stored as 17, a pressure of 101.3 as a load of
    // 255, and a coolant temperature of 20 as 60.
    record[rpmByte] = toByte(value(values, "engine/rpm") / rpmPerCount);
    record[loadByte] = toByte(pressure / atmosphereKpa * fullLoad);
    record[mapByte] = toByte(pressure);
    record[coolantByte] = toByte(value(values, "sensors/clt") + temperatureOffset);
    record[intakeAirByte] = toByte(value(values, "sensors/iat") + temperatureOffset);
    record[sinceErrorByte] = 1;
    record[sinceClearByte] = static_cast<uint8_t>(std::min(record[sinceClearByte] + 1, 255));
}

void eUnitObd2::tick(eChannelValues& values)
{
    m_runningMs += tickMs;
    if (!m_coolantFaultSeen && m_runningMs >= coolantFaultMs)
    {
        m_coolantFaultSeen = true;
        raise(coolantLow, values);
    }
}

void eUnitObd2::boot()
{
    m_runningMs = 0;
    m_coolantFaultSeen = false;
}
