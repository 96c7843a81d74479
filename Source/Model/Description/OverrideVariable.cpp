#include "Model/Description/OverrideVariable.h"

#include "Common/Xml.h"

std::vector<eOverrideVariable> parseOverrideVariables(const wxXmlNode& element)
{
    std::vector<eOverrideVariable> overrides;
    for (const wxXmlNode* child : xmlChildren(&element, "override-variable"))
    {
        overrides.push_back({.id = getXmlAttr(child, "id"),
                             .type = getXmlAttr(child, "type"),
                             .name = getXmlAttr(child, "name"),
                             .unit = getXmlAttr(child, "unit"),
                             .hasUnit = child->HasAttribute("unit"),
                             .min = getXmlAttr(child, "min"),
                             .max = getXmlAttr(child, "max"),
                             .divider = getXmlAttr(child, "divider")});
    }
    return overrides;
}
