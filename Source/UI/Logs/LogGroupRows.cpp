/*
 * Builds the flat row lists that the text logs show, from the log map's channel definitions, the
 * user's custom lists and the names of the user's elements. Log groups and elements go through
 * appendChannelRows, which adds a row for each bit of a channel, while a custom list gives exactly
 * one row per selection. Rows hold ids and text rather than pointers, so they can be compared and
 * kept after the log map has changed.
 */
#include "UI/Logs/LogGroupRows.h"

#include "Model/Channels/LogMap.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/UberBuffer.h"
#include "UI/Panes/CustomLogGroups.h"

namespace
{
void appendChannelRows(std::vector<eLogGroupEntry>& rows, const eChannelDef& channel)
{
    const wxString label = labelInsideGroup(channel);
    rows.push_back({channel.channelId, {}, label});
    for (const eLabelledValue& bit : listChannelBits(channel))
        rows.push_back({channel.channelId, bit.value, label + " " + bit.label});
}
}

uint32_t eLogGroupEntry::reference() const
{
    // Tests whether a bit is set at all, not its value, so bit 0 still gives a bit reference.
    return bit ? channelRef::makeBit(channel, *bit) : channel;
}

wxString labelInsideGroup(const eChannelDef& channel)
{
    // In a group "Fuel", "Fuel Pressure" becomes "Pressure": the space is at index 4 and five
    // characters go. "Fuelling" has no space there and stays whole, as does a label equal to the
    // group's name.
    wxString label = channelRefToLabel(channel.channelId);
    const wxString& group = channel.groupName;
    // Compared in place: the tune display asks for its captions at each of its ticks.
    if (label.length() > group.length() && label[group.length()] == ' ' && label.compare(0, group.length(), group) == 0)
        label.erase(0, group.length() + 1);
    return label;
}

std::vector<eLogGroupEntry> listLogGroupRows(const wxString& groupName)
{
    std::vector<const eChannelDef*> channels;
    for (const eChannelDef& channel : theLogMap->channels)
    {
        if (channel.groupName == groupName && !channel.hidden && channel.isAvailable())
            channels.push_back(&channel);
    }
    // Sorts pointers, so no definition is copied. Channels with equal sequence numbers may come
    // out in either order.
    std::ranges::sort(channels, {}, &eChannelDef::sequence);

    std::vector<eLogGroupEntry> rows;
    for (const eChannelDef* channel : channels)
        appendChannelRows(rows, *channel);
    return rows;
}

std::vector<eLogGroupEntry> listCustomGroupRows(int number)
{
    std::vector<eLogGroupEntry> rows;
    for (const eChannelSelection& selection : theCustomLogGroups->channels(number))
    {
        // A selection without a channel still gets a row, under its stored name. Row numbers thus
        // equal positions in the custom list, which the window relies on when it removes or swaps
        // by row.
        if (selection.id() < maxChannels)
            rows.push_back(
                {channelRef::id(selection.id()), {}, labelInsideGroup(theLogMap->getChannelDef(selection.id()))});
        else
            rows.push_back({channelRef::deleted, {}, selection.getName()});
    }
    return rows;
}

std::vector<eLogGroupEntry> listVariablesInspectorRows()
{
    std::vector<eLogGroupEntry> rows;
    for (const eUberNameEntry& name : theUberBuffer->unifiedNames())
    {
        if (isUnifiedClass(name.kind))
            appendChannelRows(rows, theLogMap->getChannelDef(theUberBuffer->getUnifiedChannelId(name)));
    }
    return rows;
}
