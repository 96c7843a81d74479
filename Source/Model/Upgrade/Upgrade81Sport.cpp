// The step to version 81: anti-lag, launch control, pit limiter and nitrous. Spark cut becomes cylinder cut.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// Converts the settings of four sport functions to version 81, each with a list that starts with a
// guard on its own node. Spark cut fields become cylinder cut fields, ignition retards become
// angle corrections of the opposite sign, and loose settings with a common prefix are gathered
// into structures. Launch control is the largest and is split into three included lists, one for
// each quantity it regulates. Edits run in order, so a structure is created before anything moves
// into it, and a value is rescaled or negated at the path it has at that point. Cut factors
// differ: anti-lag and launch control double, the pit limiter divides by five.
constexpr eProjectEdit alsEdits[] = {
    onlyWith("sport/als"),
    moveNode("sport/als/vvtInletOverride", "sport/als/vvtTimingEnableIntakeOverride"),
    moveNode("sport/als/vvtInletPosTarget", "sport/als/vvtTimingIntakePosTargetOverride"),
    moveNode("sport/als/vvtExhaustOverride", "sport/als/vvtTimingEnableExhaustOverride"),
    moveNode("sport/als/vvtExhaustPosTarget", "sport/als/vvtTimingExhaustPosTargetOverride"),
    scaleAxes("sport/als/sparkCut", multiplyBy2),
    scaleCells("sport/als/sparkCut", multiplyBy2),
    twice(renameNode("sport/als/sparkCut", "cylinderCut")),
    renameNode("sport/als/sparkCutType", "cylinderCutType"),
    scaleValue("sport/als/exitSparkCutPercMax", multiplyBy2),
    renameNode("sport/als/exitSparkCutPercMax", "exitCylinderCutPercMax"),
    renameNode("sport/als/sparkCutRestoreRate", "cylinderCutRestoreRate"),
};

// sparkCutFinal has only its axes scaled and goes to the structure itself, written as ^.
// sparkCutBase has its cells scaled as well, so a cell of 30 becomes 60, and moveTableAndChannel
// carries both nodes of that id to base. Scaling has to come before the moves because it names the
// old paths. The controller's gains, limits and terms lose their pidSparkCut prefix and are moved
// without scaling, including pidOutMax.
constexpr eProjectEdit launchCylinderCutEdits[] = {
    newStructure("sport/launchControl/cylinderCut", "eSportLaunchControlCylinderCut"),
    scaleAxes("sport/launchControl/sparkCutFinal", multiplyBy2),
    moveNode("sport/launchControl/sparkCutFinal", "sport/launchControl/cylinderCut/^"),
    scaleAxes("sport/launchControl/sparkCutBase", multiplyBy2),
    scaleCells("sport/launchControl/sparkCutBase", multiplyBy2),
    moveTableAndChannel("sport/launchControl/sparkCutBase", "sport/launchControl/cylinderCut/base"),
    moveNode("sport/launchControl/sparkCutType", "sport/launchControl/cylinderCut/type"),
    moveNode("sport/launchControl/sparkCutCorrection", "sport/launchControl/cylinderCut/pidOutputValue"),
    moveNode("sport/launchControl/pidSparkCutPGain", "sport/launchControl/cylinderCut/pidPGain"),
    moveNode("sport/launchControl/pidSparkCutIGain", "sport/launchControl/cylinderCut/pidIGain"),
    moveNode("sport/launchControl/pidSparkCutDGain", "sport/launchControl/cylinderCut/pidDGain"),
    moveNode("sport/launchControl/pidSparkCutOutMax", "sport/launchControl/cylinderCut/pidOutMax"),
    moveNode("sport/launchControl/pidSparkCutIntegralMaxRate", "sport/launchControl/cylinderCut/pidIntegralMaxRate"),
    moveNode("sport/launchControl/pidSparkCutOutMaxRate", "sport/launchControl/cylinderCut/pidOutMaxRate"),
    moveNode("sport/launchControl/pidSparkCutDebugPTerm", "sport/launchControl/cylinderCut/pidProportionalTerm"),
    moveNode("sport/launchControl/pidSparkCutDebugITerm", "sport/launchControl/cylinderCut/pidIntegralTerm"),
    moveNode("sport/launchControl/pidSparkCutDebugDTerm", "sport/launchControl/cylinderCut/pidDerivativeTerm"),
};

