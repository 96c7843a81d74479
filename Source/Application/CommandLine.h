#pragma once

#include <wx/string.h>

#include <vector>

struct eProductFlags;

// What the program was started with. Unknown switches are ignored.
struct eCommandLine
{
    bool codecSelfTest = false;  // "-c"
    bool compareLaps = false;    // "-comparelaps"
    std::vector<wxString> files; // Absolute paths.
};

// The words come without the program's name. The switches that hold for the whole run go to the flags.
eCommandLine parseCommandLine(const std::vector<wxString>& words, eProductFlags& flags);
