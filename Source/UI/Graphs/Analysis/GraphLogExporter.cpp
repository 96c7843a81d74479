/*
 * Writes a stretch of the log as semicolon-separated text, one slice of ticks at a time. For each
 * slice the export fills one array per column with scaled values, turns the ticks that have a
 * value into lines, and passes the text on before the next slice reuses the arrays and the buffer.
 * The header goes out first and the commit comes only after the last slice, so a write that fails
 * on the way returns without it.
 */
#include "UI/Graphs/Analysis/GraphLogExporter.h"

#include "Common/Files.h"
#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"

#include <charconv>
#include <clocale>
#include <cmath>

namespace
{
// The log is exported this many ticks at a time, so that memory does not grow with its length.
constexpr int ticksPerSlice = 1024;

constexpr double noSample = std::numeric_limits<double>::max();
constexpr double coordinateDivider = 10'000'000;
constexpr int timeDecimals = 3;

constexpr int maxDecimals = 7;

// How a column scales its raw samples: value = offset + raw x multiplier / divider, in double precision.
struct eColumnScale
{
    double multiplier = 1;
    double divider = 1;
    double offset = 0;
};

bool isWhole(double value)
{
    return std::fabs(value - std::round(value)) <= 1e-9 * std::max(1.0, std::fabs(value));
}

// A divider other than 1 keeps three decimals (seven for coordinates). With divider 1, the integer scaling of the
// description gives whole numbers; a fractional factor or offset, as imported CAN channels have, gets the decimals
// that one step of it needs.
int decimalsFor(const eColumnScale& scale)
{
    if (scale.divider != 1)
        return scale.divider >= coordinateDivider ? 7 : 3;
    int decimals = 0;
    double power = 1;
    // A multiplier of 0.25 gives 2.5 and then 25, so two decimals; one of 1/3 never comes out
    // whole and stops at seven.
    while (decimals < maxDecimals && !(isWhole(scale.multiplier * power) && isWhole(scale.offset * power)))
    {
        ++decimals;
        power *= 10;
    }
    return decimals;
}

eColumnScale columnScale(uint32_t reference)
{
    if (channelRef::isBit(reference))
        return {};
    const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(reference));
    return {channel.getMultiplier(), channel.divider, channel.getOffset()};
}

// The scaled value at each tick from firstTick on, or noSample. Of runs that overlap, the later one holds.
void getTickSeries(uint32_t reference, int firstTick, std::span<double> series)
{
    // The array may still hold the previous slice, so it is cleared even when the channel has no
    // data.
    std::ranges::fill(series, noSample);
    const eLogChannel* data = theLogStore->channel(channelRef::id(reference));
    if (!data)
        return;

    const eColumnScale scale = columnScale(reference);
    const bool marksNoValue = !channelRef::isBit(reference) && hasNoValueMarker(channelRef::id(reference));
    const auto valueOf = [&](int64_t raw) -> double {
        if (channelRef::isBit(reference))
            return raw >> channelRef::bitIndex(reference) & 1;
        if (marksNoValue && raw == noValueSample)
            return noSample; // An empty cell.
        return scale.offset + raw * scale.multiplier / scale.divider;
    };

    const int endTick = firstTick + static_cast<int>(series.size());
    const auto& runs = data->buffers();
    // Stopping at the first run that starts at or after endTick relies on the runs being in order
    // of their start.
    for (size_t i = data->findBufferIndex(firstTick); i < runs.size() && runs[i].startTick() < endTick; ++i)
    {
        const eLogBuffer& run = runs[i];
        if (run.sampleType() == eSampleType::record)
            continue;
        const int period = run.period();
        // Rounds up to the first sample at or after firstTick: a run from tick 1000 with period 20
        // and a firstTick of 1024 gives (24 + 19) / 20 = 2, so tick 1040. A run that starts later
        // gives 0.
        int index = std::max(firstTick - run.startTick() + period - 1, 0) / period;
        for (int tick = run.startTick() + index * period; tick < std::min(endTick, run.endTick()); tick += period)
            series[tick - firstTick] = valueOf(run.getSample(index++));
    }
}

struct eColumn
{
    uint32_t reference;
    int decimals;
    std::array<double, ticksPerSlice> series{};
};

class eCsvText
{
public:
    void addLine(int tick, const std::vector<eColumn>& columns, int indexInSlice)
    {
        addNumber(static_cast<double>(tick) / ticksPerSecond, timeDecimals);
        for (const eColumn& column : columns)
        {
            m_text += ';';
            // An empty cell keeps its semicolon, so the cells after it stay in their columns.
            if (const double value = column.series[indexInSlice]; value != noSample)
                addNumber(value, column.decimals);
        }
        m_text += "\r\n";
    }

    bool moveTo(eSafeFile& file)
    {
        file.Write(m_text.data(), m_text.size());
        m_text.clear();
        return file.IsOk();
    }

private:
    void addNumber(double value, int decimals)
    {
        // The largest double has 309 digits before the point; with a sign, the point and seven
        // decimals that makes 318 of the 324 characters, so the conversion fits.
        constexpr size_t longestNumber = std::numeric_limits<double>::max_exponent10 + 16;
        char digits[longestNumber];
        if (decimals == 0)
        {
            m_text.append(digits, std::to_chars(digits, std::end(digits), saturate<int64_t>(value)).ptr - digits);
            return;
        }

        const char* end = std::to_chars(digits, std::end(digits), value, std::chars_format::fixed, decimals).ptr;
        // Exactly `decimals` digits follow the point, so in "12.345" it stands at 6 - 3 - 1 = 2.
        // Infinities and NaN have no point to replace.
        m_text.append(digits, end - digits);
        if (m_localSeparator && std::isfinite(value))
            m_text.replace(m_text.size() - decimals - 1, 1, m_separator);
    }

    std::string m_text;
    std::string m_separator = std::localeconv()->decimal_point;
    bool m_localSeparator = m_separator != ".";
};
} // namespace

eGraphLogExporter::eGraphLogExporter() : m_defaultFileName{makeTimestampName()} {}

bool eExportCSV::exportToFile(const wxString& path, std::span<const eChannelSelection> channels, int startTick,
                              int endTick) const
{
    wxString header = "TIME";
    std::vector<eColumn> columns;
    for (const eChannelSelection& channel : channels)
    {
        // Skipped for the header and the columns alike, so that the names stay above their values.
        if (!channel.isBound())
            continue;
        header += ";" + channel.storedName();
        columns.push_back({channel.id(), decimalsFor(columnScale(channel.id()))});
    }

    eSafeFile file{path};
    if (!file.write(toUtf8(header + "\r\n")))
        return false;

    eCsvText text;
    // The range is cut to the log; when nothing is left of it, the header alone is committed.
    endTick = std::min(endTick, theLogStore->endTick());
    for (int first = std::max(startTick, 0); first < endTick; first += ticksPerSlice)
    {
        const int count = std::min(endTick - first, ticksPerSlice);
        // The last slice may be shorter; what lies beyond count in the arrays is not read.
        for (eColumn& column : columns)
            getTickSeries(column.reference, first, std::span{column.series}.first(count));
        for (int i = 0; i < count; ++i)
        {
            if (std::ranges::any_of(columns, [i](const eColumn& column) { return column.series[i] != noSample; }))
                text.addLine(first + i, columns, i);
        }
        if (!text.moveTo(file))
            return false;
    }
    return file.commit();
}
