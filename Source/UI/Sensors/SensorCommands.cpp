/*
 * Registers one window type with the pane factory and three commands with the command table, each
 * with its id, label, key and title next to the function that runs it. No dialog opens here: that
 * happens later, when a command is invoked.
 */
#include "UI/Sensors/SensorCommands.h"

#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneFactory.h"
#include "UI/Panes/Shell.h"
#include "UI/Sensors/AssignmentsDialog.h"
#include "UI/Sensors/Obd2ErrorList.h"
#include "UI/Sensors/OutputTesterDialog.h"

void addSensorFeatures(ePaneFactory& panes, eCommandTable& commands)
{
    // Only layouts open it: no menu names it.
    panes.add<eOBD2ErrorListWindow>(paneType::obd2ErrorList);
    // The function looks up theShell when the command runs and captures nothing, so the frame need
    // not exist yet at registration. The two commands below do the same.
    commands.add({.id = command::testOutputs,
                  .label = "Test outputs...",
                  .action = eKey{97},
                  .keyId = "eKEY_GLOBAL_TEST_OUTPUTS",
                  .title = "Tools->Test outputs"},
                 [] { runOutputTester(theShell->frame()); });
    commands.add({.id = command::assignedOutputs,
                  .label = "Assigned outputs...",
                  .action = eKey{98},
                  .keyId = "eKEY_GLOBAL_ASSIGNED_OUTPUTS",
                  .title = "Tools->Assigned outputs"},
                 [] { showAssignedOutputs(theShell->frame()); });
    commands.add({.id = command::assignedInputs,
                  .label = "Assigned inputs...",
                  .action = eKey{99},
                  .keyId = "eKEY_GLOBAL_ASSIGNED_INPUTS",
                  .title = "Tools->Assigned inputs"},
                 [] { showAssignedInputs(theShell->frame()); });
}
