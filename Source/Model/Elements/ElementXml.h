#pragma once

#include "Model/Image/UberBuffer.h"

class eProjectConversion;
class wxXmlNode;

// What the XML of all element kinds has in common. An array is a <uarrayVariable> of <item>s; an item's name and
// channel attributes are <uvariable>s, followed by its fields and its nested array.

// Adds the name of an item, and for a channel its scaling and unit.
void writeItemNameXml(wxXmlNode* item, const eUberArray& array, int index, bool isChannel);

// Appends the name of the array's new last item, and its channel unless the class is nameKind::plain. Answers with the
// reason when that cannot be done.
wxString readItemNameXml(const wxXmlNode* item, const eUberArray& array, uint8_t channelClass,
                         eProjectConversion& conversion);

// Writes the structure's defaults at an address, and the item's fields over them.
void readItemFieldsXml(const wxXmlNode* item, const eStructDef& type, int32_t address, eProjectConversion& conversion);

// The shortest usual text that reads back as the same number.
wxString floatToXmlText(float value);
