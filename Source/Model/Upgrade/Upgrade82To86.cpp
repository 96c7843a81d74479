// The steps to versions 82 to 86.
#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Upgrade/NodeValues.h"
#include "Model/Upgrade/ProjectUpgrader.h"
#include "Model/Upgrade/TableXml.h"
#include "Model/Upgrade/ValueConverters.h"

namespace
{

using namespace edits;

// Each path's $ stands for a rail number that forNumbers() fills in. The condition comes first so
// that a rail the project lacks gets no empty injSetup, and the structure comes before the moves
// because they put their nodes into it.
constexpr eProjectEdit injectorSetupEdits[] = {
    onlyWith("fuel/rail$"),
    newStructure("fuel/rail$/injSetup", "eFuelInjectorSetup"),
    moveNode("fuel/rail$/injPwmFreq", "fuel/rail$/injSetup/pwmFreq"),
    moveNode("fuel/rail$/injPeakCurr", "fuel/rail$/injSetup/peakCurr"),
    moveNode("fuel/rail$/injPeakTime", "fuel/rail$/injSetup/peakTime"),
    moveNode("fuel/rail$/injHoldCurr", "fuel/rail$/injSetup/holdCurr"),
    moveNode("fuel/rail$/injRefFlow", "fuel/rail$/injSetup/refFlow"),
    moveNode("fuel/rail$/injRefFlowL", "fuel/rail$/injSetup/refFlowL"),
    moveNode("fuel/rail$/injRefPressure", "fuel/rail$/injSetup/refPressure"),
    moveNode("fuel/rail$/injType", "fuel/rail$/injSetup/type"),
    moveNode("fuel/rail$/injRefFlowUnit", "fuel/rail$/injSetup/refFlowUnit"),
    twice(moveNode("fuel/rail$/injDeadTime", "fuel/rail$/injSetup/deadTime")),
    twice(moveNode("fuel/rail$/injShortPulseAdder", "fuel/rail$/injSetup/shortPulseAdder")),
};

constexpr eProjectEdit editsTo82[] = {
    forNumbers(3, injectorSetupEdits),
    renameNode("ecu/precisionAnalogChipA/gain", "voltageRange"),
    renameNode("ecu/precisionAnalogChipB/gain", "voltageRange"),
};

// A list of its own, so that its condition governs the new value alone and not the moves and
// copies of step 83.
constexpr eProjectEdit dsgModelEdits[] = {
    onlyIfValue("drivetrain/gearbox/type", "4"),
    newValue("drivetrain/gearbox/dsgModel", "1"),
};

// The CAN version and the engine code are copied, so vehicle/canStream keeps them as well. The
// gearbox code is moved and remains only under the gearbox.
constexpr eProjectEdit editsTo83[] = {
    moveNode("drivetrain/gearbox/dsg/flags", "drivetrain/gearbox/dsg/diagnosticFlags"),
    copyNode("vehicle/canStream/vwCanVersion", "drivetrain/gearbox/dsgVwCanVersion"),
    copyNode("vehicle/canStream/vwEngineCode", "drivetrain/gearbox/dsgVwEngineCode"),
    moveNode("vehicle/canStream/vwGearboxCode", "drivetrain/gearbox/dsgVwGearboxCode"),
    include(dsgModelEdits),
};

constexpr eProjectEdit throttleFrictionEdits[] = {
    renameNode("dbw/throttles$/frictionAdderDc", "frictionCorrection"),
    renameNode("dbw/throttles$/frictionAboveLimp", "frictionAboveLimpBase"),
    renameNode("dbw/throttles$/frictionBelowLimp", "frictionBelowLimpBase"),
    newValue("dbw/throttles$/deadband", "0"),
};

// The conditions for both throttles stand before the edits for either one. As a separate list they
// do not hold back the other edits of step 84.
constexpr eProjectEdit dbwFrictionEdits[] = {
    forNumbers(2, onlyWith("dbw/throttles$")),
    forNumbers(2, throttleFrictionEdits),
};

// Gives 0 when the pattern is missing or not positive, or when the project has no
// nominalTeethCount node, even for a pattern in the table. Otherwise the table goes before the
// stored count: pattern 6 gives 60 whatever nominalTeethCount says, while pattern 3 gives the
// stored number.
int primaryToothCount(wxXmlNode* scopes)
{
    // The patterns whose wheel has a fixed number of teeth.
    constexpr std::pair<int, int> teethOfPattern[] = {{5, 36}, {6, 60}, {7, 36}, {10, 36}, {11, 20}, {12, 36}};

    int pattern = 0;
    readProjectIntAttr(scopes, "trigger/primary/pattern", "value", pattern);
    if (pattern <= 0 || !findProjectNode("trigger/primary/nominalTeethCount", scopes))
        return 0;
    for (const auto& [fixedPattern, teeth] : teethOfPattern)
    {
        if (pattern == fixedPattern)
            return teeth;
    }
    int nominal = 0;
    readProjectIntAttr(scopes, "trigger/primary/nominalTeethCount", "value", nominal);
    return nominal;
}

// Moves each start tooth back by two turns of the primary wheel. With 60 teeth that is 120, so
// tooth 130 becomes 10 and tooth 100 becomes -20. A count of 0 from primaryToothCount() leaves the
// teeth as they are.
void upgradeCamStartTeeth84(wxXmlNode* scopes)
{
    // Doubled in 64 bits, as the stored count may be any int; the subtraction below is then 64
    // bits wide too, and saturate() brings it back into range.
    const int64_t teethPerCycle = int64_t{2} * primaryToothCount(scopes);
    for (const wxString camshaft : {"intakeCam1", "intakeCam2", "exhaustCam1", "exhaustCam2"})
    {
        convertProjectIntAttr(scopes, "vvt/timing/" + camshaft + "/position/primaryTriggerStartTooth", "value",
                              [&](int& tooth) {
                                  // Zero and negative values are kept as they are.
                                  if (tooth > 0)
                                      tooth = saturate<int>(tooth - teethPerCycle);
                              });
    }
}

// Step 90 looks for cylinderCutCorrTrq and ignAngleCorrTrq and renames them again, so these
// intermediate names must not be changed here alone.
constexpr eProjectEdit editsTo84[] = {
    include(dbwFrictionEdits),
    moveTableAndChannel("drivetrain/torqueEstimation/sparkCutCorr", "drivetrain/torqueEstimation/cylinderCutCorrTrq"),
    moveTableAndChannel("drivetrain/torqueEstimation/ignAngleCorr", "drivetrain/torqueEstimation/ignAngleCorrTrq"),
    editNode("", upgradeCamStartTeeth84),
};

// Gives every bin the same value, so a single number of the old format keeps its effect wherever
// on the axis the channel lies. The map sorts the bins and merges duplicates.
void addFlatTable(wxXmlNode* parent, const wxString& id, const wxString& channel, std::initializer_list<int> bins,
                  int value)
{
    std::map<int, int> cells;
    for (const int bin : bins)
        cells[bin] = value;
    addTable1D(parent, id, "u16", channel, true, cells);
}

// The one time-out of a dual-clutch gearbox becomes the table by gear that the other gearboxes have.
void upgradeDsgUpShiftTimeout85(wxXmlNode* gearbox)
{
    int timeout = 0;
    // Gearboxes of another type, or without the old time-out, keep the upShiftTimeOut they have.
    if (readVariableValue(gearbox, "type") != "3" ||
        !readProjectIntAttr(gearbox, "dsg/upShiftTimeout", "value", timeout))
        return;
    // The table counts in units a tenth the size: 25 becomes 250.
    multiplyBy10(timeout);
    // The new table gets the same id, so the old node has to go first or the gearbox would hold
    // two.
    deleteXmlNode(findProjectNode("upShiftTimeOut", gearbox));
    addFlatTable(gearbox, "upShiftTimeOut", "sensors/gear", {1, 2, 3, 4, 5, 6, 7, 8}, timeout);
}

// The time-out is deleted only after the edit before it has read it. The deletion does not depend
// on the gearbox type, so it also applies where nothing was converted.
constexpr eProjectEdit editsTo85[] = {
    moveQuietly("boost/pressure/calcMethod", "boost/pressure/reference"),
    editNode("drivetrain/gearbox", upgradeDsgUpShiftTimeout85),
    deleteNode("drivetrain/gearbox/dsg/upShiftTimeout", eChannelNodes::skipped),
};

// Needs engine/rpmLimiter to exist already, as the table is added inside it. A limit of 6500 fills
// all five bins with 6500.
void addRpmLimitTable(wxXmlNode* engine)
{
    int limit = 0;
    if (readProjectIntAttr(engine, "rpmLimit", "value", limit))
        addFlatTable(findProjectNode("rpmLimiter", engine), "targetBase", "sensors/clt", {0, 20, 40, 50, 60}, limit);
}

// The order matters: the structure receives the table, the table is filled from rpmLimit, and only
// then is rpmLimit moved away. The old limit thus ends up in both targetBase and
// hardFuelCutTarget.
constexpr eProjectEdit rpmLimiterEdits[] = {
    onlyWith("engine/rpmLimit"),
    newStructure("engine/rpmLimiter", "eEngineRpmLimiter"),
    editNode("engine", addRpmLimitTable),
    moveNode("engine/rpmLimit", "engine/rpmLimiter/hardFuelCutTarget"),
};

// Touches only an x axis that reads sensors/gear and says "0" outright. An axis without the
// attribute stays as it is, and a second run changes nothing.
void upgradeUpShiftTimeoutAxis86(wxXmlNode* table)
{
    for (wxXmlNode* axis : xmlChildren(table, "x"))
    {
        if (axis->GetAttribute("channel") == "sensors/gear" && axis->GetAttribute("signed") == "0")
            setXmlAttr(axis, "signed", "1");
    }
}

constexpr eProjectEdit editsTo86[] = {
    include(rpmLimiterEdits),
    editNode("drivetrain/gearbox/upShiftTimeOut", upgradeUpShiftTimeoutAxis86),
};

}

// The lists above are local to this file and are reached through these members. The steps build on
// each other and have to run in ascending order: 85 creates the upShiftTimeOut table whose axis 86
// then adjusts.
const eEditTable eProjectUpgrader::upgradeTo82{editsTo82};
const eEditTable eProjectUpgrader::upgradeTo83{editsTo83};
const eEditTable eProjectUpgrader::upgradeTo84{editsTo84};
const eEditTable eProjectUpgrader::upgradeTo85{editsTo85};
const eEditTable eProjectUpgrader::upgradeTo86{editsTo86};
