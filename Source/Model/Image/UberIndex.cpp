// Reading the element items of an uberBuffer from its bytes.
#include "Model/Image/UberIndex.h"

#include <algorithm>

eUberIndex::eUberIndex(eByteSpan image, std::vector<eUberArray> declaredArrays, std::vector<eUberItemLayout> storage)
    : arrays{std::move(declaredArrays)}, layout{std::move(storage)}, m_image{image}
{
    layout.clear();
    m_next.start[N_NameBufferHeader] = uber::nameBufferHeaderSize;
    const size_t records = countRecords();
    layout.reserve(records);
    names.reserve(records);
    for (eUberArray& array : arrays)
        readArray(array);

    const auto hasUnreadBytes = [&](uint8_t region) { return !unread(region).empty(); };
    constexpr uint8_t nameRegions[] = {N_UnifiedChannels8Bit, N_UnifiedChannels16Bit, N_UnifiedChannels32Bit,
                                       N_TypesNames};
    if (error.empty() && std::ranges::any_of(nameRegions, hasUnreadBytes))
        error = "There are more names or channels than elements.";
}

size_t eUberIndex::countRecords() const
{
    size_t count = 0;
    for (const eUberArray& array : arrays)
    {
        ++count; // The terminator.
        const eByteSpan settings = uberRegionBytes(m_image, array.settingsRegion);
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

    std::optional<eUberNameEntry> name;
    if (array.hasNames)
    {
        name = parseNameEntry(unread(N_TypesNames));
        if (!name)
            return fail(array, "a name is cut short");
        if (name->kind == nameKind::counterSet)
            return fail(array, "unknown counter set");
        if (isUnifiedClass(name->kind))
        {
            const eByteSpan records = unread(unifiedRegion(name->kind));
            if (records.size() < eUnifiedChannel::encodedSize)
                return fail(array, "a channel has no record");
            name->channel = eUnifiedChannel::decode(records);
        }
    }

    // Written in place: the record is large, and an index is read anew after every change.
    eUberItemLayout& item = layout.emplace_back(m_next);
    item.length[array.runtimeRegion] = static_cast<uint16_t>(stateLength);
    item.length[array.settingsRegion] = static_cast<uint16_t>(length);
    if (name)
    {
        if (isUnifiedClass(name->kind))
            item.length[unifiedRegion(name->kind)] = eUnifiedChannel::encodedSize;
        item.length[N_TypesNames] = static_cast<uint16_t>(name->encodedLength);
        item.channelCounts = name->counts;
        name->slots = item.channelsBefore;
        names.push_back(std::move(*name));
    }
    else
        names.emplace_back();
    advancePast(item);
    return true;
}

void eUberIndex::appendTerminator()
{
    advancePast(layout.emplace_back(m_next));
    names.emplace_back();
}

void eUberIndex::advancePast(const eUberItemLayout& item)
{
    // Summed in a copy, which the item cannot alias.
    std::array<uint16_t, uber::maxRegionSlots> start = m_next.start;
    for (size_t region = 0; region < uber::maxRegionSlots; ++region)
        start[region] = static_cast<uint16_t>(start[region] + item.length[region]);
    m_next.start = start;
    for (size_t c = 0; c < unifiedClassCount; ++c)
        m_next.channelsBefore[c] += item.channelCounts[c];
}

eByteSpan eUberIndex::unread(uint8_t region) const
{
    const eByteSpan bytes = uberRegionBytes(m_image, region);
    return bytes.subspan(std::min<size_t>(m_next.start[region], bytes.size()));
}

bool eUberIndex::fail(const eUberArray& array, const wxString& problem)
{
    if (error.empty())
        error = wxString::Format("%s: %s.", array.name, problem);
    return false;
}
