#include "Model/Description/OverrideVariable.h"

#include "Common/Xml.h"

std::vector<eOverrideVariable> parseOverrideVariables(const wxXmlNode& element)
{
    std::vector<eOverrideVariable> overrides;
    for (const wxXmlNode* child : xmlChildren(&element, "override-variable"))
    {
        overrides.push_back({.id = child->GetAttribute("id"),
                             .type = child->GetAttribute("type"),
                             .name = child->GetAttribute("name"),
                             .unit = child->GetAttribute("unit"),
                             .hasUnit = child->HasAttribute("unit"),
                             .min = child->GetAttribute("min"),
                             .max = child->GetAttribute("max"),
                             .divider = child->GetAttribute("divider")});
    }
    return overrides;
}
