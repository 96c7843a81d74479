/*
 * Splices bytes into and out of the packed regions of one item. Records have a fixed size and are
 * found by index, encoded names vary in length and are found by summing, and each unified class
 * has a region of its own in which an entry's slot gives the place. An edit therefore reads
 * offsets and slots from the old entries first, changes the bytes, then updates the entry list and
 * has the item recount it. Inserting and replacing encode the name before they change anything,
 * and moving is a removal followed by an insertion.
 */
#include "Model/CanFrames/ReceiveChannelList.h"

#include "Model/Image/UberRegions.h"

#include <algorithm>

// The item is held by reference and must outlive this object. Both sizes are read once, here.
eCanbusReceiveChannelList::eCanbusReceiveChannelList(eUberItem& item)
    : m_item{item}, m_recordSize{item.array->elementSize}, m_stateSize{item.array->stateSize}
{
}

eMutableByteSpan eCanbusReceiveChannelList::record(int index)
{
    // `index` must be below count(). The span points into the item's bytes, so it must not be used
    // after a call that adds or removes records.
    return eMutableByteSpan{m_item.data()}.subspan(static_cast<size_t>(index) * m_recordSize, m_recordSize);
}

eByteSpan eCanbusReceiveChannelList::record(int index) const
{
    return eByteSpan{m_item.data()}.subspan(static_cast<size_t>(index) * m_recordSize, m_recordSize);
}

// With encoded lengths 5, 7 and 4, entry 2 begins at 12. An index at or past the end gives the
// total length, which is where an appended name would go.
size_t eCanbusReceiveChannelList::nameOffset(int index) const
{
    size_t offset = 0;
    for (int k = 0; k < index && k < std::ssize(m_item.names); ++k)
        offset += m_item.names[static_cast<size_t>(k)].encodedLength;
    return offset;
}

void eCanbusReceiveChannelList::insertUnified(uint8_t kind, size_t slot, const eUnifiedChannel& channel)
{
    eBytes& records = m_item.regions[unifiedRegion(kind)];
    const auto encoded = channel.encode();
    // A slot past the last record appends instead of running over the end.
    const size_t at = std::min(slot * eUnifiedChannel::encodedSize, records.size());
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), encoded.begin(), encoded.end());
}

void eCanbusReceiveChannelList::eraseUnified(uint8_t kind, size_t slot)
{
    eBytes& records = m_item.regions[unifiedRegion(kind)];
    const size_t at = slot * eUnifiedChannel::encodedSize;
    // Erases only a record that lies wholly inside the region; otherwise the region stays as it
    // is.
    if (at + eUnifiedChannel::encodedSize <= records.size())
        records.erase(records.begin() + static_cast<std::ptrdiff_t>(at),
                      records.begin() + static_cast<std::ptrdiff_t>(at + eUnifiedChannel::encodedSize));
}

bool eCanbusReceiveChannelList::insertChannel(int index, eByteSpan bytes, const eUberNameEntry& entry)
{
    const int n = count();
    // Appending is separate because the code below takes its slot from the entry now at `index`,
    // and at the end there is none.
    if (index >= n)
        return appendChannel(bytes, entry) >= 0;
    index = std::max(index, 0);
    if (bytes.size() != m_recordSize)
        return false;

    // Encoded ahead of the first change, so that a refused name leaves the item untouched.
    std::optional<eBytes> encoded;
    if (hasNames())
    {
        encoded = encodeNameEntry(entry.kind, entry.extra, entry.name);
        if (!encoded)
            return false;
    }
    eBytes& data = m_item.data();
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(index) * m_recordSize), bytes.begin(),
                bytes.end());
    m_item.itemCount = n + 1;
    m_item.state().resize(static_cast<size_t>(n + 1) * m_stateSize, 0);
    if (!hasNames())
        return true;

    // The entry now at `index` knows the slot for every class, and the new channel takes that
    // place in its own class. This and nameOffset must be used before the entry list grows, which
    // shifts the entries and can invalidate the reference.
    const eUberNameEntry& next = m_item.names[static_cast<size_t>(index)];
    if (isUnifiedClass(entry.kind))
        insertUnified(entry.kind, next.slots[entry.kind - 1], entry.channel);
    const size_t at = nameOffset(index);
    names().insert(names().begin() + static_cast<std::ptrdiff_t>(at), encoded->begin(), encoded->end());

    eUberNameEntry& inserted = *m_item.names.insert(m_item.names.begin() + index, entry);
    inserted.encodedLength = encoded->size();
    // The caller's length and counts are replaced by ones derived from the new encoding and the
    // kind. Later entries of the same class now lie one record further on, hence the recount.
    inserted.counts = {};
    if (isUnifiedClass(inserted.kind))
        inserted.counts[inserted.kind - 1] = 1;
    m_item.recountNameEntries();
    return true;
}

