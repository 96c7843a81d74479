/*
 * Stores one run of equally spaced samples in pages and answers how low and high a stretch of it
 * goes. Reading finds a sample by shift and mask, so every page but the last must be full. Ranges
 * come from two caches filled on demand, a running range of the whole run and a summary per full
 * block, and samples are read only where these do not settle the answer. Pages are counted in the
 * timeline given to the constructor, so adding, dropping and destroying must keep that count
 * right.
 */
#include "Model/Log/LogBuffer.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace
{
// Indexed by the value of eSampleType, so the order here must follow that of the enum.
constexpr int sampleSizes[] = {1, 1, 2, 2, 4, 4, sizeof(eLogRecord)};

int sampleSize(eSampleType type)
{
    return sampleSizes[static_cast<int>(type)];
}

// Calls the action with the address as a pointer to the run's kind of sample.
template <class Action>
auto withSamples(eSampleType type, const std::byte* at, Action action)
{
    // The return type is deduced, so the action must return the same type for each kind of sample.
    switch (type)
    {
    case eSampleType::u8: return action(reinterpret_cast<const uint8_t*>(at));
    case eSampleType::s8: return action(reinterpret_cast<const int8_t*>(at));
    case eSampleType::u16: return action(reinterpret_cast<const uint16_t*>(at));
    case eSampleType::s16: return action(reinterpret_cast<const int16_t*>(at));
    case eSampleType::s32: return action(reinterpret_cast<const int32_t*>(at));
    case eSampleType::u32: return action(reinterpret_cast<const uint32_t*>(at));
    default: return action(reinterpret_cast<const eLogRecord*>(at));
    }
}

int64_t valueOf(int64_t sample)
{
    return sample;
}

int64_t valueOf(const eLogRecord&)
{
    return 0;
}

template <class T>
eSampleRange rangeOf(const T* samples, int count)
{
    // Lanes of a fixed number are what the compiler turns into vector instructions.
    constexpr int lanes = 16 / sizeof(T);
    eSampleRange range;
    int done = 0;
    if (count >= lanes)
    {
        // It starts with the last samples, which whole steps from the first may not reach.
        T low[lanes];
        T high[lanes];
        std::copy_n(samples + count - lanes, lanes, low);
        std::copy_n(samples + count - lanes, lanes, high);
        // For 40 samples of one byte there are 16 lanes: the start covers samples 24 to 39 and the
        // steps 0 to 31. The overlap does no harm to a minimum or maximum.
        for (; done + lanes < count; done += lanes)
        {
            for (int lane = 0; lane < lanes; ++lane)
            {
                const T sample = samples[done + lane];
                low[lane] = sample < low[lane] ? sample : low[lane];
                high[lane] = sample > high[lane] ? sample : high[lane];
            }
        }
        T lowest = low[0];
        T highest = high[0];
        for (int lane = 0; lane < lanes; ++lane)
        {
            lowest = low[lane] < lowest ? low[lane] : lowest;
            highest = high[lane] > highest ? high[lane] : highest;
        }
        return {lowest, highest};
    }
    for (; done < count; ++done)
        range.add(samples[done]);
    return range;
}

// The device marks a record that holds no measurement with the pair FF 00.
bool isMarked(const eLogRecord& record)
{
    // Only pairs that begin at an even byte count, and a single one keeps the whole record out of
    // the range.
    for (size_t i = 0; i < record.size(); i += 2)
    {
        if (record[i] == 0xFF && record[i + 1] == 0)
            return true;
    }
    return false;
}

eSampleRange rangeOf(const eLogRecord* records, int count)
{
    eSampleRange range;
    for (const eLogRecord& record : std::span{records, static_cast<size_t>(count)})
    {
        if (!isMarked(record))
            range.add({minOf16Bytes(record), maxOf16Bytes(record)});
    }
    return range;
}
}

uint8_t minOf16Bytes(const eLogRecord& record)
{
    return std::ranges::min(record);
}

uint8_t maxOf16Bytes(const eLogRecord& record)
{
    return std::ranges::max(record);
}

// The shift is the binary logarithm of the samples per page, which holds only while that number is
// a power of two. The timeline is kept by reference and must outlive the buffer, whose destructor
// still uses it.
eLogBuffer::eLogBuffer(eLogTimeline& timeline, int startTick, eLogFrequency frequency, eSampleType type)
    : m_start{timeline.origin + startTick}, m_timeline{timeline}, m_frequency{frequency}, m_type{type},
      m_pageShift{static_cast<uint8_t>(std::countr_zero<unsigned>(pageSize / sampleSize(type)))}
{
}

eLogBuffer::~eLogBuffer()
{
    m_timeline.numPages -= pageCount();
}

