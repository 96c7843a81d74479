/*
 * Holds items outside the image while they are edited: their bytes by region, their decoded names
 * and their channel records. A copy starts with reset, which sets the array that data() and
 * state() go through; then either initNew makes a fresh element, or parseNames decodes region
 * bytes that were filled in. Entries added here pass through addNameEntry, which numbers their
 * channel slots from channelCounts, so a caller that reorders `names` has to recount. The free
 * functions at the end treat a whole set of copies alike.
 */
#include "Model/Image/UberItem.h"

#include "Model/Description/StructDef.h"

void eUberItem::reset(const eUberArray& ofArray, int first, int count)
{
    *this = {};
    // Only the address is kept, so the array must outlive the copy. loadedCount stays 0 until
    // markUberItemsLoaded.
    array = &ofArray;
    firstItem = first;
    itemCount = count;
}

void eUberItem::initNew(uint8_t kind, uint8_t extra, const wxString& name)
{
    itemCount = 1;
    state().assign(array->stateSize, 0);
    data().assign(array->elementSize, 0);
    if (array->elementStruct)
    {
        // The record needs its full size by now: the scope gets a pointer to its bytes, which a
        // later resize could leave dangling.
        const eScratchScope scratch{data().data()};
        array->elementStruct->initInstance({scratchAddress});
    }
    if (array->hasNames)
        setName(kind, extra, name);
}

wxString eUberItem::getName() const
{
    return decodeNameEntry(regions[N_TypesNames]);
}

void eUberItem::setName(uint8_t kind, uint8_t extra, const wxString& name)
{
    replaceFirstNameEntry(kind, extra, name, {});
}

void eUberItem::setNumberName(uint8_t kind, const wxString& name, bool isSigned, int decimalPlaces, uint16_t unitId)
{
    replaceFirstNameEntry(
        kind, 0, name, {isSigned, static_cast<uint8_t>(decimalPlaces), unitId, decimalPlacesScale(decimalPlaces), 0});
}

void eUberItem::replaceFirstNameEntry(uint8_t kind, uint8_t extra, const wxString& name, const eUnifiedChannel& channel)
{
    // Copied before clearNames destroys it, because the link to the loaded channel has to survive
    // the new name.
    const eUberNameEntry previous = names.empty() ? eUberNameEntry{} : names.front();
    itemCount = 1;
    clearNames();
    // clearNames empties the channel records but leaves the name bytes alone.
    regions[N_TypesNames].clear();
    addChannelEntry(kind, name, appendNameEntry(regions[N_TypesNames], kind, extra, name), channel);

    eUberNameEntry& entry = names.front();
    // addChannelEntry takes no `extra` and marks its entry as not pending, so both are set
    // afterwards.
    entry.extra = extra;
    entry.pending = previous.pending;
    entry.loadedClass = previous.loadedClass;
    entry.loadedSlot = previous.loadedSlot;
}

void eUberItem::parseNames(bool pending)
{
    if (!array->hasNames)
        return;
    names.clear();
    channelCounts = {};
    eByteSpan unread = regions[N_TypesNames];
    while (std::ssize(names) < itemCount)
    {
        std::optional<eUberNameEntry> entry = parseNameEntry(unread);
        if (!entry)
            break;
        unread = unread.subspan(entry->encodedLength);
        if (isUnifiedClass(entry->kind))
        {
            const eByteSpan records = regions[unifiedRegion(entry->kind)];
            // The count so far is this entry's slot: with two channels of the class already read,
            // its record starts at 2 * encodedSize. The clamp below gives an empty span when
            // records are missing, where subspan past the end would be undefined.
            const size_t offset = channelCounts[entry->kind - 1] * eUnifiedChannel::encodedSize;
            entry->channel = eUnifiedChannel::decode(records.subspan(std::min(offset, records.size())));
        }
        addNameEntry(std::move(*entry), pending);
    }
}

void eUberItem::addChannelEntry(uint8_t kind, const wxString& name, size_t encodedLength,
                                const eUnifiedChannel& channel)
{
    eUberNameEntry entry;
    entry.name = name;
    entry.encodedLength = encodedLength;
    entry.kind = kind;
    if (isUnifiedClass(kind))
    {
        const auto record = channel.encode();
        eBytes& records = regions[unifiedRegion(kind)];
        records.insert(records.end(), record.begin(), record.end());
        entry.channel = channel;
        entry.counts[kind - 1] = 1;
    }
    addNameEntry(std::move(entry), false);
}

void eUberItem::addNameEntry(eUberNameEntry entry, bool pending)
{
    entry.pending = pending;
    if (pending && isUnifiedClass(entry.kind))
    {
        // Noted before takeSlots raises the count, so it is the slot the channel had when loaded.
        entry.loadedClass = entry.kind;
        entry.loadedSlot = channelCounts[entry.kind - 1];
    }
    takeSlots(names.emplace_back(std::move(entry)));
}

void eUberItem::recountNameEntries()
{
    channelCounts = {};
    for (eUberNameEntry& entry : names)
        takeSlots(entry);
}

void eUberItem::countLastNameEntry()
{
    if (!names.empty())
        takeSlots(names.back());
}

// An entry's slots are the totals before it. With totals {2, 0, 1}, an entry that counts {1, 0, 0}
// gets slots {2, 0, 1} and leaves {3, 0, 1}.
void eUberItem::takeSlots(eUberNameEntry& entry)
{
    entry.slots = channelCounts;
    for (size_t c = 0; c < unifiedClassCount; ++c)
        channelCounts[c] += entry.counts[c];
}

void eUberItem::clearNames()
{
    names.clear();
    channelCounts = {};
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
        regions[unifiedRegion(unifiedClass)].clear();
}

void markUberItemsLoaded(eUberItems& copies)
{
    for (eUberItem& copy : copies)
        copy.loadedCount = copy.itemCount;
}

void commitUberItemNames(eUberItems& copies)
{
    for (eUberItem& copy : copies)
    {
        // A run of 2 items from item 4 now stands for items from 6 on.
        copy.firstItem += copy.itemCount;
        for (eUberNameEntry& entry : copy.names)
            entry.pending = false;
    }
}

void clearUberItems(eUberItems& copies)
{
    for (eUberItem& copy : copies)
    {
        // loadedCount is kept: it tells how many items the empty copy replaces.
        copy.itemCount = 0;
        copy.regions = {};
        copy.clearNames();
    }
}
