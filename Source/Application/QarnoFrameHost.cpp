// What the main frame does about descriptions, layouts and the image, mostly on behalf of the link.

#include "Application/FrameCommands.h"
#include "Application/MainStatusBar.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Core/LogChannelSettings.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/GridSplitterWindow.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sound.h>
#include <wx/stopwatch.h>

// The layout is tried in the order working copy, user default, factory, and the first file that
// exists is taken. A file that exists but does not load falls back to the factory layout.
void QarnoFrame::loadDesktops()
{
    wxLogStatus("Load desktops");
    // Where the user's folder cannot be written, the installed copy of the factory layout is all there is.
    const wxString factory =
        wxFileExists(programDefaultLayoutPath()) ? programDefaultLayoutPath() : installedLayoutPath();
    wxString path = wxFileExists(workingLayoutPath()) ? workingLayoutPath() : userDefaultLayoutPath();
    if (!wxFileExists(path))
        path = factory;
    // The comparison keeps the factory layout from being tried a second time after it has failed.
    if (path == factory)
        theChildrenManager->loadDesktops(factory);
    else if (!theChildrenManager->loadDesktops(path, eChildrenManager::factoryDesktopsShown))
        theChildrenManager->loadDesktops(factory);
}

void QarnoFrame::saveCurrentDesktops()
{
    // The working layout path names a file, and `saveDesktopsTo` wants the folder, to which it
    // adds the file name again.
    saveDesktopsTo(wxFileName{workingLayoutPath()}.GetPath());
}

void QarnoFrame::saveDesktopsTo(const wxString& folder)
{
    createFolders(folder);
    theChildrenManager->saveDesktops(layoutPathIn(folder));
    theLogChannelSettings->saveLogChannelsXmlIfChanged();
}

// A missing file goes straight to the usual desktops. The text handed to the loader matters only
// for a file that is there.
void QarnoFrame::loadDesktopsFrom(const wxString& folder)
{
    const wxString path = layoutPathIn(folder);
    if (!wxFileExists(path) || !theChildrenManager->loadDesktops(path, "The usual desktops are shown instead."))
        loadDesktops();
}

bool QarnoFrame::selectFirmwareVersion(uint16_t major, uint8_t minor)
{
    // This must be read before the base call, which can change the description being compared.
    // With configuration version 7 loaded, choosing 7.2 leaves the panes open, while 8.0 stores
    // and closes them.
    const bool reloadDesktops = major != theMemoryMap->configurationVersion && grid().currentDesktop();
    if (reloadDesktops)
    {
        saveCurrentDesktops();
        theChildrenManager->closeAllPanes();
    }

    const bool loaded = eConnectionHost::selectFirmwareVersion(major, minor);
    // The desktops return even when the selection failed, because their panes were closed above.
    // They come from the working layout just saved.
    if (reloadDesktops)
        loadDesktops();
    updateUberBufferUsage();
    m_statusBar->showFirmwareVersion(major, minor);
    return loaded;
}

bool QarnoFrame::sendAllData()
{
    if (!theCommManager->isConnected())
        return false;
    const wxStopWatch watch;
    const bool sent = theCommManager->writeConfiguration();
    debugTrace("sending the project took %li ms\n", watch.Time());
    return sent;
}

bool QarnoFrame::restoreDefaultsAndSend(eDeviceCommands& commands)
{
    // The views are rebuilt whether or not the sending succeeded.
    const bool sent = eConnectionHost::restoreDefaultsAndSend(commands);
    rebuildViews();
    return sent;
}

void QarnoFrame::offerSaveAsOnFirmwareChange()
{
    if (theMemoryMap->isSameAsReference())
        return;
    // Answering yes and then not completing the save brings the question back, so only a finished
    // save or a no leaves the loop.
    while (showMessageBox("The device with different firmware detected.\nDo you want to \"Save as\" your changes?",
                          wxYES_NO | wxICON_WARNING) != wxNO)
    {
        if (saveProjectAs())
            return;
    }
}

void QarnoFrame::postFirmwareUpgradeOffer()
{
    postCommand(command::offerFirmwareUpgrade);
}

void QarnoFrame::playMakePermanentSound()
{
    // A computer without sound is not worth a message.
    const wxLogNull quiet;
    // The asynchronous flag lets the call return while the sound still plays.
    wxSound::Play(resourcePath("Sounds/makePermanent.wav"), wxSOUND_ASYNC);
}

void QarnoFrame::setRefreshEnabled(bool enabled)
{
    theChildrenManager->setRefreshEnabled(enabled);
}

void QarnoFrame::rebuildViews()
{
    // Panes are rebuilt before their values are refreshed, so that the new panes get the values.
    theChildrenManager->rebuildAllPanes();
    theChildrenManager->refreshAllPaneValues(true);
    updateUberBufferUsage();
    updateTitle();
}
