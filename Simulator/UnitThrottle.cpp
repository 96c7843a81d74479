/*
 * Simulates two motor-driven flaps and what a unit measures on them. Override requests are only
 * stored when they arrive; at the start of a frame the settings are read from memory, and each
 * flap then moves towards what its override asks, by no more than its travel for one frame. The
 * streamed blob is built from the position and override stored at that moment. For a throttle with
 * its own main signal, the position passes through volts and converter counts before the
 * calibration in memory turns it back into a reported position.
 */
#include "Simulator/UnitThrottle.h"

#include "Simulator/UnitMemory.h"
#include "Simulator/UnitPedal.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr uint8_t clearAllThrottles = 255;
constexpr uint8_t modeDuty = 0x01;
constexpr uint8_t modeTarget = 0x02;
constexpr uint8_t modeMeasure = 0x04;
constexpr uint8_t modeLimp = 0x10;
constexpr int countsPerVolt = 819;
// The spring is weighed again after each small step, so the flap stops close to where duty and
// spring balance. At 0.1 of the travel a frame, one step is 0.001.
constexpr int substeps = 100;
constexpr double fullPosition = 1000; // 0.1 %

// The size of the variable decides how it is read. One of any other size, empty included, reads as
// 0.
int readValue(const eUnitMemory& memory, const std::string& name)
{
    const eByteSpan bytes = memory.variable(name);
    eByteReader in{bytes};
    switch (bytes.size())
    {
    case 1: return in.u8();
    case 2: return in.u16();
    default: return 0;
    }
}

// Linear, and `open` may be the lower voltage: a check signal from 4.5 V to 1.5 V gives 3 V at
// half travel.
double volts(double closed, double open, double position)
{
    return closed + (open - closed) * position;
}
} // namespace

eUnitThrottle::eUnitThrottle()
{
    boot();
}

// The flaps jump to the limp position of `mechanics`, so a limp changed after construction shows
// at the next boot. The settings stay until the next frame reads them again.
void eUnitThrottle::boot()
{
    m_streamed.reset();
    for (size_t throttle = 0; throttle < m_state.size(); ++throttle)
        m_state[throttle] = eState{mechanics[throttle].limp, {}, 0};
}

// No value means that the item is not for the throttles, false that it is refused. The whole
// payload is read before anything is stored, so a refused item leaves the override in force.
std::optional<bool> eUnitThrottle::applyItem(eItem item, eByteReader& payload)
{
    if (item != eItem::dbwOverride)
        return std::nullopt;
    const uint8_t throttle = payload.u8();
    eOverride request;
    request.mode = payload.u8();
    request.a = payload.u16();
    request.b = payload.u16();
    if (payload.overran())
        return false;
    // Tested before the range check, which would refuse 255 as a throttle number.
    if (throttle == clearAllThrottles)
    {
        for (eState& state : m_state)
            state.override = {};
        return true;
    }
    if (throttle >= m_state.size())
        return false;
    if (request.mode != m_state[throttle].override.mode)
        m_state[throttle].framesInMode = 0;
    m_state[throttle].override = request;
    return true;
}

void eUnitThrottle::streamBlobs(const std::optional<eBlobStreamRequest>& request)
{
    // A request for another kind or parameter, or none at all, ends the stream.
    m_streamed.reset();
    if (request && request->kind == eUnitSensorBlob::kind && request->parameter == 0)
        m_streamed = 0;
    else if (request && request->kind == eUnitSensorBlob::kind && request->parameter == secondThrottleParameter)
        m_streamed = 1;
}

// The settings are read before the move because they decide whether the throttle is an S65 and
// where a target lies. A change in memory thus takes effect at the next frame.
void eUnitThrottle::beginFrame(const eUnitMemory& memory)
{
    for (int throttle = 0; throttle < 2; ++throttle)
    {
        const std::string dbw = "dbw/throttles" + std::to_string(throttle) + "/";
        const std::string sensor = "sensors/tps" + std::to_string(throttle) + "/";
        eSettings& settings = m_settings[throttle];
        settings.output = readValue(memory, dbw + "output");
        settings.invertMotor = readValue(memory, dbw + "invertMotor") != 0;
        settings.main0Counts = readValue(memory, sensor + "main0PercVoltage");
        settings.main100Counts = readValue(memory, sensor + "main100PercVoltage");
        move(throttle);
    }
}

double eUnitThrottle::dutyTowards(int throttle) const
{
    const eOverride& request = m_state[throttle].override;
    if ((request.mode & modeDuty) == 0)
        return 0;
    // The raw value is signed, in 0.1 %: 0xFF38 is -200, or -20 %.
    const double duty = static_cast<int16_t>(request.a) / 10.0;
    // Two reversals cancel out, so the sign changes only when exactly one of the two flags is set.
    const bool reversed = mechanics[throttle].motorWiredReversed != m_settings[throttle].invertMotor;
    return reversed ? -duty : duty;
}