int eCanbusReceiveChannelList::appendChannel(eByteSpan bytes, const eUberNameEntry& entry)
{
    if (bytes.size() != m_recordSize)
        return -1;
    // The name goes first: a length of 0 means it was refused, and the function leaves before a
    // record is added.
    const size_t nameBytes = hasNames() ? appendNameEntry(names(), entry.kind, entry.extra, entry.name) : 0;
    if (hasNames() && nameBytes == 0)
        return -1;
    const int index = count();
    eByteWriter{m_item.data()}.bytes(bytes);
    m_item.itemCount = index + 1;
    m_item.state().resize(static_cast<size_t>(index + 1) * m_stateSize, 0);
    if (!hasNames())
        return index;

    eUberNameEntry& added = m_item.names.emplace_back(entry);
    added.encodedLength = nameBytes;
    added.counts = {};
    if (isUnifiedClass(added.kind))
    {
        added.counts[added.kind - 1] = 1;
        // The class's channel count serves as the slot behind its last record, so it is read
        // before the new entry is counted.
        insertUnified(added.kind, m_item.channelCounts[added.kind - 1], added.channel);
    }
    m_item.countLastNameEntry();
    return index;
}

void eCanbusReceiveChannelList::removeChannel(int index)
{
    if (index < 0 || index >= count())
        return;
    eBytes& data = m_item.data();
    const size_t at = static_cast<size_t>(index) * m_recordSize;
    data.erase(data.begin() + static_cast<std::ptrdiff_t>(at),
               data.begin() + static_cast<std::ptrdiff_t>(std::min(at + m_recordSize, data.size())));
    m_item.itemCount = count() - 1;
    m_item.state().resize(static_cast<size_t>(count()) * m_stateSize);
    if (!hasNames() || index >= std::ssize(m_item.names))
        return;

    // This reference supplies the slot and the encoded length for the erasures below, so the entry
    // itself is removed only after them.
    const eUberNameEntry& entry = m_item.names[static_cast<size_t>(index)];
    if (isUnifiedClass(entry.kind))
        eraseUnified(entry.kind, entry.slots[entry.kind - 1]);
    const size_t nameAt = std::min(nameOffset(index), names().size());
    names().erase(names().begin() + static_cast<std::ptrdiff_t>(nameAt),
                  names().begin() +
                      static_cast<std::ptrdiff_t>(std::min(nameAt + entry.encodedLength, names().size())));
    m_item.names.erase(m_item.names.begin() + index);
    m_item.recountNameEntries();
}

