#include "Model/Description/ItemReader.h"

#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/NumberList.h"

#include <wx/xml/xml.h>

namespace
{
constexpr int maxDecimalPlaces = 6;
constexpr int initMaskBits = 32;

// Fills one paramlist, and warns about entries that clash or do not fit its storage.
class eParamListReader
{
public:
    explicit eParamListReader(const wxXmlNode& element)
    {
        m_list.name = getXmlAttr(&element, "name", "undefined paramlist name");
        m_list.exported = static_cast<uint8_t>(parseInt(getXmlAttr(&element, "export"), 1));
        m_list.metaSize = parseBool(getXmlAttr(&element, "metaSize"), false);
        readStorage(getXmlAttr(&element, "type", "u8"));
        readResourceType(getXmlAttr(&element, "resourceType"));

        const wxString bases = getXmlAttr(&element, "base");
        for (const wxString& baseName : splitAndTrim(bases, ','))
        {
            if (const eParamList* base = theMemoryMap->findParamList(baseName))
                inherit(*base);
            else
                debugWarning("Base paramlist '%ls' for '%ls' not found.", bases, m_list.name);
        }
        for (const wxXmlNode* item : xmlChildren(&element, "item"))
            readEntry(*item);
    }

    eParamList take() { return std::move(m_list); }

private:
    void readStorage(const wxString& typeName)
    {
        const std::optional<eStorageType> type = findStorageType(typeName);
        if (!type || !eParamList::canStoreIn(*type))
            return debugWarning("Unsupported enum basetype '%ls'.", typeName);
        m_list.storage = *type;
        m_min = storageTypeInfo(*type).min;
        m_max = storageTypeInfo(*type).max;
    }

    void readResourceType(const wxString& text)
    {
        if (text == "input")
            m_list.resourceType = eResourceType::input;
        else if (text == "output")
            m_list.resourceType = eResourceType::output;
        else if (!text.empty())
            debugWarning("Unrecognized value of 'resourceType' (\"%ls\").", text);
    }

    void inherit(const eParamList& base)
    {
        for (const eParamListEntry& entry : base.entries)
        {
            if (entry.value < m_min || entry.value > m_max)
                debugWarning("Paramlist '%ls' has value '%i' (from base enum '%ls') outside of range [%i..%i].",
                             m_list.name, entry.value, base.name, m_min, m_max);
            if (!m_soFar.values.contains(entry.value))
            {
                m_soFar.add(entry);
                m_list.entries.push_back(entry);
            }
        }
    }

    void readEntry(const wxXmlNode& item)
    {
        eParamListEntry entry;
        entry.name = getXmlAttr(&item, "name", "undefined param");
        entry.shortName = getXmlAttr(&item, "short", entry.name);
        entry.value = parseInt(getXmlAttr(&item, "value"), 0);
        entry.id = getXmlAttr(&item, "id");

        // Once for the entry, however many others it repeats.
        if (m_soFar.names.contains(entry.name))
            debugWarning("Paramlist '%ls' has duplicated entry '%ls'.", m_list.name, entry.name);
        else if (m_soFar.values.contains(entry.value))
            debugWarning("Paramlist '%ls' has duplicated value '%i'.", m_list.name, entry.value);
        if (entry.value < m_min || entry.value > m_max)
            debugWarning("Paramlist '%ls' has value '%i' outside of range [%i..%i].", m_list.name, entry.value, m_min,
                         m_max);
        m_soFar.add(entry);
        m_list.entries.push_back(std::move(entry));
    }

    eParamList m_list;
    eEntriesSoFar m_soFar;
    int32_t m_min = INT32_MIN;
    int32_t m_max = INT32_MAX;
};

// A limit is a number, or the name of the field that gives it.
int32_t readLimit(const wxString& text, int32_t typeLimit, wxString& fieldName)
{
    if (!text.empty() && wxIsalpha(text[0]))
        fieldName = text;
    int limit = typeLimit;
    tryParseInt(text, limit);
    return limit;
}

void readLimits(eMapItem& item, const wxXmlNode& element)
{
    const eStorageTypeInfo& type = storageTypeInfo(item.storage);
    item.min = readLimit(getXmlAttr(&element, "min"), type.min, item.minVariableName);

    const wxString max = getXmlAttr(&element, "max");
    if (max.StartsWith(L"maxdp ", &item.maxdpChannelFieldName))
    {
        item.maxdpChannelFieldName.Trim(false);
        item.max = maxDecimalPlaces;
    }
    else
        item.max = readLimit(max, type.max, item.maxVariableName);
}

void readScaling(eMapItem& item, const wxXmlNode& element)
{
    const wxString divider = getXmlAttr(&element, "divider");
    item.divider = divider.StartsWith(L"10**", &item.decimalPlacesVariableName) ? 1 : parseDouble(divider, 1);
    item.multiplier = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "multiplier"), 1));

    item.unit = getXmlAttr(&element, "unit");
    if (item.unit == L"C")
        item.unit = L"°C";
}

