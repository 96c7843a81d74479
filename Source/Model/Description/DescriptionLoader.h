// Loads the two files that describe one firmware configuration version, and so rebuilds the whole device model.
#pragma once

#include <wx/string.h>

#include <vector>

// Takes the files from the first base folder that has both. A load that fails ends the program with a message.
void loadFirmwareConfiguration(const std::vector<wxString>& baseFolders, int configurationVersion);

wxString projectDescriptionPath(const wxString& baseFolder, int configurationVersion);
wxString logDescriptionPath(const wxString& baseFolder, int configurationVersion);

// Whether the installation has both files, and this client may load them.
bool isDescriptionInstalled(int configurationVersion);
