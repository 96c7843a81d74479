// The step to version 81: center differential, gearbox, traction control and torque reduction.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// The outer structure is created before the two inside it, and all three before the first move.
// What used to be one flat list is divided between the differential itself, its duty cycle and its
// oil pump. The old structure is deleted last, and any value without a move above goes with it, so
// a new move has to be placed before that line.
constexpr eProjectEdit centerDiffEdits[] = {
    newStructure("drivetrain/centerDiff", "eDrivetrainCenterDiff"),
    newStructure("drivetrain/centerDiff/oilPressurePump", "eDrivetrainCenterDiffOilPressurePump"),
    newStructure("drivetrain/centerDiff/actuatorDC", "eDrivetrainCenterDiffActuatorDC"),
    moveNode("drivetrain/activeCenterDiff/enable", "drivetrain/centerDiff/enable"),
    moveNode("drivetrain/activeCenterDiff/pumpActive", "drivetrain/centerDiff/state"),
    moveNode("drivetrain/activeCenterDiff/valveOutput", "drivetrain/centerDiff/actuatorOutput"),
    moveNode("drivetrain/activeCenterDiff/valvePwmFreq", "drivetrain/centerDiff/actuatorPwmFreq"),
    moveNode("drivetrain/activeCenterDiff/invertValveOutput", "drivetrain/centerDiff/actuatorInvertOutput"),
    moveNode("drivetrain/activeCenterDiff/minDc", "drivetrain/centerDiff/actuatorMinDc"),
    moveNode("drivetrain/activeCenterDiff/maxDc", "drivetrain/centerDiff/actuatorMaxDc"),
    moveNode("drivetrain/activeCenterDiff/outDC", "drivetrain/centerDiff/actuatorDC/^"),
    moveNode("drivetrain/activeCenterDiff/accDC", "drivetrain/centerDiff/actuatorDC/acceleration"),
    moveNode("drivetrain/activeCenterDiff/brakeDC", "drivetrain/centerDiff/actuatorDC/braking"),
    moveNode("drivetrain/activeCenterDiff/useHandbrakeFixedDc",
             "drivetrain/centerDiff/actuatorDC/useHandbrakeOverrideDC"),
    moveNode("drivetrain/activeCenterDiff/handbrakeFixedDc", "drivetrain/centerDiff/actuatorDC/handbrakeOverrideDC"),
    moveNode("drivetrain/activeCenterDiff/handbrakeIgnoreIfBrake",
             "drivetrain/centerDiff/actuatorDC/handbrakeIgnoreIfBrake"),
    moveNode("drivetrain/activeCenterDiff/useLaunchFixedDc", "drivetrain/centerDiff/actuatorDC/useLaunchOverrideDC"),
    moveNode("drivetrain/activeCenterDiff/launchFixedDc", "drivetrain/centerDiff/actuatorDC/launchOverrideDC"),
    moveNode("drivetrain/activeCenterDiff/launchFixedDcSustainTime",
             "drivetrain/centerDiff/actuatorDC/launchOverrideDcSustainTime"),
    moveNode("drivetrain/activeCenterDiff/useEngineOffFixedDc", "drivetrain/centerDiff/actuatorDC/useEngineOffFixedDC"),
    moveNode("drivetrain/activeCenterDiff/engineOffFixedDc", "drivetrain/centerDiff/actuatorDC/engineOffOverrideDC"),
    moveNode("drivetrain/activeCenterDiff/useDebugFixedDcLock",
             "drivetrain/centerDiff/actuatorDC/useDiagFixedDcOverride"),
    moveNode("drivetrain/activeCenterDiff/debugFixedDc", "drivetrain/centerDiff/actuatorDC/diagFixedDC"),
    moveNode("drivetrain/activeCenterDiff/pumpMode", "drivetrain/centerDiff/oilPressurePump/mode"),
    moveNode("drivetrain/activeCenterDiff/pumpOutput", "drivetrain/centerDiff/oilPressurePump/output"),
    moveNode("drivetrain/activeCenterDiff/pumpOilPressMin", "drivetrain/centerDiff/oilPressurePump/oilPressMin"),
    moveNode("drivetrain/activeCenterDiff/pumpOilPressMax", "drivetrain/centerDiff/oilPressurePump/oilPressMax"),
    moveNode("drivetrain/activeCenterDiff/pumpOilTempMax", "drivetrain/centerDiff/oilPressurePump/oilTempMax"),
    moveNode("drivetrain/activeCenterDiff/pumpActiveTimeout", "drivetrain/centerDiff/oilPressurePump/activeTimeout"),
    deleteNode("drivetrain/activeCenterDiff"),
};

