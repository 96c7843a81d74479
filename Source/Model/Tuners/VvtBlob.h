// One measurement of a camshaft's position control, as the unit streams it while the VVT tuner is open (blob kind 3).
#pragma once

#include "Common/Bytes.h"

#include <cstdint>

struct eVvtBlobData
{
    int16_t camshaftPosition = 0; // 0.1 °ADV
    uint16_t relayPeriod = 0;     // ms; on the wire after the amplitude
    uint16_t relayAmplitude = 0;  // 0.1 °
    uint16_t engineSpeed = 0;     // RPM
    uint8_t status = 0;           // bit 7: control not active; as s8 a value of "vvt/timing/intakePosTarget/source"
    uint8_t spareByte = 0;
    int16_t dutyCycle = 0;         // 0.1 %
    uint16_t stepDeadTime = 0;     // 0.5 ms
    uint16_t stepTimeConstant = 0; // ms
    int16_t positionAtLowDuty = 0; // 0.1 °ADV
    int16_t positionAtHighDuty = 0;
    uint16_t steadyStateDuty = 0; // 0.1 %; 0 until the ramp has finished

    bool controlActive() const { return (status & 0x80) == 0; }
    int8_t statusReason() const { return static_cast<int8_t>(status); }

    // Payload layout, big-endian u16 and s16: position, amplitude, period, RPM, status u8, spare u8, duty, dead time,
    // time constant, low position, high position, steady duty. False, with the record untouched, unless the blob is
    // of kind 3 and 22 bytes long.
    bool parseData(uint8_t blobId, eByteSpan data);
    bool parseData(uint8_t blobId, const uint8_t* data, uint8_t length) { return parseData(blobId, {data, length}); }
};
