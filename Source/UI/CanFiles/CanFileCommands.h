// Where the CAN definition files enter the program: the project tree's import of ".canx" and ".dbc" files, the
// developer's DBC to CANX converter, and the standard-message exports.
#pragma once

#include <cstdint>
#include <wx/string.h>

class eAdapterRegistry;
class eCommandTable;
class wxWindow;

void registerCanImporters(eAdapterRegistry& elements);
void addCanFileCommands(eCommandTable& commands);

// Asks for a DBC file and writes the CANX file beside it.
void convertDbcToCanx();

// Ask for the file and write it; false when nothing was written. No menu offers them.
bool exportStandardMessagesCanx();
bool exportSingleMobCanx(wxWindow* parent, const wxString& mobName, uint32_t canIdWord, uint8_t shift);
