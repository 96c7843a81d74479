// How eStructLayoutBuilder stores what it has read. An item of structure type brings that structure's tables and
// channels along, so that every instance has its own.

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Description/StructLayoutBuilder.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
constexpr int channelColourCount = 8;

// Calls `apply` with the attribute's text unless that is empty.
template <typename Apply>
void withAttribute(const wxXmlNode& element, const char* name, Apply apply)
{
    if (const wxString text = element.GetAttribute(name); !text.empty())
        apply(text);
}

void applyChannelOverrides(eChannelDef& channel, const wxXmlNode& element)
{
    for (const wxXmlNode* entry : xmlChildren(&element, "override-channel"))
    {
        if (entry->GetAttribute("id") != channel.id)
            continue;
        withAttribute(*entry, "gaugeMin",
                      [&](const wxString& text) { channel.gaugeMin = channel.defaultGaugeMin = parseDouble(text, 0); });
        withAttribute(*entry, "gaugeMax", [&](const wxString& text) {
            channel.gaugeMax = channel.defaultGaugeMax = parseDouble(text, 100);
        });
        withAttribute(*entry, "divider",
                      [&](const wxString& text) { channel.divider = checkChannelDivider(channel.id, text); });
    }
}

void applyTableOverride(eMapTable& table, const wxXmlNode& entry)
{
    withAttribute(entry, "default", [&](const wxString& text) { table.defaultRaw = parseInt(text, 0); });
    withAttribute(entry, "min", [&](const wxString& text) { table.min = parseInt(text, 0); });
    withAttribute(entry, "max", [&](const wxString& text) { table.max = parseInt(text, 100); });
    withAttribute(entry, "divider", [&](const wxString& text) { table.divider = parseDouble(text, 1); });
    withAttribute(entry, "type", [&](const wxString& text) { table.parseStorageType(text); });
}

// Applies the table overrides of a variable, and reports the overrides that name nothing.
void checkOverrides(const eMapItem& variable, const wxXmlNode& element)
{
    const eStructDef& def = *variable.getStruct();
    for (const wxXmlNode* entry : xmlChildren(&element))
    {
        const bool isTable = entry->GetName() == L"override-table";
        if (!isTable && entry->GetName() != L"override-channel")
            continue;
        const wxString id = entry->GetAttribute("id");
        if (id.empty())
            debugWarning("id of '%s' is empty.", entry->GetName());
        else if (!isTable)
        {
            if (std::ranges::find(def.channels, id, &eChannelDef::id) == def.channels.end())
                debugWarning("Channel to override '%ls' not found.", id);
        }
        else if (const int index = def.findTableIndex(id); index >= 0)
            applyTableOverride(theMemoryMap->tables[variable.tableBase + index], *entry);
        else
            debugWarning("Table to override '%ls' not found.", id);
    }
}

// Names a structure's channel after the item that brings it: "rpm" of "eng" becomes "eng/rpm", and "^" just "eng".
void nameInstanceChannel(eChannelDef& channel, const wxString& key, const eMapItem& item, const eWalkContext& context)
{
    const bool isOwnChannel = channel.id == ownChannelId;
    const wxString path = context.displayPath(item.name);
    const wxString& namePrefix = context.owner ? item.name : path;
    ++channel.depth;
    channel.id = isOwnChannel ? key : key + L"/" + channel.id;
    channel.displayName = context.owner ? channel.name : item.name;
    channel.name = isOwnChannel ? namePrefix : namePrefix + L" " + channel.name;
    channel.displayText = isOwnChannel ? path : path + L" " + channel.displayText;
}
}

eCVariable& eStructLayoutBuilder::registerItem(eMapVariable&& declared, std::optional<int> arrayIndex,
                                               const wxXmlNode& element, const eWalkContext& context)
{
    eMapItem& item = context.owner ? context.owner->fields.emplace_back(std::move(declared))
                                   : theMemoryMap->variables.emplace_back(std::move(declared));
    if (item.isStruct())
        registerContents(item, arrayIndex, element, context);
    return context.parent.push(std::make_unique<eCVariable>(item));
}

void eStructLayoutBuilder::registerContents(eMapItem& item, std::optional<int> arrayIndex, const wxXmlNode& element,
                                            const eWalkContext& context)
{
    const eStructDef& def = *item.getStruct();
    const wxString key = arrayIndex ? item.fullId + std::to_wstring(*arrayIndex + 1) : item.id;

    item.tableBase = nextTableIndex(context);
    for (eMapTable table : def.tables)
    {
        ++table.depth;
        table.id = key + L"/" + table.id;
        registerTable(std::move(table), context);
    }

    if (context.owner || !def.channels.empty())
        item.channelOffsets = nextChannelSlots(context);
    for (eChannelDef channel : def.channels)
    {
        if (!context.owner)
            applyChannelOverrides(channel, element);
        if (!context.owner && arrayIndex)
            channel.color = *arrayIndex % channelColourCount;
        nameInstanceChannel(channel, key, item, context);
        storeChannel(std::move(channel), context);
    }

    if (context.owner)
        return;
    if (!def.channels.empty())
        m_pendingVariables.emplace_back(&item, logGroup);
    checkOverrides(item, element);
}

int eStructLayoutBuilder::registerTable(eMapTable&& table, const eWalkContext& context)
{
    const int index = nextTableIndex(context);
    if (context.owner)
        context.owner->tables.push_back(std::move(table));
    else
    {
        table.id = context.pathPrefix + L"/" + table.id;
        theMemoryMap->tables.push_back(std::move(table));
    }
    return index;
}

void eStructLayoutBuilder::registerChannel(eChannelDef&& channel, eCChannel& node, const eWalkContext& context)
{
    channel.displayText = context.displayPath(channel.displayText);
    node.hasChannel = true;
    node.channelClass = static_cast<uint8_t>(channel.getSpaceClass());
    node.channelSlot = nextChannelSlots(context)[node.channelClass];
    if (!context.owner)
        m_pendingNodes.emplace_back(&node, logGroup);
    storeChannel(std::move(channel), context);
}

void eStructLayoutBuilder::storeChannel(eChannelDef&& channel, const eWalkContext& context)
{
    if (context.owner)
        context.owner->addChannel(std::move(channel));
    else
        theLogMap->logGroups[logGroup].addChannel(std::move(channel));
}

int eStructLayoutBuilder::nextTableIndex(const eWalkContext& context)
{
    return static_cast<int>(context.owner ? context.owner->tables.size() : theMemoryMap->tables.size());
}

eChannelSpace eStructLayoutBuilder::nextChannelSlots(const eWalkContext& context) const
{
    return context.owner ? context.owner->channelTotals : theLogMap->logGroups[logGroup].totals;
}

void eStructLayoutBuilder::finish()
{
    const auto firstIds = [](int group) { return theLogMap->toChannelIds(theLogMap->logGroups[group].start); };
    for (auto [variable, group] : m_pendingVariables)
        variable->channelOffsets.add(firstIds(group));
    for (auto [node, group] : m_pendingNodes)
        node->channelSlot += firstIds(group)[node->channelClass];
    m_pendingVariables.clear();
    m_pendingNodes.clear();
}
