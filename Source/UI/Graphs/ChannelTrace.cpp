#include "UI/Graphs/ChannelTrace.h"

#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "UI/Graphs/GraphCanvas.h"
#include "UI/wx/Theme.h"

#include <numeric>
#include <ranges>

namespace
{
constexpr int longestFilter = 1000;
constexpr int farthestPixel = 1 << 24; // Keeps the arithmetic of points outside the plot within an int.
constexpr eNamedColour laneBackground{eDrawnColour::graphLane};

// Lanes and strips keep clear of the plot's edges.
constexpr int bandTopMargin = 12;
constexpr int bandMargins = 19;

using eLap = eTraceView::eLap;

// Which pixel column each sample of a run falls on.
class eSampleColumns
{
public:
    // By time a sample lies at the end of its period, or else at its start.
    eSampleColumns(const eTrace& trace, const eLogBuffer& buffer, bool atPeriodEnd)
        : m_view{trace.view}, m_left{trace.plot.x}, m_right{trace.plot.GetRight()}, m_period{buffer.period()},
          m_firstTick{buffer.startTick() + (atPeriodEnd && !m_view.byDistance ? m_period : 0)},
          m_samplesPerPixel{1 / (m_view.scale * m_period)}, m_begin{std::max(
                                                                (m_view.startTick - buffer.startTick()) / m_period - 2,
                                                                0)},
          m_end{std::min((m_view.endLimit - buffer.startTick() + m_period - 1) / m_period, buffer.sampleCount())}
    {
    }

    int xOf(int index) const
    {
        const int tick = m_firstTick + index * m_period;
        const double offset = m_view.byDistance ? static_cast<double>(theLogStore->getDistanceAt(tick)) -
                                                      theLogStore->getDistanceAt(m_view.startTick)
                                                : tick - m_view.startTick;
        // Adding first makes the conversion round down on both sides of the edge.
        const double pixels = std::clamp<double>(offset * m_view.scale, -farthestPixel, farthestPixel);
        return m_left + static_cast<int>(pixels + farthestPixel) - farthestPixel;
    }

    // Calls visit(x, first, end) with the samples of each column that has any, from `least` on.
    template <class Visit>
    void forEach(Visit visit, int least = 0) const
    {
        int x = m_left;
        for (int first = std::max(m_begin, least); first < m_end && x <= m_right;)
        {
            x = xOf(first);
            const int end = endOfColumn(x, first);
            visit(x, first, end);
            first = end;
        }
    }

private:
    int endOfColumn(int x, int first) const
    {
        if (m_view.byDistance)
        {
            const auto later = std::views::iota(first + 1, m_end);
            const auto found = std::ranges::partition_point(later, [&](int index) { return xOf(index) <= x; });
            return first + 1 + static_cast<int>(found - later.begin());
        }
        // A column holds the same number of samples give or take one, unless it is the first.
        int end = first + std::clamp(saturate<int>(m_samplesPerPixel), 1, m_end - first);
        while (end > first + 1 && xOf(end - 1) > x)
            --end;
        while (end < m_end && xOf(end) <= x)
            ++end;
        return end;
    }

    const eTraceView& m_view;
    int m_left;
    int m_right;
    int m_period;
    int m_firstTick;
    double m_samplesPerPixel;
    int m_begin;
    int m_end;
};

// Of consecutive samples, or of the sums that their moving averages are made of.
struct eSummary
{
    int64_t first;
    int64_t last;
    int64_t min;
    int64_t max;
};

// Reads what a reference shows of a run: its samples or one bit of them, each summed with those before it.
class eSampleReader
{
public:
    eSampleReader(const eLogBuffer& buffer, uint32_t reference, int summed)
        : m_buffer{buffer}, m_reference{reference}, m_summed{summed}
    {
    }

    // Else the samples are shown as they are, and the run's summaries answer for them.
    bool readsEach() const { return m_summed > 1 || channelRef::isBit(m_reference); }