// The old controller put out a retard, the new one an angle, so its output and its limits change
// direction. With a retard from -10 to 20, the old minimum is moved to pidOutMax and negated to
// 10, and the old maximum to pidOutMin and negated to -20, which gives a range of -20 to 10.
// Moving without negating, or negating without the swap, would leave a wrong or inverted range.
// Both negations name the new paths and so must follow the moves. The gains are moved unchanged.
constexpr eProjectEdit launchIgnitionEdits[] = {
    newStructure("sport/launchControl/ignAngle", "eSportLaunchControlIgnAngle"),
    moveNode("sport/launchControl/ignAngleFinal", "sport/launchControl/ignAngle/^"),
    moveTableAndChannel("sport/launchControl/ignAngleBase", "sport/launchControl/ignAngle/base"),
    flipAxes("sport/launchControl/pidIgnAngleRetard"),
    moveNode("sport/launchControl/pidIgnAngleRetard", "sport/launchControl/ignAngle/pidOutputValue"),
    moveNode("sport/launchControl/pidIgnAnglePGain", "sport/launchControl/ignAngle/pidPGain"),
    moveNode("sport/launchControl/pidIgnAngleIGain", "sport/launchControl/ignAngle/pidIGain"),
    moveNode("sport/launchControl/pidIgnAngleDGain", "sport/launchControl/ignAngle/pidDGain"),
    // Limits of a retard become limits of an angle: they swap and change sign.
    moveNode("sport/launchControl/pidIgnAngleOutMin", "sport/launchControl/ignAngle/pidOutMax"),
    moveNode("sport/launchControl/pidIgnAngleOutMax", "sport/launchControl/ignAngle/pidOutMin"),
    rewriteValue("sport/launchControl/ignAngle/pidOutMax", negate),
    rewriteValue("sport/launchControl/ignAngle/pidOutMin", negate),
    moveNode("sport/launchControl/pidIgnAngleIntegralMaxRate", "sport/launchControl/ignAngle/pidIntegralMaxRate"),
    moveNode("sport/launchControl/pidIgnAngleOutMaxRate", "sport/launchControl/ignAngle/pidOutMaxRate"),
    moveNode("sport/launchControl/pidIgnAngleDebugPTerm", "sport/launchControl/ignAngle/pidProportionalTerm"),
    moveNode("sport/launchControl/pidIgnAngleDebugITerm", "sport/launchControl/ignAngle/pidIntegralTerm"),
    moveNode("sport/launchControl/pidIgnAngleDebugDTerm", "sport/launchControl/ignAngle/pidDerivativeTerm"),
};

// Built like the ignition list, but the quantity keeps its sign and scale: pidOutMin stays the
// minimum, pidOutMax stays the maximum, and no value is rewritten. The final target goes to the
// structure itself, and its table and channel go to base.
constexpr eProjectEdit launchThrottleEdits[] = {
    newStructure("sport/launchControl/dbwTarget", "eSportLaunchControlDbwTarget"),
    moveNode("sport/launchControl/dbwTargetFinal", "sport/launchControl/dbwTarget/^"),
    moveTableAndChannel("sport/launchControl/dbwTargetBase", "sport/launchControl/dbwTarget/base"),
    moveNode("sport/launchControl/pidDbwTargetCorrection", "sport/launchControl/dbwTarget/pidOutputValue"),
    moveNode("sport/launchControl/pidDbwTargetPGain", "sport/launchControl/dbwTarget/pidPGain"),
    moveNode("sport/launchControl/pidDbwTargetIGain", "sport/launchControl/dbwTarget/pidIGain"),
    moveNode("sport/launchControl/pidDbwTargetDGain", "sport/launchControl/dbwTarget/pidDGain"),
    moveNode("sport/launchControl/pidDbwTargetOutMin", "sport/launchControl/dbwTarget/pidOutMin"),
    moveNode("sport/launchControl/pidDbwTargetOutMax", "sport/launchControl/dbwTarget/pidOutMax"),
    moveNode("sport/launchControl/pidDbwTargetIntegralMaxRate", "sport/launchControl/dbwTarget/pidIntegralMaxRate"),
    moveNode("sport/launchControl/pidDbwTargetOutMaxRate", "sport/launchControl/dbwTarget/pidOutMaxRate"),
    moveNode("sport/launchControl/pidDbwTargetDebugPTerm", "sport/launchControl/dbwTarget/pidProportionalTerm"),
    moveNode("sport/launchControl/pidDbwTargetDebugITerm", "sport/launchControl/dbwTarget/pidIntegralTerm"),
    moveNode("sport/launchControl/pidDbwTargetDebugDTerm", "sport/launchControl/dbwTarget/pidDerivativeTerm"),
};

