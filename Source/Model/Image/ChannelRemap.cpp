/*
 * Renumbers channels through two tables that mirror each other, from old id to new and from new id
 * to old. They start as the identity and are then changed by mapping single ids or whole ranges.
 * References in the image go through the forward table. What is kept per channel, such as log
 * rates, display settings and samples, goes through the backward one, because each new place has
 * to fetch from its old one. remapAll covers the image and the log rates; moveChannelData is a
 * separate call for the rest.
 */
#include "Model/Image/ChannelRemap.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Log/LogStore.h"

#include <algorithm>
#include <numeric>

namespace
{
// Table entries that are no channel.
constexpr uint16_t created = 33333;
// Both marks must stay at or above maxChannels, since a comparison with it is what tells an id
// from a mark. In m_forward this one means that the channel is gone, in m_backward that the slot
// has no channel now.
constexpr uint16_t vanished = 44444;

constexpr eLogFrequencyPair newChannelFrequencies{eLogFrequency::hz10, eLogFrequency::hz10};

// Lists each slot up to the pool's maximum, used or not, so slots that fell empty are handled too.
std::vector<uint16_t> poolChannels()
{
    std::vector<uint16_t> ids;
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
    {
        const eUnifiedPool& pool = theUberBuffer->pool(unifiedClass);
        for (size_t slot = 0; slot < pool.maximum; ++slot)
            ids.push_back(pool.channelId(slot));
    }
    return ids;
}

// The device form of a reference says whether the channel is signed, which an edit can change without moving it.
bool isUnified(uint32_t reference)
{
    return !channelRef::isConstant(reference) && theUberBuffer->isUnifiedChannelDefined(channelRef::id(reference));
}
}

eChannelRemap::eChannelRemap()
{
    std::iota(m_forward.begin(), m_forward.end(), 0);
    m_backward = m_forward;
}

eChannelRemap eChannelRemap::between(const std::vector<eUberNameEntry>& before,
                                     const std::vector<eUberNameEntry>& after)
{
    const auto idOf = [](const eUberNameEntry& entry) { return theUberBuffer->getUnifiedChannelId(entry); };
    eChannelRemap remap;
    // The order of these two loops matters: an id in both lists has to end up as created in
    // m_backward, or the matching below would pass it over.
    for (const eUberNameEntry& entry : before)
        remap.m_forward[idOf(entry)] = remap.m_backward[idOf(entry)] = vanished;
    for (const eUberNameEntry& entry : after)
        remap.m_backward[idOf(entry)] = created;

    const auto match = [&](auto isSame) {
        for (const eUberNameEntry& entry : after)
        {
            const auto old = std::ranges::find_if(before, [&](const eUberNameEntry& each) {
                // Only an old channel without a partner can be taken, and mapChannel removes the
                // mark, so equal names pair off one to one.
                return remap.m_forward[idOf(each)] == vanished && isSame(each, entry);
            });
            if (remap.m_backward[idOf(entry)] == created && old != before.end())
                remap.mapChannel(idOf(*old), idOf(entry));
        }
    };
    // Names go first, and slots serve only what is left. With A at 100 and B at 101 before, B at
    // 100 and C at 101 after, B maps 101 to 100. C finds slot 101 already matched and stays
    // created, and A stays vanished. A alone at 100 that becomes Z at 100 counts as renamed.
    match([](const eUberNameEntry& a, const eUberNameEntry& b) { return a.name == b.name; });
    match([&](const eUberNameEntry& a, const eUberNameEntry& b) { return idOf(a) == idOf(b); });
    return remap;
}

eChannelRemap eChannelRemap::forgettingUnusedSlots()
{
    eChannelRemap remap;
    for (const uint16_t id : poolChannels())
    {
        // Only the forward table changes: references to these ids become deleted, while log rates,
        // display settings and samples stay put.
        if (!theUberBuffer->isUnifiedChannelDefined(id))
            remap.m_forward[id] = vanished;
    }
    return remap;
}

