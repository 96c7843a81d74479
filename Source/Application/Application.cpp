#include "Application/Application.h"

#include "Application/QarnoFrame.h"
#include "Application/UserFolders.h"
#include "Common/ClientSettings.h"
#include "Core/Communication.h"
#include "UI/Panes/GridSplitterWindow.h"

#include <wx/app.h>

eApplication::eApplication() = default;

eApplication::~eApplication()
{
    delete theMainFrame.get();
}

void eApplication::load()
{
    createUserFolders();
    installDefaultFiles();
    theSettings->load();
    theKeyBindings->loadFromSettings();

    wxTheApp->SetTopWindow(new QarnoFrame);
    theMainFrame->loadDesktops();
    theCommManager->establishConnection();
}

void eApplication::show(const eCommandLine& commandLine)
{
    theMainFrame->Show();
    theMainFrame->grid().restoreFocus();
    runCommandLine(commandLine);
}