    // Consecutive stretches are quickest: the sum carries over from one to the next.
    eSummary summariseEach(int first, int end)
    {
        if (first != m_next)
        {
            read(first - m_summed, m_summed, m_leaving);
            m_sum = std::accumulate(m_leaving.begin(), m_leaving.end(), int64_t{});
        }
        read(first, end - first, m_entering);
        read(first - m_summed, end - first, m_leaving);

        eSummary summary{m_sum + m_entering[0] - m_leaving[0], m_sum, INT64_MAX, INT64_MIN};
        for (size_t i = 0; i < m_entering.size(); ++i)
        {
            summary.last += m_entering[i] - m_leaving[i];
            summary.min = std::min(summary.min, summary.last);
            summary.max = std::max(summary.max, summary.last);
        }
        m_sum = summary.last;
        m_next = end;
        return summary;
    }

    int64_t sumAt(int index) { return readsEach() ? summariseEach(index, index + 1).last : m_buffer.getSample(index); }

private:
    // The run's first sample stands in for those before it.
    void read(int first, int count, std::vector<int64_t>& samples) const
    {
        samples.resize(count);
        const int missing = std::clamp(-first, 0, count);
        std::fill_n(samples.begin(), missing, m_buffer.getSample(0));
        m_buffer.readSamples(first + missing, std::span{samples}.subspan(missing));
        if (channelRef::isBit(m_reference))
        {
            for (int64_t& sample : samples)
                sample = sample >> channelRef::bitIndex(m_reference) & 1;
        }
    }

    const eLogBuffer& m_buffer;
    uint32_t m_reference;
    int m_summed;
    int m_next = -1; // m_sum is that of the samples before this one.
    int64_t m_sum = 0;
    std::vector<int64_t> m_entering;
    std::vector<int64_t> m_leaving;
};

// From the sums of eSampleReader to values.
struct eScaling
{
    explicit eScaling(const eTrace& trace)
    {
        const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(trace.reference));
        // A mean over samples that have no value would be a number that none of them held.
        marksNoValue = !channelRef::isBit(trace.reference) && hasNoValueMarker(channelRef::id(trace.reference));
        if (!trace.kind.enumeration && trace.view.lap == eLap::none && !marksNoValue)
            filter = std::clamp<int>(channel.filterSamples, 1, longestFilter);
        if (channelRef::isBit(trace.reference))
            return;
        multiplier = channel.getMultiplier();
        divider = channel.divider;
        offset = channel.getOffset();
        if (channel.isUserChannel())
            userChannel = &channel;
    }

    double valueOf(int64_t sum) const { return offset + sum * multiplier / (filter * divider); }

    wxString format(double value) const
    {
        // As the lists show it, with every decimal of its scale and offset.
        if (userChannel)
            return userChannel->formatValue(value);
        constexpr double coordinateDivider = 1'000'000;
        // An unsigned 32-bit channel goes beyond the range of int.
        if (multiplier == 1 && divider == 1)
            return wxString::Format("%lld", saturate<long long>(value));
        if (multiplier == 1 && (divider == 2 || divider == 5 || divider == 10))
            return formatDecimals(value, 1);
        return formatDecimals(value, divider >= coordinateDivider ? 6 : 2);
    }

    const eChannelDef* userChannel = nullptr;
    bool marksNoValue = false; // Its lowest raw value stands for no value.
    int filter = 1;
    double multiplier = 1;
    double divider = 1;
    double offset = 0;
};

// The bits that are set in any of the samples.
uint32_t bitsSetIn(const eLogBuffer& buffer, int first, int end, std::vector<int64_t>& scratch)
{
    if (const eSampleRange range = buffer.getMinMax(first, end); range.min == range.max)
        return static_cast<uint32_t>(range.min);
    scratch.resize(end - first);
    buffer.readSamples(first, scratch);
    return static_cast<uint32_t>(std::accumulate(scratch.begin(), scratch.end(), int64_t{}, std::bit_or{}));
}