// The id rpmTarget is needed for the new structure while the old node still holds it. The old node
// is therefore parked as rpmTargetTmp, the structure is created, and the parked node becomes its
// base; without the detour the two would clash over one id. The guard stands before the included
// lists, which have none of their own and would otherwise create their structures for a project
// without launch control. The exit limit is doubled before its rename, so 25 becomes 50.
constexpr eProjectEdit launchControlEdits[] = {
    onlyWith("sport/launchControl"),
    moveNode("sport/launchControl/vvtInletOverride", "sport/launchControl/vvtTimingEnableIntakeOverride"),
    moveNode("sport/launchControl/vvtInletPosTarget", "sport/launchControl/vvtTimingIntakePosTargetOverride"),
    moveNode("sport/launchControl/vvtExhaustOverride", "sport/launchControl/vvtTimingEnableExhaustOverride"),
    moveNode("sport/launchControl/vvtExhaustPosTarget", "sport/launchControl/vvtTimingExhaustPosTargetOverride"),
    renameNode("sport/launchControl/rpmTarget", "rpmTargetTmp"),
    newStructure("sport/launchControl/rpmTarget", "eSportLaunchControlRpmTarget"),
    moveNode("sport/launchControl/rpmTargetTmp", "sport/launchControl/rpmTarget/base"),
    moveNode("sport/launchControl/rpmError", "sport/launchControl/rpmTarget/error"),
    renameNode("sport/launchControl/rpmControlMethod", "rpmControlPidMode"),
    include(launchCylinderCutEdits),
    include(launchIgnitionEdits),
    include(launchThrottleEdits),
    scaleValue("sport/launchControl/exitSparkCutPercMax", multiplyBy2),
    renameNode("sport/launchControl/exitSparkCutPercMax", "exitCylinderCutPercMax"),
    renameNode("sport/launchControl/sparkCutRestoreRate", "cylinderCutRestoreRate"),
};

// Retard cells are negated, so a retard of 8 becomes a correction of -8, and flipAxes treats the
// axes of the same node; both name ignitionRetard and so precede its rename. The spark cut is
// divided by five, cells and axes alike, so a cell of 100 becomes 20. The renames wrapped in twice
// are for ids borne by two nodes, where a single rename would leave one behind under the old id.
constexpr eProjectEdit pitLimiterEdits[] = {
    onlyWith("sport/pitLimiter"),
    renameNode("sport/pitLimiter/minimumErrorToActivate", "minSpeedErrorToActivate"),
    twice(renameNode("sport/pitLimiter/throttlePos", "dbwTargetLimit")),
    scaleCells("sport/pitLimiter/ignitionRetard", negate),
    flipAxes("sport/pitLimiter/ignitionRetard"),
    twice(renameNode("sport/pitLimiter/ignitionRetard", "ignAngleCorrectionBase")),
    renameNode("sport/pitLimiter/rampIgnAngle", "ignAngleCorrRateMax"),
    scaleAxes("sport/pitLimiter/sparkCut", divideBy5),
    scaleCells("sport/pitLimiter/sparkCut", divideBy5),
    twice(renameNode("sport/pitLimiter/sparkCut", "cylinderCutBase")),
    renameNode("sport/pitLimiter/sparkCutType", "cylinderCutType"),
    renameNode("sport/pitLimiter/sparkCutRestoreRate", "cylinderCutRateMax"),
};