// Each name completes an id in gearboxEdits: upShift turns upShiftActuatorDutyCycle into
// upShiftActuatorDC.
constexpr eEditNames shiftPhases[] = {"upPreLoad",   "upPreShift",   "upShift",   "upPostShift",
                                      "downPreLoad", "downPreShift", "downShift", "downPostShift"};

// Cells and axes are converted at the old path, before the move takes the table away from it. The
// base table changes from a retard to a correction, so its sign turns: 10 becomes -10. The
// cylinder cut is divided by 5 on its axes as well as in its cells, so 500 becomes 100 in both.
constexpr eProjectEdit gearboxEdits[] = {
    scaleCells("drivetrain/gearbox/rpmMatchingIgnRetardBase", negate),
    flipAxes("drivetrain/gearbox/rpmMatchingIgnRetardBase"),
    moveNode("drivetrain/gearbox/rpmMatchingIgnRetardBase", "drivetrain/gearbox/rpmMatchingIgnCorrectionBase"),
    flipAxes("drivetrain/gearbox/rpmMatchingIgnRetard"),
    moveNode("drivetrain/gearbox/rpmMatchingIgnRetard", "drivetrain/gearbox/rpmMatchingIgnCorrection"),
    scaleAxes("drivetrain/gearbox/rpmMatchingCylinderCutBase", divideBy5),
    scaleCells("drivetrain/gearbox/rpmMatchingCylinderCutBase", divideBy5),
    moveNode("drivetrain/gearbox/rpmMatchingCylinderCutPercentage", "drivetrain/gearbox/rpmMatchingCylinderCut"),
    moveNode("drivetrain/gearbox/rpmMatchingIgnAngleRestoreRamp", "drivetrain/gearbox/rpmMatchingIgnAngleRestoreRate"),
    moveNode("drivetrain/gearbox/rpmMatchingCylinderCutRestoreRamp",
             "drivetrain/gearbox/rpmMatchingCylinderCutRestoreRate"),
    forEach(shiftPhases, moveNode("drivetrain/gearbox/@ActuatorDutyCycle", "drivetrain/gearbox/@ActuatorDC")),
};

// The check for drivetrain comes first, so that the new structures are not created in a project
// without one.
constexpr eProjectEdit drivetrainEdits[] = {
    onlyWith("drivetrain"),
    include(centerDiffEdits),
    include(gearboxEdits),
    moveTableAndChannel("drivetrain/torqueEstimation/ignRetCorr", "drivetrain/torqueEstimation/ignAngleCorr"),
};

// The first entry of a pair is the path of the controller and replaces @; the second is the type
// of its new slip structure and replaces %. The path tractionCtrl/relative exists only after
// tractionControlEdits has renamed percentage.
constexpr eEditNames slipControllers[] = {
    {"tractionCtrl/differential", "eTractionCtrlDifferentialSlip"},
    {"tractionCtrl/relative", "eTractionCtrlRelativeSlip"},
};

