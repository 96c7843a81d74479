#include "UI/Graphs/Analysis/LogProgress.h"

#include "Model/Log/LogStore.h"

namespace
{
// A full live log loses a frame with each that it gains. Starting again every time would read hours of samples.
constexpr int toleratedTrimmedTicks = 60 * ticksPerSecond;
}

bool eLogProgress::isStale() const
{
    return m_generation != theLogStore->generation() ||
           theLogStore->trimmedTicks() > std::min(m_firstTick + toleratedTrimmedTicks, m_nextTick);
}

eLogProgress::eSteps eLogProgress::takeNewSteps()
{
    const int64_t trimmed = theLogStore->trimmedTicks();
    const bool fromStart = isStale();
    if (fromStart)
    {
        m_generation = theLogStore->generation();
        m_firstTick = m_nextTick = trimmed;
    }

    const int first = static_cast<int>((m_nextTick - trimmed) / ticksPerFrame);
    const int end = theLogStore->endTick() / ticksPerFrame;
    m_nextTick = trimmed + end * ticksPerFrame;
    return {fromStart, first, end};
}
