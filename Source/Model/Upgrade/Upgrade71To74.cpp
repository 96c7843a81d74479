// The steps to versions 71, 73 and 74.
#include "Common/Xml.h"
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/ValueConverters.h"

#include <algorithm>

namespace
{

using namespace edits;

// The converter below uses this as its upper limit, and the step to 71 also hands it to
// rewriteValue for the limp voltage.
constexpr int maxAdcCounts = 4095;

void convertSpeedCorrection(int& value)
{
    constexpr int64_t oldNeutral = 200;
    // The old scale had its neutral point at 200, the new one has it at 0: 200 gives 0 and 250
    // gives 50. An old 0 would be -200 and is held at -128. The 64-bit constant widens the
    // subtraction, so extreme input cannot overflow before the clamp.
    value = static_cast<int>(std::clamp<int64_t>(value - oldNeutral, INT8_MIN, INT8_MAX));
}

void convertLimpVoltageToCounts(int& millivolts)
{
    constexpr int64_t countsPerVolt = 819;
    // 5000 mV gives 5000 * 819 / 1000 = 4095, and 2500 mV gives 2047 after truncation. A negative
    // voltage becomes the highest count, not 0. The 64-bit factor keeps the product from
    // overflowing.
    millivolts = limitUnsigned(millivolts < 0 ? maxAdcCounts : millivolts * countsPerVolt / 1000, maxAdcCounts);
}

// Mode 0 now means "off", so the other modes move up by one.
void convertCoolantFanMode(int& mode)
{
    constexpr int lastMode = 3;
    // The mode is capped before the shift, so the result never passes 3: 0 gives 1, 2 gives 3, and
    // 3 or more also gives 3. A negative mode becomes 0, which is off.
    mode = mode < 0 ? 0 : std::min(mode, lastMode - 1) + 1;
}

// The names are put in place of @ in a path below sensors, so an entry may hold a slash:
// "gear/gearPos" leads to sensors/gear/gearPos/input.
constexpr eEditNames sensorsWithSource[] = {
    "acPress",           "ambientTemp",  "baroPress",     "brakePress",
    "clutchPos",         "coolantPress", "clt",           "crankcasePress",
    "fuelLevel",         "fuelPress",    "fuelTemp",      "gear/gearPos",
    "gearLeverLoadCell", "gearboxTemp",  "iat",           "nitrousBottlePress",
    "oilPress",          "oilTemp",      "steeringAngle",
};

// A sensor whose input is 0 gets no source from this list. For the others, such as clt with an
// assigned input, sensors/clt/source is added as 1.
constexpr eProjectEdit sensorSourceEdits[] = {
    onlyUnlessValue("sensors/@/input", "0"),
    newValue("sensors/@/source", "1", "eSensorSource"),
};

// This list and the next divide the fans by their output. A fan without one is switched off,
// whatever its old mode was.
constexpr eProjectEdit unassignedFanEdits[] = {
    onlyIfValue("outputs/coolantFan$/output", "0"),
    setValue("outputs/coolantFan$/mode", "0"),
};

// The output is tested again so that the mode 0 just written for an unassigned fan is not shifted
// to 1. The previous list leaves the output untouched, so a fan falls under one list only.
constexpr eProjectEdit assignedFanEdits[] = {
    onlyUnlessValue("outputs/coolantFan$/output", "0"),
    rewriteValue("outputs/coolantFan$/mode", convertCoolantFanMode),
};

constexpr eEditNames torqueReductionTables[] = {"ignRetard", "sparkCut"};

// The new boost ids are the ones that the boost step to version 81 looks for: targetCorrClt, for
// example, moves from there to boost/target/corrClt. Changing an id here means changing it there
// too.
constexpr eProjectEdit editsTo71[] = {
    rewriteValue("sensors/wheelSpeed/drivenAxle/speedCorr", convertSpeedCorrection),
    rewriteValue("sensors/wheelSpeed/undrivenAxle/speedCorr", convertSpeedCorrection),
    rewriteValue("sensors/vehicleSpeed/correction", convertSpeedCorrection),
    forEach(sensorsWithSource, sensorSourceEdits),
    forNumbers(2, rewriteValue("dbw/throttles$/tpsLimpVoltage", convertLimpVoltageToCounts, maxAdcCounts)),
    setId("sensors/clutchPos/positionHysteresis", "thresholdHysteresis"),
    forNumbers(2, setId("outputs/coolantFan$/minFanSpeedWenACActive", "acActiveMinDC")),
    setId("boost/cltCorr", "targetCorrClt"),
    setId("boost/flexFuelCorr", "targetCorrFlexFuel"),
    setId("boost/gearCorr", "targetCorrGear"),
    setId("boost/vssCorr", "targetCorrVss"),
    setId("boost/userCorr", "targetCorrUser"),
    setId("boost/cltLimit", "targetLimitClt"),
    setId("boost/oilPressLimit", "targetLimitOilPress"),
    setId("boost/oilTempLimit", "targetLimitOilTemp"),
    setId("boost/egtLimit", "targetLimitEgt"),
    setId("boost/userLimit", "targetLimitUser"),
    forEach(torqueReductionTables,
            retargetXAxis("drivetrain/torqueReduction/@", "drivetrain/torqueReduction/ignSparkCutReference",
                          "drivetrain/torqueReduction/percentage")),
    forNumbers(2, unassignedFanEdits),
    forNumbers(2, assignedFanEdits),
    forNumbers(4, setValue("sensors/lambda$/filter", "15")),
};

void moveBrakeSignalToSwitch(wxXmlNode* scopes)
{
    const wxString channel = readVariableValue(findProjectNode("dbw", scopes), "brakeSignalChannel");
    // The channels "zero" and "undefined" count as no brake signal, just like an empty name.
    if (channel.empty() || channel == "zero" || channel == "undefined")
        return;
    wxXmlNode* members = findProjectNode("switches/brakeSwitch", scopes);
    // The switch is changed only while it has no source and only if it holds both settings that
    // describe a custom channel. A source that the user chose is thus kept.
    if (readVariableValue(members, "source") == switchSourceNone && findVariable(members, "customChannel") &&
        findVariable(members, "activeHighLow"))
        setSwitchToCustomChannel(members, channel, true);
}

// A start lock that has an output gets both new conditions with the value 0, so neither the brake
// nor the clutch is required after the upgrade.
constexpr eProjectEdit startLockEdits[] = {
    onlyUnlessValue("outputs/startLock/output", "0"),
    newValue("outputs/startLock/requireBrake", "0", "bool"),
    newValue("outputs/startLock/requireClutch", "0", "bool"),
};

// The common switch is gone: when it was off, both features are.
constexpr eProjectEdit gearCutOffEdits[] = {
    onlyIfValue("drivetrain/gearbox/gearCutEnable", "0"),
    setValue("drivetrain/gearbox/blipEnable", "0"),
    setValue("drivetrain/gearbox/cutEnable", "0"),
};

// Nothing happens without the old common switch. Its off state is applied first, because
// gearCutOffEdits writes blipEnable and cutEnable at their old paths, and the moves then carry the
// result along. Each structure is created before values are moved into it. The prefix goes as the
// structure takes over its meaning: blipTimeOut becomes gearBlip/timeOut.
constexpr eProjectEdit gearBlipAndCutEdits[] = {
    onlyWith("drivetrain/gearbox/gearCutEnable"),
    include(gearCutOffEdits),

    newStructure("drivetrain/gearBlip", "eDrivetrainGearBlip"),
    moveQuietly("drivetrain/gearbox/blipEnable", "drivetrain/gearBlip/enable"),
    moveQuietly("drivetrain/gearbox/blipFeedbackType", "drivetrain/gearBlip/feedbackType"),
    moveQuietly("drivetrain/gearbox/blipLevel", "drivetrain/gearBlip/level"),
    moveQuietly("drivetrain/gearbox/blipTimeOut", "drivetrain/gearBlip/timeOut"),
    moveQuietly("drivetrain/gearbox/blipRejectUnknownGear", "drivetrain/gearBlip/rejectUnknownGear"),
    moveQuietly("drivetrain/gearbox/blipActiveDownWhenBrake", "drivetrain/gearBlip/activeDownWhenBrake"),
    moveQuietly("drivetrain/gearbox/blipActiveDownMinSpeed", "drivetrain/gearBlip/activeDownMinSpeed"),
    moveQuietly("drivetrain/gearbox/blipUseCustomChannel", "drivetrain/gearBlip/useCustomChannel"),
    moveQuietly("drivetrain/gearbox/blipActiveDownCustomChannel", "drivetrain/gearBlip/activeDownCustomChannel"),
    moveQuietly("drivetrain/gearbox/blipDownReloadTime", "drivetrain/gearBlip/downReloadTime"),

    newStructure("drivetrain/gearCut", "eDrivetrainGearCut"),
    moveQuietly("drivetrain/gearbox/cutEnable", "drivetrain/gearCut/enable"),
    moveQuietly("drivetrain/gearbox/cutFeedbackType", "drivetrain/gearCut/feedbackType"),
    moveQuietly("drivetrain/gearbox/cutStage1Duration", "drivetrain/gearCut/stage1Duration"),
    moveQuietly("drivetrain/gearbox/cutStage1TorqueReduction", "drivetrain/gearCut/stage1TorqueReduction"),
    moveQuietly("drivetrain/gearbox/cutStage2TorqueReduction", "drivetrain/gearCut/stage2TorqueReduction"),
    moveQuietly("drivetrain/gearbox/cutStage2TimeOut", "drivetrain/gearCut/stage2TimeOut"),
    moveQuietly("drivetrain/gearbox/cutStage2TorqueReductRate", "drivetrain/gearCut/stage2TorqueReductRate"),
    moveQuietly("drivetrain/gearbox/cutStage2TorqueRecoveryRate", "drivetrain/gearCut/stage2TorqueRecoveryRate"),
    moveQuietly("drivetrain/gearbox/cutRejectUnknownGear", "drivetrain/gearCut/rejectUnknownGear"),
    moveQuietly("drivetrain/gearbox/cutActiveUpMinTPS", "drivetrain/gearCut/activeUpMinTPS"),
    moveQuietly("drivetrain/gearbox/cutActiveUpMinSpeed", "drivetrain/gearCut/activeUpMinSpeed"),
    moveQuietly("drivetrain/gearbox/cutUseCustomChannel", "drivetrain/gearCut/useCustomChannel"),
    moveQuietly("drivetrain/gearbox/cutActiveUpCustomChannel", "drivetrain/gearCut/activeUpCustomChannel"),
    moveQuietly("drivetrain/gearbox/cutUpReloadTime", "drivetrain/gearCut/upReloadTime"),
};

// These are the same five settings that torqueReductionCopyEdits copies. A setting added to one of
// the two lists belongs in the other as well.
constexpr eEditNames torqueReductionSettings[] = {"executionMethod", "dbwThreshold", "ignRetard", "sparkCut",
                                                  "dbwCorrection"};

// Each path receives its own copy of the common settings. The spelling torqueReuctionConfig has to
// stay, since the drivetrain step to 81 finds the structure by it and only then renames it.
constexpr eEditNames torqueReductionUsers[] = {
    "drivetrain/gearCut/torqueReduction",
    "drivetrain/externalTorqueModify/torqueReuctionConfig",
    "tractionCtrl/torqueReduction",
};

// The copied tables still point at the common channels, so their axes are turned to the channels
// of the copy: in tractionCtrl/torqueReduction, ignRetard then follows
// tractionCtrl/torqueReduction/percentage. This relies on the step to 71, which bound ignRetard
// and sparkCut to the common percentage.
constexpr eProjectEdit torqueReductionCopyEdits[] = {
    newStructure("@", "eTorqueReduction"),
    copyNode("drivetrain/torqueReduction/executionMethod", "@/executionMethod", eChannelNodes::skipped),
    copyNode("drivetrain/torqueReduction/dbwThreshold", "@/dbwThreshold", eChannelNodes::skipped),
    copyNode("drivetrain/torqueReduction/ignRetard", "@/ignRetard", eChannelNodes::skipped),
    copyNode("drivetrain/torqueReduction/sparkCut", "@/sparkCut", eChannelNodes::skipped),
    copyNode("drivetrain/torqueReduction/dbwCorrection", "@/dbwCorrection", eChannelNodes::skipped),
    retargetXAxis("@/ignRetard", "drivetrain/torqueReduction/percentage", "@/percentage"),
    retargetXAxis("@/sparkCut", "drivetrain/torqueReduction/percentage", "@/percentage"),
    retargetXAxis("@/dbwCorrection", "drivetrain/torqueReduction/requestedPercentage", "@/requestedPercentage"),
};

// All five settings are checked before the first copy, so that no user ends up with an incomplete
// set.
constexpr eProjectEdit torqueReductionEdits[] = {
    forEach(torqueReductionSettings, onlyWith("drivetrain/torqueReduction/@")),
    forEach(torqueReductionUsers, torqueReductionCopyEdits),
};

void retargetBoostTargetFinal(wxXmlNode* boost)
{
    wxXmlNode* table = findProjectNode("actuatorDcFF", boost);
    // Without an x axis on the table, the channel keeps its old id as well, so the two are changed
    // together or not at all.
    if (xmlChildren(table, "x").empty())
        return;
    replaceTableXChannel(table, "boost/target", "boost/targetFinal");
    setProjectNodeId("target", boost, eChannelNodes::skipped, "targetFinal");
}

// The pedal tables get their new axis channel before their new id, because the path still names
// pedalTranslation$. The torque reduction follows the gear cut for a similar reason: one of its
// copies goes into drivetrain/gearCut, which gearBlipAndCutEdits creates.
constexpr eProjectEdit editsTo73[] = {
    editNode("", moveBrakeSignalToSwitch),
    include(startLockEdits),
    include(gearBlipAndCutEdits),
    include(torqueReductionEdits),
    editNode("boost", retargetBoostTargetFinal),
    forNumbers(2, retargetXAxis("dbw/pedalTranslation$", "sensors/pps", "sensors/aps")),
    forNumbers(2, setId("dbw/pedalTranslation$", "acceleratorTranslation$")),
    setId("knock/actionMinPPS", "actionMinAPS"),
    setId("sport/nitrous/activationPedalPos", "activationAPS"),
    setId("sport/nitrous/deactivationPedalPos", "deactivationAPS"),
    deleteNode("sport/launchControl", eChannelNodes::skipped),
};

void doubleRestoreRate(int& rate)
{
    // The rate is widened to 64 bits before doubling, so a huge value cannot overflow. The result
    // is held at 255: 100 gives 200, but 200 also gives only 255.
    rate = limitUnsigned(int64_t{rate} * 2, UINT8_MAX);
}

void negateTrim(int& trim)
{
    negate(trim);
    // The range is not symmetrical: -128 turns into 128, which does not fit and is held at 127.
    trim = std::clamp(trim, INT8_MIN, INT8_MAX);
}

// The sign change applies to the trims of 12 cylinders, one path for each number.
constexpr eProjectEdit editsTo74[] = {
    rewriteValue("knock/ignTrimRestoreRate", doubleRestoreRate),
    forNumbers(12, rewriteValue("ignition/trimCylinder$", negateTrim)),
};

}

const eEditTable eProjectUpgrader::upgradeTo71{editsTo71};
const eEditTable eProjectUpgrader::upgradeTo73{editsTo73};
const eEditTable eProjectUpgrader::upgradeTo74{editsTo74};
