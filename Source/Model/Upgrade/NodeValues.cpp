/*
 * Each call looks its variable up afresh by id, so a missing one reads as empty and a write to it
 * does nothing.
 */
#include "Model/Upgrade/NodeValues.h"

#include "Common/Numbers.h"
#include "Common/Xml.h"

wxXmlNode* findVariable(const wxXmlNode* item, const wxString& id)
{
    return findXmlChildById(item, "variable", id);
}

wxString readVariableValue(const wxXmlNode* item, const wxString& id)
{
    return getXmlAttr(findVariable(item, id), "value");
}

int readVariableInt(const wxXmlNode* item, const wxString& id)
{
    // Parsed in 64 bits, so a number too large for int reaches the narrowing intact. "12.5" gives
    // 12, and text without leading digits gives 0.
    return saturate<int>(std::wcstoll(readVariableValue(item, id).wc_str(), nullptr, 10));
}

void writeVariableValue(const wxXmlNode* item, const wxString& id, const wxString& value)
{
    if (wxXmlNode* variable = findVariable(item, id))
        setXmlAttr(variable, "value", value);
}

void setSwitchToCustomChannel(const wxXmlNode* switchNode, const wxString& channel, bool isActiveHigh)
{
    writeVariableValue(switchNode, "source", switchSourceCustomChannel);
    writeVariableValue(switchNode, "customChannel", channel);
    writeVariableValue(switchNode, "activeHighLow", boolToString(isActiveHigh));
}