bool eCanbusReceiveChannelList::replaceChannel(int index, eByteSpan bytes, const eUberNameEntry& entry)
{
    if (index < 0 || index >= count() || bytes.size() != m_recordSize)
        return false;
    std::optional<eBytes> encoded;
    if (hasNames())
    {
        encoded = encodeNameEntry(entry.kind, entry.extra, entry.name);
        if (!encoded)
            return false;
    }
    // The record is overwritten in place, so neither the item count nor the state bytes change.
    std::ranges::copy(bytes, record(index).begin());
    if (!hasNames())
        return true;

    eUberNameEntry& old = m_item.names[static_cast<size_t>(index)];
    if (isUnifiedClass(old.kind))
        eraseUnified(old.kind, old.slots[old.kind - 1]);
    if (isUnifiedClass(entry.kind))
    {
        // The old entry holds a slot for each class, so this works when the width changes too: an
        // 8-bit channel turned 16-bit leaves the first region and enters the second at the place
        // its position calls for. With the same class it returns to the slot just emptied.
        insertUnified(entry.kind, old.slots[entry.kind - 1], entry.channel);
    }
    const size_t at = nameOffset(index);
    // The old encoding is cut out by its own length, as the new name may be longer or shorter.
    // `old` must stay intact until this is done.
    names().erase(names().begin() + static_cast<std::ptrdiff_t>(at),
                  names().begin() + static_cast<std::ptrdiff_t>(at + old.encodedLength));
    names().insert(names().begin() + static_cast<std::ptrdiff_t>(at), encoded->begin(), encoded->end());

    // The same channel, edited: the uses of the channel that it was loaded as follow it.
    eUberNameEntry copy = entry;
    copy.encodedLength = encoded->size();
    copy.counts = {};
    if (isUnifiedClass(copy.kind))
        copy.counts[copy.kind - 1] = 1;
    copy.pending = old.pending;
    copy.loadedClass = old.loadedClass;
    copy.loadedSlot = old.loadedSlot;
    old = std::move(copy);
    m_item.recountNameEntries();
    return true;
}

void eCanbusReceiveChannelList::moveChannel(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= count() || to >= count())
        return;
    // Real copies are needed, because removing the channel shifts or destroys what a span or
    // reference would point to.
    const eBytes bytes(record(from).begin(), record(from).end());
    const eUberNameEntry entry = hasNames() ? m_item.names[static_cast<size_t>(from)] : eUberNameEntry{};
    removeChannel(from);
    // `to` is the index after the removal. Moving 1 to 3 among four channels leaves three, so
    // insertChannel sees 3 >= 3 and appends.
    insertChannel(to, bytes, entry);
}

void eCanbusReceiveChannelList::appendRecord(eByteSpan bytes)
{
    // A record that is too long is cut here, and the resize below fills a short one with zeros.
    eByteWriter{m_item.data()}.bytes(bytes.first(std::min(bytes.size(), m_recordSize)));
    // count() is still the old number on this line, hence the + 1; in the state resize below it
    // already includes the new record.
    m_item.data().resize(static_cast<size_t>(count() + 1) * m_recordSize, 0);
    m_item.itemCount = count() + 1;
    m_item.state().resize(static_cast<size_t>(count()) * m_stateSize, 0);
}

void eCanbusReceiveChannelList::removeRecord(int index)
{
    removeChannel(index);
}

bool eCanbusReceiveChannelList::isConsistent() const
{
    if (m_item.data().size() != static_cast<size_t>(count()) * m_recordSize)
        return false;
    if (!hasNames())
        return true;
    if (std::ssize(m_item.names) != count())
        return false;
    eByteSpan unread = m_item.regions[N_TypesNames];
    // Running counts per class, which rebuild each entry's slot from the order of the entries
    // alone.
    eUnifiedCounts counts{};
    for (const eUberNameEntry& entry : m_item.names)
    {
        // The names are parsed one after another, so each entry must start exactly where the one
        // before it ended.
        const std::optional<eUberNameEntry> decoded = parseNameEntry(unread);
        if (!decoded || decoded->name != entry.name || decoded->kind != entry.kind ||
            decoded->encodedLength != entry.encodedLength)
            return false;
        unread = unread.subspan(decoded->encodedLength);
        if (isUnifiedClass(entry.kind))
        {
            const eByteSpan records = m_item.regions[unifiedRegion(entry.kind)];
            // The count before the increment is this entry's slot: the third 16-bit channel is
            // compared with record 2 of its region.
            const size_t at = counts[entry.kind - 1]++ * eUnifiedChannel::encodedSize;
            if (at + eUnifiedChannel::encodedSize > records.size() ||
                eUnifiedChannel::decode(records.subspan(at)) != entry.channel)
                return false;
        }
    }
    // Catches unified records left over that no entry accounts for.
    for (uint8_t kind = nameKind::x8; kind <= nameKind::x32; ++kind)
        if (m_item.regions[unifiedRegion(kind)].size() != counts[kind - 1] * eUnifiedChannel::encodedSize)
            return false;
    // Bytes remaining after the last entry also make the item inconsistent.
    return unread.empty();
}
