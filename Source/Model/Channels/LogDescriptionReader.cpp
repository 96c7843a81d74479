// Reads the log description file: units, paramlists, the fields of a log file's header, and presets.

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"

#include <wx/log.h>

#include <bit>

namespace
{
struct eValueRange
{
    int32_t min;
    int32_t max;

    bool contains(int32_t value) const { return value >= min && value <= max; }
};

// Sets the list's storage, and returns the values that it can hold.
eValueRange readParamListType(eParamList& list, const wxString& typeName)
{
    eValueRange range{INT32_MIN, INT32_MAX};
    if (typeName == "u8" || typeName == "s8" || typeName == "u16" || typeName == "s16")
    {
        list.storage = *findStorageType(typeName);
        range = {storageTypeInfo(list.storage).min, storageTypeInfo(list.storage).max};
    }
    else
    {
        debugWarning("Unsupported enum basetype '%ls'.", typeName);
    }

    if (list.bitfield)
        range = {0, static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(range.max))) - 1};
    return range;
}

void inheritEntries(eParamList& list, const eParamList& base, eValueRange range)
{
    list.defaultName = base.defaultName;
    list.entries = base.entries;
    for (const eParamListEntry& entry : list.entries)
    {
        if (!range.contains(entry.value))
            debugWarning("Paramlist '%ls' has value '%i' (from base enum '%ls') outside of range [%i..%i].", list.name,
                         entry.value, base.name, range.min, range.max);
    }
}

void readParamListItem(eParamList& list, eEntriesSoFar& soFar, const wxXmlNode& item, eValueRange range)
{
    eParamListEntry entry;
    entry.id = getXmlAttr(&item, "id");
    entry.name = getXmlAttr(&item, "name", "undefined param");
    entry.shortName = getXmlAttr(&item, "short", entry.name);
    entry.color = static_cast<int>(parseHexColour(getXmlAttr(&item, "color"), 0xFFFFFFFF, true));

    const wxString valueText = getXmlAttr(&item, "value");
    if (valueText == L"default")
    {
        list.defaultName = entry.name;
        list.defaultColor = entry.color;
        return;
    }

    entry.value = parseInt(valueText, 0);
    // Once for the item, however many others it repeats.
    if (soFar.names.contains(entry.name))
        debugWarning("Paramlist '%ls' has duplicated entry '%ls'.", list.name, entry.name);
    else if (soFar.values.contains(entry.value))
        debugWarning("Paramlist '%ls' has duplicated value '%i'.", list.name, entry.value);
    if (!range.contains(entry.value))
        debugWarning("Paramlist '%ls' has value '%i' outside of range [%i..%i].", list.name, entry.value, range.min,
                     range.max);
    soFar.add(entry);
    list.entries.push_back(std::move(entry));
}

eParamList readParamList(const wxXmlNode& element, const eLogMap& map)
{
    eParamList list;
    list.name = getXmlAttr(&element, "name", "undefined paramlist name");
    list.exported = parseBool(getXmlAttr(&element, "export"), true);
    list.bitfield = parseBool(getXmlAttr(&element, "bitfield"), false);
    list.metaSize = parseBool(getXmlAttr(&element, "metaSize"), false);
    const eValueRange range = readParamListType(list, getXmlAttr(&element, "type", "u8"));

    if (const wxString baseName = getXmlAttr(&element, "base"); !baseName.empty())
    {
        if (const int base = map.findParamListIndex(baseName); base >= 0)
            inheritEntries(list, map.paramLists[base], range);
        else
            debugWarning("Base paramlist '%s' for '%s' not found.", baseName, list.name);
    }

    eEntriesSoFar soFar;
    for (const eParamListEntry& entry : list.entries)
        soFar.add(entry);
    for (const wxXmlNode* item : xmlChildren(&element, "item"))
        readParamListItem(list, soFar, *item, range);
    return list;
}

void readCounterBit(eLogCounterDef& counter, const wxXmlNode& item)
{
    constexpr int counterBits = 16;
    const wxString name = getXmlAttr(&item, "name", "undefined param");
    auto bit = static_cast<uint8_t>(parseInt(getXmlAttr(&item, "value"), 0));
    if (bit >= counterBits)
    {
        debugWarning("Counter '%s': bit index %i is out of range.", counter.name, bit);
        bit = 0;
    }
    else
    {
        for (size_t i = 0; i < counter.bitNames.size(); ++i)
        {
            if (counter.bitNames[i] == name)
                debugWarning("Counter '%s' has duplicated bit name '%s'.", counter.name, name);
            else if (counter.bitIndices[i] == bit)
                debugWarning("Counter '%s' has duplicated bit index '%i'.", counter.name, bit);
        }
    }
    counter.bitNames.push_back(name);
    counter.bitIndices.push_back(bit);
}

void readHeader(eLogMap& map, const wxXmlNode& header)
{
    for (const wxXmlNode* element : xmlChildren(findXmlChild(&header, "counters"), "counter"))
    {
        eLogCounterDef& counter = map.counters.emplace_back();
        counter.name = getXmlAttr(element, "name", "undefined counter name");
        for (const wxXmlNode* item : xmlChildren(element, "item"))
            readCounterBit(counter, *item);
    }

    for (const wxXmlNode* element : xmlChildren(findXmlChild(&header, "variables"), "variable"))
    {
        map.headerVariables.push_back({getXmlAttr(element, "name", "undefined counter name"),
                                       getXmlAttr(element, "type", "s16") == "u16",
                                       static_cast<uint16_t>(parseInt(getXmlAttr(element, "divider"), 1))});
    }
}

void readPresets(eLogMap& map, const wxXmlNode& presets)
{
    for (const wxXmlNode* element : xmlChildren(&presets, "preset"))
    {
        eLogPreset& preset = map.presets.emplace_back();
        preset.name = getXmlAttr(element, "name", "undefined symbol");
        for (const wxXmlNode* symbol : xmlChildren(element, "symbol"))
            preset.symbols.push_back(getXmlAttr(symbol, "name", "undefined symbol"));
    }
}
} // namespace

void eLogMap::clear()
{
    *this = {};
    theUnitRegistry->clear();
}

bool eLogMap::preParseXMLFile(const wxString& path)
{
    wxLogStatus("Start parsing log map");
    clear();

    const auto document = loadXmlFile(path);
    if (!document)
    {
        wxLogStatus("XML file %s not found! eLogMap::parseXMLFile aborted", path);
        return false;
    }

    const wxXmlNode* root = document->GetRoot();
    if (const wxXmlNode* units = findXmlChild(root, "units"); units && !theUnitRegistry->loadXml(*units))
        return false;

    for (const wxXmlNode* frameData : xmlChildren(root, "frameData"))
    {
        for (const wxXmlNode* element : xmlChildren(findXmlChild(frameData, "paramlists"), "paramlist"))
            paramLists.push_back(readParamList(*element, *this));
        addBuiltInGroup();
    }
    for (const wxXmlNode* header : xmlChildren(root, "header"))
        readHeader(*this, *header);
    for (const wxXmlNode* element : xmlChildren(root, "presets"))
        readPresets(*this, *element);
    return true;
}

void eLogMap::addBuiltInGroup()
{
    eLogGroupDef group;
    group.icon = "logGraph";
    for (const char* name : {"zero", "one", "undefined", "deleted"})
    {
        eChannelDef channel;
        channel.initClientChannel(name, name, {}, "bool", 1, 1, 0);
        group.addChannel(std::move(channel));
    }
    addLogGroup(std::move(group));
}
