// Reading the element items of an uberBuffer from its bytes.
#include "Model/Image/UberIndex.h"

#include <algorithm>

eUberIndex::eUberIndex(eByteSpan image, std::vector<eUberArray> declaredArrays, std::vector<eUberItemLayout> storage,
                       eNames which, std::vector<eUberNameEntry> nameStorage)
    : arrays{std::move(declaredArrays)}, layout{std::move(storage)}, names{std::move(nameStorage)}, m_image{image},
      m_which{which}
{
    for (size_t region = 0; region < m_regions.size(); ++region)
        m_regions[region] = uberRegionBytes(m_image, static_cast<uint8_t>(region));
    // clear() keeps the capacity, so storage handed in from an earlier index is used again. When
    // only the names of channels are kept, the old entries stay: keptEntry overwrites them, and
    // the surplus is cut off after the reading.
    layout.clear();
    if (m_which == eNames::all)
        names.clear();
    // No item owns the header, so it counts as read from the start.
    m_next.start[N_NameBufferHeader] = uber::nameBufferHeaderSize;
    const size_t records = countRecords();
    layout.reserve(records);
    if (m_which == eNames::all)
        names.reserve(records);
    // An error does not end this loop. Each array still gets its terminator, so firstLayoutIndex
    // and itemCount are usable for all of them.
    for (eUberArray& array : arrays)
        readArray(array);
    if (m_which == eNames::ofChannels)
        names.resize(m_channelNames);

    const auto hasUnreadBytes = [&](uint8_t region) { return !unread(region).empty(); };
    constexpr uint8_t nameRegions[] = {N_UnifiedChannels8Bit, N_UnifiedChannels16Bit, N_UnifiedChannels32Bit,
                                       N_TypesNames};
    // Checked only without an earlier error, because an item that was cut short leaves unread
    // bytes too.
    if (error.empty() && std::ranges::any_of(nameRegions, hasUnreadBytes))
        error = "There are more names or channels than elements.";
}

// An estimate for the reserve, not a check: a partial record at the end counts as a whole one. 10
// bytes in records of 4 give 3, though only 2 can be read, and the terminator makes 4.
size_t eUberIndex::countRecords() const
{
    size_t count = 0;
    for (const eUberArray& array : arrays)
    {
        ++count; // The terminator.
        const eByteSpan settings = m_regions[array.settingsRegion];
        if (array.elementSize == 0)
            continue;
        if (!array.isVariableSize)
        {
            count += (settings.size() + array.elementSize - 1) / array.elementSize;
            continue;
        }
        // Each record starts with the length of what follows its header.
        for (size_t at = 0; at < settings.size(); ++count)
            at += (at + 2 <= settings.size() ? loadU16(&settings[at]) : 0) + uber::recordHeaderSize;
    }
    return count;
}

// Reads until the records are used up or an item fails. The terminator is in the layout but not in
// itemCount, so an array of 3 items takes 4 entries, and the end of its last item can be looked up
// like any start.
void eUberIndex::readArray(eUberArray& array)
{
    const eUberItemLayout first = m_next;
    array.firstLayoutIndex = static_cast<int>(layout.size());
    array.itemCount = 0;
    while (array.elementSize > 0 && !unread(array.settingsRegion).empty() && readItem(array))
        ++array.itemCount;
    if (!unread(array.runtimeRegion).empty())
        fail(array, "more state than items");

    for (size_t c = 0; c < unifiedClassCount; ++c)
        array.channelCounts[c] = m_next.channelsBefore[c] - first.channelsBefore[c];
    array.nameBytes = m_next.start[N_TypesNames] - first.start[N_TypesNames];
    appendTerminator();
}

// The checks all come before layout and m_next change, so a failing item leaves both as the last
// good one left them.
bool eUberIndex::readItem(const eUberArray& array)
{
    size_t length = array.elementSize;
    size_t stateLength = array.stateSize;
    if (array.isVariableSize)
    {
        eByteReader in{unread(array.settingsRegion)};
        length = in.u16() + uber::recordHeaderSize;
        stateLength = in.u16();
    }
    if (length > unread(array.settingsRegion).size() || stateLength > unread(array.runtimeRegion).size())
        return fail(array, "an item is cut short");

    // A name that is not kept is read without its text.
    eUberNameEntry* name = nullptr;
    if (array.hasNames)
    {
        const eByteSpan bytes = unread(N_TypesNames);
        eUberNameEntry* kept = keptEntry(nameEntryKind(bytes));
        name = kept ? kept : &m_unkept;
        // Takes back the entry that keptEntry added, so that names and layout keep matching index
        // by index. When only channels are kept there is nothing to take back, as m_channelNames
        // has not been raised yet.
        const auto refuse = [&](const char* problem) {
            if (kept && m_which == eNames::all)
                names.pop_back();
            return fail(array, problem);
        };
        if (!parseNameEntryInto(bytes, *name, kept != nullptr))
            return refuse("a name is cut short");
        if (name->kind == nameKind::counterSet)
            return refuse("unknown counter set");
        if (isUnifiedClass(name->kind))
        {
            const eByteSpan records = unread(unifiedRegion(name->kind));
            if (records.size() < eUnifiedChannel::encodedSize)
                return refuse("a channel has no record");
            name->channel = eUnifiedChannel::decode(records);
        }
        if (kept && m_which == eNames::ofChannels)
            ++m_channelNames;
    }

    // The record is the running totals as they stand; they move in the regions that the item has bytes in alone.
    layout.push_back(m_next);
    const auto advance = [&](uint8_t region, size_t bytes) {
        m_next.start[region] = static_cast<uint16_t>(m_next.start[region] + bytes);
    };
    // Each region once: an array may keep its state in the region of its records.
    advance(array.runtimeRegion, array.runtimeRegion == array.settingsRegion ? 0 : stateLength);
    advance(array.settingsRegion, length);
    if (name)
    {
        if (isUnifiedClass(name->kind))
            advance(unifiedRegion(name->kind), eUnifiedChannel::encodedSize);
        advance(N_TypesNames, name->encodedLength);
        // Set before this item's own counts are added: with 5 channels of a class before it, its
        // first slot in that class is 5.
        name->slots = m_next.channelsBefore;
        for (size_t c = 0; c < unifiedClassCount; ++c)
            m_next.channelsBefore[c] += name->counts[c];
    }
    else if (m_which == eNames::all)
        names.emplace_back();
    return true;
}

eUberNameEntry* eUberIndex::keptEntry(uint8_t kind)
{
    if (m_which == eNames::all)
        return &names.emplace_back();
    if (!isUnifiedClass(kind))
        return nullptr;
    // The entry at m_channelNames stays free until readItem raises the counter, so the entry of a
    // refused name is simply used again.
    if (m_channelNames == names.size())
        names.emplace_back();
    return &names[m_channelNames];
}

void eUberIndex::appendTerminator()
{
    // It has no bytes and no channels: the totals stay.
    layout.emplace_back(m_next);
    if (m_which == eNames::all)
        names.emplace_back();
}

// The offset is limited to the region's size because subspan past the end is undefined. The start
// of the header region, for one, is set without looking at the image.
eByteSpan eUberIndex::unread(uint8_t region) const
{
    const eByteSpan bytes = m_regions[region];
    return bytes.subspan(std::min<size_t>(m_next.start[region], bytes.size()));
}

// Keeps the first error only, and answers false so that a reader can return the call directly.
bool eUberIndex::fail(const eUberArray& array, const wxString& problem)
{
    if (error.empty())
        error = wxString::Format("%s: %s.", array.name, problem);
    return false;
}
