// The removable drives that are mounted at this moment.
#pragma once

#include <vector>
#include <wx/string.h>

// Their root folders. VELLIX_DRIVES, a list of folders separated by ":", replaces them.
std::vector<wxString> getRemovableDrives();
