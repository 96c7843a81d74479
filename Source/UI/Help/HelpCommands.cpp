/*
 * Registers the help commands with their handlers; the two authoring commands share isAuthoring as
 * the condition under which they are enabled.
 */
#include "UI/Help/HelpCommands.h"

#include "Common/Prompter.h"
#include "Model/Help/HelpDatabase.h"
#include "UI/Help/HelpEditor.h"
#include "UI/Help/HelpPanel.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/SettingHelp.h"
#include "UI/Panes/Shell.h"

namespace
{
bool isAuthoring()
{
    return theHelpDatabase->authoringMode;
}

void generateHelpFiles()
{
    // Building comes first, so that the documents loaded afterwards include the new entries.
    theHelpDatabase->buildEnumHelp();
    theHelpDatabase->loadEnumDocuments();
    showMessageBox("Every setting without help has its default entry now.");
}
}

void viewHelp()
{
    auto* pane = dynamic_cast<eHelpPanel*>(theShell->showPane(paneType::helpPanel));
    // A page that is already open is left alone, so calling up the help again does not replace
    // what the user is reading.
    if (!pane || pane->hasOpenedPage())
        return;
    // Without a grid there can be no selected setting, and the hint is shown. With a grid but no
    // help text for a selection, the pane stays as it is.
    if (!theSettingHelp || !theSettingHelp->hasGrid())
        pane->showPage(eHelpPanel::hintText);
    else if (const std::optional<wxString> text = theSettingHelp->selectedHelp())
        pane->showPage(*text);
}

void addHelpCommands(eCommandTable& commands)
{
    commands.add({.id = command::viewHelp,
                  .label = "View &help",
                  .icon = "help",
                  .tool = {"About", "Help"},
                  .action = eKey{81},
                  .keyId = "eKEY_GLOBAL_HELP",
                  .defaultKey = {.key = WXK_F1},
                  .title = "Help->View help"},
                 viewHelp);
}

void addHelpAuthoringCommands(eCommandTable& commands)
{
    commands.add({.id = command::generateHelpFiles,
                  .label = "Generate help files",
                  .developerOnly = true,
                  .isEnabled = isAuthoring},
                 generateHelpFiles);
    commands.add({.id = command::helpEditor, .label = "Help Editor", .developerOnly = true, .isEnabled = isAuthoring},
                 [] { showHelpEditor(theShell->frame()); });
}
