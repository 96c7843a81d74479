// The log map's groups and look-ups. LogDescriptionReader.cpp and ChannelReader.cpp fill it, and ChannelTable.cpp
// numbers its channels.

#include "Model/Channels/LogMap.h"

#include "Common/Text.h"
#include "Common/TextMove.h"
#include "Common/Trace.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
template <class Item>
int findIndexByName(const std::vector<Item>& items, const wxString& name)
{
    const auto found = std::ranges::find(items, name, &Item::name);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

bool isSelectable(const eChannelDef& channel)
{
    return !channel.hidden && channel.groupName != "Debug" && channel.name != "None" &&
           !channel.fullId.StartsWith("placeholder") && channel.fullId != "deleted";
}
} // namespace

eLogGroupDef& eLogGroupDef::operator=(eLogGroupDef&& other) noexcept
{
    moveTaking(*this, other, std::array{&eLogGroupDef::name, &eLogGroupDef::icon, &eLogGroupDef::prefix},
               &eLogGroupDef::channels);
    return *this;
}

void eLogGroupDef::addChannel(eChannelDef&& channel)
{
    totals.addChannel(channel);
    channels.push_back(std::move(channel));
    channels.back().groupName = name;
}

wxString eLogCounterDef::bitsToText(uint16_t bits) const
{
    wxString text;
    for (size_t i = 0; i < bitNames.size(); ++i)
    {
        if (bits >> bitIndices[i] & 1)
            text += (text.empty() ? "" : " ") + bitNames[i];
    }
    return text;
}

int eLogMap::addLogGroup(eLogGroupDef group)
{
    if (findLogGroup(group.name))
        debugWarning("Log group '%s' already exists.", group.name);

    const int index = group.appendAtEnd ? static_cast<int>(logGroups.size()) : m_frontGroupCount++;
    logGroups.insert(logGroups.begin() + index, std::move(group));
    return index;
}

eLogGroupSpace eLogMap::getLogGroupSpace(int groupIndex) const
{
    return {static_cast<uint8_t>(groupIndex), logGroups.at(groupIndex).totals};
}

eChannelSpace eLogMap::toChannelIds(const eChannelSpace& offsets) const
{
    return eChannelSpace::sum(offsets, {{0, firstU8x16Id, first32BitId, first16BitId}});
}

const eChannelDef& eLogMap::getChannelDef(unsigned id) const
{
    if (id < channels.size())
        return channels[id];
    return channelRef::one < channels.size() ? channels[channelRef::one] : m_fallback;
}

eChannelDef& eLogMap::getChannelDef(unsigned id)
{
    return const_cast<eChannelDef&>(std::as_const(*this).getChannelDef(id));
}

uint16_t eLogMap::findChannel(const wxString& fullName) const
{
    const auto found = m_idsByName.find(fullName);
    return found == m_idsByName.end() ? noChannel : found->second;
}

std::span<const uint16_t> eLogMap::findChannelsOfLikeName(const wxString& fullName) const
{
    return findChannelsOfLowerName(fullName.Lower());
}

std::span<const uint16_t> eLogMap::findChannelsOfLowerName(const wxString& lowerName) const
{
    std::string text;
    toUtf8(lowerName, text);
    return findChannelsOfLowerName(eHashedText{text});
}

std::span<const uint16_t> eLogMap::findChannelsOfLowerName(const eHashedText& lowerName) const
{
    if (!m_lowerNames.made.load(std::memory_order_acquire))
    {
        const std::scoped_lock lock{m_lowerNames.mutex};
        if (!m_lowerNames.made.load(std::memory_order_relaxed))
        {
            m_lowerNames.names = eTextSet{channels.size()};
            std::string text;
            for (const eChannelDef& channel : channels)
            {
                toUtf8(channel.fullId.Lower(), text);
                const uint32_t number = m_lowerNames.names.insert(text);
                if (number == m_lowerNames.ids.size())
                    m_lowerNames.ids.emplace_back();
                m_lowerNames.ids[number].push_back(channel.channelId);
            }
            m_lowerNames.made.store(true, std::memory_order_release);
        }
    }
    const uint32_t found = m_lowerNames.names.find(lowerName);
    return found == eTextSet::notFound ? std::span<const uint16_t>{}
                                       : std::span<const uint16_t>{m_lowerNames.ids[found]};
}

eChannelDef* eLogMap::findChannelByName(const wxString& fullName)
{
    const uint16_t id = findChannel(fullName);
    return id == noChannel ? nullptr : &channels[id];
}

uint16_t eLogMap::findLinkedChannel(const wxString& linkText, const wxString& suffix) const
{
    const auto found = std::ranges::find_if(
        channels, [&](const eChannelDef& channel) { return channel.linkText == linkText && channel.suffix == suffix; });
    return found == channels.end() ? noChannel : found->channelId;
}

int eLogMap::findLogGroupIndex(const wxString& name) const
{
    return findIndexByName(logGroups, name);
}

const eLogGroupDef* eLogMap::findLogGroup(const wxString& name) const
{
    const int index = findLogGroupIndex(name);
    return index < 0 ? nullptr : &logGroups[index];
}

int eLogMap::findParamListIndex(const wxString& name) const
{
    return findIndexByName(paramLists, name);
}

std::vector<eChannelDisplaySettings> eLogMap::saveDisplaySettings() const
{
    std::vector<eChannelDisplaySettings> settings;
    settings.reserve(channels.size());
    for (const eChannelDef& channel : channels)
        settings.push_back(channel.getDisplaySettings());
    return settings;
}

void eLogMap::restoreDisplaySettings(const std::vector<eChannelDisplaySettings>& settings)
{
    for (size_t id = 0; id < std::min(settings.size(), channels.size()); ++id)
        channels[id].setDisplaySettings(settings[id]);
}

void eLogMap::listChannelChoices(std::vector<eLabelledValue>& choices, unsigned firstId, unsigned lastIdExclusive) const
{
    for (unsigned id = firstId; id < std::min<size_t>(lastIdExclusive, channels.size()); ++id)
    {
        if (!isSelectable(channels[id]))
            continue;
        const wxString label = channelRefToLabel(id, false);
        if (label.empty() || label == ".")
            continue;

        choices.push_back({label, static_cast<int>(id)});
        for (const eLabelledValue& bit : listChannelBits(channels[id]))
            choices.push_back({label + " " + bit.label, static_cast<int>(channelRef::makeBit(id, bit.value))});
    }
    std::ranges::stable_sort(choices, [](const eLabelledValue& a, const eLabelledValue& b) {
        return naturalCompareNoCase(a.label, b.label) < 0;
    });
}

std::vector<eLabelledValue> listChannelBits(const eChannelDef& channel)
{
    constexpr int selectableBits = 16;
    std::vector<eLabelledValue> bits;
    const int enumeration = channel.unitRef.unit;
    if (!channel.unitRef.isEnumeration() || !eEnumerationAdapter::isBitfield(enumeration))
        return bits;

    for (int item = 0; item < eEnumerationAdapter::itemCount(enumeration); ++item)
    {
        const int bit = eEnumerationAdapter::itemValue(item, enumeration);
        if (bit >= 0 && bit < selectableBits)
            bits.push_back({eEnumerationAdapter::itemText(item, enumeration), bit});
    }
    return bits;
}

uint16_t findVariableLinkIndex(const wxString& link)
{
    if (link.empty())
        return noLink;
    const eMapVariable* variable = theMemoryMap->findVar(link.BeforeFirst('.'), link.AfterFirst('.'));
    return variable ? variable->linkIndex : noLink;
}
