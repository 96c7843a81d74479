#pragma once

#include <cstdint>
#include <optional>

// How much of the log a result covers, so that it is extended while the log grows and not worked out again.
class eLogProgress
{
public:
    // Steps are log frames, of 40 ms.
    struct eSteps
    {
        bool fromStart = false; // What was gathered so far must be dropped.
        int first = 0;
        int end = 0;
    };

    // Whether the log that was read has been cleared or replaced, or has lost a good part of its beginning.
    bool isStale() const;
    void restart() { m_generation.reset(); }

    // The steps that have not been handed out yet.
    eSteps takeNewSteps();

private:
    std::optional<unsigned> m_generation;
    // Both count from the start of the recording, which trimming does not move.
    int64_t m_firstTick = 0;
    int64_t m_nextTick = 0;
};
