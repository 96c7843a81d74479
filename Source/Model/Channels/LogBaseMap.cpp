// Builds the base map from the log description, and numbers its channels. BaseBuffer.cpp holds the coder.

#include "Model/Channels/LogBaseMap.h"

#include "Common/Crc16.h"
#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Model/Channels/BaseBuffer.h"
#include "Model/Channels/LogMap.h"

#include <algorithm>

namespace
{
// Takes the place of the number of decimals in entries whose radix is 16.
constexpr uint8_t hexadecimalPrecision = 7;
constexpr int fixed8BitAreaSize = 512;

eLogBaseEnum makeEnum(const eParamList& list)
{
    eLogBaseEnum result;
    result.name = list.name;
    // The storage type and the bitfield mark share this byte; a storage without a log type counts
    // as u8.
    result.flags = static_cast<uint8_t>(findLogType(list.storage).value_or(eLogType::u8));
    if (list.bitfield)
        result.flags |= eLogBaseEnum::bitfieldFlag;
    for (const eParamListEntry& entry : list.entries)
        result.items.push_back({entry.name, entry.value});
    return result;
}

// Inverts the scaling and clamps to what the log type can hold. A value of 20 with offset -40,
// divider 10 and multiplier 1 gives 600. The entry's type, divider, multiplier and offset must be
// set before the call.
int32_t rawLimit(const eLogBaseEntry& entry, double value)
{
    const eLogTypeInfo& type = getLogTypeInfo(entry.type());
    const auto raw = roundTo<int64_t>((value - entry.offset) * entry.divider / entry.multiplier);
    return static_cast<int32_t>(std::clamp(raw, type.rawMin, type.rawMax));
}

// An array becomes a single entry with a count, unlike in the channel table, where each element
// has its own row.
eLogBaseEntry makeEntry(const eChannelDef& channel)
{
    eLogBaseEntry entry;
    entry.name = channel.id;
    entry.displayName = channel.getDisplayName();
    entry.suffix = channel.suffix;
    if (channel.suffix == L".timeout")
        entry.suffixDisplayName = L"Timeout";

    const bool isEnumeration = channel.paramListIndex >= 0;
    const eLogType type = isEnumeration ? eLogType::enumeration : findLogType(channel.storage).value_or(eLogType::u8);
    entry.typeByte = static_cast<uint8_t>(type) | (channel.count != 0 ? eLogBaseEntry::arrayFlag : 0);
    // Means something only when the type is an enumeration; other entries get 0.
    entry.enumIndex = static_cast<uint8_t>(std::max(channel.paramListIndex, 0));
    // The cast loses nothing because build has already had fitsFormat check the count.
    entry.count = static_cast<uint8_t>(std::max(channel.count, 1));
    if (!channel.getUnitName().empty())
        entry.unitId = static_cast<uint8_t>(theUnitRegistry->getUnitId(channel.unitRef.quantity, channel.unitRef.unit));

    entry.divider = saturate<uint16_t>(channel.divider);
    entry.multiplier = channel.multiplier;
    entry.offset = channel.valueOffset;
    entry.rawMin = isEnumeration ? INT32_MIN : rawLimit(entry, channel.defaultGaugeMin);
    entry.rawMax = isEnumeration ? INT32_MAX : rawLimit(entry, channel.defaultGaugeMax);
    entry.precision = channel.radix == 16 ? hexadecimalPrecision : channel.precision;

    // Only the link of element 0 is stored, so the '$' becomes 0.
    wxString firstLink = channel.linkText;
    firstLink.Replace(L"$", L"0");
    entry.link = findVariableLinkIndex(firstLink);
    return entry;
}

// The format counts each of these in one byte.
bool fitsOneByte(size_t count, const wxString& what)
{
    if (count > UINT8_MAX)
        debugWarning("LogBaseBuffer: too many %s (%zu, max %i).", what, count, UINT8_MAX);
    return count <= UINT8_MAX;
}

// Runs before anything is built, since the makers cast counts and indices to one byte without
// looking. The first excess ends the checks. Entries of a list are counted only for bitfields.
bool fitsFormat(const std::vector<eLogGroupDef>& logGroups, const std::vector<eParamList>& paramLists)
{
    // One more prefix than groups is possible: the empty one.
    if (!fitsOneByte(logGroups.size() + 1, "log groups") || !fitsOneByte(paramLists.size(), "paramlists") ||
        !fitsOneByte(theUnitRegistry->xmlNames().size(), "units"))
        return false;

    const auto listFits = [](const eParamList& list) {
        return !list.bitfield || fitsOneByte(list.entries.size(), "bits in " + list.name);
    };
    const auto arrayFits = [](const eChannelDef& channel) {
        return channel.count == 0 || fitsOneByte(channel.count, "elements in " + channel.id);
    };
    const auto groupFits = [&](const eLogGroupDef& group) {
        return fitsOneByte(group.channels.size(), "channels in " + group.name) &&
               std::ranges::all_of(group.channels, arrayFits);
    };
    return std::ranges::all_of(paramLists, listFits) && std::ranges::all_of(logGroups, groupFits);
}

// Covers what identifies the channels and their types, in group order. Scale, unit, limits and
// display names are left out, so changing those does not change the value.
uint16_t computeNamesCrc(const eLogBaseMap& map)
{
    eCrc16 crc;
    crc.updateU16(static_cast<uint16_t>(map.entries.size()));
    for (const eLogBaseGroup& group : map.groups)
    {
        crc.updateString(map.prefixes[group.prefixIndex]);
        for (const eLogBaseEntry& entry : map.entriesOf(group))
        {
            crc.updateByte(entry.typeByte);
            // The type byte says only that it is an enumeration; the flags of its list add the
            // type of the stored value.
            if (entry.type() == eLogType::enumeration)
                crc.updateByte(map.enums[entry.enumIndex].flags);
            crc.updateString(entry.name);
            crc.updateU16(entry.link);
            crc.updateU16(entry.count);
            crc.updateString(entry.suffix);
        }
    }
    return crc.value();
}
}

