/*
 * Clears abandoned saves, warns of unusable change log names and starts the mode, turning a change
 * log that was not shown into exit code 1.
 */
#include "Application/SmallDeviceStart.h"

#include "Application/CommandLine.h"
#include "Application/UserFolders.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Communication.h"
#include "SmallDevice/Mode.h"

int startSmallDeviceMode(const std::vector<wxString>& words, const std::vector<wxString>& unusableNames,
                         const std::function<int(eTarselSession&)>& runWindow,
                         const std::function<bool(const wxString& path)>& preview)
{
    removeAbandonedSaves();
    bool failed = false;
    for (const wxString& name : unusableNames)
    {
        if (!endsWithNoCase(name, ".td"))
            continue;
        showMessageBox(unusableNameWarning(name), wxOK | wxICON_WARNING);
        failed = true;
    }
    // With no usable change log left, starting the mode would open its window instead.
    if (failed && parseTarselWords(words).changelogPaths.empty())
        return 1;
    // A failed preview does not stop the others; it only overrides the mode's exit code at the
    // end.
    const int exitCode = startTarselMode(words, *theCommManager, runWindow, [&](const wxString& path) {
        if (!preview(path))
            failed = true;
    });
    return failed ? 1 : exitCode;
}
