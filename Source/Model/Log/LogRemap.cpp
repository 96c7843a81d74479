/*
 * Builds the table that translates a log's channel ids into the client's, matching by name because
 * the ids can differ between the two. Channels of the base map are matched by group and entry. The
 * user's channels are matched by the names that parseLogNamePacket() takes from the log, where a
 * name's place among those of its kind tells its slot. Whatever finds no equal counterpart stays
 * at droppedChannel. The trace records the matches and most failures.
 */
#include "Model/Log/LogRemap.h"

#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogPackets.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr const char* userGroupName = "Custom";
constexpr const char* separatorLine = "---------------------------------------------\n";

// Where a base map keeps the user's channels of one kind: an entry in the user group, and the
// space class that it must have.
struct ePool
{
    const char* entryName;
    uint8_t spaceClass;
};

// By name kind, less one.
constexpr ePool pools[unifiedClassCount] = {{"unified8Channels$", channelClass::bits8},
                                            {"unified16Channels$", channelClass::bits16},
                                            {"unified32Channels$", channelClass::bits32}};

void mapEntry(eLogRemap& remap, const eLogBaseMap& log, const eLogBaseEntry& entry, const eLogBaseGroup& clientGroup)
{
    const eLogBaseMap& client = theLogMap->baseMap;
    const eLogBaseEntry* match = client.findEntryInGroup(entry.name, clientGroup);
    if (!match)
        return debugTrace("entry id '%ls' not found in group '%ls'\n", entry.name, clientGroup.name);

    const uint8_t spaceClass = log.getSpaceClass(entry);
    // The ids that a channel takes depend on its space class, so a mere match of names is not
    // enough.
    if (entry.typeByte != match->typeByte || spaceClass != client.getSpaceClass(*match))
        return debugTrace("entry id '%ls' found in group '%ls', but has different type (%i vs %i)\n", entry.name,
                          clientGroup.name, entry.typeByte, match->typeByte);
    // Two linked entries that point to different things are not the same channel, even under one
    // name. The ids stay dropped, without a line in the trace.
    if (entry.isLinked() && match->isLinked() && (entry.link != match->link || entry.suffix != match->suffix))
        return;

    // When the log has more items than the client, the surplus stays dropped. Only the first id of
    // each channel is mapped: with a step of 2, three items at 100 and 200 give 100 to 200, 102 to
    // 202 and 104 to 204.
    const int count = std::min(entry.count, match->count);
    const int step = idsPerChannel(spaceClass);
    for (int i = 0; i < count; ++i)
        remap[entry.firstChannel + i * step] = static_cast<uint16_t>(match->firstChannel + i * step);
    debugTrace("remap id %ls identity %i items, %i -> %i\n", entry.name, count, entry.firstChannel,
               match->firstChannel);
}

eLogRemap mapGroups(const eLogBaseMap& log, bool withUserGroup)
{
    debugTrace(separatorLine);
    debugTrace("baseBuffer:\n");
    eLogRemap remap;
    // The whole table is filled first, so ids that no entry reaches are marked as dropped.
    remap.fill(droppedChannel);
    for (const eLogBaseGroup& group : log.groups)
    {
        // The user group's entries are only pools of slots. When names are at hand, they decide
        // what a slot holds, so a match by position is left out.
        if (!withUserGroup && group.name == userGroupName)
            continue;
        const eLogBaseGroup* clientGroup = theLogMap->baseMap.findGroup(group.name);
        if (!clientGroup)
        {
            debugTrace("group '%ls' not found\n", group.name);
            continue;
        }
        for (const eLogBaseEntry& entry : log.entriesOf(group))
            mapEntry(remap, log, entry, *clientGroup);
    }
    return remap;
}

