/*
 * Ties the CAN definition files to the registry of importers and to the command table, and runs
 * the conversion and the exports. These share one course: ask for a path, stop without a message
 * when the user cancels, let the model code do the work, then show its texts in message boxes.
 */
#include "UI/CanFiles/CanFileCommands.h"

#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Model/CanFiles/DbcReader.h"
#include "Model/CanFiles/StandardCanx.h"
#include "Model/Elements/AdapterRegistry.h"
#include "UI/CanFiles/ImportCanxDialog.h"
#include "UI/CanFiles/ImportDbcDialog.h"
#include "UI/Panes/Commands.h"

#include <wx/filename.h>

namespace
{
constexpr const char* canxWildcard = "CAN Export file (*.canx)|*.canx";

// The user's CANX files, made when first needed.
wxString userCanxFolder()
{
    const wxString folder = userPath(wxFileName{"CANX", "USER"}.GetFullPath());
    // wxPATH_MKDIR_FULL makes missing parent folders too, and a folder that exists already is no
    // error.
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return folder;
}

std::optional<wxString> askCanxFileToSave(const wxString& name)
{
    return thePrompter->askFileToSave({"Save CANX file", canxWildcard, userCanxFolder(), name});
}
}

void registerCanImporters(eAdapterRegistry& elements)
{
    // The keys carry the dot. Both loaders return -1 when the user cancels, and the lambdas pass
    // that on.
    elements.importers[".canx"] = [](const wxString& path) { return loadCANXFile(path); };
    elements.importers[".dbc"] = [](const wxString& path) { return importDbcFile(path); };
}

void addCanFileCommands(eCommandTable& commands)
{
    commands.add({.id = command::dbcToCanx, .label = "&DBC to CANX converter...", .developerOnly = true},
                 convertDbcToCanx);
}

void convertDbcToCanx()
{
    const auto path = thePrompter->askFileToOpen({"Open DBC to convert", "DBC files (*.dbc)|*.dbc", {}, {}});
    if (!path)
        return;
    const std::vector<wxString> texts = eDbcConverter::convertFile(*path);
    // Only the extension changes: "engine.dbc" gives "engine.canx" in the same folder.
    const wxString canxPath = replaceFileExtension(*path, "canx");
    for (size_t i = 0; i < texts.size(); ++i)
    {
        // The last text is the unit report when the file was written.
        const bool isReport = i + 1 == texts.size() && !texts[i].StartsWith("Failed");
        // Of three texts whose last doesn't start with "Failed", the first two appear as warnings
        // and the third as information below the written path. If the last does start with
        // "Failed", all three are warnings.
        showMessageBox(isReport ? wxString::Format("Written: %s\n\n%s", canxPath, texts[i]) : texts[i],
                       wxOK | (isReport ? wxICON_INFORMATION : wxICON_WARNING));
    }
}

bool exportStandardMessagesCanx()
{
    // An empty name means that there is nothing to export, so this is checked before the user is
    // asked for a file.
    const wxString deviceName = standardMessagesDefaultName();
    if (deviceName.empty())
    {
        showMessageBox("The device description has no settings for the standard messages.", wxOK | wxICON_ERROR);
        return false;
    }
    const auto path = askCanxFileToSave(deviceName);
    if (!path)
        return false;
    wxString failure;
    if (!saveStandardMessagesCanx(*path, deviceName, failure))
    {
        showMessageBox(failure, wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}

bool exportSingleMobCanx(wxWindow*, const wxString& mobName, uint32_t canIdWord, uint8_t shift)
{
    // The message name is also the file name that the dialog proposes.
    const auto path = askCanxFileToSave(mobName);
    if (!path)
        return false;
    wxString failure;
    if (!saveSingleMobCanx(*path, mobName, canIdWord, shift, failure))
    {
        showMessageBox(failure, wxOK | wxICON_ERROR);
        return false;
    }
    return true;
}
