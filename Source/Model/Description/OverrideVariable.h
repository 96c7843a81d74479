#pragma once

#include <wx/string.h>

#include <vector>

class wxXmlNode;

// An <override-variable> element: how one instance of a structure presents one of its fields. Empty texts leave the
// field as it is declared.
struct eOverrideVariable
{
    wxString id;
    wxString type;
    wxString name;
    wxString unit;
    bool hasUnit = false; // An empty unit replaces the field's unit too.
    wxString min;
    wxString max;
    wxString divider;
};

std::vector<eOverrideVariable> parseOverrideVariables(const wxXmlNode& element);
