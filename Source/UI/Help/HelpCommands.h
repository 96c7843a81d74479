// The commands of the help: "View &help", and with "-dev -help" the authoring commands.
#pragma once

class eCommandTable;

void addHelpCommands(eCommandTable& commands);
// Once the command line is read, and only with "-help": the developer's menu shows them then.
void addHelpAuthoringCommands(eCommandTable& commands);

// "View &help": the help pane of the current desktop, showing the selected setting's help or the hint.
void viewHelp();