// With start 100, one old id, two new ones and five remaining, 100 vanishes, 100 and 101 are
// created, and 101 to 103 move to 102 to 104. Old 104 is pushed off the end and stays vanished.
// The fills are unchecked: newCount must not exceed remaining, and the range must lie within the
// tables.
void eChannelRemap::shiftRange(size_t start, size_t oldCount, size_t newCount, size_t remaining)
{
    std::fill_n(&m_forward[start], remaining, vanished);
    std::fill_n(&m_backward[start], remaining, vanished);
    std::fill_n(&m_backward[start], newCount, created);
    for (size_t k = 0; k + std::max(oldCount, newCount) < remaining; ++k)
        mapChannel(start + oldCount + k, start + newCount + k);
}

// Two neighbouring ranges change places. With start 10 and counts 2 and 3, 10 and 11 go to 13 and
// 14, and 12 to 14 go to 10 to 12.
void eChannelRemap::exchangeRanges(size_t start, size_t firstCount, size_t secondCount)
{
    for (size_t k = 0; k < firstCount; ++k)
        mapChannel(start + k, start + secondCount + k);
    for (size_t k = 0; k < secondCount; ++k)
        mapChannel(start + firstCount + k, start + k);
}

void eChannelRemap::mapChannel(size_t oldId, size_t newId)
{
    // Only these two entries change, so a caller must map every id it displaces to keep the tables
    // mirrored. An id outside them throws.
    m_forward.at(oldId) = static_cast<uint16_t>(newId);
    m_backward.at(newId) = static_cast<uint16_t>(oldId);
}

uint32_t eChannelRemap::remapRef(uint32_t reference) const
{
    if (channelRef::isConstant(reference))
        return reference;
    const uint16_t id = m_forward[channelRef::id(reference)];
    // The bits above the id survive, so bit 3 of channel 100 (0x130064) moved to channel 200
    // becomes 0x1300C8.
    return id < maxChannels ? (reference & ~channelRef::idMask) | id : channelRef::deleted;
}

bool eChannelRemap::remapField(ePacketBuilder& builder, const eMapItem& item, int32_t address) const
{
    if (const eStructDef* type = item.isStruct() ? item.getStruct() : nullptr)
        return remapStructChannels(builder, *type, address + item.offset);
    if (item.storage != eStorageType::channel)
        return false;

    const uint16_t stored = loadU16(item.getValuePtr(getValuePointer(address)));
    const uint32_t oldReference = decodeChannelRef(stored);
    const uint32_t reference = remapRef(oldReference);
    // A unified channel goes on to the comparison of device forms even if its id stayed, because
    // its signedness may have changed. encodeChannelRef takes the type from theLogMap, which must
    // therefore already describe the new channels.
    if ((reference == oldReference && !isUnified(reference)) || encodeChannelRef(reference) == stored)
        return false;
    item.setRawValueAt(static_cast<int32_t>(reference), address, builder);
    return true;
}

bool eChannelRemap::remapStructChannels(ePacketBuilder& builder, const eStructDef& type, int32_t address) const
{
    bool changed = false;
    // Each field is remapped whatever the earlier ones returned; a short-circuiting test would
    // leave fields out.
    for (const eChannelField& field : type.channelFields())
        changed |= remapField(builder, *field.item, address + field.structOffset);
    return changed;
}

bool eChannelRemap::remapAxis(ePacketBuilder& builder, const eMapTableAxis& axis) const
{
    if (axis.bins() == 0)
        return false;
    const uint32_t reference = remapRef(axis.channelId());
    if (reference == axis.channelId() && !isUnified(reference))
        return false;

    const eMapTable& table = axis.owner();
    const uint8_t* header = table.block() + axis.headerOffset();
    // Read before setChannel, because header points into the table's own block and shows the new
    // value afterwards.
    const uint16_t stored = loadU16(header);
    axis.setChannel(reference);
    if (loadU16(header) == stored)
        return false;
    eUberBuffer::queueItemWrite(builder, static_cast<uint8_t>(uberAddressRegion(table.regionAddress)),
                                uberAddressOffset(table.regionAddress) + table.blockOffset + axis.headerOffset(),
                                {header, sizeof stored});
    return true;
}

