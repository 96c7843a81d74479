/*
 * Keeps the runs of one channel in time order and searches, measures and trims them. New runs go
 * to the back and old ones leave at the front, which in a deque leaves the other runs' addresses
 * as they are, so m_last can point at the newest.
 */
#include "Model/Log/LogChannel.h"

#include <algorithm>
#include <vector>

size_t eLogChannel::findBufferIndex(int tick) const
{
    // With runs starting at 0, 100 and 200, tick 150 finds the third, and the one before it, index
    // 1, is the answer.
    const auto after = std::ranges::upper_bound(m_buffers, tick, {}, &eLogBuffer::startTick);
    return after == m_buffers.begin() ? 0 : after - m_buffers.begin() - 1;
}

eSampleRange eLogChannel::getMinMax() const
{
    eSampleRange range;
    for (const eLogBuffer& buffer : m_buffers)
        range.add(buffer.getMinMax());
    return range;
}

eSampleRange eLogChannel::getValuedMinMax(int64_t noValue) const
{
    constexpr int block = eLogBuffer::summarySamples;
    eSampleRange range;
    std::vector<int64_t> samples;
    for (const eLogBuffer& run : m_buffers)
    {
        for (int first = 0; first < run.sampleCount(); first += block)
        {
            const int end = std::min(first + block, run.sampleCount());
            // Looking at the minimum alone requires that no real sample is smaller than noValue.
            if (const eSampleRange part = run.getMinMax(first, end); part.min != noValue)
            {
                range.add(part);
                continue;
            }
            samples.resize(end - first);
            run.readSamples(first, samples);
            for (const int64_t sample : samples)
                if (sample != noValue)
                    range.add(sample);
        }
    }
    return range;
}

eLogBuffer& eLogChannel::startBuffer(eLogFrequency frequency, int tick, eSampleType type)
{
    if (m_last)
        m_last->close();
    m_last = &m_buffers.emplace_back(m_timeline, tick, frequency, type);
    return *m_last;
}

void eLogChannel::dropPagesBeforeTickZero()
{
    // endTick() is exclusive, so a run ending at 0 goes whole.
    while (!m_buffers.empty() && m_buffers.front().endTick() <= 0)
        m_buffers.pop_front();

    if (m_buffers.empty())
        m_last = nullptr;
    else
        m_buffers.front().dropPagesBeforeTickZero();
}

void eLogChannel::clearBuffers()
{
    m_buffers.clear();
    m_last = nullptr;
}
