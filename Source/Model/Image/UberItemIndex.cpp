// The index of the element items in the working uberBuffer, their names, and the check of an uberBuffer that comes
// from outside.
#include "Model/Image/UberItemIndex.h"

#include "Model/CanFrames/ChannelDecoding.h"
#include "Model/Log/LogStore.h"

#include <algorithm>

eUberItemIndex::eUberItemIndex(eUberRegionTable& table, eUberBytes& bytes, eUnifiedPools& pools)
    : m_table{table}, m_bytes{bytes}, m_pools{pools}
{
}

bool eUberItemIndex::validateImage(eByteSpan image, wxString* error) const
{
    // The header comes first, since the later checks find their regions through it. Each check
    // runs only if those before it found nothing, and the working index is not touched.
    wxString problem = m_table.findHeaderError(image);
    if (problem.empty())
        problem = eUberIndex{image, m_table.arrays(), {}, eUberIndex::eNames::ofChannels}.error;
    if (problem.empty())
        problem = m_pools.findPoolError(image);
    if (error)
        *error = problem;
    return problem.empty();
}

void eUberItemIndex::postOpenProject()
{
    // The pools get their names in rebuildIndex, so the ranges can only be refreshed after it.
    rebuildIndex();
    m_pools.refreshUnifiedRanges();
    theLogStore->refreshSampleTypes();
}

wxString eUberItemIndex::rebuildIndex()
{
    // The old layout is moved out for its room, so m_layout must not be used until the new one is
    // moved in below.
    eUberIndex index{m_bytes.window(), m_table.arrays(), std::move(m_layout), eUberIndex::eNames::ofChannels,
                     m_pools.takeNameRoom()};
    m_table.takeCounts(index.arrays);
    m_layout = std::move(index.layout);
    m_pools.rebuildNamePools(std::move(index.names));
    // Comes last because it needs the counts, the layout and the pools that were just set.
    findFloatChannels();
    // With an error, the items before the faulty one have still been taken over.
    return index.error;
}

void eUberItemIndex::findFloatChannels()
{
    m_floatChannels.clear();
    const eUberArray& array = m_table.findUberArray("CanbusReceiveChannels");
    // Negative when the array is not declared: findUberArray then returns an empty one.
    if (array.firstLayoutIndex < 0)
        return;
    for (int item = 0; item < array.itemCount; ++item)
    {
        const eByteSpan record = itemBytes(array, item);
        // The size is tested first, as a record may end before the flag.
        if (record.size() <= receiveChannelField::isFloat || record[receiveChannelField::isFloat] == 0)
            continue;
        const eUberNameEntry entry = readItemNameEntry(array.firstLayoutIndex + item);
        // The kind must be a unified class before it may index `slots`, and a slot beyond the
        // pool's maximum is passed over.
        if (!isUnifiedClass(entry.kind) || entry.slots[entry.kind - 1] >= m_pools.pool(entry.kind).maximum)
            continue;
        const uint16_t id = m_pools.getUnifiedChannelId(entry);
        // Grows to the highest id found: id 5 in an empty vector makes six entries, of which 0 to
        // 4 are false. Ids beyond the end count as false in hasNoValueMarker.
        if (id >= m_floatChannels.size())
            m_floatChannels.resize(id + 1);
        m_floatChannels[id] = true;
    }
}

const eUberItemLayout& eUberItemIndex::itemLayout(const eUberArray& array, int item) const
{
    // With firstLayoutIndex 10, item 3 has record 13. at() throws when there is no such record, as
    // after clearIndex.
    return m_layout.at(array.firstLayoutIndex + item);
}

int32_t eUberItemIndex::itemAddress(const eUberArray& array, int item) const
{
    return uberAddress(array.settingsRegion, itemLayout(array, item).start[array.settingsRegion]);
}

eMutableByteSpan eUberItemIndex::itemBytes(const eUberArray& array, int item) const
{
    return bytesOf(array.firstLayoutIndex + item, array.settingsRegion);
}

