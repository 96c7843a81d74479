// Where the operating system keeps programs and a user's files. No path ends in a separator.
#pragma once

#include <wx/string.h>

// The user's documents; VELLIX_HOME replaces it.
wxString getDocumentsFolder();

// The place of small per-user settings; VELLIX_HOME replaces it.
wxString getSettingsFolder();

// The folder of the running executable.
wxString getProgramFolder();

// The folder of the libraries that are loaded at run time.
wxString getLibraryFolder();

// The file name by which the system's loader finds that interface version of a library that the system provides.
wxString systemLibraryName(const wxString& name, int interfaceVersion);

// The installation folder, which holds "Xml" and "Resources"; VELLIX_DATA replaces it.
wxString getDataFolder();

// True when this process may create and replace files in the folder, which exists.
bool isWritableFolder(const wxString& folder);
