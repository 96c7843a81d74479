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
    // Names that are no UTF-8, which the toolkit leaves out of the words. What is no UTF-8 shows as U+FFFD.
    std::vector<wxString> unusableNames;
};

// The words come without the program's name. The switches that hold for the whole run go to the flags.
eCommandLine parseCommandLine(const std::vector<wxString>& words, eProductFlags& flags);

// Finds the names among the words as the process was given them, its own name first.
void addUnusableNames(eCommandLine& commandLine, const std::vector<std::string>& startWords);

// What the user is told of such a name.
wxString unusableNameWarning(const wxString& name);
