#pragma once

#include "Simulator/UnitFeature.h"

// One measurement of a position sensor as the unit's firmware streams it (blob kind 2), laid out by the unit's own
// code: main u16, check u16, main position u12 | sensor position u12, diagnostics u8, spare u16, spare u8, engine
// running u8, period u16, amplitude u16, duty s12 | target u12, spare u8, S65 status u16; big-endian, 22 bytes.
struct eUnitSensorBlob
{
    uint16_t mainRaw = 0;        // 12-bit converter counts of 5 V
    uint16_t checkRaw = 0;       //
    uint16_t mainPosition = 0;   // 0.1 %
    uint16_t sensorPosition = 0; // 0.1 %
    uint8_t diagnostics = 0;
    bool engineRunning = false;
    uint16_t oscillationPeriod = 0; // ticks of 2 ms
    uint16_t oscillationAmplitude = 0;
    int16_t dutyCycle = 0; // 0.1 %, -2048 to 2047
    uint16_t target = 0;   // 0.1 %
    uint16_t s65Status = 0;

    static constexpr uint8_t kind = 2;
    eBytes encode() const;
};

// Counts of the unit's 12-bit converter for a voltage, rounded and limited to the converter's range.
uint16_t converterCounts(double volts);

// The accelerator pedal of the car, as the unit measures its two signals. A test presses and releases it. Left alone
// a foot leaves it at rest for six seconds, presses it down, holds it five seconds and lets it go, over and over,
// counting from the request of the stream or from the last change of the pedal's calibration in the unit's memory.
// The unit streams it while the client asks for blob kind 2 with parameter 512.
class eUnitPedal : public eUnitFeature
{
public:
    static constexpr uint32_t streamParameter = 512;

    // Signal voltages at rest and fully pressed; in between they follow the travel in a straight line.
    double mainRestVolts = 0.5;
    double mainPressedVolts = 4.0;
    double checkRestVolts = 0.25;
    double checkPressedVolts = 2.0;

    // 0 at rest to 1 fully pressed. Nothing: the foot of the scripted cycle.
    std::optional<double> heldTravel;
    void press() { heldTravel = 1.0; }
    void release() { heldTravel = 0.0; }

    bool engineRunning = false;
    uint8_t diagnosticsCode = 0;

    bool isStreaming() const { return m_streaming; }
    // Where the pedal is now.
    double travel() const;

    void streamBlobs(const std::optional<eBlobStreamRequest>& request) override;
    void beginFrame(const eUnitMemory& memory) override;
    void appendCustomData(eByteWriter& out) override;
    void boot() override { m_streaming = false; }

private:
    bool m_streaming = false;
    eBytes m_calibration;      // The pedal's settings at the last frame.
    uint64_t m_footFrames = 0; // Into the foot's cycle.
};