void readDefault(eMapItem& item, const wxString& text)
{
    switch (item.storage)
    {
    case eStorageType::channel: item.defaultText = text; break;
    case eStorageType::color3:
    case eStorageType::color4:
        item.defaultRaw = static_cast<int32_t>(parseHexColour(text, UINT32_MAX, item.storage == eStorageType::color3));
        break;
    case eStorageType::stringv:
    case eStorageType::gradientv: break;
    default: item.defaultRaw = item.isStringType() ? 0 : parseInt(text, 0);
    }
}

uint32_t readInitMask(const wxString& text, const eParamList& bits, const wxString& itemId)
{
    uint32_t mask = 0;
    for (const wxString& part : splitAndTrim(text, '|'))
    {
        if (const int32_t bit = bits.findValue(part); bit >= 0)
            mask |= 1U << bit % initMaskBits;
        else
            debugWarning("initMask '%ls' not found for variable '%ls'.", part, itemId);
    }
    return mask;
}

std::vector<int32_t> parseTableDefaultList(const wxXmlNode& element, const wxString& child, const wxString& tableName)
{
    eNumberList list = parseNumberList(getXmlAttr(findXmlChild(&element, child), "data"));
    if (list.faulty)
        debugWarning("Default value of '%ls' of table '%ls' is incorrect.", child, tableName);
    return std::move(list.values);
}
} // namespace

void parseParamList(const wxXmlNode& element)
{
    theMemoryMap->addParamList(eParamListReader{element}.take());
}

void readVariable(eMapItem& item, const wxXmlNode& element, const eParamList* initMaskList)
{
    item.id = item.fullId = getXmlAttr(&element, "id", "undefined id");
    item.name = item.displayName = getXmlAttr(&element, "name", item.id);
    item.parseStorageType(getXmlAttr(&element, "type", "unknown type"));
    if (initMaskList)
        item.initMask = readInitMask(getXmlAttr(&element, "initMask"), *initMaskList, item.id);

    readLimits(item, element);
    readScaling(item, element);
    readDefault(item, getXmlAttr(&element, "default"));

    item.radix = parseInt(getXmlAttr(&element, "radix"), 10);
    item.color = parseInt(getXmlAttr(&element, "color"), 0);
    item.hidden = parseBool(getXmlAttr(&element, "hidden"), false);
    item.transient = parseBool(getXmlAttr(&element, "transient"), false);
    item.readonly = parseBool(getXmlAttr(&element, "readonly"), false);
    item.domainVariableName = getXmlAttr(&element, "domain");
    item.countLimitId = getXmlAttr(&element, "countLimitId");
}

void readTableDefinition(eMapTable& table, const wxXmlNode& element)
{
    readVariable(table, element, nullptr);
    table.xAxisRef.channelName = getXmlAttr(&element, "xBins");
    table.yAxisRef.channelName = getXmlAttr(&element, "yBins");
    table.desc = getXmlAttr(&element, "desc");
    table.xBinsDesc = getXmlAttr(&element, "xBinsDesc");
    table.yBinsDesc = getXmlAttr(&element, "yBinsDesc");
    table.precision = parseInt(getXmlAttr(&element, "precision"), 1);
    table.step = parseInt(getXmlAttr(&element, "step"), 5);
    table.stepFine = parseInt(getXmlAttr(&element, "stepFine"), 1);
    table.stepCoarse = parseInt(getXmlAttr(&element, "stepCoarse"), 10);

    table.defaultXBins = parseTableDefaultList(element, L"x", table.name);
    table.defaultYBins = parseTableDefaultList(element, L"y", table.name);
    table.defaultCells = parseTableDefaultList(element, L"v", table.name);
    const auto sizeOf = [&](const std::vector<int32_t>& bins, const char* attribute, int fallback) {
        return bins.empty() ? parseInt(getXmlAttr(&element, attribute), fallback) : static_cast<int>(bins.size());
    };
    table.defaultWidth = sizeOf(table.defaultXBins, "width", 1);
    table.defaultHeight = sizeOf(table.defaultYBins, "height", 0);
}

wxString formatIndexedName(const wxString& pattern, int index)
{
    const wxString number = intToString(index + 1);
    wxString name = pattern;
    return name.Replace(L"$", number) > 0 ? name : name + number;
}

wxString upperFirst(const wxString& text)
{
    return text.Left(1).Upper() + text.Mid(1);
}