// Each correction is taken apart in a fixed order. The structure is created, the first move of the
// old id fills its base, and the second move takes the other node of that id to the structure's
// own path. Exchanging the two moves would put the nodes in each other's place. For the two fuel
// compensations only the first node is moved and the delete clears what is left under the old id.
// The ignition retard is negated before either move, while it can still be found by its old path:
// 4 becomes -4.
constexpr eProjectEdit nitrousEdits[] = {
    onlyWith("sport/nitrous"),
    renameNode("sport/nitrous/active", "state"),
    renameNode("sport/nitrous/minRpm", "rpmMin"),
    renameNode("sport/nitrous/maxRpm", "rpmMax"),
    renameNode("sport/nitrous/minVss", "vssMin"),
    renameNode("sport/nitrous/minClt", "cltMin"),
    renameNode("sport/nitrous/maxClt", "cltMax"),
    renameNode("sport/nitrous/minGear", "gearMin"),
    renameNode("sport/nitrous/activationDelay", "correctionsActivationDelay"),
    renameNode("sport/nitrous/deactivationDelay", "correctionsDeactivationDelay"),

    newStructure("sport/nitrous/bottleHeater", "eSportNitrousBottleHeater"),
    moveNode("sport/nitrous/heaterOutput", "sport/nitrous/bottleHeater/output"),
    moveNode("sport/nitrous/heaterActive", "sport/nitrous/bottleHeater/state"),
    moveNode("sport/nitrous/targetBottlePressure", "sport/nitrous/bottleHeater/targetBottlePressure"),
    moveNode("sport/nitrous/heaterPressureHysteresis", "sport/nitrous/bottleHeater/pressureHysteresis"),
    moveNode("sport/nitrous/bottlePressureError", "sport/nitrous/bottleHeater/pressureError"),

    // The channel of each correction lands beside its structure, under the same id.
    newStructure("sport/nitrous/fuelMassFlowAdder", "eSportNitrousFuelMassFlowAdder"),
    moveQuietly("sport/nitrous/fuelMassFlowAdd", "sport/nitrous/fuelMassFlowAdder/base"),
    moveNode("sport/nitrous/fuelMassFlowAdd", "sport/nitrous/fuelMassFlowAdder"),
    moveNode("sport/nitrous/fuelAddActivationRate", "sport/nitrous/fuelMassFlowAdder/activationRate"),
    moveNode("sport/nitrous/fuelAddRestoreRate", "sport/nitrous/fuelMassFlowAdder/restoreRate"),
    moveQuietly("sport/nitrous/fuelAdderCompensation", "sport/nitrous/fuelMassFlowAdder/compensation"),
    deleteNode("sport/nitrous/fuelAdderCompensation"),

    newStructure("sport/nitrous/fuelVolumeCorrection", "eSportNitrousFuelCorrection"),
    moveQuietly("sport/nitrous/fuelCorr", "sport/nitrous/fuelVolumeCorrection/base"),
    moveNode("sport/nitrous/fuelCorr", "sport/nitrous/fuelVolumeCorrection"),
    moveNode("sport/nitrous/fuelCorrActivationRate", "sport/nitrous/fuelVolumeCorrection/activationRate"),
    moveNode("sport/nitrous/fuelCorrRestoreRate", "sport/nitrous/fuelVolumeCorrection/restoreRate"),
    moveQuietly("sport/nitrous/fuelCorrCompensation", "sport/nitrous/fuelVolumeCorrection/compensation"),
    deleteNode("sport/nitrous/fuelCorrCompensation"),

    newStructure("sport/nitrous/ignitionCorrection", "eSportNitrousIgnitionCorrection"),
    scaleCells("sport/nitrous/ignitionRetard", negate),
    flipAxes("sport/nitrous/ignitionRetard"),
    moveQuietly("sport/nitrous/ignitionRetard", "sport/nitrous/ignitionCorrection/base"),
    moveNode("sport/nitrous/ignitionRetard", "sport/nitrous/ignitionCorrection"),
    moveNode("sport/nitrous/ignActivationRate", "sport/nitrous/ignitionCorrection/activationRate"),
    moveNode("sport/nitrous/ignRestoreRate", "sport/nitrous/ignitionCorrection/restoreRate"),
};

}

// The four lists touch separate branches, sport/als, sport/launchControl, sport/pitLimiter and
// sport/nitrous, and none reads what another writes. They do not depend on the order in which they
// are applied.
const eEditTable eProjectUpgrader::upgradeTo81Als{alsEdits};
const eEditTable eProjectUpgrader::upgradeTo81LaunchControl{launchControlEdits};
const eEditTable eProjectUpgrader::upgradePitLimiter81{pitLimiterEdits};
const eEditTable eProjectUpgrader::upgradeTo81Nitrous{nitrousEdits};