void drawBitLanes(eGraphCanvas& canvas, const eTrace& trace, const eLogBuffer& buffer)
{
    struct eColumnBits
    {
        int x;
        uint32_t bits;
    };
    std::vector<eColumnBits> columns;
    std::vector<int64_t> scratch;
    eSampleColumns{trace, buffer, true}.forEach([&](int x, int first, int end) {
        columns.push_back({x, bitsSetIn(buffer, first, end, scratch)});
    });
    if (columns.empty())
        return;

    const auto fill = [&](const wxRect& band, int left, int right, eRgb colour) {
        left = std::min(left, right - 1);
        canvas.fillRect({left, band.y, right - left, band.height}, colour);
        ++canvas.graphRectsDrawn;
    };
    const std::vector<eParamListEntry>& entries = trace.kind.parameterList->entries;
    const int laneCount = static_cast<int>(entries.size());
    for (int lane = 0; lane < laneCount; ++lane)
    {
        const wxRect whole = bitLaneRect(trace.plot, lane, laneCount);
        if (trace.view.lap != eLap::b)
            fill(whole, columns.front().x, columns.back().x, laneBackground);

        const wxRect band = trace.view.lap == eLap::a   ? bitLaneRect(trace.plot, lane, laneCount, 2, 5)
                            : trace.view.lap == eLap::b ? bitLaneRect(trace.plot, lane, laneCount, 6, 9)
                                                        : whole;
        const auto isSet = [bit = entries[lane].value & 31](const eColumnBits& column) {
            return column.bits >> bit & 1;
        };
        for (auto run = std::ranges::find_if(columns, isSet); run != columns.end();)
        {
            const auto end = std::find_if_not(run, columns.end(), isSet);
            fill(band, run->x, std::prev(end)->x, trace.colour);
            run = std::find_if(end, columns.end(), isSet);
        }
    }
}

// Each of the sixteen bytes is a band whose grey is the byte's mean over the samples of the column.
void drawByteStrip(eGraphCanvas& canvas, const eTrace& trace, const eLogBuffer& buffer)
{
    constexpr int bytes = sizeof(eLogRecord);
    constexpr int lapGap = 2;
    int top = trace.plot.y + bandTopMargin;
    int height = std::max(trace.plot.height - bandMargins, 1);
    if (trace.view.lap != eLap::none)
        height = (height - lapGap) / 2;
    if (trace.view.lap == eLap::b)
        top += height + lapGap;

    const eSampleColumns columns{trace, buffer, false};
    columns.forEach([&](int x, int first, int end) {
        std::array<int, bytes> sums{};
        for (int index = first; index < end; ++index)
            std::ranges::transform(sums, *buffer.getRecordAt(index), sums.begin(), std::plus{});

        const int width = std::max(columns.xOf(end) - x, 1);
        for (int byte = 0; byte < bytes; ++byte)
        {
            const auto grey = static_cast<uint8_t>(sums[byte] / (end - first));
            const int y = height * byte / bytes;
            canvas.fillRect({x, top + y, width, height * (byte + 1) / bytes - y}, {grey, grey, grey});
        }
    });
}
}

namespace
{
// The columns' samples follow each other: each column ends where the next begins.
eColumnLayouts::eLayout layOut(const eTrace& trace, const eLogBuffer& buffer, int least)
{
    eColumnLayouts::eLayout layout;
    const size_t expected = std::clamp(trace.plot.width, 0, buffer.sampleCount()) + 4;
    layout.xs.reserve(expected);
    layout.ends.reserve(expected);
    eSampleColumns{trace, buffer, true}.forEach(
        [&](int x, int first, int end) {
            layout.begin = layout.begin < 0 ? first : layout.begin;
            layout.xs.push_back(x);
            layout.ends.push_back(end);
        },
        least);
    return layout;
}
}

// By distance the columns follow the log's distances, which a key would have to hold.
const eColumnLayouts::eLayout& eColumnLayouts::of(const eTrace& trace, const eLogBuffer& buffer, int least)
{
    const eTraceView& view = trace.view;
    const eKey key{view.startTick,     view.endLimit,   view.scale,           trace.plot.x, trace.plot.GetRight(),
                   buffer.startTick(), buffer.period(), buffer.sampleCount(), least};
    if (view.byDistance)
        return m_layouts.emplace_back(key, layOut(trace, buffer, least)).second;
    for (const auto& [known, layout] : m_layouts)
    {
        if (known == key)
            return layout;
    }
    return m_layouts.emplace_back(key, layOut(trace, buffer, least)).second;
}

