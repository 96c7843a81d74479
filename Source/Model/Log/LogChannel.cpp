#include "Model/Log/LogChannel.h"

size_t eLogChannel::findBufferIndex(int tick) const
{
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

eLogBuffer& eLogChannel::startBuffer(eLogFrequency frequency, int tick, eSampleType type)
{
    if (m_last)
        m_last->close();
    m_last = &m_buffers.emplace_back(m_timeline, tick, frequency, type);
    return *m_last;
}

void eLogChannel::dropPagesBeforeTickZero()
{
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
