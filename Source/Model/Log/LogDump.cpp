/*
 * Writes the contents of a store, its laps or a single raw packet to the trace, and adds up the
 * memory that a store takes. The store and the packets are only read. For a self-describing frame,
 * dumpPacket() prints the header, then the entries with their values, then the custom data, and
 * stops at the first problem that comes back.
 */
#include "Model/Log/LogDump.h"

#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/FramePlan.h"
#include "Model/Log/LogPacketCheck.h"
#include "Model/Log/LogStore.h"

namespace
{
constexpr int valuesPerLine = 16;

void dumpPage(const eLogBuffer& run, int page)
{
    const bool isNarrow = run.sampleType() == eSampleType::u8 || run.sampleType() == eSampleType::s8;
    const int first = page * run.samplesPerPage();
    // Only the beginning of a page is shown, and the last page may hold less than that. With 2048
    // samples per page, a run of 2100 has 52 left on page 1, so 52 are printed and not 64.
    const int count = std::min(run.sampleCount() - first, isNarrow ? 128 : 64);

    debugTrace("    --- page #%i ------------------------------------------------\n", page);
    for (int i = 0; i < count; ++i)
    {
        debugTrace(isNarrow ? "%3lld " : "%5lld ", static_cast<long long>(run.getSample(first + i)));
        // The second condition ends a last line that is not full.
        if ((i + 1) % valuesPerLine == 0 || i + 1 == count)
            debugTrace("\n");
    }
}

wxString hexBytes(eByteSpan bytes)
{
    wxString text;
    for (const uint8_t byte : bytes)
        text += wxString::Format(" 0x%02X", byte);
    return text;
}

void dumpFrameHeader(eByteSpan packet)
{
    // The header stores the number of 8-byte units less one: a value of 7 stands for 64 bytes.
    const int sizeFromHeader = (packet[1] + 1) * int{logPacket::alignment};
    const int size = static_cast<int>(packet.size());
    debugTrace("magic:       0x%02X\n", packet[0]);
    debugTrace("timestamp:   %i\n", sequenceOf(packet[describedFrame::statusOffset]));
    debugTrace("dataPackets: %i (%i bytes)\n", packet[1], sizeFromHeader);
    debugTrace("condition:   %i\n", conditionOf(packet[describedFrame::statusOffset]));
    debugTrace("numEntries:  %i\n", packet[describedFrame::entryCountOffset]);

    // At most one warning is given, and alignment comes first: 60 bytes under a header that says
    // 64 are called unaligned, not truncated.
    if (packet.size() % logPacket::alignment != 0)
        debugTrace("WARNING: size %u not aligned to 8\n", static_cast<unsigned>(size));
    else if (size < sizeFromHeader)
        debugTrace("WARNING: packet truncated (%i bytes size, %i bytes reported by header)\n", size, sizeFromHeader);
    else if (size > sizeFromHeader)
        debugTrace("WARNING: junks at end of packet (%i bytes size, %i bytes reported by header)\n", size,
                   sizeFromHeader);
}

void dumpEntryValues(const eFrameEntry& entry, eByteSpan sets, const eChannelLayout& layout)
{
    for (int id = entry.firstId; id < entry.firstId + entry.count; id = layout.nextChannelId(id))
    {
        wxString line = wxString::Format("  #%i:", id);
        // Goes from set to set until the entry's bytes run out. With 2 bytes per id and sets of 6,
        // the second id is read at 2, 8 and 14 of 18 bytes. The bytes are printed in packet order,
        // not as a number.
        for (size_t at = (id - entry.firstId) * entry.bytesPerId; at < sets.size(); at += entry.setSize())
        {
            line += " ";
            for (const uint8_t byte : sets.subspan(at, sampleSizeOfClass(layout.classOf(id))))
                line += wxString::Format("%02X", byte);
        }
        debugTrace("%s\n", line);
    }
}

eLogProblem dumpFrameContent(eByteSpan packet, const eChannelLayout& layout)
{
    const int entryCount = packet[describedFrame::entryCountOffset];
    eByteReader entries{packet.subspan(describedFrame::headerSize)};
    eByteReader data{packet};
    data.skip(describedFrame::headerSize + entryCount * describedFrame::entrySize);

    // Stops as soon as an entry claims more data than the packet has.
    for (int i = 0; i < entryCount && !data.overran(); ++i)
    {
        const eFrameEntry entry = eFrameEntry::read(entries, layout);
        debugTrace("chnlId: %i, count: %i, freq: %ls (data at %i)\n", entry.firstId, entry.count,
                   getLogFrequencyText(entry.frequency) + " Hz", static_cast<int>(data.position()));
        // Comes after the entry's own line, so the trace shows which entry failed, but before its
        // values, which are laid out by the fields being checked.
        if (eLogProblem problem = checkFrameEntry(entry, layout))
            return problem;
        dumpEntryValues(entry, data.bytes(entry.dataSize()), layout);
    }

    while (!data.atEnd())
    {
        const eCustomDataItem item = eCustomDataItem::read(data);
        const char* name = item.customId == 0 ? "NONE" : item.customId == eCustomDataItem::blob ? "BLOB" : "???";
        // An item with id 0 and no bytes says nothing and is passed over.
        if (item.customId != 0 || !item.bytes.empty())
            debugTrace("customID 0x%X '%s', %u bytes:%s\n", item.customId, name,
                       static_cast<unsigned>(item.bytes.size()), hexBytes(item.bytes));
    }
    // An overrun carries no message of its own, so the packet check is run to supply one.
    return data.overran() ? checkLogPacket(packet, layout, {}) : eLogProblem{};
}
}