const std::byte* eLogBuffer::addressOf(int index) const
{
    // With 1024 samples per page, index 2500 lies on page 2 at place 452. The index is not
    // checked.
    return m_pages[index >> m_pageShift].get() + (index & (samplesPerPage() - 1)) * sampleSize(m_type);
}

int64_t eLogBuffer::getSample(int index) const
{
    return withSamples(m_type, addressOf(index), [](const auto* sample) { return valueOf(*sample); });
}

void eLogBuffer::readSamples(int first, std::span<int64_t> out) const
{
    while (!out.empty())
    {
        const size_t count = std::min<size_t>(out.size(), samplesPerPage() - (first & (samplesPerPage() - 1)));
        withSamples(m_type, addressOf(first), [&](const auto* samples) {
            for (size_t i = 0; i < count; ++i)
                out[i] = valueOf(samples[i]);
        });
        first += static_cast<int>(count);
        out = out.subspan(count);
    }
}

const eLogRecord* eLogBuffer::getRecordAt(int index) const
{
    return m_type == eSampleType::record ? reinterpret_cast<const eLogRecord*>(addressOf(index)) : nullptr;
}

eSampleRange eLogBuffer::scan(int first, int end) const
{
    eSampleRange range;
    while (first < end)
    {
        const int count = std::min(end - first, samplesPerPage() - (first & (samplesPerPage() - 1)));
        range.add(withSamples(m_type, addressOf(first), [=](const auto* samples) { return rangeOf(samples, count); }));
        first += count;
    }
    return range;
}

eSampleRange eLogBuffer::getMinMax() const
{
    // Reads only what was appended since the last call. The method is const but updates the cached
    // range.
    m_range.add(scan(m_rangeCount, m_sampleCount));
    m_rangeCount = m_sampleCount;
    return m_range;
}

void eLogBuffer::summarise(int blockCount) const
{
    // Callers ask for full blocks only, so a summary once made stays right while samples are
    // appended.
    for (int block = static_cast<int>(m_summaries.size()); block < blockCount; ++block)
        m_summaries.push_back(scan(block * summarySamples, (block + 1) * summarySamples));
}

eSampleRange eLogBuffer::getMinMax(int first, int end) const
{
    // With blocks of 64 samples, the samples 100 to 299 use the summaries of blocks 2 and 3. The
    // rests, 100 to 127 and 256 to 299, are read only if their block could widen the range.
    const int firstBlock = (first + summarySamples - 1) / summarySamples;
    const int endBlock = end / summarySamples;
    if (firstBlock >= endBlock)
        return scan(first, end);

    summarise(endBlock);
    eSampleRange range;
    for (int block = firstBlock; block < endBlock; ++block)
        range.add(m_summaries[block]);
    if (first < firstBlock * summarySamples && mayWiden(firstBlock - 1, range))
        range.add(scan(first, firstBlock * summarySamples));
    if (mayWiden(endBlock, range))
        range.add(scan(endBlock * summarySamples, end));
    return range;
}

// The samples of a block need no reading if the block's summary lies within the range.
bool eLogBuffer::mayWiden(int block, eSampleRange range) const
{
    return block >= std::ssize(m_summaries) || m_summaries[block].min < range.min || m_summaries[block].max > range.max;
}

// Asks the processor to fetch the summary block that holds a sample. Blocks never straddle pages.
void eLogBuffer::prefetchBlockOf(int index) const
{
    constexpr int cacheLine = 64;
    const int blockBytes = summarySamples * sampleSize(m_type);
    const std::byte* block = addressOf(index - index % summarySamples);
    for (int offset = 0; offset < blockBytes; offset += cacheLine)
        __builtin_prefetch(block + offset);
}

void eLogBuffer::getStretches(int first, std::span<const int> ends, std::span<eSampleStretch> out) const
{
    if (ends.empty())
        return;
    // stretchesOf reads the summaries without checking that they exist, so they are made here up
    // to the last end, which must be the greatest.
    summarise(ends.back() / summarySamples);

    // Zoomed out, the stretches lie far apart in memory, and what is read of them lies in the blocks at their ends.
    // Asking for all those blocks first has the memory fetch many of them at once.
    prefetchBlockOf(first);
    for (const int end : ends)
    {
        prefetchBlockOf(end - 1);
        // An end on a block border starts a block that the call above does not reach. The check
        // against the sample count keeps addressOf from a page that may not exist.
        if (end % summarySamples == 0 && end < m_sampleCount)
            __builtin_prefetch(addressOf(end));
    }
    switch (m_type)
    {
    case eSampleType::u8: return stretchesOf<uint8_t>(first, ends, out);
    case eSampleType::s8: return stretchesOf<int8_t>(first, ends, out);
    case eSampleType::u16: return stretchesOf<uint16_t>(first, ends, out);
    case eSampleType::s16: return stretchesOf<int16_t>(first, ends, out);
    case eSampleType::s32: return stretchesOf<int32_t>(first, ends, out);
    case eSampleType::u32: return stretchesOf<uint32_t>(first, ends, out);
    default: return stretchesOf<eLogRecord>(first, ends, out);
    }
}

