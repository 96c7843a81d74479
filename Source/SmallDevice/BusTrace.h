// The frames that the small-device window lists: those that arrived and those that its transmit list sent, counted
// and traced on one clock that the first received frame sets, with the transmit list itself.
#pragma once

#include "SmallDevice/FrameTables.h"
#include "SmallDevice/TraceRecorder.h"

#include <functional>
#include <optional>

class eSettingsStore;

class eTSBusTrace
{
public:
    // `send` puts a frame of the transmit list on the bus, false when it did not go; `microseconds` is the clock.
    eTSBusTrace(eSettingsStore& store, eTSFrameSender send, std::function<uint64_t()> microseconds);
    eTSBusTrace(const eTSBusTrace&) = delete;
    eTSBusTrace& operator=(const eTSBusTrace&) = delete;

    // A frame that arrived, counted and traced on the trace's clock.
    void recordReceived(const eCanFrame& frame);
    // "&Clear trace": the lists and the trace start again, on a new clock.
    void clear();
    // Since the trace's clock started; the first call starts it.
    uint64_t elapsedMicroseconds();

    eTSTraceRecorder recorder;
    eTSReceivedFrames frames{&recorder};
    eTSTransmitList transmitList;

private:
    std::function<uint64_t()> m_microseconds;
    uint64_t m_timeOffset = 0; // From the adapter's time stamps to the trace's clock; 0 before the first frame.
    std::optional<uint64_t> m_clockStart;
};