size_t eLogMemoryUse::bytes() const
{
    constexpr size_t bookkeepingBytes = 16;
    // An estimate: every page counts in full, even one that close() has shortened. Two channels
    // with three runs and five pages make 16 * 5 + 4096 * 5 = 20560 bytes.
    return bookkeepingBytes * (channels + buffers) + size_t{eLogBuffer::pageSize} * pages;
}

eLogMemoryUse measureLogMemory(const eLogStore& store)
{
    eLogMemoryUse use;
    // Goes through all ids rather than the log map, so channels that the map does not list are
    // counted too.
    for (int id = 0; id < maxChannels; ++id)
    {
        const eLogChannel* data = store.channel(id);
        if (!data)
            continue;
        ++use.channels;
        for (const eLogBuffer& run : data->buffers())
        {
            ++use.buffers;
            use.pages += run.pageCount();
        }
    }
    return use;
}

void dumpChannels(const eLogStore& store)
{
    // Follows the order of the log map and shows only channels listed there.
    for (const eChannelDef& channel : theLogMap->channels)
    {
        const eLogChannel* data = store.channel(channel.channelId);
        if (!data)
            continue;
        debugTrace("---------------------------------\n");
        debugTrace("channel #%i: %ls, %ls\n", channel.channelId, channel.fullId, channel.name);
        for (int index = 0; const eLogBuffer& run : data->buffers())
        {
            debugTrace("    buffer #%i: freq=%i, count=%i, numPages=%i\n", index++, logFrequencyCode(run.frequency()),
                       run.sampleCount(), run.pageCount());
            for (int page = 0; page < run.pageCount(); ++page)
                dumpPage(run, page);
        }
    }
}

void printLaps(const eLogStore& store)
{
    // A log can have thousands of laps, and each line's format would be converted before the trace is asked.
    if (!isTraceWanted())
        return;
    constexpr const char* rule = "========================================\n";
    const auto seconds = [](int ticks) { return static_cast<double>(ticks) / ticksPerSecond; };
    debugTrace(rule);
    // The letter is stored as a number from 0, so 2 prints as C. The range is given in seconds
    // and, in brackets, in ticks.
    for (const eLogLap& lap : store.laps())
        debugTrace("lap:%c%i, duration:%6.2f range:%8.2f..%8.2f  [%i..%i]\n", 'A' + lap.letter, lap.lapNumber,
                   seconds(lap.endTick - lap.startTick), seconds(lap.startTick), seconds(lap.endTick), lap.startTick,
                   lap.endTick);
    debugTrace(rule);
}

void dumpPacket(eByteSpan packet, const eChannelLayout& layout)
{
    // A packet shorter than the header is treated as type 0, so dumpFrameHeader() reads its fields
    // only from packets long enough to hold them.
    const uint8_t type = packet.size() < describedFrame::headerSize ? 0 : packet[0];
    if (type == logPacket::selfDescribingFrame)
    {
        dumpFrameHeader(packet);
        if (const eLogProblem problem = dumpFrameContent(packet, layout))
            return debugTrace("WARNING: %s\nSTATUS: ERROR: parsing of packet terminated...\n", *problem);
    }
    else if (type == logPacket::baseBuffer || type == logPacket::nameBuffer)
    {
        // These two are only named; their contents are not examined, so the status below says
        // nothing about them.
        debugTrace(type == logPacket::baseBuffer ? "LogBaseBuffer\n" : "LogNameBuffer\n");
    }
    else
    {
        return debugTrace("WARNING: wrong magic 0x%02X\n", type);
    }
    debugTrace("STATUS: OKAY\n");
}