// The old slip value gives up its id through slipTmp so that the structure can have it. Two
// targets change their meaning by name: slipTargetFinal becomes slip/target, while the former
// slipTarget becomes slip/targetBase. Mixing them up would swap the final value with its base.
constexpr eProjectEdit slipControllerEdits[] = {
    renameNode("@/slip", "slipTmp"),
    newStructure("@/slip", "%"),
    moveNode("@/slipTmp", "@/slip/^"),
    moveNode("@/slipTargetFinal", "@/slip/target"),
    moveNode("@/slipTarget", "@/slip/targetBase"),
    moveNode("@/slipTargetError", "@/slip/targetError"),
    moveTableAndChannel("@/pGain", "@/pidPGain"),
    moveTableAndChannel("@/iGain", "@/pidIGain"),
    moveTableAndChannel("@/dGain", "@/pidDGain"),
    moveTableAndChannel("@/pGearScale", "@/pidPGearScale"),
    moveNode("@/integralTLimit", "@/pidIntegralTLimit"),
    moveNode("@/integralResetThreshold", "@/pidIntegralResetThreshold"),
    moveNode("@/debugPTerm", "@/pidProportionalTerm"),
    moveNode("@/debugITerm", "@/pidIntegralTerm"),
    moveNode("@/debugDTerm", "@/pidDerivativeTerm"),
};

// Renaming percentage to relative has to precede the controller edits, which address that
// controller by its new name.
constexpr eProjectEdit tractionControlEdits[] = {
    onlyWith("tractionCtrl"),
    renameNode("tractionCtrl/minRPM", "rpmMin"),
    renameNode("tractionCtrl/minSpeed", "undrivenAxleSpeedMin"),
    moveNode("tractionCtrl/active", "tractionCtrl/state"),
    renameNode("tractionCtrl/percentage", "relative"),
    forEach(slipControllers, slipControllerEdits),
    moveTableAndChannel("tractionCtrl/trqRedUserScale", "tractionCtrl/trqRedCustomCorrection"),
    moveTableAndChannel("tractionCtrl/slipTargetUserScale", "tractionCtrl/slipTargetCustomCorrection"),
};

// The second path keeps its old spelling here, because the structure is renamed only after all
// blocks have been converted.
constexpr eEditNames torqueReductionBlocks[] = {
    "drivetrain/gearbox/torqueReduction",
    "drivetrain/externalTorqueModify/torqueReuctionConfig",
    "tractionCtrl/torqueReduction",
};

// The guard belongs to the list that runs for each block, so every block is tested by its own
// path. A retard of 10 becomes a correction of -10, and a cut of 500 becomes 100 with its axes
// scaled alike. The new ids come after the conversions, which still look for ignRetard and
// sparkCut.
constexpr eProjectEdit torqueReductionBlockEdits[] = {
    onlyWith("@"),
    moveNode("@/percentage", "@/^"),
    moveNode("@/requestedPercentage", "@/requestedValue"),
    scaleCells("@/ignRetard", negate),
    flipAxes("@/ignRetard"),
    moveTableAndChannel("@/ignRetard", "@/ignCorrection"),
    scaleAxes("@/sparkCut", divideBy5),
    scaleCells("@/sparkCut", divideBy5),
    twice(renameNode("@/sparkCut", "cylinderCut")),
    renameNode("@/sparkCutType", "cylinderCutType"),
};

// The corrected name torqueReduction comes last; if it came earlier, the block edits would no
// longer find the path they are given.
constexpr eProjectEdit torqueReductionEdits[] = {
    forEach(torqueReductionBlocks, torqueReductionBlockEdits),
    renameNode("drivetrain/externalTorqueModify/torqueReuctionConfig", "torqueReduction"),
};

}

const eEditTable eProjectUpgrader::upgradeTo81Drivetrain{drivetrainEdits};
const eEditTable eProjectUpgrader::upgradeTractionControl81{tractionControlEdits};
// Torque reduction has a table of its own because its blocks lie under tractionCtrl as well as
// drivetrain.
const eEditTable eProjectUpgrader::upgradeTo81TorqueReduction{torqueReductionEdits};
