// The channels that the names of the uberBuffer define in the three pools.
#include "Model/Image/UnifiedPools.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/ChannelReference.h"

#include <algorithm>
#include <cmath>

namespace
{
struct ePoolDesc
{
    const char* firstChannel;
    uint16_t step;
    int bits;
};

constexpr ePoolDesc poolDeclarations[unifiedClassCount] = {
    {"custom/unified8Channels1", 1, 8},
    {"custom/unified16Channels1", 1, 16},
    {"custom/unified32Channels1", 2, 32},
};

void setRanges(eChannelDef& definition, const eUnifiedChannel& channel, int bits)
{
    const double rawMinimum = channel.isSigned ? -std::ldexp(1, bits - 1) : 0;
    const double rawMaximum = rawMinimum + std::ldexp(1, bits) - 1;
    // A negative multiplier turns the range round.
    const auto [minimum, maximum] = std::minmax(
        {channel.offset + channel.multiplier * rawMinimum, channel.offset + channel.multiplier * rawMaximum});
    definition.setRanges(minimum, maximum);
}
}

eUnifiedPools::eUnifiedPools(const eUberBytes& bytes) : m_bytes{bytes} {}

void eUnifiedPools::resetPools()
{
    for (size_t c = 0; c < unifiedClassCount; ++c)
    {
        const uint32_t first = theLogMap->findChannel(poolDeclarations[c].firstChannel);
        const int maximum = first == channelRef::none ? 0 : theLogMap->getChannelDef(first).count;
        m_pools[c] = {static_cast<uint16_t>(first), static_cast<uint16_t>(maximum), poolDeclarations[c].step, {}};
    }
}

void eUnifiedPools::rebuildNamePools(std::vector<eUberNameEntry> names)
{
    std::erase_if(names, [](const eUberNameEntry& entry) { return !isUnifiedClass(entry.kind); });
    for (eUnifiedPool& pool : m_pools)
        pool.entries.clear();
    for (size_t entry = 0; entry < names.size(); ++entry)
        m_pools[names[entry].kind - 1].entries.push_back(entry);
    m_unifiedNames = std::move(names);
}

std::vector<eUberNameEntry> eUnifiedPools::takeNameRoom()
{
    for (eUnifiedPool& pool : m_pools)
        pool.entries.clear();
    return std::exchange(m_unifiedNames, {});
}

void eUnifiedPools::refreshUnifiedRanges() const
{
    for (const eUberNameEntry& entry : m_unifiedNames)
    {
        if (entry.slots[entry.kind - 1] < pool(entry.kind).maximum)
            setRanges(theLogMap->getChannelDef(getUnifiedChannelId(entry)), entry.channel,
                      poolDeclarations[entry.kind - 1].bits);
    }
}

bool eUnifiedPools::isPoolFull(uint8_t unifiedClass) const
{
    return m_bytes.regionSize(unifiedRegion(unifiedClass)) / eUnifiedChannel::encodedSize >= pool(unifiedClass).maximum;
}

uint16_t eUnifiedPools::getUnifiedChannelId(const eUberNameEntry& entry) const
{
    return pool(entry.kind).channelId(entry.slots[entry.kind - 1]);
}

uint32_t eUnifiedPools::findUnifiedChannel(const wxString& name) const
{
    for (const eUnifiedPool& pool : m_pools)
    {
        const auto found = std::ranges::find_if(
            pool.entries, [&](size_t entry) { return m_unifiedNames[entry].name.IsSameAs(name, false); });
        if (found != pool.entries.end())
            return pool.channelId(found - pool.entries.begin());
    }
    return channelRef::none;
}

std::optional<eUnifiedPools::eUnifiedSlot> eUnifiedPools::findSlot(uint32_t channelId) const
{
    for (uint8_t unifiedClass = nameKind::x8; const eUnifiedPool& pool : m_pools)
    {
        if (channelId >= pool.firstId && channelId < pool.firstId + uint32_t{pool.maximum} * pool.step)
            return eUnifiedSlot{unifiedClass, (channelId - pool.firstId) / pool.step};
        ++unifiedClass;
    }
    return std::nullopt;
}

