/*
 * Adds two entries to the wizard registry, each with a function for the column count and one that
 * runs the wizard.
 */
#include "UI/Sensors/SensorWizardSet.h"

#include "Model/Description/StructDef.h"
#include "Model/Sensors/TempSensorCurve.h"
#include "Model/Tables/SensorWizards.h"
#include "UI/Sensors/PressureSensorWizard.h"
#include "UI/Sensors/TempSensorWizard.h"

namespace
{
constexpr int pressureColumns = 2;
}

void addSensorWizards(eSensorWizards& wizards)
{
    // The count is asked for at each call, because OK in the temperature wizard changes
    // temperatureCellCount; a number copied here would go out of date.
    wizards.add(eSensorWizardKind::Temperature,
                {.columns = [] { return int{temperatureCellCount}; },
                 .run = [](wxWindow* parent, eMapTable& table,
                           const eSensorWizardInfo&) { return runTemperatureWizard(parent, table); }});
    // It sends the sensor type with the table, to the device whose image the grid edits.
    wizards.add(eSensorWizardKind::Pressure, {.columns = [] { return pressureColumns; },
                                              .run = runPressureWizard,
                                              .needsDeviceImage = true,
                                              .sendsItself = true});
}
