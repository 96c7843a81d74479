// The index of the element items in the uberBuffer, and the check of an uberBuffer that comes from outside.
#include "Model/Image/UberIndex.h"

#include "Model/Log/LogStore.h"

#include <algorithm>

eUberIndex::eUberIndex(eByteSpan image, std::vector<eUberArray> declaredArrays)
    : arrays{std::move(declaredArrays)}, m_image{image}
{
    m_next.start[N_NameBufferHeader] = uber::nameBufferHeaderSize;
    for (eUberArray& array : arrays)
        readArray(array);

    const auto hasUnreadBytes = [&](uint8_t region) { return !unread(region).empty(); };
    constexpr uint8_t nameRegions[] = {N_UnifiedChannels8Bit, N_UnifiedChannels16Bit, N_UnifiedChannels32Bit,
                                       N_TypesNames};
    if (error.empty() && std::ranges::any_of(nameRegions, hasUnreadBytes))
        error = "There are more names or channels than elements.";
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
    append(m_next, {});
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

    eUberItemLayout item = m_next;
    item.length[array.runtimeRegion] = static_cast<uint16_t>(stateLength);
    item.length[array.settingsRegion] = static_cast<uint16_t>(length);
    if (!array.hasNames)
    {
        append(item, {});
        return true;
    }

    std::optional<eUberNameEntry> name = parseNameEntry(unread(N_TypesNames));
    if (!name)
        return fail(array, "a name is cut short");
    if (name->kind == nameKind::counterSet)
        return fail(array, "unknown counter set");
    if (isUnifiedClass(name->kind))
    {
        const uint8_t region = unifiedRegion(name->kind);
        if (unread(region).size() < eUnifiedChannel::encodedSize)
            return fail(array, "a channel has no record");
        item.length[region] = eUnifiedChannel::encodedSize;
        name->channel = eUnifiedChannel::decode(unread(region));
    }
    item.length[N_TypesNames] = static_cast<uint16_t>(name->encodedLength);
    item.channelCounts = name->counts;
    name->slots = item.channelsBefore;
    append(item, std::move(*name));
    return true;
}

void eUberIndex::append(const eUberItemLayout& item, eUberNameEntry name)
{
    layout.push_back(item);
    names.push_back(std::move(name));
    for (size_t region = 0; region < uber::maxRegionSlots; ++region)
        m_next.start[region] += layout.back().length[region];
    for (size_t c = 0; c < unifiedClassCount; ++c)
        m_next.channelsBefore[c] += layout.back().channelCounts[c];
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

wxString eUberBuffer::findHeaderError(eByteSpan image) const
{
    if (image.size() < uber::headerSize || image[0] != uber::magic || image[1] != regionCount())
        return "The region table does not match the firmware description.";
    if (uber::headerSize + uberRegionStart(image, regionCount()) > std::min(image.size(), uber::totalSize))
        return "The regions end outside the buffer.";
    if (uberRegionStart(image, N_NameBufferHeader) != 0 ||
        uberRegionStart(image, N_UnifiedChannels8Bit) != uber::nameBufferHeaderSize)
        return "The name buffer has no header.";

    for (const eUberRegionInfo& region : m_regions)
    {
        const size_t start = uberRegionStart(image, region.index);
        const size_t end = uberRegionStart(image, region.index + 1);
        const bool isPadding = end % uber::groupAlignment == 0 && end - start < uber::groupAlignment;
        if (start > end || (region.kind == eUberRegionKind::End && !isPadding))
            return wxString::Format("Region '%s' is out of place.", region.name);
    }
    return {};
}

wxString eUberBuffer::findPoolError(eByteSpan image) const
{
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
    {
        const size_t count = uberRegionBytes(image, unifiedRegion(unifiedClass)).size() / eUnifiedChannel::encodedSize;
        if (count > pool(unifiedClass).maximum)
            return tooManyChannelsText(unifiedClass);
    }
    return {};
}

wxString eUberBuffer::tooManyChannelsText(uint8_t unifiedClass) const
{
    return wxString::Format("Too many %i-bit channels. Max: %i.", 4 << unifiedClass, pool(unifiedClass).maximum);
}

bool eUberBuffer::validateImage(eByteSpan image, wxString* error) const
{
    wxString problem = findHeaderError(image);
    if (problem.empty())
        problem = eUberIndex{image, m_arrays}.error;
    if (problem.empty())
        problem = findPoolError(image);
    if (error)
        *error = problem;
    return problem.empty();
}

void eUberBuffer::postOpenProject()
{
    rebuildIndex();
    refreshUnifiedRanges();
    theLogStore->refreshSampleTypes();
}

wxString eUberBuffer::rebuildIndex()
{
    eUberIndex index{m_window, m_arrays};
    // In place: the element kinds point at the arrays.
    std::ranges::copy(index.arrays, m_arrays.begin());
    m_layout = std::move(index.layout);
    rebuildNamePools(std::move(index.names));
    return index.error;
}

const eUberItemLayout& eUberBuffer::itemLayout(const eUberArray& array, int item) const
{
    return m_layout.at(array.firstLayoutIndex + item);
}

int32_t eUberBuffer::itemAddress(const eUberArray& array, int item) const
{
    return uberAddress(array.settingsRegion, itemLayout(array, item).start[array.settingsRegion]);
}

eMutableByteSpan eUberBuffer::itemBytes(const eUberArray& array, int item) const
{
    return bytesOf(itemLayout(array, item), array.settingsRegion);
}

eMutableByteSpan eUberBuffer::bytesOf(const eUberItemLayout& item, uint8_t region) const
{
    const eMutableByteSpan bytes = regionBytes(region);
    if (item.start[region] + item.length[region] > std::ssize(bytes))
        return {};
    return bytes.subspan(item.start[region], item.length[region]);
}
