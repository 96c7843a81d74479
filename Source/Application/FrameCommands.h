#pragma once

// The main frame's own commands, by the menus that they mostly come from.

#include <wx/string.h>

#include <cstddef>

class eCommandTable;

void addProjectCommands(eCommandTable& commands);
void addDeviceCommands(eCommandTable& commands);
void addFirmwareCommands(eCommandTable& commands);
// After the pane types: a command that opens a pane exists only when the pane does.
void addDesktopCommands(eCommandTable& commands);
void addToolCommands(eCommandTable& commands);

// True when the project was applied.
bool openProject(const wxString& path);
// Asks for the file. True when the project was saved.
bool saveProjectAs(const wxString& proposedPath = {});

// Sends the whole image to a connected device, and tells the user when the device did not take it.
void sendAllDataOrWarn();
// Switches to a unit of the device table; an index outside it is ignored.
void setDevice(size_t index);
