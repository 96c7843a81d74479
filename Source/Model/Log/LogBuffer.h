#pragma once

#include "Model/Channels/LogFrequency.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// One sample of a u8x16 channel.
using eLogRecord = std::array<uint8_t, 16>;

uint8_t minOf16Bytes(const eLogRecord& record);
uint8_t maxOf16Bytes(const eLogRecord& record);

// A sample reads as a 64-bit number, so that an unsigned 32-bit one keeps its value.
enum class eSampleType : uint8_t
{
    u8,
    s8,
    u16,
    s16,
    s32,
    u32,
    record
};

// The smallest and largest of some raw samples.
struct eSampleRange
{
    int64_t min = INT64_MAX;
    int64_t max = INT64_MIN;

    bool isEmpty() const { return max < min; }
    void add(int64_t value) { add({value, value}); }
    void add(eSampleRange other)
    {
        min = std::min(min, other.min);
        max = std::max(max, other.max);
    }
    bool operator==(const eSampleRange&) const = default;
};

// A stretch of consecutive samples: its first and its last, and the smallest and largest of all.
struct eSampleStretch
{
    int64_t first = 0;
    int64_t last = 0;
    eSampleRange range;

    bool operator==(const eSampleStretch&) const = default;
};

// What all runs of a store share.
struct eLogTimeline
{
    // Runs keep the time at which they began. Trimming the live log moves tick 0 instead of every run.
    int64_t origin = 0;
    int numPages = 0;
};

// A run of equally spaced samples of one channel, in pages. Sample n lies at startTick() + n * period().
class eLogBuffer
{
public:
    static constexpr int pageSize = 4096;

    // getMinMax() is fastest over ranges whose ends are multiples of this.
    static constexpr int summarySamples = 64;

    eLogBuffer(eLogTimeline& timeline, int startTick, eLogFrequency frequency, eSampleType type);
    ~eLogBuffer();
    eLogBuffer(const eLogBuffer&) = delete;
    eLogBuffer& operator=(const eLogBuffer&) = delete;

    // Can be negative in a trimmed live log.
    int startTick() const { return static_cast<int>(m_start - m_timeline.origin); }
    int endTick() const { return startTick() + m_sampleCount * period(); }
    int sampleCount() const { return m_sampleCount; }
    eLogFrequency frequency() const { return m_frequency; }
    int period() const { return getLogPeriod(m_frequency); }
    eSampleType sampleType() const { return m_type; }
    int pageCount() const { return static_cast<int>(m_pages.size()); }
    int samplesPerPage() const { return 1 << m_pageShift; }
    // Where the next sample goes into the cache, for writing.
    void prefetchEnd() const { __builtin_prefetch(m_next, 1); }

    // The sample that holds at a tick: the first before the run, the last after it.
    int indexAt(int tick) const { return std::clamp((tick - startTick()) / period(), 0, m_sampleCount - 1); }

    // Indexes must be below sampleCount(). A record reads as 0.
    int64_t getSample(int index) const;
    void readSamples(int first, std::span<int64_t> out) const;

    // Null unless the run holds records.
    const eLogRecord* getRecordAt(int index) const;

    // Of all samples, and perhaps of some that trimming has dropped; for records, of their bytes.
    eSampleRange getMinMax() const;

    // Of the samples first to end - 1. Long ranges are answered from summaries, which the first call builds.
    eSampleRange getMinMax(int first, int end) const;

    // Of stretches that follow each other: stretch i ends before ends[i] and begins at ends[i - 1], the first at
    // `first`. The ends must rise and lie within the run. Records read as 0.
    void getStretches(int first, std::span<const int> ends, std::span<eSampleStretch> out) const;
    // Makes the summaries that getStretches reads for stretches that end before `end`. After it, such calls only read,
    // and several threads may make them at once.
    void summariseUpTo(int end) const { summarise(end / summarySamples); }

    void append(int32_t value);
    void appendRecord(const eLogRecord& record);

    // Appends read(0) to read(count - 1). T must have the size of the run's samples.
    template <class T, class Read>
    void appendSamples(int count, Read read);

    // Gives back the unused end of the last page. No sample may be appended afterwards.
    void close();

    void dropPagesBeforeTickZero();

private:
    void addPage();
    const std::byte* addressOf(int index) const;
    eSampleRange scan(int first, int end) const;
    bool mayWiden(int block, eSampleRange range) const;
    void prefetchBlockOf(int index) const;
    template <class T>
    void stretchesOf(int first, std::span<const int> ends, std::span<eSampleStretch> out) const;
    void summarise(int blockCount) const;

    std::byte* m_next = nullptr; // Where the next sample goes,
    int m_room = 0;              // and how many fit there.
    int m_sampleCount = 0;
    int64_t m_start;
    eLogTimeline& m_timeline;
    eLogFrequency m_frequency;
    eSampleType m_type;
    uint8_t m_pageShift;
    std::vector<std::unique_ptr<std::byte[]>> m_pages;

    // Worked out when asked for, so that appending costs a store and no more.
    mutable eSampleRange m_range;
    mutable int m_rangeCount = 0; // The samples that m_range covers.
    mutable std::vector<eSampleRange> m_summaries;
};

template <class T, class Read>
void eLogBuffer::appendSamples(int count, Read read)
{
    for (int done = 0; done < count;)
    {
        if (m_room == 0)
            addPage();
        const int part = std::min(count - done, m_room);
        T* out = reinterpret_cast<T*>(m_next);
        for (int i = 0; i < part; ++i)
            out[i] = read(done + i);
        m_next += part * sizeof(T);
        m_room -= part;
        done += part;
    }
    m_sampleCount += count;
}
