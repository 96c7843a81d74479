/*
 * Reads the quantities and units of a log description from XML and translates between three ways
 * to name a unit: a pair of quantity and unit index, a global id, and the xmlName. loadXml() fills
 * m_quantities, and buildIndex() then derives firstId, m_idTable and m_xmlNames from it, so these
 * must be rebuilt whenever the quantities change. Lookups answer unknown input with noUnit,
 * unitNotFound or a placeholder unit. The same data feeds selection controls and the C source of
 * the firmware's tables.
 */
#include "Model/Channels/UnitRegistry.h"

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Image/MemoryMap.h"

namespace
{
// Descriptions up to this version name units that their unit list does not have.
constexpr int lastVersionWithFreeUnitTexts = 47;

// A unit reference has one byte for each index, and 255 means "not found".
constexpr size_t maxIndexCount = 255;

eUnit readUnit(const wxXmlNode& element)
{
    eUnit unit;
    unit.name = getXmlAttr(&element, "name", "undefined unit name");
    unit.xmlName = getXmlAttr(&element, "xmlName", unit.name);
    unit.displayName = getXmlAttr(&element, "displayName", unit.name);
    unit.exponent = static_cast<int8_t>(parseInt(getXmlAttr(&element, "exponent"), 0));
    unit.multiplier = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "multiplier"), 1));
    unit.offset = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "offset"), 0));
    unit.displayOnly = parseBool(getXmlAttr(&element, "displayOnly"), false);
    return unit;
}
} // namespace

void eUnitRegistry::clear()
{
    m_quantities.clear();
    m_idTable.clear();
    m_xmlNames.clear();
}

// Quantities are appended, so a reload needs clear() first. readQuantity() looks for duplicates
// among those already stored, which is why each is pushed before the next is read.
bool eUnitRegistry::loadXml(const wxXmlNode& units)
{
    for (const wxXmlNode* element : xmlChildren(&units, "quantity"))
        m_quantities.push_back(readQuantity(*element));
    if (buildIndex())
        return true;

    debugWarning("The log description has too many units (max %zu, and %zu for one quantity).", maxUnits,
                 maxIndexCount);
    // Leaves the registry empty after a refusal, since buildIndex() can stop with its tables half
    // filled.
    clear();
    return false;
}

eQuantity eUnitRegistry::readQuantity(const wxXmlNode& element) const
{
    eQuantity quantity;
    quantity.name = getXmlAttr(&element, "name", "undefined quantity name");
    for (const wxXmlNode* child : xmlChildren(&element, "unit"))
    {
        const eUnit unit = readUnit(*child);
        // The unit is not stored yet, so the current size is its index: a default in third place
        // gives 2. With several defaults the last one counts, with none it stays 0.
        if (parseBool(getXmlAttr(child, "default"), false))
            quantity.defaultUnit = static_cast<uint8_t>(quantity.units.size());
        // Searches the quantities read before this one, as the present one is still local.
        // Display-only units are exempt because findUnitByXmlName() skips them.
        if (!unit.displayOnly && !unit.xmlName.empty() && findUnitByXmlName(unit.xmlName) != unitNotFound)
            debugWarning("Duplicate unit xmlName='%ls'.", unit.xmlName);
        quantity.units.push_back(unit);
    }
    return quantity;
}

bool eUnitRegistry::buildIndex()
{
    m_idTable.clear();
    m_xmlNames.clear();
    for (size_t q = 0; q < m_quantities.size(); ++q)
    {
        eQuantity& quantity = m_quantities[q];
        if (quantity.units.size() > maxIndexCount)
            return false;
        quantity.firstId = static_cast<uint16_t>(m_idTable.size());
        // Enumerations get no global ids, so the following quantity starts at the same firstId:
        // with 200 ids given before quantity 24, both it and quantity 25 have 200.
        if (q == enumerationQuantity)
            continue;
        for (size_t u = 0; u < quantity.units.size(); ++u)
        {
            // Tested before the push below: the table is empty just for id 0, whose name stays
            // empty to mean no unit.
            m_xmlNames.push_back(m_idTable.empty() ? wxString{} : quantity.units[u].xmlName);
            m_idTable.push_back({static_cast<uint8_t>(q), static_cast<uint8_t>(u)});
        }
    }
    return m_quantities.size() <= maxIndexCount && m_idTable.size() <= maxUnits;
}

// The unit index is added as it is, so the caller must pass one that exists. An unknown quantity
// gives 0, the id of no unit.
uint16_t eUnitRegistry::getUnitId(unsigned quantity, unsigned unit) const
{
    return quantity < m_quantities.size() ? static_cast<uint16_t>(m_quantities[quantity].firstId + unit) : 0;
}

eUnitRef eUnitRegistry::getUnitRefById(unsigned id) const
{
    if (id < m_idTable.size())
        return m_idTable[id];
    // Ids between the table's end and maxUnits count as no unit: with 300 units, id 500 gives
    // noUnit and id 1024 gives unitNotFound.
    return id < maxUnits ? noUnit : unitNotFound;
}

const eUnit& eUnitRegistry::getUnitById(unsigned id) const
{
    const eUnitRef ref = getUnitRefById(id);
    return getUnit(ref.quantity, ref.unit);
}

const eUnit& eUnitRegistry::getUnit(unsigned quantity, unsigned unit) const
{
    // Quantity 0 as a whole stands for no unit, whatever the unit index. The enumerations' names
    // come from the adapter registry, so they get the empty unit too.
    if (quantity == noUnit.quantity || quantity == enumerationQuantity)
        return m_emptyUnit;
    if (quantity < m_quantities.size() && unit < m_quantities[quantity].units.size())
        return m_quantities[quantity].units[unit];
    return m_unknownUnit;
}