namespace
{
const eColumnLayouts::eLayout& layoutOf(const eTrace& trace, const eLogBuffer& buffer, const eScaling& scaling,
                                        std::optional<eColumnLayouts::eLayout>& own)
{
    const int least = scaling.filter > 1 ? 1 : 0;
    return trace.layouts ? trace.layouts->of(trace, buffer, least) : own.emplace(layOut(trace, buffer, least));
}

// Of a channel whose lowest raw value stands for no value: the other samples of each column, and a gap where it has
// none of them.
template <class eYOf>
void fillColumnsWithGaps(const eYOf& yOf, const eLogBuffer& buffer, const eColumnLayouts::eLayout& layout,
                         std::span<eTraceColumn> columns)
{
    std::vector<int64_t> samples;
    for (size_t i = 0; i < layout.ends.size(); ++i)
    {
        const int first = i == 0 ? layout.begin : layout.ends[i - 1];
        samples.resize(std::max(layout.ends[i] - first, 0));
        buffer.readSamples(first, samples);
        std::erase(samples, noValueSample);
        if (samples.empty())
        {
            columns[i] = {layout.xs[i], eTraceColumn::gap, eTraceColumn::gap, eTraceColumn::gap, eTraceColumn::gap};
            continue;
        }
        const auto [low, high] = std::ranges::minmax(samples);
        columns[i] = {layout.xs[i], yOf(samples.front()), yOf(samples.back()), yOf(high), yOf(low)};
    }
}

// Only reads the buffer, whose summaries must reach the layout's end.
void fillColumns(const eTrace& trace, const eScaling& scaling, const eLogBuffer& buffer,
                 const eColumnLayouts::eLayout& layout, std::span<eTraceColumn> columns)
{
    const auto yOf = [&](int64_t sum) { return trace.scale.yOf(scaling.valueOf(sum)); };
    eSampleReader reader{buffer, trace.reference, scaling.filter};
    const int begin = layout.begin;
    const std::vector<int>& xs = layout.xs;
    const std::vector<int>& ends = layout.ends;

    if (scaling.marksNoValue)
    {
        fillColumnsWithGaps(yOf, buffer, layout, columns);
        return;
    }
    std::vector<eSummary> summaries(ends.size());
    if (reader.readsEach())
    {
        for (size_t i = 0; i < ends.size(); ++i)
            summaries[i] = reader.summariseEach(i == 0 ? begin : ends[i - 1], ends[i]);
    }
    else
    {
        std::vector<eSampleStretch> stretches(ends.size());
        buffer.getStretches(begin, ends, stretches);
        std::ranges::transform(stretches, summaries.begin(), [](const eSampleStretch& stretch) {
            return eSummary{stretch.first, stretch.last, stretch.range.min, stretch.range.max};
        });
    }

    for (size_t i = 0; i < ends.size(); ++i)
    {
        const eSummary& samples = summaries[i];
        const int top = yOf(samples.max);
        if (samples.min == samples.max)
            columns[i] = {xs[i], top, top, top, top};
        else
            columns[i] = {xs[i], yOf(samples.first), yOf(samples.last), top, yOf(samples.min)};
    }
}

// The columns' places are known at once; their heights, which take reading the samples, are worked out when the picture
// is drawn, with those of the other curves, on the graph's helper threads. The layout lives as long as the paint.
void drawTrace(eGraphCanvas& canvas, const eTrace& trace, const eLogBuffer& buffer)
{
    const eScaling scaling{trace};
    if (!trace.layouts)
    {
        const std::vector<eTraceColumn> columns = traceColumns(trace, buffer);
        canvas.drawColumns(columns, trace.colour, trace.dots);
        canvas.graphLinesDrawn += std::max<int>(std::ssize(columns) - 1, 0);
        return;
    }
    std::optional<eColumnLayouts::eLayout> own;
    const eColumnLayouts::eLayout& layout = layoutOf(trace, buffer, scaling, own);
    if (layout.ends.empty())
        return;
    const size_t samples = layout.ends.back() - layout.begin;
    const bool readsEach = scaling.marksNoValue || eSampleReader{buffer, trace.reference, scaling.filter}.readsEach();
    // What the helpers may only read must be complete before they start.
    if (!readsEach)
        buffer.summariseUpTo(layout.ends.back());
    const size_t cost = readsEach ? samples : samples / eLogBuffer::summarySamples + 4 * layout.ends.size();
    canvas.drawColumnsLater(
        layout.xs,
        [trace, scaling, &buffer, &layout](std::span<eTraceColumn> columns) {
            fillColumns(trace, scaling, buffer, layout, columns);
        },
        cost, trace.colour, trace.dots);
    canvas.graphLinesDrawn += std::max<int>(std::ssize(layout.xs) - 1, 0);
}
}