eMutableByteSpan eUberItemIndex::bytesOf(int layoutIndex, uint8_t region) const
{
    const eMutableByteSpan bytes = m_bytes.regionBytes(region);
    const size_t start = m_layout.at(layoutIndex).start[region];
    const size_t length = eUberIndex::lengthIn(m_layout, layoutIndex, region);
    // The layout can be older than the bytes between a change and the next rebuildIndex; a range
    // that no longer fits gives no bytes.
    if (start + length > bytes.size())
        return {};
    return bytes.subspan(start, length);
}

wxString eUberItemIndex::readItemName(int layoutIndex) const
{
    return decodeNameEntry(bytesOf(layoutIndex, N_TypesNames));
}

eUberNameEntry eUberItemIndex::readItemNameEntry(int layoutIndex) const
{
    const eUberItemLayout& item = m_layout.at(layoutIndex);
    // Bytes that cannot be parsed give a default entry, whose name and slots are still filled in
    // below.
    eUberNameEntry entry = parseNameEntry(bytesOf(layoutIndex, N_TypesNames)).value_or(eUberNameEntry{});
    entry.name = readItemName(layoutIndex);
    entry.slots = item.channelsBefore;
    if (isUnifiedClass(entry.kind))
        entry.channel = eUnifiedChannel::decode(bytesOf(layoutIndex, unifiedRegion(entry.kind)));
    return entry;
}

std::span<const eUberArray> eUberItemIndex::arraysUpTo(const eUberArray& array) const
{
    // The position follows from the address, so `array` must be an element of the table's own
    // vector, not a copy.
    return std::span{m_table.arrays()}.first(&array - m_table.arrays().data() + 1);
}

bool eUberItemIndex::insertItemName(uint8_t kind, uint8_t extra, const wxString& name, const eUberArray& array)
{
    // The names of all arrays share one region in array order, so the sum is the end of this
    // array's names: with 20, 0 and 12 bytes, a name for the third array goes to 32.
    size_t offset = 0;
    for (const eUberArray& each : arraysUpTo(array))
        offset += each.nameBytes;

    const auto entry = encodeNameEntry(kind, extra, name);
    if (!entry || !m_bytes.uberInsert(N_TypesNames, offset, entry->size(), entry->data()))
        return false;
    // Counted only once the bytes are in, so that the next insertion finds the right offset. The
    // layout does not follow until rebuildIndex.
    m_table.addNameBytes(array, entry->size());
    return true;
}

bool eUberItemIndex::insertUnifiedChannel(uint8_t unifiedClass, const eUnifiedChannel& channel, const eUberArray& array)
{
    // The class is tested first because it selects the pool and indexes the counts.
    if (!isUnifiedClass(unifiedClass) || m_pools.isPoolFull(unifiedClass))
        return false;
    // Counts the channels up to the end of this array: after 5 of them the new record goes to slot
    // 5, and channels of later arrays move up.
    size_t slot = 0;
    for (const eUberArray& each : arraysUpTo(array))
        slot += each.channelCounts[unifiedClass - 1];

    const auto record = channel.encode();
    if (!m_bytes.uberInsert(unifiedRegion(unifiedClass), slot * record.size(), record.size(), record.data()))
        return false;
    m_table.addChannel(array, unifiedClass);
    return true;
}

eUberItemIndex::eCheckpoint eUberItemIndex::checkpoint() const
{
    // The counts are saved with the bytes because insertion offsets are computed from them. Layout
    // and pools are not part of a checkpoint.
    return {{m_bytes.image().begin(), m_bytes.image().end()}, m_table.arrays()};
}

void eUberItemIndex::rollBack(const eCheckpoint& checkpoint)
{
    m_bytes.restoreImage(checkpoint.image);
    // The arrays must still be those of the checkpoint: their entries are overwritten whole, not
    // just their counts.
    m_table.takeCounts(checkpoint.arrays);
}
