// The step to version 90.
#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/UserObjects90.h"
#include "Model/Upgrade/ValueConverters.h"

#include <algorithm>

namespace
{

using namespace edits;

// Only scopes with the id "elements" are converted. The new id also keeps a second run from
// converting the same scope again.
void upgradeElementsScopes(eProjectConversion& conversion, wxXmlNode* scopes)
{
    for (wxXmlNode* scope : xmlChildren(scopes, "scope"))
    {
        if (scope->GetAttribute("id") != "elements")
            continue;
        setXmlAttr(scope, "id", "custom");
        upgradeUserObjects90(conversion, scope);
    }
}

// Works on the old name staticPressure, so it has to run before the edit that renames it to
// pressRegulatorBasePressure. A rail without a type, or of a type other than these two, is left
// alone.
void upgradeFuelRail90(wxXmlNode* rail)
{
    constexpr int constantPressureRail = 0;
    constexpr int measuredPressureRail = 2;

    int type = 0;
    if (!readProjectIntAttr(rail, "type", "value", type))
        return;
    if (type == constantPressureRail)
    {
        addTypedValueVariable(rail, "pressRegulatorWithRefPort", "bool", "0");
        // The base pressure is stored 100 lower than before: 400 becomes 300.
        convertProjectIntAttr(rail, "staticPressure", "value", subtract100);
    }
    else if (type == measuredPressureRail)
    {
        addTypedValueVariable(rail, "pressRegulatorUsePressSens", "bool", "1");
    }
}

// The two renamed switches keep their values; those of the deleted nodes are dropped without a
// replacement.
constexpr eProjectEdit gearboxShiftEdits[] = {
    renameNode("drivetrain/gearbox/upDisableNegativeTorqueShift", "upDisableNegativeLoadShift"),
    renameNode("drivetrain/gearbox/downDisablePositiveTorqueShift", "downDisablePositiveLoadShift"),
    deleteNode("drivetrain/gearbox/upClutchTrqModifyFactor"),
    deleteNode("drivetrain/gearbox/upMaxNegTrqFact"),
    deleteNode("drivetrain/gearbox/downShiftClutchTrqModifyFactor"),
    deleteNode("drivetrain/gearbox/downMinPosTrqFactor"),
    deleteNode("drivetrain/gearbox/trqModifyFactor"),
};

// In the edit that uses this list, the first name replaces @ and the second %. The entry for
// fuelPress thus sets sensors/fuelPress/sensorType to 0, while the others get 1.
constexpr eEditNames pressureSensorTypes[] = {
    {"acPress", "1"},
    {"brakePress", "1"},
    {"centerDiffOilPress", "1"},
    {"coolantPress", "1"},
    {"fuelPress", "0"},
    {"gearShiftStorageTankPressure", "1"},
    {"gearShiftActuatorPressure", "1"},
    {"nitrousBottlePress", "1"},
    {"oilPress", "1"},
};

// The base torque can no longer be negative: what lay below zero moves into a table of losses, so the sum is kept.
void splitTorqueLosses(wxXmlNode* estimation)
{
    // The first pass only reads, looking for the lowest cell. As it starts from 0, a table without
    // negative cells gives 0 and the second pass changes nothing. Cells of -50 and 200 give losses
    // of -50 and become 0 and 250; adding the losses gives the old values again.
    int losses = 0;
    convertTableValues(estimation, "torqueBase", [&](int& cell) { losses = std::min(losses, cell); });
    // The losses are stored in 16 signed bits. They are limited before the second pass so that the
    // cells are raised by exactly the amount that is stored.
    losses = std::max(losses, INT16_MIN);
    convertTableValues(estimation, "torqueBase", [&](int& cell) { cell = saturate<int>(int64_t{cell} - losses); });

    const std::vector<int> loads = {0, 750, 1500, 2250, 3000};
    const std::vector<int> speeds = {0, 2000, 4000, 6000, 8000};
    // All 25 cells hold the same losses, so the choice of bins does not affect the result. The
    // table is added even when the losses are 0.
    addTable2D(estimation, "engineTorqueLosses", "s16", {"engine/efficiencyLoad", false, loads},
               {"engine/rpm", false, speeds}, std::vector<int>(loads.size() * speeds.size(), losses));
}

// A list of one, which lets the edits below write @ for the long path.
constexpr eEditNames torqueEstimation[] = {"drivetrain/torqueEstimation"};

// The order carries meaning. Readers of the ignAngleCorr and cylinderCut channels are redirected
// before those nodes are deleted, and ignAngleCorr is deleted before ignAngleCorrTrq takes over
// its name; deleting later would hit the renamed node. splitTorqueLosses() looks for torqueBase
// and so runs before that is renamed.
constexpr eProjectEdit torqueEstimationEdits[] = {
    onlyWith("@"),
    moveTableAndChannel("@/engineTorqueNoCorr", "@/engineTorqueBase"),
    moveTableAndChannel("@/engineTorqueNoCorrPercentage", "@/engineTorqueBasePercent"),
    redirectChannel("@/ignAngleCorr", "ignition/corrections/angle"),
    redirectChannel("@/cylinderCut", "engine/cylinderCut"),
    deleteNode("@/ignAngleCorr"),
    deleteNode("@/cylinderCut"),
    renameNode("@/zeroInactive", "zeroWhenInactive"),
    editNode("@", splitTorqueLosses),
    renameNode("@/torqueBase", "engineTorqueBase"),
    renameNode("@/engineTorquePercentage", "engineTorquePercent"),
    renameNode("@/ignAngleCorrTrq", "ignAngleCorr"),
    renameNode("@/cylinderCutCorrTrq", "cylinderCutCorr"),
    renameNode("@/indicatedTorque", "driverRequestTorqueWithCorr"),
    renameNode("@/indicatedTorqueNoCorr", "driverRequestTorque"),
    deleteNode("@/reductionCorr"),
    deleteNode("@/reductionCorrSrc"),
    deleteNode("@/ignAngleCorrSrc"),
    deleteNode("@/cylinderCutCorrSrc"),
    deleteNode("@/indiciatedTorquePositive"),
    deleteNode("@/indicatedTorqueCorr"),
    deleteNode("@/indicatedTorqueAdd"),
};

// A converter that ignores the old cell, for flattening a whole correction table.
void setToZero(int& value)
{
    value = 0;
}

// The old mode is the index into the list: 0 becomes 1, 1 becomes 4, 2 becomes 5 and 3 stays 3.
// Other values are kept. It must run only once, as a second pass would turn the new 1 into 4.
void convertLaunchPidMode(int& mode)
{
    constexpr int newModes[] = {1, 4, 5, 3};
    if (mode >= 0 && mode < std::ssize(newModes))
        mode = newModes[mode];
}

// The rail is converted before its staticPressure is renamed, as upgradeFuelRail90() finds the
// value by the old name.
constexpr eProjectEdit editsTo90[] = {
    call(upgradeElementsScopes),
    scaleCells("ignition/coils/dwellTime/engRpmCorr", setToZero),
    editNode("fuel/rail1", upgradeFuelRail90),
    renameNode("fuel/rail1/staticPressure", "pressRegulatorBasePressure"),
    include(gearboxShiftEdits),
    forEach(pressureSensorTypes, newValue("sensors/@/sensorType", "%", "ePressureSensorType")),
    forEach(torqueEstimation, torqueEstimationEdits),
    scaleValue("sport/launchControl/rpmControlPidMode", convertLaunchPidMode),
};

}

const eEditTable eProjectUpgrader::upgradeTo90{editsTo90};
