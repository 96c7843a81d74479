#include "Model/CanFiles/UnitMap.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Xml.h"

#include <algorithm>

namespace
{
constexpr int unitsPerReportLine = 10;

bool sameUnit(const eUnitMapRule& rule, const wxString& unit)
{
    return rule.from.length() == unit.length() &&
           (rule.caseSensitive ? rule.from == unit : rule.from.CmpNoCase(unit) == 0);
}
} // namespace

bool eUnitMap::load(const wxString& path)
{
    clear();
    failure.clear();
    const std::unique_ptr<wxXmlDocument> document = loadXmlFile(path);
    if (!document)
    {
        failure = wxString::Format("Could not load unit mapping file '%s'.", path);
        return false;
    }
    const wxXmlNode* root = document->GetRoot();
    if (!root || root->GetName() != "UnitMap")
    {
        failure = wxString::Format("Expected 'UnitMap' as the root element in file '%s'.", path);
        return false;
    }
    for (const wxXmlNode* unit : xmlChildren(root, "unit"))
        m_rules.push_back({getXmlAttr(unit, "from"), getXmlAttr(unit, "to"), getXmlAttr(unit, "caseSensitive") != "0",
                           parseDouble(getXmlAttr(unit, "scale"), 1.0), parseDouble(getXmlAttr(unit, "offset"), 0.0)});
    sortRules();
    m_path = path;
    return true;
}

bool eUnitMap::save(const wxString& path)
{
    failure.clear();
    wxXmlDocument document;
    wxXmlNode* root = addXmlChild(nullptr, "UnitMap");
    document.SetRoot(root);
    for (const eUnitMapRule& rule : m_rules)
        addXmlChild(root, "unit",
                    {{"from", rule.from},
                     {"to", rule.to},
                     {"caseSensitive", rule.caseSensitive ? "1" : "0"},
                     {"scale", doubleToString(rule.scale)},
                     {"offset", doubleToString(rule.offset)}});
    if (!saveXmlFile(document, path))
    {
        failure = wxString::Format("Could not save unit mapping file '%s'.", path);
        return false;
    }
    m_path = path;
    m_modified = false;
    return true;
}

bool eUnitMap::convertUnit(const wxString& dbcUnit, eUnitMapResult& result, const eUnitRegistry& registry)
{
    result = {};
    wxString target = dbcUnit;
    const auto rule = std::find_if(m_rules.begin(), m_rules.end(),
                                   [&](const eUnitMapRule& candidate) { return sameUnit(candidate, dbcUnit); });
    if (rule != m_rules.end())
    {
        target = rule->to;
        result.scale = rule->scale;
        result.offset = rule->offset;
    }
    const eUnitRef found = registry.findUnitByXmlName(target, true);
    if (found != unitNotFound)
    {
        result.unit = found;
        result.unitText = found.quantity == 0 ? wxString{} : registry.getUnitXmlName(found.quantity, found.unit);
        return true;
    }
    if (std::find(m_unconverted.begin(), m_unconverted.end(), dbcUnit) == m_unconverted.end())
        m_unconverted.push_back(dbcUnit);
    return false;
}

wxString eUnitMap::unconvertedUnitsReport() const
{
    if (m_unconverted.empty())
        return "OK";
    wxString text = "Following units were not converted (using 'user'):\n";
    for (size_t i = 0; i < m_unconverted.size(); ++i)
    {
        if (i > 0)
            text += ", ";
        if (i > 0 && i % unitsPerReportLine == 0)
            text += "\n";
        text += m_unconverted[i];
    }
    return text;
}

void eUnitMap::showUnconvertedUnits() const
{
    showMessageBox(unconvertedUnitsReport(), wxOK);
}

void eUnitMap::addRule(const eUnitMapRule& rule)
{
    m_rules.push_back(rule);
    sortRules();
    m_modified = true;
}

void eUnitMap::replaceRule(size_t index, const eUnitMapRule& rule)
{
    m_modified = true;
    if (index < m_rules.size())
        m_rules[index] = rule;
}

void eUnitMap::removeRule(size_t index)
{
    m_modified = true;
    if (index < m_rules.size())
        m_rules.erase(m_rules.begin() + static_cast<std::ptrdiff_t>(index));
}

void eUnitMap::clear()
{
    m_rules.clear();
    m_unconverted.clear();
    m_path.clear();
    m_modified = false;
}

void eUnitMap::sortRules()
{
    std::stable_sort(m_rules.begin(), m_rules.end(), [](const eUnitMapRule& a, const eUnitMapRule& b) {
        return naturalCompareNoCase(a.from, b.from) < 0;
    });
}
