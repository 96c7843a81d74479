#include "SmallDevice/BusTrace.h"

eTSBusTrace::eTSBusTrace(eSettingsStore& store, eTSFrameSender send, std::function<uint64_t()> microseconds)
    : transmitList(store, std::move(send), &frames), m_microseconds(std::move(microseconds))
{
    transmitList.now = [this] { return elapsedMicroseconds(); };
}

void eTSBusTrace::recordReceived(const eCanFrame& frame)
{
    if (m_timeOffset == 0)
    {
        m_timeOffset = frame.timestampUs - elapsedMicroseconds();
        if (m_timeOffset == 0)
            m_timeOffset = ~uint64_t{0};
    }
    const uint64_t time = frame.timestampUs - m_timeOffset;
    frames.record(frame.id, frame.data, time, frame.dlc, frame.remote, true);
}

void eTSBusTrace::clear()
{
    m_timeOffset = 0;
    m_clockStart.reset();
    frames.clear();
    recorder.clear();
}

uint64_t eTSBusTrace::elapsedMicroseconds()
{
    const uint64_t now = m_microseconds();
    if (!m_clockStart)
    {
        m_clockStart = now;
        return 0;
    }
    return now - *m_clockStart;
}
