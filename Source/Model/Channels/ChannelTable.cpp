// Numbers the channels of all log groups into the channel table.

#include "Common/Text.h"
#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogRequestBlock.h"

#include <algorithm>
#include <numeric>

namespace
{
// A reference in the device has ten bits for an 8-bit channel, and ten for all the wider ones.
constexpr int idsPerArea = 1024;
// From this configuration version on, the 8-bit ids and the wider ones are limited to idsPerArea
// each; before it only the total counts.
constexpr int firstVersionWithTwoAreas = 73;
constexpr int graphColourCount = 8;

struct eClientChannel
{
    const char* name;
    const char* type;
    const char* unit;
    int divider;
    uint8_t precision;
};

// Each row must have a 16-bit type, because computeClassBoundaries counts one 16-bit id per row.
// The divider turns raw values into the unit: a raw 2500 in cl.kilobytesPerSecond reads as 2.500.
constexpr eClientChannel clientChannels[] = {
    {"cl.timeSlip", "s16", "s", ticksPerSecond, 3},
    {"cl.packetsPerFrame", "u16", "", 1, 0},
    {"cl.bytesPerFrame", "u16", "B", 1, 0},
    {"cl.kilobytesPerSecond", "u16", "kB", 1000, 3},
    {"cl.condition", "u16", "", 1, 0},
    {"cl.sequence", "u16", "", 1, 0},
    {"cl.sample", "u16", "", 1, 0},
};

// Of several names for one field, the first that the description has counts.
constexpr std::pair<uint16_t eWellKnownChannels::*, const char*> wellKnownNames[] = {
    {&eWellKnownChannels::packetsPerFrameId, "cl.packetsPerFrame"},
    {&eWellKnownChannels::bytesPerFrameId, "cl.bytesPerFrame"},
    {&eWellKnownChannels::kilobytesPerSecondId, "cl.kilobytesPerSecond"},
    {&eWellKnownChannels::conditionId, "cl.condition"},
    {&eWellKnownChannels::sequenceId, "cl.sequence"},
    {&eWellKnownChannels::sampleId, "cl.sample"},
    {&eWellKnownChannels::timeSlipId, "cl.timeSlip"},
    {&eWellKnownChannels::boardTemperatureId, "ecu/boardTemperature"},
    {&eWellKnownChannels::maxStackSize8Id, "ecu/maxStackSize8"},
    {&eWellKnownChannels::flashDriveStateId, "logger/flashDrive/state"},
    {&eWellKnownChannels::flashDriveBufferUsageMaxId, "logger/flashDrive/bufferUsageMax"},
    {&eWellKnownChannels::can2ErrorsId, "communication/can2/errors"},
    {&eWellKnownChannels::syncStateId, "trigger/syncState"},
    {&eWellKnownChannels::engineStateId, "engine/state"},
    {&eWellKnownChannels::vehicleSpeedId, "sensors/vehicleSpeed"},
    {&eWellKnownChannels::gpsSpeedId, "gps.speed"},
    {&eWellKnownChannels::gpsSpeedId, "sensors/gps/speed"},
    {&eWellKnownChannels::trackLapId, "ostra.track.lap"},
    {&eWellKnownChannels::trackLapId, "sport/lapNumber"},
};

// A channel that cannot be placed would shift the ids that the configuration tree has already counted on.
bool canBePlaced(const eChannelDef& channel, const wxString& prefix)
{
    // The first rule that is broken is the one reported. An array needs the '$' in its name, and
    // in its id as well unless it has a link, since the mark is where the element number goes.
    const char* problem = nullptr;
    if (!findLogType(channel.storage) || channel.isEnumeration)
        problem = "%ls: Attribute 'type' is not a log type.";
    else if (channel.count != 0 && channel.linkText.empty() && !channel.id.Contains("$"))
        problem = "%ls: Attribute 'id' should contain '$' character.";
    else if (channel.count != 0 && !channel.name.Contains("$"))
        problem = "%ls: Attribute 'name' should contain '$' character.";

    if (problem)
        debugWarning(problem, prefix + channel.id);
    return !problem;
}

// Names count the elements from 1, links from 0.
void makeArrayElement(eChannelDef& channel, int index)
{
    // Thousands of elements: not through the toolkit's formatting, nor its search for a string.
    const auto replaceMark = [](wxString& text, const wxString& number) {
        // The search goes on behind the inserted number, so several marks in one text are all
        // replaced.
        for (size_t at = text.find(L'$'); at != wxString::npos; at = text.find(L'$', at + number.size()))
            text.replace(at, 1, number);
    };
    const wxString fromOne{std::to_wstring(index + 1)};
    for (wxString* text : {&channel.fullId, &channel.id, &channel.name, &channel.displayText})
        replaceMark(*text, fromOne);
    const wxString fromZero{std::to_wstring(index)};
    for (wxString* text : {&channel.displayName, &channel.linkText})
        replaceMark(*text, fromZero);

    channel.arrayIndex = index;
    channel.color = index % graphColourCount;
    // Only the first element keeps the count, so the length of an array can be read there and the
    // others look like single channels.
    if (index > 0)
        channel.count = 0;
}

// An empty link is normal and passes without a warning; only a text that leads nowhere is
// reported.
void resolveLink(eChannelDef& channel)
{
    channel.link = findVariableLinkIndex(channel.linkText);
    if (channel.link == noLink && !channel.linkText.empty())
        debugWarning("%ls: Link '%ls' not found.", channel.fullId, channel.linkText);
}

// Fills a table row that no channel starts at. The id in the name keeps the names of the
// placeholders distinct.
void makePlaceholder(eChannelDef& channel, size_t id)
{
    channel.id = channel.fullId = channel.name = channel.displayName = L"placeholder#" + std::to_wstring(id);
    channel.groupName = L"placeholder";
    channel.groupIndex = 0;
    channel.storage = eStorageType::zero;
    channel.typeName = L"zero";
    channel.redline = 50;
    channel.alarmCondition = {};
    channel.color = 6;
}
} // namespace

