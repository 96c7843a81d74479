#pragma once

#include "Model/Log/LogBuffer.h"

#include <deque>

// The logged samples of one channel: runs in time order, none of them empty.
class eLogChannel
{
public:
    explicit eLogChannel(eLogTimeline& timeline) : m_timeline{timeline} {}

    const std::deque<eLogBuffer>& buffers() const { return m_buffers; }

    // The last run that starts at or before the tick; the first run when none does.
    size_t findBufferIndex(int tick) const;

    // Empty when nothing is logged.
    eSampleRange getMinMax() const;
    // Of the samples that have a value, where `noValue` stands for none: a block of the summaries that holds it is
    // read sample by sample.
    eSampleRange getValuedMinMax(int64_t noValue) const;

    // The run that a sample at this tick continues, or a new one. The caller appends at least one sample to it.
    eLogBuffer& getBufferFor(eLogFrequency frequency, int tick, eSampleType type)
    {
        // A gap of up to one frame is closed up: that is how slow channels, which arrive unevenly, stay in one run.
        if (m_last && m_last->frequency() == frequency && m_last->sampleType() == type &&
            m_last->endTick() + ticksPerFrame >= tick)
            return *m_last;
        return startBuffer(frequency, tick, type);
    }

    // What getBufferFor() reads first, and where its run's next sample goes, into the cache.
    void prefetchLastRun() const { __builtin_prefetch(m_last); }
    void prefetchLastRunEnd() const
    {
        if (m_last)
            m_last->prefetchEnd();
    }

    eLogBuffer& startBuffer(eLogFrequency frequency, int tick, eSampleType type);
    void dropPagesBeforeTickZero();
    void clearBuffers();

private:
    eLogBuffer* m_last = nullptr;
    eLogTimeline& m_timeline;
    std::deque<eLogBuffer> m_buffers;
};