void eUnitThrottle::move(int throttle)
{
    const eMechanics& flap = mechanics[throttle];
    eState& state = m_state[throttle];
    ++state.framesInMode;
    if (flap.stuck)
        return;
    const uint8_t mode = state.override.mode;
    const double step = flap.travelPerFrame;
    const double limp = isS65(throttle) ? s65Limp : flap.limp;

    // The unit's own controller, or the module, puts the flap where it is asked: the limp position, or the target.
    if (mode == 0 || (mode & modeLimp) != 0 || (mode & modeTarget) != 0)
    {
        double wanted = limp;
        if ((mode & modeTarget) != 0)
        {
            const double target = state.override.b / fullPosition;
            const eSettings& settings = m_settings[throttle];
            if (isS65(throttle))
                wanted = target;
            else
            {
                // The target is a place between the calibrated end points, not a fraction of the
                // real travel. With `main0Counts` at 819 and a main signal from 0.5 V to 4.5 V,
                // target 0 means 1 V, which is position 0.125.
                const double counts = settings.main0Counts + (settings.main100Counts - settings.main0Counts) * target;
                wanted = (counts / countsPerVolt - flap.mainClosedVolts) / (flap.mainOpenVolts - flap.mainClosedVolts);
            }
        }
        wanted = std::clamp(wanted, 0.0, 1.0);
        // From 0.2 to 0.5 at 0.1 a frame takes three frames.
        state.position += std::clamp(wanted - state.position, -step, step);
        return;
    }

    // Against the spring: the duty that holds the flap at a position, less or more the friction, moves it.
    const auto spring = [&](double x, bool upwards) {
        // At limp itself the direction picks the side of the spring. With the default mechanics it
        // holds there for duties from -20 to 20 %. At 0.6 the spring takes 27.5 %, so the flap
        // opens above 32.5 % and closes below 22.5 %.
        if (x > limp || (x == limp && upwards))
            return flap.springAtLimp + (flap.springOpen - flap.springAtLimp) * (x - limp) / (1 - limp);
        return -(flap.springAtLimp + (flap.springClosed - flap.springAtLimp) * (limp - x) / limp);
    };
    // Without the duty bit this is 0, and the spring brings the flap back to limp unless friction
    // holds it.
    const double duty = dutyTowards(throttle);
    const double delta = step / substeps;
    for (int i = 0; i < substeps; ++i)
    {
        const double x = state.position;
        if (x < 1 && duty > spring(x, true) + flap.friction)
            state.position = std::min(1.0, x + delta);
        else if (x > 0 && duty < spring(x, false) - flap.friction)
            state.position = std::max(0.0, x - delta);
        else
            break;
        // Do not step across the limp position in one go: the spring's preload holds it there.
        if ((x > limp) != (state.position > limp) && x != limp)
            state.position = limp;
    }
}

// The S65 position ignores `mainCounts`. Otherwise 2048 counts between 410 and 3686 give 1638 *
// 1000 / 3276 = 500. A falling calibration works too, since both differences turn negative.
uint16_t eUnitThrottle::reportedPosition(int throttle, uint16_t mainCounts) const
{
    if (isS65(throttle))
        return static_cast<uint16_t>(std::lround(m_state[throttle].position * fullPosition));
    const eSettings& settings = m_settings[throttle];
    const int span = settings.main100Counts - settings.main0Counts;
    // Equal end points, as before the first frame, would divide by zero.
    if (span == 0)
        return 0;
    const double position = (mainCounts - settings.main0Counts) * fullPosition / span;
    return static_cast<uint16_t>(std::lround(std::clamp(position, 0.0, fullPosition)));
}

void eUnitThrottle::appendCustomData(eByteWriter& out)
{
    if (!m_streamed)
        return;
    const int throttle = *m_streamed;
    const eMechanics& flap = mechanics[throttle];
    const eState& state = m_state[throttle];
    eUnitSensorBlob blob;
    blob.mainRaw =
        isS65(throttle) ? 0 : converterCounts(volts(flap.mainClosedVolts, flap.mainOpenVolts, state.position));
    blob.checkRaw = converterCounts(volts(flap.checkClosedVolts, flap.checkOpenVolts, state.position));
    blob.mainPosition = reportedPosition(throttle, blob.mainRaw);
    blob.sensorPosition = blob.mainPosition;
    blob.engineRunning = engineRunning;
    if ((state.override.mode & modeMeasure) != 0)
    {
        blob.oscillationPeriod = flap.oscillationPeriod;
        blob.oscillationAmplitude = flap.oscillationAmplitude;
    }
    // This is the duty as requested, before the motor's wiring changes its sign, and limited to
    // 100 % either way.
    if ((state.override.mode & modeDuty) != 0)
        blob.dutyCycle = std::clamp<int16_t>(static_cast<int16_t>(state.override.a), -1000, 1000);
    if ((state.override.mode & modeTarget) != 0)
        blob.target = state.override.b;
    blob.s65Status = s65Status;
    appendBlob(out, eUnitSensorBlob::kind, blob.encode());
}
