// The step to version 81: fuel and idle control.
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// Each entry pairs the path of a rail with the type of structure to create there. The first rail
// has a type of its own, while the second and third share one.
constexpr eEditNames stagedRails[] = {
    {"fuel/stagedInj/rail1", "eFuelStagedInjRail1"},
    {"fuel/stagedInj/rail2", "eFuelStagedInjRailX"},
    {"fuel/stagedInj/rail3", "eFuelStagedInjRailX"},
};

// A template run for each entry of stagedRails, with @ standing for the path and % for the type.
// For the second entry it creates fuel/stagedInj/rail2 as eFuelStagedInjRailX, then moves
// fuel/stagedInj/rail2FuelPercent to fuel/stagedInj/rail2/fuelPercent. The old SplitWeight path is
// deleted only after the quiet move has used it; the other way round, there would be nothing left
// to move.
constexpr eProjectEdit stagedRailEdits[] = {
    newStructure("@", "%"),
    moveNode("@FuelPercent", "@/fuelPercent"),
    moveQuietly("@SplitWeight", "@/splitWeight"),
    deleteNode("@SplitWeight"),
};

// The count is written as the text 3 and has to agree with the number of entries in stagedRails,
// so a change to one needs a change to the other.
constexpr eProjectEdit stagedInjectionEdits[] = {
    onlyWith("fuel/stagedInj"),
    newValue("fuel/stagedInj/railsCount", "3"),
    forEach(stagedRails, stagedRailEdits),
};

// The order of the density moves matters because one name is reused. For rail 1, the old
// fuelDensity first leaves for customDensity, and only then can fuelDensityFinal take over the
// name fuelDensity. Swapped, the final value would arrive while the old node still held the name,
// and the next move could carry off the wrong one.
constexpr eProjectEdit railEdits[] = {
    moveNode("fuel/rail$/fuelDensity", "fuel/rail$/customDensity"),
    moveNode("fuel/rail$/fuelAFRFinal", "fuel/rail$/fuelStoichAFR"),
    moveNode("fuel/rail$/fuelDensityFinal", "fuel/rail$/fuelDensity"),
    moveNode("fuel/rail$/fuelAFR", "fuel/rail$/customStoichAFR"),
};

// Turns prefixed names into nested ones: targetCorrRpm becomes target/corrRpm, and targetValue
// becomes the structure's own value at target/^. The increasing and decreasing durations share one
// structure type, so both have the same two parts, ^ and base.
constexpr eProjectEdit filmEdits[] = {
    onlyWith("fuel/film"),
    newStructure("fuel/film/target", "eFuelFilmTarget"),
    moveNode("fuel/film/targetValue", "fuel/film/target/^"),
    moveNode("fuel/film/targetOffset", "fuel/film/target/offset"),
    moveNode("fuel/film/targetBase", "fuel/film/target/base"),
    moveNode("fuel/film/targetCorrSource", "fuel/film/target/corrSource"),
    moveNode("fuel/film/targetCorrRpm", "fuel/film/target/corrRpm"),
    moveNode("fuel/film/targetCorrLambda", "fuel/film/target/corrLambda"),
    moveNode("fuel/film/targetCorrEngCoolantTemp", "fuel/film/target/corrEngCoolantTemp"),
    moveNode("fuel/film/targetCorrIntakeChargeTemp", "fuel/film/target/corrIntakeChargeTemp"),
    newStructure("fuel/film/incrDuration", "eFuelFilmDuration"),
    moveNode("fuel/film/incrDurationValue", "fuel/film/incrDuration/^"),
    moveNode("fuel/film/incrDurationBase", "fuel/film/incrDuration/base"),
    newStructure("fuel/film/decrDuration", "eFuelFilmDuration"),
    moveNode("fuel/film/decrDurationValue", "fuel/film/decrDuration/^"),
    moveNode("fuel/film/decrDurationBase", "fuel/film/decrDuration/base"),
};