// The boundaries must be known before channels are placed, and the table with its name index must
// exist before the well-known channels are looked up. A false result from any step ends the
// layout.
bool eLogMap::layoutChannels()
{
    if (!computeClassBoundaries())
        return false;
    buildChannelTable();
    findWellKnownChannels();
    return baseMap.build(logGroups, paramLists) && computeLocationsAndGroupOrder();
}

// Counts the ids each class needs and derives the boundaries from them. They are stored only after
// every check has passed, so a failure leaves the former layout in place.
bool eLogMap::computeClassBoundaries()
{
    std::array<int, channelClass::count> ids{};
    for (const eLogGroupDef& group : logGroups)
    {
        for (const eChannelDef& channel : group.channels)
        {
            if (!canBePlaced(channel, group.prefix))
                return false;
            // A count of 0 still means one channel. An array of 4 channels that take 2 ids each
            // adds 8.
            ids[channel.getSpaceClass()] += std::max(channel.count, 1) * channel.getIdCount();
        }
    }
    ids[channelClass::bits16] += std::size(clientChannels);

    const std::optional<eChannelLayout> boundaries = eChannelLayout::fromIdCounts(ids);
    const bool twoAreas = theMemoryMap->configurationVersion >= firstVersionWithTwoAreas;
    // fromIdCounts limits only the sum. With two areas each side must fit by itself: 600 8-bit ids
    // with 1100 wider ones are refused, as 1100 exceeds 1024. The 8-bit side is measured after
    // rounding up to a multiple of 4.
    if (!boundaries || (twoAreas && std::max<int>(boundaries->firstU8x16Id,
                                                  boundaries->endId - boundaries->firstU8x16Id) > idsPerArea))
    {
        debugWarning("Too many log channels (%i 8-bit ids and %i wider ones, max %i each).", ids[channelClass::bits8],
                     std::reduce(ids.begin() + 1, ids.end()), idsPerArea);
        return false;
    }
    static_cast<eChannelLayout&>(*this) = *boundaries;
    return true;
}