std::vector<eTraceColumn> traceColumns(const eTrace& trace, const eLogBuffer& buffer)
{
    const eScaling scaling{trace};
    std::optional<eColumnLayouts::eLayout> own;
    const eColumnLayouts::eLayout& layout = layoutOf(trace, buffer, scaling, own);
    std::vector<eTraceColumn> columns(layout.ends.size());
    fillColumns(trace, scaling, buffer, layout, columns);
    return columns;
}

eLegendRecord cursorValue(const eTrace& trace)
{
    const eLogChannel* data = theLogStore->channel(channelRef::id(trace.reference));
    if (!data || trace.kind.bitList)
        return {};
    const int tick = std::min(trace.view.cursorTick, trace.view.endLimit - 1);
    const eLogBuffer& buffer = data->buffers()[data->findBufferIndex(tick)];
    if (tick < buffer.startTick())
        return {};

    const int index = buffer.indexAt(tick - buffer.period());
    const eScaling scaling{trace};
    if (const eLogRecord* record = buffer.getRecordAt(index))
        return {wxString::Format("%.1f - %.1f", minOf16Bytes(*record) / scaling.divider,
                                 maxOf16Bytes(*record) / scaling.divider)};

    const int64_t sum = eSampleReader{buffer, trace.reference, scaling.filter}.sumAt(index);
    if (scaling.marksNoValue && sum == noValueSample)
        return {noValueText};
    const double value = scaling.valueOf(sum);
    const wxString text =
        trace.kind.enumeration ? trace.kind.parameterList->getValueName(saturate<int32_t>(sum)) : scaling.format(value);
    return text.empty() ? eLegendRecord{} : eLegendRecord{text, trace.scale.yOf(value)};
}

void drawChannelTrace(eGraphCanvas& canvas, const eTrace& trace)
{
    const eLogChannel* data = theLogStore->channel(channelRef::id(trace.reference));
    if (!data)
        return;

    const auto& buffers = data->buffers();
    for (const eLogBuffer& buffer : buffers | std::views::drop(data->findBufferIndex(trace.view.startTick)))
    {
        if (buffer.startTick() >= trace.view.endLimit ||
            eSampleColumns{trace, buffer, false}.xOf(0) > trace.plot.GetRight())
            break;
        if (buffer.sampleCount() < 2)
            continue;

        if (buffer.sampleType() == eSampleType::record)
            drawByteStrip(canvas, trace, buffer);
        else if (trace.kind.bitList)
            drawBitLanes(canvas, trace, buffer);
        else
            drawTrace(canvas, trace, buffer);
    }
}

wxRect bitLaneRect(const wxRect& plot, int lane, int laneCount, int from, int to)
{
    constexpr int parts = 9;
    constexpr int laneOffset = 3;
    const int height = std::max(plot.height - bandMargins, 1);
    const auto yOf = [&](int part) {
        return plot.y + bandTopMargin + laneOffset + height * (parts * lane + part) / (parts * laneCount);
    };
    return {plot.x, yOf(from), plot.width, std::max(yOf(to) - yOf(from), 1)};
}
