// The step to version 90 for the user's own objects: plain arrays become the arrays of elements.
// What has been consumed is not removed: it gets an element name that no reader looks for.
#pragma once

#include <wx/string.h>

class eProjectConversion;
class wxXmlNode;

void upgradeUserObjects90(eProjectConversion& conversion, wxXmlNode* scope);

// The CAN objects. The old arrays may be null.
void upgradeReceiveFrames90(eProjectConversion& conversion, wxXmlNode* canbusMobs, wxXmlNode* canbusInputs);
void upgradeTransmitFrames90(wxXmlNode* canbusExports);

// What all kinds share.
void markDeleted(wxXmlNode* element);
// Also upgrades the names of the items.
void makeElementArray(wxXmlNode* array, const wxString& newId);
void upgradeItemName90(wxXmlNode* item);
void addUnitText90(wxXmlNode* item);