// Starts from an empty map and fills units, enums, prefixes, groups and entries, then numbers the
// channels and writes the buffer. The numbering needs the enums, and a failure after the first
// check leaves the map partly filled.
bool eLogBaseMap::build(const std::vector<eLogGroupDef>& logGroups, const std::vector<eParamList>& paramLists)
{
    *this = {};
    if (!fitsFormat(logGroups, paramLists))
        return false;

    units = theUnitRegistry->xmlNames();
    // The empty prefix always has index 0, so groups without a prefix find it there.
    prefixes.emplace_back();
    enums.reserve(paramLists.size());
    groups.reserve(logGroups.size());
    size_t entryCount = 0;
    for (const eLogGroupDef& group : logGroups)
        entryCount += group.channels.size();
    entries.reserve(entryCount);
    for (const eParamList& list : paramLists)
        enums.push_back(makeEnum(list));

    for (const eLogGroupDef& group : logGroups)
    {
        // Groups with the same prefix share one index. For a new prefix the search ends at the
        // size of the list, which is the index it gets when appended.
        const auto prefixIndex = static_cast<size_t>(std::ranges::find(prefixes, group.prefix) - prefixes.begin());
        if (prefixIndex == prefixes.size())
            prefixes.push_back(group.prefix);
        // The group is added before its entries, so the current number of entries is the index of
        // its first one.
        groups.push_back({static_cast<uint16_t>(entries.size()), static_cast<uint8_t>(group.channels.size()),
                          static_cast<uint8_t>(prefixIndex), group.name});
        for (const eChannelDef& channel : group.channels)
            entries.push_back(makeEntry(channel));
    }

    if (!assignChannels(false))
        return false;
    namesCrc = computeNamesCrc(*this);
    if (const std::optional<eBytes> uncompressed = writeBaseBuffer(*this))
        buffer = compressBaseBuffer(*uncompressed);
    // An empty buffer stands for failure, whether the writing or the compression gave nothing.
    return !buffer.empty();
}

// The pointer leads into the map's own list and is valid only until the next build; the same holds
// for entriesOf and findEntryInGroup.
const eLogBaseGroup* eLogBaseMap::findGroup(const wxString& name) const
{
    const auto found = std::ranges::find(groups, name, &eLogBaseGroup::name);
    return found == groups.end() ? nullptr : &*found;
}

std::span<const eLogBaseEntry> eLogBaseMap::entriesOf(const eLogBaseGroup& group) const
{
    return std::span{entries}.subspan(group.firstEntry, group.entryCount);
}

const eLogBaseEntry* eLogBaseMap::findEntryInGroup(const wxString& name, const eLogBaseGroup& group) const
{
    const auto candidates = entriesOf(group);
    const auto found = std::ranges::find(candidates, name, &eLogBaseEntry::name);
    return found == candidates.end() ? nullptr : &*found;
}

// An enumeration has no width of its own, so the type of its list decides.
uint8_t eLogBaseMap::getSpaceClass(const eLogBaseEntry& entry) const
{
    const eLogType type = entry.type() == eLogType::enumeration ? enums[entry.enumIndex].type() : entry.type();
    return getLogTypeInfo(type).spaceClass;
}

// Counts the ids per class first, then hands them out in entry order. On failure the layout and
// the entries stay as they were.
bool eLogBaseMap::assignChannels(bool fixed8BitArea)
{
    std::array<int, channelClass::count> ids{};
    for (const eLogBaseEntry& entry : entries)
        ids[getSpaceClass(entry)] += entry.count * idsPerChannel(getSpaceClass(entry));

    // The exchange reserves the whole fixed area while comparing the real need: 300 8-bit ids
    // still put the next class at 512, and 600 fail.
    if (fixed8BitArea && std::exchange(ids[channelClass::bits8], fixed8BitAreaSize) > fixed8BitAreaSize)
        return false;
    const std::optional<eChannelLayout> boundaries = eChannelLayout::fromIdCounts(ids);
    if (!boundaries)
        return false;
    layout = *boundaries;

    eChannelSpace next{{0, layout.firstU8x16Id, layout.first32BitId, layout.first16BitId}};
    for (eLogBaseEntry& entry : entries)
    {
        const uint8_t spaceClass = getSpaceClass(entry);
        entry.firstChannel = next[spaceClass];
        // An array takes consecutive ids from its first channel on: three 32-bit elements starting
        // at 600 move the next one to 606.
        next[spaceClass] += entry.count * idsPerChannel(spaceClass);
    }
    return true;
}