uint8_t eUnifiedPools::unifiedClassOf(uint32_t channelId) const
{
    const auto found = findSlot(channelId);
    return found ? found->unifiedClass : nameKind::plain;
}

std::optional<wxString> eUnifiedPools::getUnifiedChannelName(uint32_t channelId) const
{
    const auto found = findSlot(channelId);
    if (!found)
        return std::nullopt;
    const wxString* name = slotName(*found);
    return name ? *name : wxString{};
}

bool eUnifiedPools::isUnifiedChannelDefined(uint32_t channelId) const
{
    const auto found = findSlot(channelId);
    const wxString* name = found ? slotName(*found) : nullptr;
    return name && !name->empty();
}

const wxString* eUnifiedPools::slotName(const eUnifiedSlot& slot) const
{
    const std::vector<size_t>& entries = pool(slot.unifiedClass).entries;
    return slot.slot < entries.size() ? &m_unifiedNames[entries[slot.slot]].name : nullptr;
}

std::optional<eUnifiedChannel> eUnifiedPools::getUnifiedChannel(uint32_t channelId) const
{
    const auto found = findSlot(channelId);
    if (!found)
        return std::nullopt;
    const eByteSpan records = m_bytes.regionBytes(unifiedRegion(found->unifiedClass));
    if (found->slot >= records.size() / eUnifiedChannel::encodedSize)
        return std::nullopt;
    return eUnifiedChannel::decode(records.subspan(found->slot * eUnifiedChannel::encodedSize));
}

float eUnifiedPools::getUnifiedMultiplier(uint32_t channelId, float fallback) const
{
    const auto channel = getUnifiedChannel(channelId);
    return channel ? channel->multiplier : fallback;
}

float eUnifiedPools::getUnifiedOffset(uint32_t channelId, float fallback) const
{
    const auto channel = getUnifiedChannel(channelId);
    return channel ? channel->offset : fallback;
}

uint16_t eUnifiedPools::getUnifiedUnit(uint32_t channelId, uint16_t fallback) const
{
    const auto channel = getUnifiedChannel(channelId);
    return channel ? channel->unitId : fallback;
}

uint8_t eUnifiedPools::applyUnifiedSign(uint32_t channelId, uint8_t storageCode) const
{
    const auto channel = getUnifiedChannel(channelId);
    return channel ? static_cast<uint8_t>((storageCode & ~1) | channel->isSigned) : storageCode;
}

wxString eUnifiedPools::findPoolError(eByteSpan image) const
{
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
    {
        const size_t count = uberRegionBytes(image, unifiedRegion(unifiedClass)).size() / eUnifiedChannel::encodedSize;
        if (count > pool(unifiedClass).maximum)
            return tooManyChannelsText(unifiedClass);
    }
    return {};
}

wxString eUnifiedPools::tooManyChannelsText(uint8_t unifiedClass) const
{
    return wxString::Format("Too many %i-bit channels. Max: %i.", 4 << unifiedClass, pool(unifiedClass).maximum);
}

wxString eUnifiedPools::writeUnifiedConstants() const
{
    return wxString::Format("\n"
                            "const static uint16_t eMAX_UNIFIED_X8_CHANNELS  = %i;\n"
                            "const static uint16_t eMAX_UNIFIED_X16_CHANNELS = %i;\n"
                            "const static uint16_t eMAX_UNIFIED_X32_CHANNELS = %i;\n"
                            "\n"
                            "const static uint16_t eLOGID_UNIFIED_X8_CHANNELS  = %i;\n"
                            "const static uint16_t eLOGID_UNIFIED_X16_CHANNELS = %i;\n"
                            "const static uint16_t eLOGID_UNIFIED_X32_CHANNELS = %i;\n"
                            "\n",
                            m_pools[0].maximum, m_pools[1].maximum, m_pools[2].maximum, m_pools[0].firstId,
                            m_pools[1].firstId, m_pools[2].firstId);
}
