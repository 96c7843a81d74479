// The version attributes of project and element files. The text "0.090" stands for version 90.
#pragma once

#include <wx/string.h>

#include <cstdint>

class wxXmlNode;

constexpr uint16_t unknownVersion = 0xFFFF;

// unknownVersion when the text is no version.
uint16_t parseVersionAttribute(const wxXmlNode* element, const wxString& name, const wxString& defaultText);
// Adds "version", "family", "minimumClientVersion" and "clientVersion".
void writeVersionAttributes(wxXmlNode* element);
