// The operations of eStructDef on one instance.

#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/ItemReader.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/ValueXml.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectFile.h"

#include <algorithm>
#include <limits>

namespace
{
// An instance has none of the tables and channels of its base structure. The base's fields are therefore given a
// table index that stays negative whatever is added to it, and so cannot reach the tables of another instance.
eInstance basePartOf(const eInstance& instance)
{
    return {.address = instance.address, .tableIndex = std::numeric_limits<int>::min()};
}

bool hasTablesAndChannels(const eInstance& instance)
{
    return instance.tableIndex >= 0;
}

// A local axis names its channel by class and slot within the structure. With the instance's first
// id of that class at 40 and a slot offset of 3, the table is bound to channel 43, and isLocal is
// cleared because the id is now absolute.
void bindAxis(eAxisChannelRef& bound, const eAxisChannelRef& declared, const eChannelSpace& channelIds)
{
    bound.channelId = declared.isLocal ? channelIds[declared.channelClass] + declared.slotOffset : declared.channelId;
    bound.isLocal = false;
}

void writeArray(wxXmlNode& node, const std::deque<eMapItem>& fields, size_t first, const eInstance& instance, int depth)
{
    wxXmlNode* array =
        addXmlChild(&node, "arrayVariable", {{"id", fields[first].fullId}, {"type", fields[first].typeName}});
    // Items are matched by position when read, so only defaults at the end can be left out. Of
    // five elements with the last two at their defaults, three are written; a default between
    // other values stays.
    size_t end = first + fields[first].count;
    while (end > first && fields[end - 1].isDefaultAt(instance.address))
        --end;
    for (size_t index = first; index < end; ++index)
        array->AddChild(fields[index].createItemXml(instance, depth).release());
}

bool readField(const eStructDef& def, const wxString& id, const wxXmlNode& element, const eInstance& instance,
               eProjectConversion& conversion)
{
    // A field of a base is read as part of the base, so that a structure-typed one cannot reach
    // this instance's tables.
    const eFieldRef field = def.findFieldRef(id);
    if (field.owner)
    {
        readValueXml(field.owner->fields[field.index], element, field.owner == &def ? instance : basePartOf(instance),
                     conversion);
    }
    return field.owner != nullptr;
}

bool readArray(const eStructDef& def, const wxString& id, const wxXmlNode& element, const eInstance& instance,
               eProjectConversion& conversion)
{
    // The elements are fields named with their index, so array "gain" is found through "gain0". A
    // plain variable whose id happens to end in 0 has a count of 0, and then no item is read.
    auto [owner, index] = def.findFieldRef(id + "0");
    if (!owner)
        return false;
    const int end = index + owner->fields[index].count;
    for (const wxXmlNode* item : xmlChildren(&element, "item"))
    {
        // Surplus items are dropped; with too few, the remaining elements keep their values.
        if (index == end)
            break;
        readValueXml(owner->fields[index++], *item, owner == &def ? instance : basePartOf(instance), conversion);
    }
    return true;
}

bool readTable(const eStructDef& def, const wxString& id, const wxXmlNode& element, const eInstance& instance,
               eProjectConversion& conversion)
{
    const int index = def.findTableIndex(id);
    if (index < 0 || !hasTablesAndChannels(instance))
        return false;
    readTableXml(theMemoryMap->tables[instance.tableIndex + index], element, conversion);
    return true;
}

bool readChannel(const eStructDef& def, const wxString& id, const wxXmlNode& element, const eInstance& instance,
                 eProjectConversion& conversion)
{
    const uint16_t channel = def.findInstanceChannelId(instance.channelIds, id);
    if (channel == channelRef::none || !hasTablesAndChannels(instance))
        return false;
    conversion.readChannelFrequencies(channel, &element);
    return true;
}

struct eValueReader
{
    const char* element;
    decltype(readField)* read;
    const char* notFound;
};

// The first entry with the element's name handles it; elements of other names are passed over
// without a note.
constexpr eValueReader valueReaders[] = {
    {"variable", readField, "Field '%s' not found. Skipped."},
    {"arrayVariable", readArray, "Array field '%s' not found. Skipped."},
    {"table", readTable, "Table '%s' not found. Skipped."},
    {"channel", readChannel, "Channel '%s' not found. Skipped."},
};
}

