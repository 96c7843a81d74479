// Reads the stored values and tables of project and element files back.
// Problems go to the conversion report; nothing here stops a load.
#pragma once

#include "Model/Image/MapItem.h"

class eMapTable;
class eProjectConversion;

void readValueXml(const eMapItem& item, const wxXmlNode& element, const eInstance& holder,
                  eProjectConversion& conversion);
// True when the whole table was taken. Its axis channels stay pending in the conversion.
bool readTableXml(eMapTable& table, const wxXmlNode& element, eProjectConversion& conversion);