// Copies each declared channel, arrays element by element, to the next free id of its class, then
// adds the client channels and turns the remaining rows into placeholders. Needs the boundaries
// from computeClassBoundaries.
void eLogMap::buildChannelTable()
{
    const bool twoAreas = theMemoryMap->configurationVersion >= firstVersionWithTwoAreas;
    // Clearing first makes every row a fresh one. Rows left from an earlier table would otherwise
    // pass for placed channels.
    channels.clear();
    // The table never ends before endId: without two areas, an endId of 1100 gives 1100 rows and
    // an endId of 900 gives 1024.
    channels.resize(std::clamp<int>(idsPerArea + (twoAreas ? first32BitId : 0), endId, maxChannels));

    eChannelSpace placed;
    int sequenceCounter = 0;
    // The counts in placed are per class and relative to its start; toChannelIds turns them into
    // ids. A channel with several ids fills only its first row, and the others become placeholders
    // below. The returned reference stays valid because the table is not resized again here.
    const auto place = [&](const eChannelDef& declared, int groupIndex) -> eChannelDef& {
        const uint8_t spaceClass = declared.getSpaceClass();
        eChannelDef& channel = channels[toChannelIds(placed)[spaceClass]] = declared;
        placed[spaceClass] += declared.getIdCount();
        channel.groupIndex = static_cast<uint16_t>(groupIndex);
        channel.sequence = sequenceCounter++;
        return channel;
    };

    for (int groupIndex = 0; eLogGroupDef & group : logGroups)
    {
        // Taken before the group's own channels are placed, so it marks where the group begins in
        // each class.
        group.start = placed;
        for (const eChannelDef& declared : group.channels)
        {
            for (int index = 0; index < std::max(declared.count, 1); ++index)
            {
                eChannelDef& channel = place(declared, groupIndex);
                // The element number is put into fullId afterwards, while channelName keeps the
                // '$'.
                channel.fullId = channel.channelName = group.prefix + declared.id;
                channel.clientFlag = group.appendAtEnd;
                if (declared.count != 0)
                    makeArrayElement(channel, index);
                // Must follow makeArrayElement, which puts the element number into the link text.
                resolveLink(channel);
            }
        }
        ++groupIndex;
    }

    // These come after all the groups and belong to the last class, so they do not shift the ids
    // of the described channels.
    for (const eClientChannel& row : clientChannels)
    {
        eChannelDef declared;
        declared.initClientChannel(row.name, row.name, row.unit, row.type, 1, row.divider, row.precision);
        declared.groupName = "Logger";
        declared.clientFlag = true;
        place(declared, findLogGroupIndex(declared.groupName));
    }

    m_idsByName.clear();
    m_idsByName.reserve(channels.size());
    m_lowerNames = {};
    for (uint16_t id = 0; eChannelDef & channel : channels)
    {
        if (channel.storage == eStorageType::undefined)
            makePlaceholder(channel, id);
        channel.channelId = id++;
        // When two channels share a full name, the one with the lower id keeps it.
        m_idsByName.try_emplace(channel.fullId, channel.channelId);
    }

    debugTrace("%d log variables found: %i+%i+%i+%i\n", static_cast<int>(channels.size()), eightBitCount,
               endId - first16BitId, (first16BitId - first32BitId) / idsPerChannel(channelClass::bits32),
               (first32BitId - firstU8x16Id) / idsPerChannel(channelClass::bytes16));
}

bool eLogMap::computeLocationsAndGroupOrder()
{
    channelStorageSize = 0;
    for (eChannelDef& channel : channels)
    {
        // Offsets are a running sum over the table in id order, so each channel begins where the
        // one before it ends.
        channel.offset = channelStorageSize;
        channelStorageSize += channel.getStorageSize();
    }

    groupOrder.resize(logGroups.size());
    std::iota(groupOrder.begin(), groupOrder.end(), 0);
    // Sorts indices and leaves logGroups as it is, because the groupIndex of the channels refers
    // to positions there. Groups with equal names stay in declared order.
    std::ranges::stable_sort(
        groupOrder, [this](int a, int b) { return naturalCompareNoCase(logGroups[a].name, logGroups[b].name) < 0; });

    groupSlotCount = 0;
    // The count follows from the highest slot, not from the number of groups: slots 0, 1 and 5
    // give 6.
    for (const eLogGroupDef& group : logGroups)
        groupSlotCount = std::max(groupSlotCount, group.groupSlot + 1);
    if (groupSlotCount > logGroupSlotCount)
        debugWarning("Too many log group slots (%i, max %i).", groupSlotCount, logGroupSlotCount);
    return groupSlotCount <= logGroupSlotCount;
}

void eLogMap::findWellKnownChannels()
{
    for (const auto& [field, name] : wellKnownNames)
    {
        // A field that already has an id is skipped, which lets the earlier name win. It also
        // means that the fields must be noChannel beforehand to receive ids from a new table.
        if (this->*field == noChannel)
            this->*field = findChannel(name);
    }
}
