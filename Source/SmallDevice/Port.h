// What the small-device mode needs of the CAN adapter and of time. The mode is single-threaded: each call blocks
// until it is done or its time-out has passed. The program gives the adapter through the communication object;
// tests give a bus of their own and a clock that does not wait.
#pragma once

#include "Common/CanFrame.h"

#include <cstdint>
#include <optional>

class eISmallDevicePort
{
public:
    virtual ~eISmallDevicePort() = default;

    // False when the adapter refuses the frame.
    virtual bool write(const eCanFrame& frame) = 0;

    // The next frame inside the acceptance range within the time-out, or nothing. The adapter's error bits of the
    // read are ORed into `errors`.
    virtual std::optional<eCanFrame> read(int timeoutMs, uint16_t& errors) = 0;

    // Ids delivered to reads, both ends included. (0, all ones) delivers every id.
    virtual void setAcceptanceRange(uint32_t lowest, uint32_t highest) = 0;

    // 0 = 1 Mbit/s, 1 = 500 kbit/s, 2 = 250 kbit/s, 3 = 125 kbit/s.
    virtual void setBitRate(int bitRateIndex) = 0;
};

class eISmallDeviceClock
{
public:
    virtual ~eISmallDeviceClock() = default;
    virtual void sleepMs(int milliseconds) = 0;
    virtual uint64_t nowMs() = 0;
};

// The clock of the running program.
eISmallDeviceClock& systemSmallDeviceClock();