bool eChannelRemap::remapTableAxes(ePacketBuilder& builder, const eMapTable& table) const
{
    const bool changed = remapAxis(builder, table.xAxis());
    // remapAxis stands on the left so that the Y axis is done even when the X axis has changed.
    return remapAxis(builder, table.yAxis()) || changed;
}

void eChannelRemap::remapAll(ePacketBuilder& builder) const
{
    for (const eMapVariable& variable : theMemoryMap->variables)
        remapField(builder, variable, 0);
    for (const eMapTable& table : theMemoryMap->tables)
        remapTableAxes(builder, table);
    for (const eUberArray& array : theUberBuffer->arrays())
    {
        if (array.isVariableSize || array.itemCount == 0 || array.elementStruct->channelFields().empty())
            continue;
        for (int item = 0; item < array.itemCount; ++item)
            remapStructChannels(builder, *array.elementStruct, theUberBuffer->itemAddress(array, item));
    }
    theAdapterRegistry->program().remapChannels(*this, builder);
    remapLogWords();
}

void eChannelRemap::remapLogWords() const
{
    auto& frequencies = workingLogSettings().channelFrequencies;
    // A copy is needed because channels can swap places, and a rate might otherwise be read after
    // it was overwritten.
    const auto before = frequencies;
    for (const uint16_t id : poolChannels())
    {
        const uint16_t old = m_backward[id];
        // A moved channel keeps its rates, a created one starts at 10 Hz in both profiles, and an
        // emptied slot is not logged.
        frequencies[id] = old < maxChannels ? before[old] : old == created ? newChannelFrequencies : notLogged;
    }
    if (frequencies != before)
        theUberBuffer->markChannelsMoved();
}

void eChannelRemap::moveChannelData() const
{
    // Only the pools' channels that moved change: each takes the settings its old place had, all read before any is
    // written.
    std::vector<eChannelDef>& channels = theLogMap->channels;
    const std::vector<uint16_t> ids = poolChannels();
    std::vector<std::pair<uint16_t, eChannelDisplaySettings>> settings;
    settings.reserve(ids.size());
    for (const uint16_t id : ids)
    {
        const uint16_t old = m_backward[id];
        // A slot without a predecessor takes the settings of channel 1; using the mark itself as
        // an index would throw.
        if (old != id)
            settings.emplace_back(id, channels.at(old < maxChannels ? old : channelRef::one).getDisplaySettings());
    }
    for (const auto& [id, moved] : settings)
        channels.at(id).setDisplaySettings(moved);

    std::vector<uint16_t> sources(ids.size());
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const uint16_t id = ids[i];
        const uint16_t old = m_backward[id];
        // Samples of another width would be read wrongly.
        const bool keeps =
            old == id || (old < maxChannels && theUberBuffer->unifiedClassOf(old) == theUberBuffer->unifiedClassOf(id));
        // sources runs parallel to ids, and maxChannels stands for no source.
        sources[i] = keeps ? old : static_cast<uint16_t>(maxChannels);
    }
    theLogStore->moveChannelSamples(ids, sources);
}

void eChannelRemap::limitNewChannelLogging(const std::vector<uint16_t>& channels)
{
    eLogRequestBlock& block = workingLogSettings();
    // Each round slows one rate by one step and checks again. Rates already at their channel's
    // minFreq are passed over, and among equals the first found is taken.
    while (!checkLogRequestLimits(block))
    {
        eLogFrequency* fastest = nullptr;
        for (const uint16_t id : channels)
        {
            const eLogFrequency slowest = theLogMap->getChannelDef(id).minFreq;
            for (eLogFrequency& frequency : block.channelFrequencies[id])
            {
                if (frequency < slowest && (!fastest || frequency < *fastest))
                    fastest = &frequency;
            }
        }
        // All the given channels are at their slowest, so the loop gives up even though the
        // request still exceeds its limits.
        if (!fastest)
            return;
        *fastest = logFrequencyFromCode(logFrequencyCode(*fastest) + 1);
        theUberBuffer->markChannelsMoved();
    }
}
