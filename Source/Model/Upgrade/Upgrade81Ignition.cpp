// The step to version 81: ignition and knock control. Retards become corrections, of the opposite sign.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// An upper bound on the angle after top dead centre turns into a lower bound on the angle, so a
// maxAngleATDC of 10 becomes a limitMin of -10. The coolant, intake and trailing spark tables are
// negated and flipped under their old paths before they move. correctionAngle has its axes flipped
// but its cells left alone. coils must exist before dwellTime is created inside it, and spark2 is
// deleted only once its delay and outputs are out. Three sources lie under engine/trigger, so this
// table has to run before triggerEdits.
constexpr eProjectEdit ignitionEdits[] = {
    onlyWith("ignition"),

    newStructure("ignition/angle", "eIgnitionAngle"),
    moveNode("ignition/angleMain", "ignition/angle/^"),
    moveNode("ignition/source", "ignition/angle/source"),
    moveNode("ignition/angleBase", "ignition/angle/base"),
    moveChannels(12, "ignition/angleCylinder$", "ignition/angle/cylinder$"),
    moveNode("engine/trigger/maxIgnitionAdvance", "ignition/angle/limitMax"),
    moveNode("ignition/maxAngleATDC", "ignition/angle/limitMin"),
    scaleValue("ignition/angle/limitMin", roundToTenthsNegated),
    moveNode("engine/trigger/ignitionLock", "ignition/angle/lock"),
    moveNode("engine/trigger/ignitionLockTarget", "ignition/angle/lockValue"),
    moveNode("ignition/angleBase1", "ignition/angle/base1"),
    moveNode("ignition/angleBase2", "ignition/angle/base2"),
    moveTableAndChannel("ignition/angleBlend", "ignition/angle/blend"),

    newStructure("ignition/corrections", "eIgnitionCorrections"),
    // The old channel of this id comes before the new structure, so it is the one that moves.
    moveNode("ignition/corrections", "ignition/corrections/source"),
    flipAxes("ignition/correctionAngle"),
    moveNode("ignition/correctionAngle", "ignition/corrections/angle"),
    scaleCells("ignition/cltCorrection", negate),
    flipAxes("ignition/cltCorrection"),
    moveTableAndChannel("ignition/cltCorrection", "ignition/corrections/engCoolantTemp"),
    scaleCells("ignition/iatCorrection", negate),
    flipAxes("ignition/iatCorrection"),
    moveTableAndChannel("ignition/iatCorrection", "ignition/corrections/intakeChargeTemp"),
    moveNode("ignition/trimCylinder", "ignition/corrections/cylinder"),

    newStructure("ignition/coils", "eIgnitionCoils"),
    moveNode("ignition/coilType", "ignition/coils/type"),
    moveNode("ignition/method", "ignition/coils/controlMethod"),
    newStructure("ignition/coils/dwellTime", "eIgnitionDwellTime"),
    moveNode("ignition/dwellTime", "ignition/coils/dwellTime/^"),
    moveNode("ignition/maxDwellError", "ignition/coils/dwellTime/errorMax"),
    moveChannels(12, "ignition/dwellError$", "ignition/coils/dwellTime/errorCyl$"),
    moveNode("ignition/baseDwellTime", "ignition/coils/dwellTime/base"),
    moveNode("ignition/dwellRpmCorr", "ignition/coils/dwellTime/engRpmCorr"),
    moveNode("ignition/outputs", "ignition/coils/cylinderOutputs"),

    newStructure("ignition/trailingSpark", "eIgnitionTrailingSpark"),
    scaleCells("ignition/spark2/delay", negate),
    flipAxes("ignition/spark2/delay"),
    moveTableAndChannel("ignition/spark2/delay", "ignition/trailingSpark/delay"),
    moveNode("ignition/spark2/outputs", "ignition/trailingSpark/cylinderOutputs"),
    deleteNode("ignition/spark2"),
    deleteNode("ignition/diffToBaseAngle"),
};

// Splits the flat knock scope in two: what is measured goes to detection, what is done about it
// goes to action. Both structures are created at the top because the moves below fill them. Names
// lose the prefix that the structure now supplies, so knock/actionMinRPM becomes
// knock/action/minRPM, while the ignition, fuel and boost settings keep theirs in full.
// knock/enable is a new bool set to 1, separate from knock/actionEnabled, which becomes
// knock/action/enable. No converter is applied here, so retardCylinder1 to retardCylinder12 are
// moved without a change of sign.
constexpr eProjectEdit knockEdits[] = {
    onlyWith("knock"),
    newStructure("knock/detection", "eKnockDetection"),
    newStructure("knock/action", "eKnockAction"),
    newValue("knock/enable", "1", "bool"),

    moveNode("knock/sensorValueMax", "knock/detection/signalMax"),
    forNumbers(12, moveNode("knock/valueCylinder$", "knock/detection/signalCylinder$")),
    moveNode("knock/frequency", "knock/detection/frequency"),
    moveNode("knock/gain1", "knock/detection/sensorGain1"),
    moveNode("knock/gain2", "knock/detection/sensorGain2"),
    moveNode("knock/cylGain", "knock/detection/cylGain"),
    moveNode("knock/sensorInputs", "knock/detection/sensorInputs"),
    moveNode("knock/windowStart", "knock/detection/windowStart"),
    moveNode("knock/windowDuration", "knock/detection/windowDuration"),
    moveNode("knock/integrationFactor", "knock/detection/integrationFactor"),
    moveNode("knock/threshold", "knock/detection/threshold"),

    moveNode("knock/actionEnabled", "knock/action/enable"),
    moveNode("knock/actionActive", "knock/action/active"),
    moveNode("knock/actionMinRPM", "knock/action/minRPM"),
    moveNode("knock/actionMaxRPM", "knock/action/maxRPM"),
    moveNode("knock/actionMinAPS", "knock/action/minAPS"),
    moveNode("knock/ignCutDelay", "knock/action/ignCutDelay"),
    forNumbers(12, moveNode("knock/retardCylinder$", "knock/action/retardCylinder$")),
    moveNode("knock/ignTrimRate", "knock/action/ignTrimRate"),
    moveNode("knock/ignTrimLimit", "knock/action/ignTrimLimit"),
    moveNode("knock/ignTrimRestoreRate", "knock/action/ignTrimRestoreRate"),
    moveNode("knock/fuelCorrection", "knock/action/fuelCorrection"),
    moveNode("knock/fuelCorrRate", "knock/action/fuelCorrRate"),
    moveNode("knock/fuelCorrLimit", "knock/action/fuelCorrLimit"),
    moveNode("knock/fuelCorrRestoreRate", "knock/action/fuelCorrRestoreRate"),
    moveNode("knock/boostCorrection", "knock/action/boostCorrection"),
    moveNode("knock/boostCorrRate", "knock/action/boostCorrRate"),
    moveNode("knock/boostCorrLimit", "knock/action/boostCorrLimit"),
    moveNode("knock/boostCorrRestoreRate", "knock/action/boostCorrRestoreRate"),
};

}

// Apply before upgradeTrigger81, because the advance limit and the ignition lock with its target
// are read from engine/trigger. Running this table twice would not be harmless: the entries that
// negate values work on whatever is found under the path.
const eEditTable eProjectUpgrader::upgradeTo81Ignition{ignitionEdits};
// Does not depend on the order relative to the ecu table. That one takes knock/chipState, which no
// entry here mentions.
const eEditTable eProjectUpgrader::upgradeTo81Knock{knockEdits};