wxString eUnitRegistry::getUnitXmlName(unsigned quantity, unsigned unit) const
{
    return getUnit(quantity, unit).xmlName;
}

wxString eUnitRegistry::getUnitPathText(unsigned id) const
{
    if (id == 0 || id >= m_idTable.size())
        return {};
    return m_quantities[m_idTable[id].quantity].name + "|" + m_xmlNames[id];
}

wxString eUnitRegistry::exchangeUnitName(const wxString& text)
{
    // ASCII spellings of the registry's names that hold other characters.
    static const std::pair<const char*, const char*> spellings[] = {
        {"C", "\u00B0C"},      {"degC", "\u00B0C"},         {"degF", "\u00B0F"},     {"deg", "\u00B0"},
        {"deg/s", "\u00B0/s"}, {"ohm", "\u03A9"},           {"kohm", "k\u03A9"},     {"us", "\u00B5s"},
        {"ul", "\u00B5l"},     {"m/s2", "m/s\u00B2"},       {"kg/m3", "kg/m\u00B3"}, {"g/cm3", "g/cm\u00B3"},
        {"cm3", "cm\u00B3"},   {"cm3/min", "cm\u00B3/min"}, {"lambda", "\u03BB"},    {"lbf.ft", "lbf\u00B7ft"},
    };
    for (const auto& [ascii, name] : spellings)
        if (text == ascii)
            return wxString::FromUTF8(name);
    return text;
}

eUnitRef eUnitRegistry::findUnitByXmlName(const wxString& xmlName, bool caseless) const
{
    if (xmlName.empty())
        return noUnit;

    // An exact match found later replaces an earlier one, while of the matches in other case the
    // first is kept. An exact match wins wherever it stands.
    eUnitRef exact = unitNotFound;
    eUnitRef otherCase = unitNotFound;
    for (size_t q = 0; q < m_quantities.size(); ++q)
    {
        const std::vector<eUnit>& units = m_quantities[q].units;
        for (size_t u = 0; u < units.size(); ++u)
        {
            if (units[u].displayOnly)
                continue;
            const eUnitRef ref{static_cast<uint8_t>(q), static_cast<uint8_t>(u)};
            if (units[u].xmlName == xmlName)
                exact = ref;
            else if (caseless && otherCase == unitNotFound && units[u].xmlName.IsSameAs(xmlName, false))
                otherCase = ref;
        }
    }
    return exact != unitNotFound ? exact : otherCase;
}

eUnitRef eUnitRegistry::findUnitByXmlNameOrWarn(const wxString& xmlName) const
{
    const eUnitRef ref = findUnitByXmlName(xmlName);
    if (ref != unitNotFound)
        return ref;
    // An empty name has already come back as noUnit, without a warning. Version 47 stays silent
    // and 48 warns; both go on with noUnit.
    if (theMemoryMap->configurationVersion > lastVersionWithFreeUnitTexts)
        debugWarning("Unit '%s' not found.", xmlName);
    return noUnit;
}

void eUnitRegistry::fillQuantityChoice(std::vector<eLabelledValue>& choices) const
{
    choices.clear();
    for (size_t q = 0; q < m_quantities.size(); ++q)
    {
        // The value is the quantity's index and not the row: when the enumerations are left out,
        // row 24 holds quantity 25.
        if (q != enumerationQuantity || theAdapterRegistry->kind(elementKind::enumeration).isEnabled())
            choices.push_back({m_quantities[q].name, static_cast<int>(q)});
    }
}

void eUnitRegistry::fillUnitChoice(std::vector<eLabelledValue>& choices, unsigned quantity,
                                   bool includeDisplayOnly) const
{
    choices.clear();
    if (quantity >= m_quantities.size())
        return;

    if (quantity == enumerationQuantity)
    {
        const eAdapter& enumerations = theAdapterRegistry->kind(elementKind::enumeration);
        for (int i = 0; i < enumerations.count(); ++i)
            choices.push_back({enumerations.name(i), i});
        return;
    }

    const std::vector<eUnit>& units = m_quantities[quantity].units;
    for (size_t u = 0; u < units.size(); ++u)
    {
        if (includeDisplayOnly || !units[u].displayOnly)
            choices.push_back({units[u].name, static_cast<int>(u)});
    }
}

void eUnitRegistry::writeUnitTablesSource(wxString& out) const
{
    out += "const eUnitDesc g_unitsDescriptions[] = {\n";
    out += "// char[7] name, s8 exponent, u16 multiplier, u16 offset\n";
    for (const eQuantity& quantity : m_quantities)
    {
        out += wxString::Format("\n\t// %s\n", quantity.name);
        for (const eUnit& unit : quantity.units)
        {
            const bool isLast = &quantity == &m_quantities.back() && &unit == &quantity.units.back();
            out += wxString::Format("\t{ %7s, %3i,%5i,%3i }%s\n", "\"" + unit.displayName + "\"", unit.exponent,
                                    unit.multiplier, unit.offset, isLast ? "" : ",");
        }
    }
    out += "};\n";

    out += "const eQuantityDesc g_quantitiesDescriptions[] = {\n";
    out += "// u8 start, u8_count\n";
    // Runs over the rows written above, enumerations included, and so differs from firstId:
    // quantities of 3 and 5 units start at 0 and 3, the next at 8.
    int start = 0;
    int index = 0;
    for (const eQuantity& quantity : m_quantities)
    {
        const int unitCount = static_cast<int>(quantity.units.size());
        out += wxString::Format("\t{ %2i, %i }%s  // %s (%i)\n", start, unitCount,
                                &quantity == &m_quantities.back() ? " " : ",", quantity.name, index++);
        start += unitCount;
    }
    out += "};\n";
}
