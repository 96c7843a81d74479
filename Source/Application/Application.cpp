#include "Application/Application.h"

#include "Application/MainStatusBar.h"
#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/Sensors/CalibrationManager.h"
#include "Platform/Folders.h"
#include "UI/Panes/GridSplitterWindow.h"

#include <wx/app.h>

namespace
{
// The end of the start-up as the user sees it. The line follows once the whole window is drawn.
void traceFirstPaint(wxWindow& window)
{
    window.Bind(wxEVT_PAINT, [&window, painted = false](wxPaintEvent& event) mutable {
        event.Skip();
        if (!std::exchange(painted, true))
            window.CallAfter([] { debugTrace("painted: %s\n", theMainFrame->GetTitle()); });
    });
}
}

eApplication::eApplication() = default;

eApplication::~eApplication()
{
    delete theMainFrame.get();
}

void eApplication::load(std::function<void()> connected)
{
    createUserFolders();
    reportUnwritableUserFolder();
    removeAbandonedSaves();
    installDefaultFiles();
    theSettings->load();
    theKeyBindings->loadFromSettings();
    // Its waits on the bus pass while the windows are built.
    theCommManager->beginStartupSearch();

    wxTheApp->SetTopWindow(new QarnoFrame);
    // The frame has loaded the description. The definitions come from the installation, wherever the program starts.
    theCalibrationManager->initialize(getDataFolder());
    theMainFrame->loadDesktops();
    theCommManager->establishConnection(std::move(connected));
}

void eApplication::show(const eCommandLine& commandLine)
{
    traceFirstPaint(theMainFrame->statusBar());
    theMainFrame->Show();
    theMainFrame->grid().restoreFocus();
    runCommandLine(commandLine);
}