// The lean limit was kept as a positive size and becomes a signed lower bound, so a leanMax of 15
// ends as a correctionMin of -15, while richMax keeps its sign as correctionMax. A conversion has
// to use the name that is valid at its place in the list: correctionMin is scaled after its move,
// lambdaTrgt before it. For lambdaTrgt only the axes are multiplied by 10, not the cells.
constexpr eProjectEdit shortTermTrimEdits[] = {
    onlyWith("fuel/shortTermTrim"),
    moveNode("fuel/shortTermTrim/rpmLockoutMin", "fuel/shortTermTrim/engRpmMin"),
    moveNode("fuel/shortTermTrim/rpmLockoutMax", "fuel/shortTermTrim/engRpmMax"),
    moveNode("fuel/shortTermTrim/rpmRateLockoutMax", "fuel/shortTermTrim/engRpmRateMax"),
    moveNode("fuel/shortTermTrim/loadRateLockoutMax", "fuel/shortTermTrim/engLoadRateMax"),
    moveNode("fuel/shortTermTrim/cltLockoutMin", "fuel/shortTermTrim/engCoolantTempMin"),
    moveNode("fuel/shortTermTrim/richMax", "fuel/shortTermTrim/correctionMax"),
    moveNode("fuel/shortTermTrim/leanMax", "fuel/shortTermTrim/correctionMin"),
    scaleValue("fuel/shortTermTrim/correctionMin", negate),
    deleteNode("fuel/corrections/nitrousAdderActive"),
    scaleAxes("fuel/shortTermTrim/lambdaTrgt", multiplyBy10),
    moveNode("fuel/shortTermTrim/lambdaTrgt", "fuel/shortTermTrim/lambdaTarget"),
    moveChannels(2, "fuel/shortTermTrim/debugKP$", "fuel/shortTermTrim/pidProportionalTerm$"),
    moveChannels(2, "fuel/shortTermTrim/debugKI$", "fuel/shortTermTrim/pidIntegralTerm$"),
    moveNode("fuel/shortTermTrim/prpoGain", "fuel/shortTermTrim/pidProportionalGain"),
    moveNode("fuel/shortTermTrim/integralGain", "fuel/shortTermTrim/pidIntegralGain"),
    moveNode("fuel/shortTermTrim/integralLimitMin", "fuel/shortTermTrim/pidIntegralLimitMin"),
    moveNode("fuel/shortTermTrim/integralLimitMax", "fuel/shortTermTrim/pidIntegralLimitMax"),
};

// The first move goes the opposite way to those in the other groups: the node's own value, ^,
// becomes a named part called correction.
constexpr eProjectEdit longTermTrimEdits[] = {
    onlyWith("fuel/longTermTrim"),
    moveNode("fuel/longTermTrim/^", "fuel/longTermTrim/correction"),
    moveNode("fuel/longTermTrim/rpmLockoutMax", "fuel/longTermTrim/engRpmMax"),
    moveNode("fuel/longTermTrim/enLoadLockoutMax", "fuel/longTermTrim/engLoadMax"),
    moveNode("fuel/longTermTrim/stftLockoutMin", "fuel/longTermTrim/shortTermCorrMin"),
    deleteNode("fuel/longTermTrim/XI"),
    deleteNode("fuel/longTermTrim/XF"),
    deleteNode("fuel/longTermTrim/YI"),
    deleteNode("fuel/longTermTrim/YF"),
};

// The two lambda targets are moved first and then multiplied by 10 under their new names, so a
// stored 0.1 becomes 1. The durations and the difference limit are moved without conversion.
constexpr eProjectEdit lambdaSweepEdits[] = {
    onlyWith("fuel/lambdaSweep"),
    moveNode("fuel/lambdaSweep/stoichDiffLockout", "fuel/lambdaSweep/stoichDiffMax"),
    moveNode("fuel/lambdaSweep/highValue", "fuel/lambdaSweep/lambdaLeanTarget"),
    scaleValue("fuel/lambdaSweep/lambdaLeanTarget", multiplyBy10),
    moveNode("fuel/lambdaSweep/lowValue", "fuel/lambdaSweep/lambdaRichTarget"),
    scaleValue("fuel/lambdaSweep/lambdaRichTarget", multiplyBy10),
    moveNode("fuel/lambdaSweep/highTime", "fuel/lambdaSweep/lambdaLeanDuration"),
    moveNode("fuel/lambdaSweep/lowTime", "fuel/lambdaSweep/lambdaRichDuration"),
};

