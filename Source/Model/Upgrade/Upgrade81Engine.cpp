// The step to version 81: the engine, and the trigger, cranking and overrun scopes that are split from it.
#include "Model/Upgrade/ProjectUpgrader.h"

namespace
{

using namespace edits;

// Each new structure is created before the moves into it, and a target ending in ^ stands for the
// structure's own value, beside named parts such as flow. fuel/ve is used twice: the quiet move to
// base has to come first, because the plain move to ^ takes the node away. The rpm limit is
// likewise moved out before engine/limits is deleted. The misfire entries read from
// engine/trigger, so they find their sources only while triggerEdits, which ends by deleting that
// node, has not yet run. For cylinder 12, misfireEnergy12 becomes engine/misfire/energy12.
constexpr eProjectEdit engineEdits[] = {
    onlyWith("engine"),
    moveNode("engine/MIL", "engine/checkLight"),
    moveNode("engine/engineType", "engine/type"),
    moveNode("engine/cylinderCount", "engine/cylindersCount"),
    moveNode("engine/cylinderPlacement", "engine/tdcSpacing"),

    newStructure("engine/intakeAirMass", "eEngineIntakeAirMass"),
    moveNode("engine/airMassPerCyl", "engine/intakeAirMass/^"),
    moveNode("engine/airMassFlow", "engine/intakeAirMass/flow"),
    moveNode("engine/estimatedAirMassPerCyl", "engine/intakeAirMass/estimated"),
    moveNode("engine/estimatedAirMassFlow", "engine/intakeAirMass/estimatedFlow"),

    newStructure("engine/intakeChargeTemp", "eEngineIntakeChargeTemp"),
    moveNode("engine/chargeTemp", "engine/intakeChargeTemp/^"),
    moveNode("engine/chargeTempCorr", "engine/intakeChargeTemp/correction"),

    newStructure("engine/volumetricEff", "eEngineVolumetricEff"),
    moveQuietly("fuel/ve", "engine/volumetricEff/base"),
    moveNode("fuel/ve", "engine/volumetricEff/^"),

    moveNode("engine/limits/rpm", "engine/rpmLimit"),
    deleteNode("engine/limits"),

    newStructure("engine/misfire", "eEngineMisfire"),
    moveNode("engine/trigger/misfireCycle", "engine/misfire/cycle"),
    moveChannels(12, "engine/trigger/misfireEnergy$", "engine/misfire/energy$"),
    moveChannels(12, "engine/trigger/misfirePercent$", "engine/misfire/percent$"),
    moveNode("engine/trigger/misfireThreshold", "engine/misfire/threshold"),
};

// The new scope is made first, then filled, and the old node is deleted last, so a value that
// should survive needs its move above that delete. A single move takes one node, and a table and a
// channel can share an id. The volumeCorr move is therefore wrapped in twice, so that a second
// node under the same id follows the first to cranking/fuelVolumeCorr.
constexpr eProjectEdit crankingEdits[] = {
    newScope("cranking"),
    moveNode("engine/cranking/state", "cranking/state"),
    twice(moveNode("engine/cranking/volumeCorr", "cranking/fuelVolumeCorr")),
    moveNode("engine/cranking/startDelay", "cranking/startDelay"),
    moveNode("engine/cranking/engineRpmMax", "cranking/engineRpmMax"),
    moveNode("engine/cranking/requiresBrake", "cranking/requiresBrake"),
    moveNode("engine/cranking/requiresClutch", "cranking/requiresClutch"),
    moveNode("engine/cranking/volumetricEff", "cranking/volumetricEff"),
    moveNode("engine/cranking/idleAirFlow", "cranking/idleAirFlow"),
    moveNode("engine/cranking/ignitionAngle", "cranking/ignitionAngle"),
    moveNode("engine/cranking/fuelCutAcceleratorMin", "cranking/fuelCutAcceleratorMin"),
    moveNode("engine/cranking/primePulseActivation", "cranking/primePulseActivation"),
    moveNode("engine/cranking/primePulseCorr", "cranking/primePulseCorr"),
    moveNode("engine/cranking/lambdaTarget", "cranking/lambdaTarget"),
    moveNode("engine/cranking/injectionAngle", "cranking/injectionAngle"),
    deleteNode("engine/cranking"),
};

// Follows the same create, move, delete order as the cranking table. The two rpm settings also
// change name, with rpmThreshold becoming engRpmThreshold, so anything that refers to them needs
// the new name as well as the new scope.
constexpr eProjectEdit overrunEdits[] = {
    newScope("overrun"),
    moveNode("engine/overrun/enable", "overrun/enable"),
    moveNode("engine/overrun/state", "overrun/state"),
    moveNode("engine/overrun/acceleratorThreshold", "overrun/acceleratorThreshold"),
    moveNode("engine/overrun/acceleratorHysteresis", "overrun/acceleratorHysteresis"),
    moveNode("engine/overrun/rpmThreshold", "overrun/engRpmThreshold"),
    moveNode("engine/overrun/rpmHysteresis", "overrun/engRpmHysteresis"),
    moveNode("engine/overrun/ignAngle", "overrun/ignAngle"),
    moveNode("engine/overrun/ignAngleOverride", "overrun/ignAngleOverride"),
    moveNode("engine/overrun/ignEnterRate", "overrun/ignEnterRate"),
    moveNode("engine/overrun/ignExitRate", "overrun/ignExitRate"),
    moveNode("engine/overrun/fuelCorr", "overrun/fuelCorr"),
    deleteNode("engine/overrun"),
};

// The old names do not always show which side a value belongs to. toothFullCycle and
// rotationToggle go to primary, while invertPhase and the camshaft counters go to secondary.
// secondaryPrimaryWindowStart goes to secondary too and drops just its first word. Values that
// belong to neither side land directly under trigger. The final delete removes the old
// engine/trigger node, from which engineEdits, fuelEdits and ignitionEdits also take values, so
// those tables must be applied before this one or their sources are gone.
constexpr eProjectEdit triggerEdits[] = {
    newScope("trigger"),

    newStructure("trigger/primary", "eTriggerPrimary"),
    moveNode("engine/trigger/primaryInput", "trigger/primary/sensorInput"),
    moveNode("engine/trigger/primaryEdge", "trigger/primary/sensorEdge"),
    moveNode("engine/trigger/primaryInitialNoiseRejectionTime", "trigger/primary/sensorInitialReadingDelay"),
    moveNode("engine/trigger/primaryPattern", "trigger/primary/pattern"),
    moveNode("engine/trigger/primaryNumNominalTeeth", "trigger/primary/nominalTeethCount"),
    moveNode("engine/trigger/primaryMultitoothDivider", "trigger/primary/multitoothDivider"),
    moveNode("engine/trigger/primaryMultitoothOffset", "trigger/primary/multitoothOffset"),
    moveNode("engine/trigger/numPrimarySamples", "trigger/primary/samples"),
    moveNode("engine/trigger/toothFullCycle", "trigger/primary/fullCycleTooth"),
    moveNode("engine/trigger/rotationToggle", "trigger/primary/rotationToggle"),
    moveNode("engine/trigger/rejectedPrimarySpikes", "trigger/primary/rejectedSpikes"),
    moveNode("engine/trigger/missingToothPosition", "trigger/primary/missingToothPosition"),
    moveNode("engine/trigger/unexpectedMissingToothCount", "trigger/primary/unexpectedMissingTeeth"),

    newStructure("trigger/secondary", "eTriggerSecondary"),
    moveNode("engine/trigger/secondaryEdge", "trigger/secondary/sensorEdge"),
    moveNode("engine/trigger/secondaryPattern", "trigger/secondary/pattern"),
    moveNode("engine/trigger/secondaryMinimumFactor", "trigger/secondary/factorMin"),
    moveNode("engine/trigger/nissanSyncWindowWidth", "trigger/secondary/nissanSyncWindowWidth"),
    moveNode("engine/trigger/secondaryPrimaryWindowStart", "trigger/secondary/primaryWindowStart"),
    moveNode("engine/trigger/secondaryPrimaryWindowEnd", "trigger/secondary/primaryWindowEnd"),
    moveNode("engine/trigger/secondaryPrimaryImpulsesBeforeTooth0", "trigger/secondary/primaryImpulsesBeforeTooth0"),
    moveNode("engine/trigger/invertPhase", "trigger/secondary/invertEnginePhase"),
    moveNode("engine/trigger/numCamSamples", "trigger/secondary/samples"),
    moveNode("engine/trigger/rejectedCamshaftsSpikes", "trigger/secondary/rejectedSpikes"),
    moveNode("engine/trigger/numCamSyncs", "trigger/secondary/syncs"),
    moveNode("engine/trigger/camSyncFullCycleTooth", "trigger/secondary/syncFullCycleTooth"),
    moveNode("engine/trigger/secondaryInput", "trigger/secondary/sensorInput"),

    moveNode("engine/trigger/camshaftsVRRef", "trigger/camshaftsVrThreshold"),
    moveNode("engine/trigger/startAngleTDC", "trigger/firstTdcAngle"),
    moveNode("engine/trigger/syncStatus", "trigger/syncState"),
    moveNode("engine/trigger/firstTriggerTooth", "trigger/firstTriggerTooth"),
    moveNode("engine/trigger/triggerAngle", "trigger/firstTriggerAngle"),
    moveNode("engine/trigger/ignitionEvent", "trigger/ignitionEvent"),
    moveNode("engine/trigger/ignInterventions", "trigger/ignInterventions"),
    moveNode("engine/trigger/ignLastIntervention", "trigger/ignLastIntervention"),
    moveNode("engine/trigger/queueSize", "trigger/queueSize"),
    moveNode("engine/trigger/maxQueueSize", "trigger/queueSizeMax"),
    moveNode("engine/trigger/numQueueFull", "trigger/queueFullCount"),
    moveNode("engine/trigger/numStops", "trigger/stopsCount"),
    moveNode("engine/trigger/executedSparkCut", "trigger/executedSparkCut"),
    moveNode("engine/trigger/executedFuelCut", "trigger/executedFuelCut"),
    deleteNode("engine/trigger"),
};

// Moves the cut values from ignition to engine, where sparkCutPercentage becomes plain
// cylinderCut. There is no onlyWith guard here, and no structure has to be made first because the
// targets sit directly under engine. ignitionEdits does not touch these four sources, so the two
// tables do not depend on each other's order.
constexpr eProjectEdit cylinderCutEdits[] = {
    moveNode("ignition/sparkCutPercentage", "engine/cylinderCut"),
    moveNode("ignition/sparkCutSource", "engine/cylinderCutSource"),
    moveNode("ignition/sparkCutCandidates", "engine/cylinderCutCandidates"),
    moveNode("ignition/sparkCutTimeFromLastCut", "engine/cylinderCutTimeFromLastCut"),
};

}

// Must be applied before upgradeTrigger81, since the misfire values are still under engine/trigger
// when this table looks for them.
const eEditTable eProjectUpgrader::upgradeTo81Engine{engineEdits};
const eEditTable eProjectUpgrader::upgradeTo81Cranking{crankingEdits};
const eEditTable eProjectUpgrader::upgradeOverrun81{overrunEdits};
// Has to come after the engine, fuel and ignition tables. Between them they take the misfire
// values, injectionAngleCtrl, maxIgnitionAdvance and the ignition lock from engine/trigger, which
// this table deletes at its end.
const eEditTable eProjectUpgrader::upgradeTrigger81{triggerEdits};
const eEditTable eProjectUpgrader::upgradeTo81CylinderCut{cylinderCutEdits};
