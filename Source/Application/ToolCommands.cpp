// The shell's own entries of the Tools and Help menus.

#include "Application/CodeGenerators/ProjectCodeGenerator.h"
#include "Application/FrameCommands.h"
#include "Application/MainMenus.h"
#include "Application/QarnoFrame.h"
#include "Application/Splash.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Platform/Desktop.h"
#include "UI/DevTools/MemoryDump.h"
#include "UI/DevTools/MemoryReport.h"
#include "UI/Dialogs/KeysWizardDialog.h"
#include "UI/Dialogs/OptionsDialog.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/SplashScreen.h"

namespace
{
// Ten seconds, for both the About and the contributors splash.
constexpr int aboutTimeoutMs = 10'000;

void OnCustomizeKeys()
{
    // The dialog is a temporary, gone before the menus are touched. Its result is not looked at,
    // so the shortcut texts are renewed after a cancel too.
    eKeysWizardDialog{theMainFrame.get()}.ShowModal();
    theMainFrame->menus().updateShortcutTexts();
}

void OnOptions()
{
    showOptionsDialog(theMainFrame.get());
    // Repaints the frame however the options dialog ended.
    theMainFrame->Refresh();
}

void OnMemoryDump()
{
    // The window can live on the stack because ShowModal() returns only when it has ended. The
    // export is handed over as a callback, so it does not run here.
    eMemoryDumpWindow window(theMainFrame.get(), [] { exportFirmwareSources(); });
    window.ShowModal();
}

void OnOnlineChangeLog()
{
    // The product name serves as both folder and file prefix: "Abc" gives "/Abc/Abc_ChangeLog.pdf"
    // after the web address. Only that path goes through Format(), so a percent sign in the
    // address is not read as a format.
    const wxString url = getWebAddress() + wxString::Format("/%s/%s_ChangeLog.pdf", theProductName, theProductName);
    if (!openInBrowser(url))
        showErrorBox(wxString::Format("Could not open '%s' in a browser.", url));
}

void OnCaptureSelectedChild()
{
    // With no active pane the command does nothing.
    if (eContainerPane* pane = theChildrenManager->findActivePane())
        exportWindowToPng(pane);
}
}

// Pairs each command id with its handler. The handlers fetch theMainFrame when they run and not
// here, so it is the frame of that moment that becomes the dialogs' parent. Fields left out of an
// entry keep their defaults, and those given must follow the order in which the struct declares
// them. Commands added by id alone bring no label, icon or key from here.
void addToolCommands(eCommandTable& commands)
{
    commands.add({.id = command::customizeKeys,
                  .label = "C&ustomize keys...",
                  .icon = "keyboard",
                  .action = eKey{104},
                  .keyId = "eKEY_GLOBAL_CUSTOMIZE_KEYS",
                  .title = "Tools->Customize keys"},
                 OnCustomizeKeys);
    commands.add({.id = command::options,
                  .label = "Options...",
                  .icon = "configuration",
                  .tool = {"Options", "Configuration"},
                  .action = eKey{111},
                  .keyId = "eKEY_GLOBAL_OPTIONS",
                  .defaultKey = {.key = 'O', .ctrl = true, .shift = true},
                  .title = "Tools->Options"},
                 OnOptions);
    commands.add({.id = command::captureSelectedChild,
                  .label = "Capture selected child",
                  .fixedKey = fixedKey::capture,
                  .developerOnly = true},
                 OnCaptureSelectedChild);
    // The dialog lives only for this one statement, so each call builds a new report.
    commands.add({.id = command::memoryReport,
                  .label = "&Memory report...",
                  .action = eKey{105},
                  .keyId = "eKEY_GLOBAL_MEMORY_REPORT",
                  .title = "Tools->Memory report"},
                 [] { eMemoryReportDialog{theMainFrame.get()}.ShowModal(); });
    // No menu offers it.
    commands.add(command::memoryDump, OnMemoryDump);
    // Only the tool bar offers it.
    commands.add({.id = command::exportVariables,
                  .label = "Export variables",
                  .icon = "build",
                  .tool = {"Export variables", "Export variables to firmware build"}},
                 [] { buildFirmwareSymbols(exportFirmwareSources); });
    commands.add(command::toggleLog, [] { theMainFrame->toggleLog(); });
    commands.add({.id = command::onlineChangeLog, .label = "Online &ChangeLog"}, OnOnlineChangeLog);
    commands.add({.id = command::about,
                  .label = "&About",
                  .action = eKey{82},
                  .keyId = "eKEY_GLOBAL_ABOUT",
                  .title = "Help->About"},
                 [] { showSplash(aboutTimeoutMs, theMainFrame.get()); });
    // The pointer is not kept, so nothing here can close or delete the splash later; it is only
    // given its timeout and the frame.
    commands.add(command::contributors, [] { new ContributorsSplashScreen{aboutTimeoutMs, theMainFrame.get()}; });
}