// The log's id of a user's channel; nothing when the log has no such slot.
std::optional<int> findLogId(const eLogBaseMap& log, const eUberNameEntry& name)
{
    // The kind counts from 1 and must be a unified class, or the index is out of range;
    // parseLogNamePacket() lets no other kind through.
    const ePool& pool = pools[name.kind - 1];
    const size_t slot = name.slots[name.kind - 1];
    const eLogBaseGroup* group = log.findGroup(userGroupName);
    const eLogBaseEntry* entry = group ? log.findEntryInGroup(pool.entryName, *group) : nullptr;
    if (!entry || slot >= entry->count || log.getSpaceClass(*entry) != pool.spaceClass)
        return std::nullopt;
    // Slot 3 of a pool that starts at 500 with two ids per channel is 506.
    return entry->firstChannel + static_cast<int>(slot) * idsPerChannel(pool.spaceClass);
}

// The name finds the client's channel and the slot finds the log's, so a channel keeps its data
// when its slot differs between the two. The kinds must agree, since they decide the width.
void mapUserChannel(eLogRemap& remap, const eLogBaseMap& log, const eUberNameEntry& name)
{
    const std::vector<eUberNameEntry>& clientNames = theUberBuffer->unifiedNames();
    const auto match = std::ranges::find(clientNames, name.name, &eUberNameEntry::name);
    if (match == clientNames.end())
        return debugTrace("name '%ls' NOT found\n", name.name);
    if (match->kind != name.kind)
        return debugTrace("name '%ls' found, but has different type (%i vs %i)\n", name.name, name.kind, match->kind);

    // A name whose slot the log's base map does not have changes nothing in the table.
    if (const std::optional<int> logId = findLogId(log, name))
    {
        remap[*logId] = theUberBuffer->getUnifiedChannelId(*match);
        debugTrace("name '%ls' found: file:%i -> cl:%i\n", name.name, *logId, remap[*logId]);
    }
}
}

eLogRemap makeIdentityRemap()
{
    eLogRemap remap;
    std::iota(remap.begin(), remap.end(), 0);
    return remap;
}

std::optional<std::vector<eUberNameEntry>> parseLogNamePacket(eByteSpan packet)
{
    eByteReader in{packet};
    in.seek(logPacket::sizeOffset);
    const size_t size = in.u16();
    in.skip(6);
    size_t records = 0;
    for (size_t i = 0; i < unifiedClassCount; ++i)
        records += in.u16();
    in.skip(4);
    const size_t enumerationsSize = in.u16();
    in.skip(2);
    const size_t namesSize = in.u16();
    in.skip(2 + records * eUnifiedChannel::encodedSize + enumerationsSize);
    eByteSpan area = in.bytes(namesSize);
    // The name area must end within the size field, and that within the packet. The test comes
    // before the area is used.
    if (in.overran() || in.position() > size || size > packet.size())
        return std::nullopt;

    std::vector<eUberNameEntry> names;
    eUnifiedCounts slots{};
    while (!area.empty())
    {
        std::optional<eUberNameEntry> entry = parseNameEntry(area);
        if (!entry)
            return std::nullopt;
        area = area.subspan(entry->encodedLength);
        // Names of other kinds are stepped over and take no slot.
        if (!isUnifiedClass(entry->kind))
            continue;
        // The entry gets the counts from before its own is added, so slots start at 0. For kinds
        // 1, 3 and 1, the third entry sees one earlier name of kind 1 and gets slot 1 there.
        entry->slots = slots;
        ++slots[entry->kind - 1];
        names.push_back(std::move(*entry));
    }
    return names;
}

eLogRemap makeLogRemap(const eLogBaseMap& log, const std::vector<eUberNameEntry>& userNames)
{
    // This must come first, because it fills the whole table; the names then add the user's
    // channels.
    eLogRemap remap = mapGroups(log, false);
    debugTrace(separatorLine);
    debugTrace("nameBuffer:\n");
    for (const eUberNameEntry& name : userNames)
        mapUserChannel(remap, log, name);
    debugTrace(separatorLine);
    return remap;
}

eLogRemap makeLogRemapWithoutNames(const eLogBaseMap& log)
{
    // With no names to go by, the user group is matched like the others, slot by slot.
    return mapGroups(log, true);
}
