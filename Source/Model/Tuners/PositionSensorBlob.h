// One measurement of a throttle or pedal position sensor and of the throttle controller, as the unit streams it
// while the throttle or pedal tuner is open (blob kind 2).
#pragma once

#include "Common/Bytes.h"

#include <cstdint>

struct ePositionSensorAndThrottleBlobData
{
    uint16_t mainSignalRaw = 0;      // 12-bit ADC count; volts = count x 5 / 4095
    uint16_t checkSignalRaw = 0;     // same scale
    uint16_t mainSignalPosition = 0; // 0.1 %, from the main signal alone
    uint16_t sensorPosition = 0;     // 0.1 %
    uint8_t diagnosticsCode = 0;     // a value of the channel "sensors/<channel>/diagnostics"
    uint16_t spareWord = 0;
    uint8_t spareByteA = 0;
    uint8_t engineRunning = 0;      // non-zero while the engine runs
    uint16_t oscillationPeriod = 0; // ticks of 2 ms
    uint16_t oscillationAmplitude = 0;
    int16_t dbwDutyCycle = 0; // 0.1 %
    uint16_t dbwTarget = 0;   // 0.1 %
    uint8_t spareByteB = 0;
    uint16_t s65Status = 0; // bits 0-2 throttle 1, bits 3-5 throttle 2: no communication, no movement, general error

    // Payload layout, big-endian: main u16, check u16, main position u12 | sensor position u12, diagnostics u8,
    // spare u16, spare u8, engine running u8, period u16, amplitude u16, duty s12 | target u12, spare u8, S65 u16.
    // False, with the record untouched, unless the blob is of kind 2 and 22 bytes long.
    bool parseData(uint8_t blobId, eByteSpan data);
    bool parseData(uint8_t blobId, const uint8_t* data, uint8_t length) { return parseData(blobId, {data, length}); }
};

// The S65 module's status bits of one throttle (0 or 1).
struct eS65StatusBits
{
    bool noCommunication = false;
    bool noMovementAtStartup = false;
    bool generalError = false;
};
eS65StatusBits s65StatusOf(uint16_t s65Status, int throttle);

// Volts of a 12-bit sensor count.
constexpr double sensorVolts(uint16_t raw)
{
    return raw * 5.0 / 4095.0;
}
