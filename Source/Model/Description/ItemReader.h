// Reads the <paramlist>, <variable> and <table> elements of a firmware description. A bad value gives a warning and
// a default; it never stops the reading.
#pragma once

#include "Model/Image/MapItem.h"

class eMapTable;

// Adds the list to the memory map.
void parseParamList(const wxXmlNode& element);
// `initMaskList` is the paramlist "eInitMask", or null to leave the init mask unread.
void readVariable(eMapItem& item, const wxXmlNode& element, const eParamList* initMaskList);
void readTableDefinition(eMapTable& table, const wxXmlNode& element);

// "cyl$" and 0 give "cyl1"; a pattern without "$" gets the number appended.
wxString formatIndexedName(const wxString& pattern, int index);
wxString upperFirst(const wxString& text);
