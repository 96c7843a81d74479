// The File and Edit menus.

#include "Application/FrameCommands.h"
#include "Application/MainStatusBar.h"
#include "Application/QarnoFrame.h"
#include "Common/ClientSettings.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/VersionPrompts.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectDocument.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Undo/UndoHistory.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"

#include <wx/filename.h>
#include <wx/log.h>

namespace
{
// The file dialogs take it as a description and a pattern divided by "|"; opening and saving share
// it, so both offer the same kind of file.
constexpr const char* projectWildcard = "Project files (*.vellix)|*.vellix";

// The history is cleared only after the file has been written: a failed save leaves every undo
// step in place, and a successful one cannot be undone past.
bool saveProjectAndClearUndo(const wxString& path)
{
    if (!saveProject(path))
        return false;
    theUndoHistory->clear();
    return true;
}

void OnOpenProject()
{
    // A cancelled dialog gives no path, and the current project stays as it is.
    if (const auto path =
            thePrompter->askFileToOpen({"Open Project", projectWildcard, theMainFrame->projectFolder, {}}))
        openProject(*path);
}

void OnSaveProject()
{
    const wxString path = theMemoryMap->getProjectPath();
    // Writes without asking only if the project already has a path and the setting allows it. A
    // project without a path, as after restoring the defaults, goes through the dialog even with
    // the setting on.
    if (!path.empty() && theSettings->getSettingValue(eSetting::skipProjectSaveDialog))
        saveProjectAndClearUndo(path);
    else
        saveProjectAs(path);
}

void OnRestoreToDefaults()
{
    if (showMessageBox("You are about restoring all parameters to default values. Are you sure?",
                       wxYES_NO | wxNO_DEFAULT | wxICON_WARNING) != wxYES)
        return;
    // With the path gone, the next save asks for a name and cannot silently overwrite the
    // project's file with default values.
    theMemoryMap->clearProjectPath();
    theUndoHistory->clear();
    loadDefaults();
    // The views are rebuilt after the load, so that they are made from the defaults and not from
    // the values before.
    theMainFrame->rebuildViews();
    sendAllDataOrWarn();
}

// QarnoFrame::confirmExit runs this as a command too, and leaves it to the messages at the end to
// tell what went wrong.
void OnMakePermanent()
{
    // Read before the command, since the connection may be lost while it runs: a failure is then
    // still reported as a missing confirmation and not as "Not connected".
    const bool wasConnected = theCommManager->isConnected();
    const bool madePermanent = theCommManager->makeMapsPermanent();
    // "PERMANENT" is shown while the files are written, and for its full time after that.
    theMainFrame->statusBar().Update();
    theMainFrame->saveCurrentDesktops();
    // The quick save is made whether or not the command succeeded, and its own result does not
    // alter the message below. Unlike an ordinary save, it leaves the undo history alone.
    saveProject(theDeviceManager->makeQuickSavePath(), eSaveMode::copy);
    theMainFrame->statusBar().restoreConnectionFieldSoon();

    if (madePermanent)
        wxLogStatus("Tables made permanent!");
    else if (wasConnected)
        showErrorBox("The device did not confirm the command. Nothing was made permanent.");
    else
        showMessageBox("Not connected. Nothing was made permanent.", wxOK | wxICON_WARNING);
}

void OnUndo()
{
    // The panes are told before the history changes anything; the frame rebuilds its views when
    // the history signals that it has restored a state.
    theChildrenManager->notifyUndoRedo();
    theUndoHistory->undo();
}

void OnRedo()
{
    theChildrenManager->notifyUndoRedo();
    theUndoHistory->redo();
}

void OnToggleFullScreen()
{
    // One command both enters and leaves the mode, by inverting the present state. The flags drop
    // only the border and the caption, so the menu bar is not hidden.
    theMainFrame->ShowFullScreen(!theMainFrame->IsFullScreen(), wxFULLSCREEN_NOBORDER | wxFULLSCREEN_NOCAPTION);
}
}

// Returns true once the project is loaded, even if sending it to the unit then ends in a warning.
bool openProject(const wxString& path)
{
    // Set before the file is read, so the next dialog starts in this folder even if the opening
    // fails.
    theMainFrame->projectFolder = wxFileName{path}.GetPath();

    eProjectDocument document;
    // The file is read into a local document first, and the firmware question is asked only if
    // that worked. Up to here a failure or a refusal leaves the current project's data untouched.
    if (!readProjectDocument(document, path) || !theVersionPrompts->confirmProjectFirmwareOnOpen(document.version))
        return false;

    // No unit may connect, and bring its own configuration, between the loading and the sending.
    const eAutoConnectPause pause{theCommManager->state()};
    // Declared after the pause, so it is destroyed first: "LOAD" goes, then connecting is allowed
    // again. Both end on every return below, the early one included.
    const eMainStatusBar::eLoadNotice notice{theMainFrame->statusBar()};
    theChildrenManager->notifyProjectOpened();
    if (!applyProjectDocument(document))
        return false;

    // The steps recorded so far belong to the project that was just replaced.
    theUndoHistory->clear();
    theMainFrame->rebuildViews();
    sendAllDataOrWarn();
    return true;
}