template <class T>
void eLogBuffer::stretchesOf(int first, std::span<const int> ends, std::span<eSampleStretch> out) const
{
    const int pageMask = samplesPerPage() - 1;
    const auto at = [&](int index) {
        return reinterpret_cast<const T*>(m_pages[index >> m_pageShift].get()) + (index & pageMask);
    };
    // A stretch without a whole block can still touch two blocks, and so two pages, which scan
    // handles.
    const auto rangeWithinPage = [&](int from, int to) {
        return (from >> m_pageShift) == ((to - 1) >> m_pageShift) ? rangeOf(at(from), to - from) : scan(from, to);
    };

    for (size_t i = 0; i < ends.size(); ++i)
    {
        const int end = ends[i];
        eSampleStretch& stretch = out[i];
        // Every stretch must hold at least one sample, and each starts where the one before ended.
        stretch.first = valueOf(*at(first));
        stretch.last = valueOf(*at(end - 1));
        const int firstBlock = (first + summarySamples - 1) / summarySamples;
        const int endBlock = end / summarySamples;
        // One or two samples are the first and last themselves. Records are left out because
        // valueOf gives 0 for them.
        if (std::is_integral_v<T> && end - first <= 2)
        {
            stretch.range = {std::min(stretch.first, stretch.last), std::max(stretch.first, stretch.last)};
        }
        else if (firstBlock >= endBlock)
        {
            stretch.range = rangeWithinPage(first, end);
        }
        else
        {
            // The parts at either end lie within one block, and so within one page.
            eSampleRange range;
            for (int block = firstBlock; block < endBlock; ++block)
                range.add(m_summaries[block]);
            if (first < firstBlock * summarySamples && mayWiden(firstBlock - 1, range))
                range.add(rangeOf(at(first), firstBlock * summarySamples - first));
            // Unlike in getMinMax, an empty rest must be skipped: at() would look up a page that
            // may not exist.
            if (end > endBlock * summarySamples && mayWiden(endBlock, range))
                range.add(rangeOf(at(endBlock * summarySamples), end - endBlock * summarySamples));
            stretch.range = range;
        }
        first = end;
    }
}

void eLogBuffer::addPage()
{
    m_next = m_pages.emplace_back(std::make_unique_for_overwrite<std::byte[]>(pageSize)).get();
    m_room = samplesPerPage();
    ++m_timeline.numPages;
}

void eLogBuffer::append(int32_t value)
{
    const auto read = [value](int) { return value; };
    // Only the width matters: -1 stored as 0xFFFF in an s16 run is read back as -1. A run of
    // records ignores the value and takes a default record.
    switch (sampleSize(m_type))
    {
    case 1: return appendSamples<uint8_t>(1, read);
    case 2: return appendSamples<uint16_t>(1, read);
    case 4: return appendSamples<uint32_t>(1, read);
    default: return appendRecord({});
    }
}

void eLogBuffer::appendRecord(const eLogRecord& record)
{
    appendSamples<eLogRecord>(1, [&](int) { return record; });
}

void eLogBuffer::close()
{
    if (m_room == 0)
        return;
    // Trims the last page to the bytes in use. The run must not grow afterwards, as addressOf
    // would still place the next sample in the trimmed page.
    const size_t used = m_next - m_pages.back().get();
    auto page = std::make_unique_for_overwrite<std::byte[]>(used);
    std::memcpy(page.get(), m_pages.back().get(), used);
    m_pages.back() = std::move(page);
    m_next = nullptr;
    m_room = 0;
}

void eLogBuffer::dropPagesBeforeTickZero()
{
    // Only full pages go: with 1024 samples per page, a start at -5000 and a period of 2, 2500
    // samples lie before zero, two pages are dropped and the run then starts at -904. A start at
    // or after zero drops nothing.
    const int pages = std::min(-startTick() / period(), m_sampleCount) >> m_pageShift;
    if (pages <= 0)
        return;

    const int samples = pages << m_pageShift;
    m_pages.erase(m_pages.begin(), m_pages.begin() + pages);
    m_timeline.numPages -= pages;
    m_start += int64_t{samples} * period();
    m_sampleCount -= samples;
    m_rangeCount = std::max(m_rangeCount - samples, 0);
    // A page holds whole blocks, so the summaries left over still match their blocks. Fewer
    // summaries may exist than blocks are dropped, hence the minimum.
    m_summaries.erase(m_summaries.begin(),
                      m_summaries.begin() + std::min<ptrdiff_t>(samples / summarySamples, std::ssize(m_summaries)));
}
