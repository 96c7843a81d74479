// The few functions of the PEAK adapters' driver library that the connector calls.
#pragma once

#include <cstdint>

namespace peakStatus
{
constexpr uint32_t ok = 0;
constexpr uint32_t transmitFull = 0x1;
constexpr uint32_t busLight = 0x4;
constexpr uint32_t busHeavy = 0x8;
constexpr uint32_t busOff = 0x10;
constexpr uint32_t receiveEmpty = 0x20;
constexpr uint32_t transmitQueueFull = 0x80;
constexpr uint32_t noDriver = 0x200;
constexpr uint32_t noHardware = 0x1400;
constexpr uint32_t badParameter = 0x8000;
constexpr uint32_t busPassive = 0x40000;
constexpr uint32_t notInitialized = 0x4000000; // From CAN_Initialize: the channel is in use.
}

namespace peakApi
{
constexpr uint16_t usbChannel = 0x51;
constexpr uint16_t lanChannel = 0x801;
constexpr uint16_t bitTimings[] = {0x0014, 0x001C, 0x011C, 0x031C}; // By bit-rate index.
constexpr uint8_t listenOnlyParameter = 0x08;

constexpr uint8_t remoteMessage = 0x01;
constexpr uint8_t extendedMessage = 0x02;
constexpr uint8_t errorMessage = 0x40;
constexpr uint8_t statusMessage = 0x80;
}

struct ePeakMessage
{
    uint32_t id;
    uint8_t type;
    uint8_t length;
    uint8_t data[8];
};

struct ePeakTimestamp
{
    uint32_t milliseconds;
    uint16_t millisecondWraps;
    uint16_t microseconds;
};

extern "C"
{
    uint32_t CAN_Initialize(uint16_t channel, uint16_t bitTiming, uint8_t hardware, uint32_t ioPort,
                            uint16_t interrupt);
    uint32_t CAN_Uninitialize(uint16_t channel);
    uint32_t CAN_Reset(uint16_t channel);
    uint32_t CAN_GetStatus(uint16_t channel);
    uint32_t CAN_Read(uint16_t channel, ePeakMessage* message, ePeakTimestamp* timestamp);
    uint32_t CAN_Write(uint16_t channel, ePeakMessage* message);
    uint32_t CAN_SetValue(uint16_t channel, uint8_t parameter, void* value, uint32_t size);
}