// False means either that the dialog was cancelled or that the file could not be written.
bool saveProjectAs(const wxString& proposedPath)
{
    const wxFileName proposed{proposedPath};
    // For "/work/a.vellix" the dialog starts in "/work" with the name "a.vellix"; for an empty
    // path it starts in the last used folder with no name.
    const wxString folder = proposedPath.empty() ? theMainFrame->projectFolder : proposed.GetPath();
    const auto path = thePrompter->askFileToSave({"Save Project", projectWildcard, folder, proposed.GetFullName()});
    if (!path)
        return false;
    theMainFrame->projectFolder = wxFileName{*path}.GetPath();
    return saveProjectAndClearUndo(*path);
}

void addProjectCommands(eCommandTable& commands)
{
    commands.add({.id = command::openProject,
                  .label = "&Open project...",
                  .tool = {"Open", "Open project", "open"},
                  .action = eKey{72},
                  .keyId = "eKEY_GLOBAL_OPEN_PROJECT",
                  .defaultKey = {.key = 'O', .ctrl = true},
                  .title = "File->Open project"},
                 OnOpenProject);
    commands.add({.id = command::saveProject,
                  .label = "&Save project",
                  .icon = "save",
                  .tool = {"Save", "Save project"},
                  .action = eKey{73},
                  .keyId = "eKEY_GLOBAL_SAVE_PROJECT",
                  .defaultKey = {.key = 'S', .ctrl = true},
                  .title = "File->Save project"},
                 OnSaveProject);
    commands.add({.id = command::saveProjectAs,
                  .label = "Save project &as",
                  .icon = "save",
                  .action = eKey{74},
                  .keyId = "eKEY_GLOBAL_SAVE_PROJECT_AS",
                  .defaultKey = {.key = 'S', .ctrl = true, .shift = true},
                  .title = "File->Save project as"},
                 [] { saveProjectAs(); });
    commands.add({.id = command::restoreToDefaults,
                  .label = "&Restore to defaults",
                  .action = eKey{78},
                  .keyId = "eKEY_GLOBAL_RESTORE_TO_DEFAULT",
                  .title = "File->Restore to defaults"},
                 OnRestoreToDefaults);
    commands.add({.id = command::makePermanent,
                  .label = "&Make permanent",
                  .icon = "mkPerm",
                  .tool = {"Make permanent", "Make permanent"},
                  .action = eKey{79},
                  .keyId = "eKEY_GLOBAL_MAKE_PERMANENT",
                  .defaultKey = {.key = WXK_F2},
                  .title = "File->Make permanent"},
                 OnMakePermanent);
    commands.add({.id = command::toggleFullScreen,
                  .label = "Show &full screen",
                  .action = eKey{76},
                  .keyId = "eKEY_GLOBAL_TOGGLE_FULLSCREEN",
                  .defaultKey = {.key = 'F', .ctrl = true},
                  .title = "File->Show full screen"},
                 OnToggleFullScreen);
    // Close() without force can be vetoed, so the frame still asks before it exits.
    commands.add({.id = command::exit,
                  .label = "&Exit",
                  .action = eKey{80},
                  .keyId = "eKEY_GLOBAL_EXIT",
                  .defaultKey = {.key = 'X', .alt = true},
                  .title = "File->Exit"},
                 [] { theMainFrame->Close(); });
    // While there is nothing to undo, the shortcut is still taken by QarnoFrame::runShortcut but
    // does nothing; redo works the same way.
    commands.add({.id = command::undo,
                  .label = "&Undo",
                  .icon = "undo",
                  .action = eKey{83},
                  .keyId = "eKEY_GLOBAL_UNDO",
                  .defaultKey = {.key = 'Z', .ctrl = true},
                  .title = "Edit->Undo",
                  .isEnabled = [] { return theUndoHistory->canUndo(); }},
                 OnUndo);
    commands.add({.id = command::redo,
                  .label = "&Redo",
                  .icon = "redo",
                  .action = eKey{84},
                  .keyId = "eKEY_GLOBAL_REDO",
                  .defaultKey = {.key = 'Y', .ctrl = true},
                  .title = "Edit->Redo",
                  .isEnabled = [] { return theUndoHistory->canRedo(); }},
                 OnRedo);
}