// The guard comes first, and the smaller tables are pulled in with include or, for the three
// rails, with forNumbers. Injection angle repeats the pattern used for fuel/ve: a quiet move to
// base, then the plain move to ^, in that order. Its control method comes from engine/trigger, so
// this table must run before triggerEdits deletes that node. The blend uses moveTableAndChannel so
// that both nodes under the id move together.
constexpr eProjectEdit fuelEdits[] = {
    onlyWith("fuel"),

    newStructure("fuel/volume", "eFuelVolume"),
    moveNode("fuel/volumePerCylBase", "fuel/volume/^"),
    moveChannels(12, "fuel/fuelVolumeCyl$", "fuel/volume/cylinder$"),

    newStructure("fuel/lambdaTarget", "eFuelLambdaTarget"),
    moveNode("fuel/lambdaTargetFinal", "fuel/lambdaTarget/^"),
    moveNode("fuel/lambdaTargetBase", "fuel/lambdaTarget/base"),
    moveNode("fuel/lambdaTargetBase1", "fuel/lambdaTarget/base1"),
    moveNode("fuel/lambdaTargetBase2", "fuel/lambdaTarget/base2"),
    moveTableAndChannel("fuel/lambdaTargetBlend", "fuel/lambdaTarget/blend"),
    moveNode("fuel/lambdaTargetCorrectionSource", "fuel/lambdaTarget/correctionsSource"),
    moveNode("fuel/corrections/active", "fuel/corrections/source"),

    newStructure("fuel/injectionAngle", "eFuelInjectionAngle"),
    moveQuietly("fuel/injAngle", "fuel/injectionAngle/base"),
    moveNode("fuel/injAngle", "fuel/injectionAngle/^"),
    moveNode("engine/trigger/injectionAngleCtrl", "fuel/injectionAngle/controlMethod"),

    include(stagedInjectionEdits),
    forNumbers(3, railEdits),
    include(filmEdits),
    include(shortTermTrimEdits),
    include(longTermTrimEdits),
    include(lambdaSweepEdits),

    newStructure("fuel/consumption", "eFuelConsumption"),
    moveNode("fuel/volumetricFlowIndicated", "fuel/consumption/volumetricFlow"),
    moveNode("fuel/volFlowIndicatedTrimFactor", "fuel/consumption/volumetricFlowCorr"),
    deleteNode("fuel/debug"),
};

// maxRetard changes meaning as well as name: a retard becomes a correction limit of the opposite
// sign, so a cell of 12.34 becomes -12.3. Its axes are rounded but keep their sign. All of its
// conversions use the old path and therefore must stay above the move to correctionLimit.
constexpr eProjectEdit idleEdits[] = {
    onlyWith("idle"),
    moveNode("idle/target/corrections/active", "idle/target/corrections/source"),
    moveNode("idle/ignition/pid/correction", "idle/ignition/pid/output"),
    moveNode("idle/ignition/pid/proportionalPart", "idle/ignition/pid/proportionalTerm"),
    moveNode("idle/ignition/pid/integralPart", "idle/ignition/pid/integralTerm"),
    scaleCells("idle/ignition/highestTorqueAngle", roundPositiveToTenths),
    scaleAxes("idle/ignition/highestTorqueAngle", roundPositiveToTenths),
    scaleCells("idle/ignition/maxRetard", roundToTenthsNegated),
    scaleAxes("idle/ignition/maxRetard", roundToTenths),
    flipAxes("idle/ignition/maxRetard"),
    moveTableAndChannel("idle/ignition/maxRetard", "idle/ignition/correctionLimit"),
    moveNode("idle/airFlow/actuator/pwmDC", "idle/airFlow/actuator/pwmDutyCycle"),
    moveNode("idle/airFlow/actuator/doublePwmDC1", "idle/airFlow/actuator/doublePwm1DutyCycle"),
    moveNode("idle/airFlow/actuator/doublePwmDC2", "idle/airFlow/actuator/doublePwm2DutyCycle"),
    moveNode("idle/airFlow/actuator/pwmMinDC", "idle/airFlow/actuator/pwmDutyCycleMin"),
    moveNode("idle/airFlow/actuator/pwmMaxDC", "idle/airFlow/actuator/pwmDutyCycleMax"),
    moveNode("idle/airFlow/corrections/active", "idle/airFlow/corrections/source"),
    moveNode("idle/airFlow/pid/correction", "idle/airFlow/pid/output"),
    moveNode("idle/airFlow/pid/proportionalPart", "idle/airFlow/pid/proportionalTerm"),
    moveNode("idle/airFlow/pid/integralPart", "idle/airFlow/pid/integralTerm"),
};

}

// Apply before upgradeTrigger81, which removes the node that holds injectionAngleCtrl.
const eEditTable eProjectUpgrader::upgradeTo81Fuel{fuelEdits};
const eEditTable eProjectUpgrader::upgradeTo81Idle{idleEdits};
