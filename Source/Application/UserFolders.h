#pragma once

// The folders and default files that the program keeps in the user's documents.

#include <wx/string.h>

// The working layout, which all devices share.
wxString workingLayoutPath();
// The layout file in a folder: the working one's, or a device's.
wxString layoutPathIn(const wxString& folder);
// What a first start begins with, and the user's and the installed copy of the factory layout.
wxString userDefaultLayoutPath();
wxString programDefaultLayoutPath();
wxString installedLayoutPath();

// Neither reports a failure: whatever needs a missing file says so itself.
void createUserFolders();
void installDefaultFiles();

// Tells the user once, at the start, when nothing that the program keeps for them can be written.
void reportUnwritableUserFolder();

// Removes what saves that were killed left in the folders that the program writes by itself.
void removeAbandonedSaves();