int eStructDef::initInstance(const eInstance& instance) const
{
    // The base part's negative table index makes the base skip its table loop, and its return
    // value means nothing here.
    if (const eStructDef* base = getBase())
        base->initInstance(basePartOf(instance));
    for (const eMapItem& field : fields)
        field.resetToDefault(instance);

    for (size_t index = 0; hasTablesAndChannels(instance) && index < tables.size(); ++index)
    {
        if (tables[index].depth > 0)
            continue; // Its field has just bound it.
        eMapTable& table = theMemoryMap->tables[instance.tableIndex + index];
        bindAxis(table.xAxisRef, tables[index].xAxisRef, instance.channelIds);
        bindAxis(table.yAxisRef, tables[index].yAxisRef, instance.channelIds);
    }
    return instance.tableIndex + static_cast<int>(tables.size());
}

uint16_t eStructDef::findInstanceChannelId(const eChannelSpace& channelIds, const wxString& channelName) const
{
    // `next` holds the ids at which the current channel starts, so it has to move past every
    // channel that does not match, including those that came with a field.
    eChannelSpace next = channelIds;
    for (const eChannelDef& channel : channels)
    {
        if (channel.count == 0 && channel.id == channelName)
            return next.get(channel);
        // Cheap test of the text before "$" that saves formatting the name of each element.
        if (channel.count > 0 && channel.id.Contains("$") && channelName.StartsWith(channel.id.BeforeFirst('$')))
        {
            // An element can take several ids: with 3 ids each, element 2 starts 6 after the
            // array's first.
            for (int element = 0; element < channel.count; ++element)
            {
                if (formatIndexedName(channel.id, element) == channelName)
                    return next.get(channel) + element * channel.getIdCount();
            }
        }
        next.addChannel(channel);
    }
    return channelRef::none;
}

void eStructDef::readValuesXml(const wxXmlNode& node, const eInstance& instance, eProjectConversion& conversion) const
{
    // Values that the node does not mention stay as they are.
    for (const wxXmlNode* element : xmlChildren(&node))
    {
        for (const eValueReader& reader : valueReaders)
        {
            if (element->GetName() != reader.element)
                continue;
            const wxString id = element->GetAttribute("id", "undefined param");
            // An older project is expected to hold names that are gone.
            if (!reader.read(*this, id, *element, instance, conversion) && !conversion.isUpgrade())
                conversion.addNote(wxString::Format(reader.notFound, id));
            break;
        }
    }
}

void eStructDef::writeValuesXml(wxXmlNode& node, const eInstance& instance, int depth) const
{
    // The bases' values go into the same node, without a level of their own, as findFieldRef()
    // looks through the bases when they are read back.
    if (const eStructDef* base = getBase())
        base->writeValuesXml(node, basePartOf(instance), depth);

    // An array's first field carries the count and the others 0: a count of 4 at index 2 leads on
    // to index 6, and a plain field to the next one.
    for (size_t index = 0; index < fields.size(); index += std::max(fields[index].count, 1))
    {
        // For an array the first element decides for all.
        const eMapItem& field = fields[index];
        if (field.transient || field.getLayoutGroup() == layoutGroup::variableLength)
            continue;
        if (field.count > 0)
            writeArray(node, fields, index, instance, depth);
        else
            node.AddChild(field.createVariableXml(instance, depth).release());
    }
    if (!hasTablesAndChannels(instance))
        return;

    // The tables and channels that came with a field have been written under that field.
    for (size_t index = 0; index < tables.size(); ++index)
    {
        if (tables[index].depth == 0)
            node.AddChild(theMemoryMap->tables[instance.tableIndex + index].writeXml().release());
    }
    // Counted in the same order as in findInstanceChannelId(), so both arrive at the same ids.
    eChannelSpace next = instance.channelIds;
    for (const eChannelDef& channel : channels)
    {
        // Channels with a depth above 0 write nothing here, yet they occupy ids and `next` must
        // still pass them.
        for (int element = 0; channel.depth == 0 && element < std::max(channel.count, 1); ++element)
        {
            // Under the name that it has in the structure, which is the one that findInstanceChannelId() knows.
            setXmlAttr(writeChannelXml(node, next.get(channel) + element * channel.getIdCount()), "id",
                       channel.count > 0 ? formatIndexedName(channel.id, element) : channel.id);
        }
        next.addChannel(channel);
    }
}
