/*
 * Plays an accelerator pedal and streams its two signals as 12-bit converter counts. A matching
 * stream request switches the output on, and each appended blob turns the current travel into
 * volts, counts and packed bytes. The travel is the held value if there is one, else it follows a
 * frame counter through a repeating press and release. A new request or a changed calibration sets
 * that counter back to zero.
 */
#include "Simulator/UnitPedal.h"

#include "Simulator/UnitMemory.h"

#include <cmath>

namespace
{
constexpr double fullScaleVolts = 5.0;
constexpr uint16_t fullScaleCounts = 4095;

// The scripted foot, in log frames of 40 ms: at rest, pressing, held down, releasing.
constexpr uint64_t restFrames = 150;
constexpr uint64_t pressFrames = 10;
constexpr uint64_t holdFrames = 125;
constexpr uint64_t releaseFrames = 10;

uint16_t tenthsOfPercent(double travel)
{
    return static_cast<uint16_t>(std::lround(std::clamp(travel, 0.0, 1.0) * 1000));
}

double between(double rest, double pressed, double travel)
{
    return rest + (pressed - rest) * travel;
}
}

eBytes eUnitSensorBlob::encode() const
{
    // Two 12-bit values share three bytes, high bits first: 0x1F4 twice gives 1F 41 F4.
    const auto packed = [](eByteWriter& out, unsigned first, unsigned second) {
        out.u8(static_cast<uint8_t>(first >> 4 & 0xFF));
        out.u8(static_cast<uint8_t>((first & 0x0F) << 4 | (second >> 8 & 0x0F)));
        out.u8(static_cast<uint8_t>(second & 0xFF));
    };
    eBytes bytes;
    eByteWriter out{bytes};
    out.u16(mainRaw).u16(checkRaw);
    packed(out, mainPosition, sensorPosition);
    out.u8(diagnostics).u16(0).u8(0).u8(engineRunning ? 1 : 0);
    out.u16(oscillationPeriod).u16(oscillationAmplitude);
    // The mask keeps the low 12 bits of the two's complement, so -5 goes out as 0xFFB.
    packed(out, static_cast<unsigned>(dutyCycle) & 0xFFF, target);
    out.u8(0).u16(s65Status);
    return bytes;
}

uint16_t converterCounts(double volts)
{
    const long counts = std::lround(volts * fullScaleCounts / fullScaleVolts);
    return static_cast<uint16_t>(std::clamp<long>(counts, 0, fullScaleCounts));
}

double eUnitPedal::travel() const
{
    if (heldTravel)
        return std::clamp(*heldTravel, 0.0, 1.0);
    // One cycle is 295 frames. Frame 155 is half way down: with the default voltages 2.25 V, or
    // 1843 counts, on the main signal.
    const uint64_t frame = m_footFrames % (restFrames + pressFrames + holdFrames + releaseFrames);
    if (frame < restFrames)
        return 0;
    if (frame < restFrames + pressFrames)
        return static_cast<double>(frame - restFrames) / pressFrames;
    if (frame < restFrames + pressFrames + holdFrames)
        return 1;
    return 1 - static_cast<double>(frame - restFrames - pressFrames - holdFrames) / releaseFrames;
}

void eUnitPedal::beginFrame(const eUnitMemory& memory)
{
    const eByteSpan calibration = memory.variable("sensors/aps");
    // An empty copy means there is nothing to compare with, so the first calibration seen does not
    // restart the foot.
    if (!m_calibration.empty() && !std::ranges::equal(calibration, m_calibration))
        m_footFrames = 0;
    m_calibration.assign(calibration.begin(), calibration.end());
}

void eUnitPedal::streamBlobs(const std::optional<eBlobStreamRequest>& request)
{
    m_streaming = request && request->kind == eUnitSensorBlob::kind && request->parameter == streamParameter;
    m_footFrames = 0;
}

void eUnitPedal::appendCustomData(eByteWriter& out)
{
    if (!m_streaming)
        return;
    const double now = travel();
    eUnitSensorBlob blob;
    blob.mainRaw = converterCounts(between(mainRestVolts, mainPressedVolts, now));
    blob.checkRaw = converterCounts(between(checkRestVolts, checkPressedVolts, now));
    blob.mainPosition = tenthsOfPercent(now);
    blob.sensorPosition = tenthsOfPercent(now);
    blob.diagnostics = diagnosticsCode;
    blob.engineRunning = engineRunning;
    appendBlob(out, eUnitSensorBlob::kind, blob.encode());
    // Counted after the blob is built, so the first one after a request shows frame 0 of the
    // cycle.
    ++m_footFrames;
}
