#include "Model/Image/ValueXml.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/ChannelRefText.h"
#include "Model/Image/ParamList.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Tables/TableBlocks.h"

#include <wx/xml/xml.h>

#include <algorithm>

namespace
{
// Clients before this version stored a channel as its number.
constexpr int firstClientNamingChannels = 25;
constexpr int alphaBits = 8;

// One stored value on its way into the image.
class eValueReader
{
public:
    eValueReader(const eMapItem& item, const wxXmlNode& element, eItemAddress address, eProjectConversion& conversion)
        : m_item{item}, m_element{element}, m_address{address}, m_conversion{conversion}
    {
    }

    void readChannel() const
    {
        const wxString text = m_element.GetAttribute("value");
        if (text.empty())
            store(channelRef::undefined);
        else if (text == "zero")
            store(channelRef::zero);
        else if (text == "one")
            store(channelRef::one);
        else if (m_conversion.projectMinimumClientVersion() >= firstClientNamingChannels ||
                 m_element.GetAttribute("type") != "u16")
            m_conversion.addPendingChannelRef(m_item, m_address, text);
        else if (int number = 0; tryParseInt(text, number))
            store(number);
        else
        {
            m_conversion.addNote(
                wxString::Format("Cannot parse value for channel '%s'. Default value will be assigned.", m_item.id));
            store(m_item.defaultRaw);
        }
    }

    void readColour() const
    {
        const bool opaque = m_item.storage == eStorageType::color3;
        store(static_cast<int32_t>(parseHexColour(m_element.GetAttribute("value"), UINT32_MAX, opaque)));
    }

    void readNumber() const
    {
        if (int number = 0; tryParseInt(m_element.GetAttribute("value", "0"), number))
            return store(m_item.isEnumeration ? supported(number) : clamped(number));

        m_conversion.addError(
            wxString::Format("Cannot parse value for symbol '%s'. Default value has been assigned.", m_item.id));
        store(m_item.defaultRaw);
    }

private:
    const char* kind() const { return m_address != 0 ? "field" : "variable"; }
    void store(int32_t raw) const { m_item.setRawValue(getValuePointer(m_address), raw); }

    int32_t supported(int32_t number) const
    {
        const eParamList& list = *m_item.getParamList();
        const int32_t value = list.resourceType == eResourceType::output ? number & ~outputConflictMark : number;
        if (list.indexOfValue(value) >= 0)
            return number;

        m_conversion.addNote(wxString::Format("Value %i is not supported by %s '%s'. Default value has been assigned.",
                                              value, kind(), m_item.id));
        return m_item.defaultRaw;
    }

    int32_t clamped(int32_t number) const
    {
        const bool isNoTexture = m_item.storage == eStorageType::texture && number == 0;
        if (isNoTexture || (number >= m_item.min && number <= m_item.max))
            return number;

        m_conversion.addNote(
            wxString::Format("Value %i for %s '%s' is out of range. Clamping.", number, kind(), m_item.id));
        return number < m_item.min ? m_item.min : m_item.max;
    }

    const eMapItem& m_item;
    const wxXmlNode& m_element;
    eItemAddress m_address;
    eProjectConversion& m_conversion;
};

int storedBinCount(const wxXmlNode* axisElement)
{
    int count = 0;
    if (axisElement)
        tryParseInt(axisElement->GetAttribute("size", "2"), count);
    return count;
}

bool readAxis(eMapTableAxis axis, const wxXmlNode* element, eProjectConversion& conversion)
{
    if (axis.bins() == 0)
        return true;

    const eMapTable& table = axis.owner();
    const wxString channel = element->GetAttribute("channel");
    if (table.servedElsewhere)
        conversion.addPendingTableChannels(table.blockOffset + axis.headerOffset(), channel, table.name);
    else
        conversion.addPendingTableChannels(axis, channel, table.name);

    if (axis.parseBinsText(element->GetAttribute("data")))
        return true;
    conversion.addError(wxString::Format("Bins of the '%s' axis of the table '%s' are not valid. Default value 0 will "
                                         "be assigned.",
                                         element->GetName(), table.name));
    return false;
}
} // namespace

void readValueXml(const eMapItem& item, const wxXmlNode& element, const eInstance& holder,
                  eProjectConversion& conversion)
{
    if (item.isStringType())
        return item.setStringValue(getValuePointer(holder.address), element.GetAttribute("value"));

    const eValueReader reader{item, element, holder.address, conversion};
    switch (item.storage)
    {
    case eStorageType::structure: item.getStruct()->readValuesXml(element, item.instanceIn(holder), conversion); break;
    case eStorageType::channel: reader.readChannel(); break;
    case eStorageType::color3:
    case eStorageType::color4: reader.readColour(); break;
    case eStorageType::stringv:
    case eStorageType::gradientv: break;
    default: reader.readNumber();
    }
}

bool readTableXml(eMapTable& table, const wxXmlNode& element, eProjectConversion& conversion)
{
    const wxXmlNode* x = findXmlChild(&element, "x");
    const wxXmlNode* y = findXmlChild(&element, "y");
    const wxXmlNode* v = findXmlChild(&element, "v");
    if (!v || !x)
    {
        conversion.addError(wxString::Format(
            v ? "Table '%s' should have 'x' sub node" : "Table '%s' should have 'v' sub node", table.name));
        clearTable(table);
        return false;
    }

    const int width = storedBinCount(x);
    const int height = storedBinCount(y);
    if (std::min(width, height) < 0 || std::max(width, height) > maxTableBins)
    {
        conversion.addError(
            wxString::Format("Table '%s' has invalid size %i x %i. Skipped.", table.name, width, height));
        return false;
    }
    if (!setTableShape(table, width, height, element.GetAttribute("userName")))
    {
        conversion.addError(wxString::Format("Not enough free table memory for table '%s'. Skipped.", table.name));
        return false;
    }

    const bool xParsed = readAxis(table.xAxis(), x, conversion);
    const bool yParsed = readAxis(table.yAxis(), y, conversion);
    return table.parseCellsText(v->GetAttribute("data"), conversion, table.name) && xParsed && yParsed;
}

void eMapItem::writeValueXml(wxXmlNode& node, const eInstance& holder, int depth) const
{
    if (isStringType())
        return node.AddAttribute("value", getStringValueAt(holder.address));

    const int32_t raw = getRawValueAt(holder.address);
    switch (storage)
    {
    case eStorageType::structure: getStruct()->writeValuesXml(node, instanceIn(holder), depth + 1); break;
    case eStorageType::stringv:
    case eStorageType::gradientv:
    case eStorageType::category: break;
    case eStorageType::channel: node.AddAttribute("value", channelRefToName(raw)); break;
    case eStorageType::color3:
        node.AddAttribute("value", wxString::Format("%06X", static_cast<uint32_t>(raw) >> alphaBits));
        break;
    case eStorageType::color4: node.AddAttribute("value", wxString::Format("%08X", static_cast<uint32_t>(raw))); break;
    default: node.AddAttribute("value", intToString(raw));
    }
}

std::unique_ptr<wxXmlNode> eMapItem::createItemXml(const eInstance& holder, int depth) const
{
    auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "item");
    writeValueXml(*node, holder, depth);
    return node;
}

std::unique_ptr<wxXmlNode> eMapItem::createVariableXml(const eInstance& holder, int depth) const
{
    auto node = std::make_unique<wxXmlNode>(wxXML_ELEMENT_NODE, "variable");
    node->AddAttribute("id", id);
    writeValueXml(*node, holder, depth);
    node->AddAttribute("type", typeName);
    return node;
}
