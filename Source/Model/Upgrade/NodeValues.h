// The "variable" children of a structure or array item in a project document. Every function accepts a null node.
#pragma once

#include <wx/string.h>

class wxXmlNode;

wxXmlNode* findVariable(const wxXmlNode* item, const wxString& id);
// Empty, or 0, when there is no such variable. A number is read as far as its digits go.
wxString readVariableValue(const wxXmlNode* item, const wxString& id);
int readVariableInt(const wxXmlNode* item, const wxString& id);
// A variable that is missing is not created.
void writeVariableValue(const wxXmlNode* item, const wxString& id, const wxString& value);

// Values of a switch's "source".
constexpr const char* switchSourceNone = "0";
constexpr const char* switchSourceCustomChannel = "2";

void setSwitchToCustomChannel(const wxXmlNode* switchNode, const wxString& channel, bool isActiveHigh);
