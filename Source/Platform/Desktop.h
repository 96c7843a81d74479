// Asks the user's desktop to show something. Arguments are handed over as they are: no shell interprets them.
#pragma once

#include <wx/string.h>

// Each is false when the desktop has no program to show the target, or that program fails within two seconds, for
// which time they wait.
bool openInBrowser(const wxString& url);

// Opens the file manager on the folder that holds the file.
bool showInFolder(const wxString& path);

// The toolkit keeps its dialogs' sizes and places in the desktop's settings store, which is reached through the
// session's message bus: without a bus, each store prints a warning. Where the session has no bus and none can be
// started, the store is kept in memory for the run. Due before the toolkit starts.
void keepDesktopSettingsWithoutSessionBus();
