#include "Simulator/UnitVvt.h"

#include <cmath>

namespace
{
constexpr double tickMs = 2;
// Camshaft travel in 0.1 ° a tick for each 0.1 % of duty cycle away from the holding duty.
constexpr double travelPerTickAndDuty = 0.008;
}

std::optional<bool> eUnitVvt::applyItem(eItem item, eByteReader& payload)
{
    if (item != eItem::vvtOverride)
        return std::nullopt;
    const uint8_t index = payload.u8();
    const uint8_t mode = payload.u8();
    const auto value1 = static_cast<int16_t>(payload.u16());
    const auto value2 = static_cast<int16_t>(payload.u16());
    if (payload.overran() || index >= camshafts)
        return false;
    if (mode != 0 && mode != 1 && mode != 6 && mode != 9 && mode != 17)
        return false;
    eCamshaft& camshaft = m_camshafts.at(index);
    camshaft.mode = static_cast<eMode>(mode);
    camshaft.value1 = value1;
    camshaft.value2 = value2;
    camshaft.ticksInMode = 0;
    // Each measurement starts without a result; that of the ramp stays until the next ramp.
    camshaft.measuredPeriod = camshaft.measuredAmplitude = 0;
    camshaft.measuredDeadTime = camshaft.measuredTimeConstant = 0;
    if (camshaft.mode == eMode::Ramp)
    {
        camshaft.positionAtLowDuty = camshaft.positionAtHighDuty = 0;
        camshaft.steadyStateDuty = 0;
    }
    return true;
}

void eUnitVvt::streamBlobs(const std::optional<eBlobStreamRequest>& request)
{
    m_streamed.reset();
    if (request && request->kind == blobKind && request->parameter < camshafts)
        m_streamed = request->parameter;
}

void eUnitVvt::boot()
{
    m_streamed.reset();
    m_camshafts = {};
}

void eUnitVvt::tick(eChannelValues& /*values*/)
{
    for (eCamshaft& camshaft : m_camshafts)
    {
        switch (camshaft.mode)
        {
        case eMode::Released:
            // The unit's own control keeps the camshaft where it is.
            camshaft.dutyCycle = holdingDuty;
            break;
        case eMode::DutyCycle:
            camshaft.dutyCycle = camshaft.value1;
            move(camshaft);
            break;
        case eMode::Ramp: ramp(camshaft); break;
        case eMode::Relay: relay(camshaft); break;
        case eMode::Step: step(camshaft); break;
        }
        ++camshaft.ticksInMode;
    }
}

void eUnitVvt::move(eCamshaft& camshaft) const
{
    camshaft.position += (camshaft.dutyCycle - holdingDuty) * travelPerTickAndDuty;
    camshaft.position = std::clamp<double>(camshaft.position, retardedStop, advancedStop);
}

// Up from the start for `rampTicks`, down again as long, then holds the start. The positions at both ends of the
// ramp are its result, and the holding duty is found where the camshaft began to move.
void eUnitVvt::ramp(eCamshaft& camshaft) const
{
    const int t = camshaft.ticksInMode;
    const int start = camshaft.value1;
    if (t == 0)
        camshaft.positionAtLowDuty = static_cast<int16_t>(std::lround(camshaft.position));
    if (t < rampTicks)
        camshaft.dutyCycle = static_cast<int16_t>(start + rampSpan * t / rampTicks);
    else if (t < 2 * rampTicks)
        camshaft.dutyCycle = static_cast<int16_t>(start + rampSpan * (2 * rampTicks - t) / rampTicks);
    else
        camshaft.dutyCycle = static_cast<int16_t>(start);
    move(camshaft);
    if (t == rampTicks)
        camshaft.positionAtHighDuty = static_cast<int16_t>(std::lround(camshaft.position));
    if (t == 2 * rampTicks && camshaft.positionAtHighDuty != camshaft.positionAtLowDuty)
        camshaft.steadyStateDuty = static_cast<uint16_t>(std::max<int>(holdingDuty, 1));
}

// Around the target by the period and amplitude of this engine: up at the holding duty plus 10 %, down at minus.
// The measurement is there after the first whole period.
void eUnitVvt::relay(eCamshaft& camshaft) const
{
    constexpr int relayDuty = 100;
    const double periodTicks = std::max(1.0, relayPeriod / tickMs);
    const double phase = std::fmod(camshaft.ticksInMode / periodTicks, 1.0);
    const double triangle = phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    camshaft.dutyCycle = static_cast<int16_t>(holdingDuty + (phase < 0.5 ? relayDuty : -relayDuty));
    camshaft.position = std::clamp<double>(camshaft.value2 + relayAmplitude * triangle, retardedStop, advancedStop);
    if (camshaft.ticksInMode >= periodTicks)
    {
        camshaft.measuredPeriod = relayPeriod;
        camshaft.measuredAmplitude = relayAmplitude;
    }
}

// Holds the duty of value 1; after the dead time the camshaft goes to the target of value 2 with the time constant.
void eUnitVvt::step(eCamshaft& camshaft) const
{
    const double elapsedMs = camshaft.ticksInMode * tickMs;
    const double deadMs = stepDeadTime / 2.0;
    camshaft.dutyCycle = camshaft.value1;
    if (elapsedMs > deadMs && stepTimeConstant > 0)
    {
        const double share = tickMs / stepTimeConstant;
        camshaft.position += (camshaft.value2 - camshaft.position) * share;
        camshaft.position = std::clamp<double>(camshaft.position, retardedStop, advancedStop);
    }
    if (elapsedMs >= deadMs + stepTimeConstant)
    {
        camshaft.measuredDeadTime = stepDeadTime;
        camshaft.measuredTimeConstant = stepTimeConstant;
    }
}

void eUnitVvt::appendCustomData(eByteWriter& out)
{
    if (!m_streamed)
        return;
    const eCamshaft& camshaft = m_camshafts.at(*m_streamed);
    eBytes payload;
    eByteWriter blob{payload};
    blob.u16(static_cast<uint16_t>(std::lround(camshaft.position)));
    blob.u16(camshaft.measuredAmplitude).u16(camshaft.measuredPeriod);
    blob.u16(engineSpeed).u8(status).u8(0);
    blob.u16(static_cast<uint16_t>(camshaft.dutyCycle));
    blob.u16(camshaft.measuredDeadTime).u16(camshaft.measuredTimeConstant);
    blob.u16(static_cast<uint16_t>(camshaft.positionAtLowDuty)).u16(static_cast<uint16_t>(camshaft.positionAtHighDuty));
    blob.u16(camshaft.steadyStateDuty);
    appendBlob(out, blobKind, payload);
}
