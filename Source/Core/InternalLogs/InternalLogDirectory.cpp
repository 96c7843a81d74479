#include "Core/InternalLogs/InternalLogDirectory.h"

#include "Common/Trace.h"
#include "Protocol/InternalLogLayout.h"

#include <optional>

namespace
{
constexpr uint16_t yearMask = 0x3FFF;

// The device erases sectors in pairs, ahead of the one that it writes.
constexpr uint64_t erasedAhead = 4;

// The two copies of one log's record.
struct eEntryPair
{
    std::optional<eInternalLogEntry> valid;
    bool isEmpty = true;
};

std::vector<eEntryPair> readPairs(eByteSpan directory)
{
    std::vector<eEntryPair> pairs(internalLog::entryCount / 2);
    eByteReader in{directory};
    for (int index = 0; index < static_cast<int>(internalLog::entryCount); ++index)
    {
        eInternalLogEntry entry{.index = index};
        entry.endSector = in.u32();
        entry.startSector = in.u32();
        entry.packedTime = in.u32();
        entry.flagsAndYear = in.u16();
        entry.lengthSeconds = in.u16();
        const bool isIntact = in.u32() == entry.endSector && !in.overran();
        if (entry.startSector == internalLog::erasedWord)
            continue;

        eEntryPair& pair = pairs[index / 2];
        pair.isEmpty = false;
        if (!pair.valid && isIntact && entry.startSector <= entry.endSector)
            pair.valid = entry;
    }
    return pairs;
}

void traceEntry(const eInternalLogEntry& entry)
{
    debugTrace("LogFile #%3i sz=%4u, ez=%4u, size=%6i KB, len=%2u:%02u, o_e_yyyyy=0x%04X\n", entry.index,
               entry.startSector, entry.endSector, entry.sizeKb(), entry.lengthSeconds / 60, entry.lengthSeconds % 60,
               entry.flagsAndYear);
}
}

int eInternalLogEntry::sizeKb() const
{
    return sectorCount() * static_cast<int>(internalLog::sectorSize / 1024);
}

eLogStartTime eInternalLogEntry::startTime() const
{
    uint32_t rest = packedTime / 100;
    const auto take = [&](uint32_t range) { return static_cast<int>(std::exchange(rest, rest / range) % range); };
    eLogStartTime time{.year = flagsAndYear & yearMask};
    time.second = take(60);
    time.minute = take(60);
    time.hour = take(24);
    time.day = take(32);
    time.month = static_cast<int>(rest);
    return time;
}

std::vector<eInternalLogEntry> parseInternalLogDirectory(eByteSpan directory)
{
    const std::vector<eEntryPair> pairs = readPairs(directory);
    const auto newest = std::ranges::max_element(
        pairs, {}, [](const eEntryPair& pair) { return pair.valid ? int64_t{pair.valid->endSector} : -1; });
    if (!newest->valid)
        return {};
    const uint64_t firstUntouched = (newest->valid->endSector & ~1U) + erasedAhead;

    std::vector<eInternalLogEntry> logs;
    for (size_t step = 1; step <= pairs.size(); ++step)
    {
        const size_t number = (newest - pairs.begin() + step) % pairs.size();
        const auto& [entry, isEmpty] = pairs[number];
        if (isEmpty)
            continue;
        if (!entry)
            debugTrace("LogFile#%i: INVALID\n", static_cast<int>(2 * number));
        else if (uint64_t{entry->startSector} + internalLog::sectorCount < firstUntouched)
            debugTrace("LogFile#%i: overwritten\n", entry->index);
        else
            traceEntry(logs.emplace_back(*entry));
    }
    return logs;
}
