/*
 * Sorts the start words into run-wide flags, actions and files to open. addUnusableNames then goes
 * over the raw words to find file names that the converted words lack, and unusableNameWarning
 * words the message for one of them.
 */
#include "Application/CommandLine.h"

#include "Common/Product.h"
#include "Common/Text.h"

#include <wx/filename.h>

eCommandLine parseCommandLine(const std::vector<wxString>& words, eProductFlags& flags)
{
    eCommandLine commandLine;
    for (const wxString& word : words)
    {
        // Switches must match whole and in case, except the image dump, which needs only the start
        // "-save" and the end "nary".
        if (word == "-dev")
            flags.developerMode = true;
        else if (word == "-offline")
            flags.offline = true;
        else if (word == "-help")
            flags.helpAuthoring = true;
        else if (word.StartsWith("-save") && word.EndsWith("nary"))
            flags.dumpImages = true;
        else if (word == "-c")
            commandLine.codecSelfTest = true;
        else if (word == "-comparelaps")
            commandLine.compareLaps = true;
        else if (!word.empty() && !word.StartsWith("-"))
            commandLine.files.push_back(wxFileName{word}.GetAbsolutePath());
    }
    return commandLine;
}

void addUnusableNames(eCommandLine& commandLine, const std::vector<std::string>& startWords)
{
    for (size_t i = 1; i < startWords.size(); ++i)
    {
        const std::string& word = startWords[i];
        // FromUTF8 returns an empty string for invalid input, so an empty result from a non-empty
        // word marks a bad name.
        if (!word.empty() && word[0] != '-' && wxString::FromUTF8(word).empty())
            commandLine.unusableNames.push_back(fromUtf8(asBytes(word)));
    }
}

wxString unusableNameWarning(const wxString& name)
{
    return wxString::Format(
        "The file '%s' cannot be opened, because its name is not valid UTF-8. Rename it, and open it again.", name);
}
