// How `vellix-devices` begins: change logs named on its command line are shown in place of the mode's window.
#pragma once

#include <functional>
#include <vector>
#include <wx/string.h>

class eTarselSession;

// What saves that were killed left in the user's folders is removed first. `unusableNames` are the names that are no
// UTF-8 (Application/CommandLine.h). One that names a change log is reported, and counts as a change log that could not
// be shown, so the window does not open in its place. `preview` shows one change log and is false when it could not (it
// has told the user). The exit code is 1 when a change log named was not shown.
int startSmallDeviceMode(const std::vector<wxString>& words, const std::vector<wxString>& unusableNames,
                         const std::function<int(eTarselSession&)>& runWindow,
                         const std::function<bool(const wxString& path)>& preview);
