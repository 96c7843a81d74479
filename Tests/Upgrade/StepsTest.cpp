// The rows that change values, each step on the document alone.
#include "UpgradeTest.h"

namespace
{

using Steps = eUpgradeTest;

// One row of the table below: settings written to an empty document, the versions to upgrade
// between, and the settings expected afterwards.
struct eValueCase
{
    // The project's version; the step that leads to this version does not run again.
    int from;
    // The last version whose step runs. A row may span several steps, as the one from 66 to 69
    // does.
    int to;
    std::vector<std::pair<const char*, const char*>> before;
    // May name paths that the upgrade creates. The text "absent" expects that the path has no node
    // or no value.
    std::vector<std::pair<const char*, const char*>> after;
};

// Texts are compared exactly, so rounding, limits and unreadable input show up in the rows. A
// delay of 7 is halved and rounded up to 4, whereas a fuel pump duty of 99 is divided by 5 and cut
// to 19. A tachoMultiplier of 99999999 stops at 2147483647, the largest 32-bit integer. Text that
// is no number becomes 0 in some steps and stays as it is in others. For the ignition angle limits
// the signs change, so the limits trade places: a minimum of 0x14, which is 20, becomes a maximum
// of -20.
const eValueCase valueCases[] = {
    {67, 68, {{"sensors/baroPress/failSafe", "1000"}}, {{"sensors/baroPress/failSafe", "100"}}},
    {67, 68, {{"sensors/baroPress/failSafe", "01000"}}, {{"sensors/baroPress/failSafe", "01000"}}},
    {68,
     69,
     {{"boost/pid/responseDelay", "7"}, {"boost/protectTimeDelay", "8"}, {"boost/protectFuelCutDuration", "abc"}},
     {{"boost/pid/responseDelay", "4"}, {"boost/protectTimeDelay", "4"}, {"boost/protectFuelCutDuration", "0"}}},
    {68,
     69,
     {{"sport/launchControl/activationCustomChannel", ""}, {"sport/pitLimiter/activationChannel", "c"}},
     {{"sport/launchControl/useCustomChannel", "absent"}, {"sport/pitLimiter/useCustomChannel", "1"}}},
    {68,
     69,
     {{"outputs/ac/cyclingSwChannel", "c"},
      {"outputs/ac/cyclingSwInvert", "1"},
      {"switches/acCycling/source", "0"},
      {"switches/acCycling/customChannel", ""},
      {"switches/acCycling/activeHighLow", "1"}},
     {{"switches/acCycling/source", "2"},
      {"switches/acCycling/customChannel", "c"},
      {"switches/acCycling/activeHighLow", "0"}}},
    {68,
     69,
     {{"outputs/ac/activationChannel", "switches/ac"}, {"switches/ac/source", "0"}},
     {{"switches/ac/source", "0"}}},
    {66,
     69,
     {{"outputs/ac/minFanSpeed", "30"},
      {"outputs/coolantFan1/mode", "1"},
      {"outputs/coolantFan1/turnOnWhenACActive", "0"}},
     {{"outputs/coolantFan1/minFanSpeedWenACActive", "30"}, {"outputs/coolantFan1/turnOnWhenACActive", "1"}}},
    {69, 70, {{"outputs/tachoMultiplier", "2"}, {"outputs/tachoOutputIdx", "0"}}, {{"outputs/tachoMultiplier", "2"}}},
    {69,
     70,
     {{"outputs/tachoMultiplier", "99999999"}, {"outputs/tachoOutputIdx", "3"}},
     {{"outputs/tachoMultiplier", "2147483647"}}},
    {69,
     70,
     {{"drivetrain/gearbox/blipActiveDownCustomChannel", "one"},
      {"drivetrain/gearbox/cutActiveUpCustomChannel", ""},
      {"outputs/ac/clutchOutput", "4"}},
     {{"drivetrain/gearbox/blipUseCustomChannel", "absent"},
      {"drivetrain/gearbox/cutUseCustomChannel", "1"},
      {"outputs/ac/operatingMode", "1"}}},
    {70,
     71,
     {{"sensors/vehicleSpeed/correction", "250"},
      {"sensors/wheelSpeed/drivenAxle/speedCorr", "0"},
      {"sensors/wheelSpeed/undrivenAxle/speedCorr", "abc"}},
     {{"sensors/vehicleSpeed/correction", "50"},
      {"sensors/wheelSpeed/drivenAxle/speedCorr", "-128"},
      {"sensors/wheelSpeed/undrivenAxle/speedCorr", "0"}}},
    {70,
     71,
     {{"dbw/throttles1/tpsLimpVoltage", "2500"}, {"dbw/throttles2/tpsLimpVoltage", "abc"}},
     {{"dbw/throttles1/tpsLimpVoltage", "2047"}, {"dbw/throttles2/tpsLimpVoltage", "4095"}}},
    {70,
     71,
     {{"sensors/clt/input", "0"}, {"sensors/iat/input", "5"}},
     {{"sensors/clt/source", "absent"}, {"sensors/iat/source", "1"}}},
    {70,
     71,
     {{"outputs/coolantFan1/output", "0"},
      {"outputs/coolantFan1/mode", "2"},
      {"outputs/coolantFan2/output", "7"},
      {"outputs/coolantFan2/mode", "1"}},
     {{"outputs/coolantFan1/mode", "0"}, {"outputs/coolantFan2/mode", "2"}}},
    {72,
     73,
     {{"dbw/brakeSignalChannel", "c"},
      {"switches/brakeSwitch/source", "0"},
      {"switches/brakeSwitch/customChannel", ""},
      {"switches/brakeSwitch/activeHighLow", "0"}},
     {{"switches/brakeSwitch/source", "2"},
      {"switches/brakeSwitch/customChannel", "c"},
      {"switches/brakeSwitch/activeHighLow", "1"}}},
    {72,
     73,
     {{"drivetrain/gearbox/gearCutEnable", "0"}, {"drivetrain/gearbox/blipEnable", "1"}},
     {{"drivetrain/gearBlip/enable", "0"}}},
    {72,
     73,
     {{"drivetrain/gearbox/gearCutEnable", "1"}, {"drivetrain/gearbox/blipEnable", "1"}},
     {{"drivetrain/gearBlip/enable", "1"}}},
    {73,
     74,
     {{"knock/ignTrimRestoreRate", "127"}, {"ignition/trimCylinder3", "5"}, {"ignition/trimCylinder12", "-2147483648"}},
     {{"knock/ignTrimRestoreRate", "254"}, {"ignition/trimCylinder3", "-5"}, {"ignition/trimCylinder12", "127"}}},
    {73, 74, {{"knock/ignTrimRestoreRate", "-1"}}, {{"knock/ignTrimRestoreRate", "255"}}},
    {76, 77, {{"drivetrain/gearCut/activeUpMinTPS", "14"}}, {{"drivetrain/gearCut/activeUpMinTPS", "2"}}},
    {76, 77, {{"drivetrain/gearCut/activeUpMinTPS", "-5"}}, {{"drivetrain/gearCut/activeUpMinTPS", "200"}}},
    {78, 79, {{"boost/protectLimitAbsolute", "2000"}}, {{"boost/protectMAPLimit", "3000"}}},
    {78, 79, {{"boost/protectLimitAbsolute", "-1500"}}, {{"boost/protectMAPLimit", "7000"}}},
    {80,
     81,
     {{"sport/launchControl/pidIgnAngleOutMin", "0x14"}, {"sport/launchControl/pidIgnAngleOutMax", "-10"}},
     {{"sport/launchControl/ignAngle/pidOutMax", "-20"}, {"sport/launchControl/ignAngle/pidOutMin", "10"}}},
    {80,
     81,
     {{"outputs/coolantFan1/acActiveMinDC", "30"},
      {"outputs/coolantFan2/acActiveMinDC", "30"},
      {"outputs/fuelPump/pwmMinDC", "99"},
      {"outputs/alternator/baseDc", "40"}},
     {{"outputs/coolantFan1/acActiveDcMin", "60"},
      {"outputs/coolantFan2/acActiveDcMin", "30"},
      {"outputs/fuelPump/dcMin", "19"},
      {"outputs/alternator/dcBase", "200"}}},
    {80,
     81,
     {{"fuel/rail2/fuelDensity", "7"},
      {"fuel/lambdaSweep/highValue", "7"},
      {"boost/solenoidConfig/solenoidMaxDC", "text"}},
     {{"fuel/rail2/customDensity", "7"},
      {"fuel/lambdaSweep/lambdaLeanTarget", "70"},
      {"boost/actuator/solenoid/dcMax", "text"}}},
    {80, 81, {{"dbw/throttles1/filter", "3"}}, {{"dbw/throttles1/filter", "3"}}},
    {80,
     81,
     {{"vvt/inlet2/offsets5", "-3"}, {"vvt/exhaust1/gainP", "9"}},
     {{"vvt/timing/intakeCam2/position/initialToothAngles4", "-3"},
      {"vvt/timing/exhaustCam1/solenoid/pidProportionalGain", "9"},
      {"vvt/timing/exhaustCam2/actuatorType", "0"}}},
    {82,
     83,
     {{"drivetrain/gearbox/type", "4"}, {"vehicle/canStream/vwEngineCode", "5"}},
     {{"drivetrain/gearbox/dsgModel", "1"},
      {"vehicle/canStream/vwEngineCode", "5"},
      {"drivetrain/gearbox/dsgVwEngineCode", "5"}}},
    {83,
     84,
     {{"trigger/primary/pattern", "11"},
      {"trigger/primary/nominalTeethCount", "24"},
      {"vvt/timing/intakeCam1/position/primaryTriggerStartTooth", "30"},
      {"vvt/timing/exhaustCam2/position/primaryTriggerStartTooth", "0"}},
     {{"vvt/timing/intakeCam1/position/primaryTriggerStartTooth", "-10"},
      {"vvt/timing/exhaustCam2/position/primaryTriggerStartTooth", "0"}}},
    {83,
     84,
     {{"trigger/primary/pattern", "3"},
      {"trigger/primary/nominalTeethCount", "24"},
      {"vvt/timing/intakeCam2/position/primaryTriggerStartTooth", "50"}},
     {{"vvt/timing/intakeCam2/position/primaryTriggerStartTooth", "2"}}},
    {89,
     90,
     {{"fuel/rail1/type", "0"}, {"fuel/rail1/staticPressure", "350"}, {"sport/launchControl/rpmControlPidMode", "2"}},
     {{"fuel/rail1/pressRegulatorBasePressure", "250"},
      {"fuel/rail1/pressRegulatorWithRefPort", "0"},
      {"sport/launchControl/rpmControlPidMode", "5"}}},
    {89,
     90,
     {{"fuel/rail1/type", "2"}, {"fuel/rail1/staticPressure", "350"}, {"sport/launchControl/rpmControlPidMode", "-1"}},
     {{"fuel/rail1/pressRegulatorBasePressure", "350"},
      {"fuel/rail1/pressRegulatorUsePressSens", "1"},
      {"sport/launchControl/rpmControlPidMode", "-1"}}},
    // Steps at or below the project's version, and above the firmware's, do not run.
    {79, 90, {{"boost/protectLimitAbsolute", "2000"}}, {{"boost/protectLimitAbsolute", "2000"}}},
    {77, 78, {{"boost/protectLimitAbsolute", "2000"}}, {{"boost/protectLimitAbsolute", "2000"}}},
};

TEST_F(Steps, ConvertSettings)
{
    for (const eValueCase& test : valueCases)
    {
        // Empties the document so that no setting of an earlier row can be found by this one. The
        // scopes node itself stays, because the fixture keeps a pointer to it.
        std::ranges::for_each(xmlChildren(scopes), deleteXmlNode);
        // Settings are added in the order of the row, and missing parents are created on the way.
        for (const auto& [path, text] : test.before)
            addSetting(path, text);
        // Starts with a fresh conversion, so renames recorded for one row do not reach the next.
        upgrade(test.from, test.to);
        // Settings that are not listed here go unchecked, even if the step creates or removes
        // them.
        for (const auto& [path, text] : test.after)
            EXPECT_EQ(value(path), text) << path << " in version " << test.to;
    }
}

TEST_F(Steps, ConvertCells)
{
    // Cell lists are converted number by number, but one number out of range leaves the whole list
    // alone, as in the boost/vssCorr row. Rounding differs between the steps: for
    // highestTorqueAngle 14 and 15 are divided by 10 and rounded to 1 and 2, while for
    // maxSpeedLimit 7 and -7 are divided by 5 and cut to 1 and -1. Limits apply as well: -20 ends
    // at 0 in highestTorqueAngle and at 1 in correctionLimit.
    const struct
    {
        int from, to;
        // The two paths are the same where a step changes the cells without moving the table.
        const char *oldPath, *oldCells, *newPath, *newCells;
    } cases[] = {
        {68, 69, "boost/gearCorr", "100 -50 300", "boost/gearCorr", "0 -150 200"},
        {68, 69, "boost/vssCorr", "100 99999999999 300", "boost/vssCorr", "100 99999999999 300"},
        {80, 81, "idle/ignition/highestTorqueAngle", "14 15 -20", "idle/ignition/highestTorqueAngle", "1 2 0"},
        {80, 81, "idle/ignition/maxRetard", "15 14 -20", "idle/ignition/correctionLimit", "-2 -1 1"},
        {80, 81, "sport/als/sparkCut", "10 25 50", "sport/als/cylinderCut", "20 50 100"},
        {80, 81, "vehicle/maxSpeedLimit/sparkCut", "100 7 -7", "vehicle/speedLimiter/cylinderCutBase", "20 1 -1"},
        {80, 81, "drivetrain/externalTorqueModify/torqueReuctionConfig/ignRetard", "0 5 -3",
         "drivetrain/externalTorqueModify/torqueReduction/ignCorrection", "0 -5 3"},
        {89, 90, "ignition/coils/dwellTime/engRpmCorr", "1 2 3", "ignition/coils/dwellTime/engRpmCorr", "0 0 0"},
    };
    for (const auto& test : cases)
    {
        std::ranges::for_each(xmlChildren(scopes), deleteXmlNode);
        // Three bins to match the three cells of each row; with a different count the table would
        // be malformed.
        addTable(test.oldPath, "engine/rpm", "0 1 2", test.oldCells);
        upgrade(test.from, test.to);
        // A table that was not found at its new path reads as "absent" and fails here too.
        EXPECT_EQ(tableData(test.newPath), test.newCells) << test.oldPath;
    }
}

TEST_F(Steps, AxesFollowTheScaleAndSignOfTheirChannel)
{
    // The two channels appear just as names on the axes and have no nodes in the document, so the
    // axes must be converted from the channel name alone.
    addTable("idle/a", "idle/ignition/maxRetard", "0 50 100", "1 2 3");
    addTable("outputs/b", "outputs/coolantFan2/outDC", "0 50 100", "1 2 3");
    upgrade(80, 81);

    // Values of this channel are divided by 10 and negated: 0 50 100 gives 0 -5 -10. Bins must
    // rise, so they are reversed to -10 -5 0 and the cells turn with them to 3 2 1.
    EXPECT_EQ(tableData("idle/a", "x") + " | " + tableData("idle/a"), "-10 -5 0 | 3 2 1");
    // This channel is divided by 5 and keeps its sign, so the bins stay in order and the cells are
    // untouched.
    EXPECT_EQ(tableData("outputs/b", "x") + " | " + tableData("outputs/b"), "0 10 20 | 1 2 3");
}

TEST_F(Steps, SwitchesOnACustomChannelBecomeActiveHigh)
{
    // The array is added as XML because addSetting would create a plain variable called user1
    // instead of an item. Both items start with activeHighLow at 0 and differ in their source
    // alone.
    addXml("switches", R"(<arrayVariable id="user" type="eSwitchUser">
        <item><variable id="source" value="1"/><variable id="activeHighLow" value="0"/></item>
        <item><variable id="source" value="2"/><variable id="activeHighLow" value="0"/></item></arrayVariable>)");
    upgrade(68, 69);

    EXPECT_EQ(value("switches/user1/activeHighLow"), "0");
    // Source 2 stands for the custom channel, as the rows above that fill customChannel also show.
    // The item with source 1 keeps its 0.
    EXPECT_EQ(value("switches/user2/activeHighLow"), "1");
}

TEST_F(Steps, TractionControlGetsItsTorqueReductionThoughOtherUsersAreMissing)
{
    // The shared torque reduction is the source of the copy; its settings and its tables both have
    // to arrive at the user.
    addSetting("drivetrain/torqueReduction/executionMethod", "2");
    addSetting("drivetrain/torqueReduction/dbwThreshold", "9");
    // The loop variable is a wxString so that it can be joined to the path literals.
    for (const wxString table : {"ignRetard", "sparkCut", "dbwCorrection"})
        addTable("drivetrain/torqueReduction/" + table, "drivetrain/torqueReduction/percentage", "0 1", "4 5");
    // An empty scope is enough to receive the copy. No other user of the torque reduction is in
    // the document, and their absence must not end the step early.
    addNode("scope", "tractionCtrl");
    upgrade(72, 73);

    EXPECT_EQ(value("tractionCtrl/torqueReduction/executionMethod"), "2");
    const wxXmlNode* table = findProjectNode("tractionCtrl/torqueReduction/sparkCut", scopes);
    // The axis has to follow the copy: a channel name still pointing to drivetrain/torqueReduction
    // would tie the table to the old percentage.
    EXPECT_EQ(getXmlAttr(findXmlChild(table, "x"), "channel"), "tractionCtrl/torqueReduction/percentage");
}

TEST_F(Steps, TheMainThrottleSensorBecomesTheCheckSensor)
{
    addSetting("dbw/throttles2/output", "229");
    // The check input and the main input get different numbers, so a mix-up of the two would show
    // in the expectations below.
    const std::pair<wxString, const char*> settings[] = {
        {"checkInput", "9"},
        {"mainInput", "4"},
        {"mainVoltageRef", "1"},
        {"main0PercVoltage", "480"},
        {"main100PercVoltage", "4520"},
        {"mainMinValidVoltage", "100"},
        {"mainMaxValidVoltage", "4900"},
    };
    for (const auto& [id, text] : settings)
        addSetting("sensors/tps2/" + id, text);
    upgrade(77, 78);

    EXPECT_EQ(value("dbw/throttles2/output"), "101");
    // The main input does not take over the old check input 9 but gets a new value.
    EXPECT_EQ(value("sensors/tps2/mainInput"), "103");
    // The old main input 4 moves to the check side, together with its voltage limit.
    EXPECT_EQ(value("sensors/tps2/checkInput"), "4");
    EXPECT_EQ(value("sensors/tps2/checkMaxValidVoltage"), "4900");
    // The two single voltages, at 0 and 100 percent, become the two cells of one table, in that
    // order.
    EXPECT_EQ(tableData("sensors/tps2/checkExpectedVoltage"), "480 4520");
}

TEST_F(Steps, TheDualClutchTimeOutReplacesTheTableByGear)
{
    addSetting("drivetrain/gearbox/type", "3");
    addSetting("drivetrain/gearbox/dsg/upShiftTimeout", "25");
    // A table already stands at the target path with the single cell 9. It must give way to the
    // new one, or the lookup could still find the old cells.
    addTable("drivetrain/gearbox/upShiftTimeOut", "sensors/gear", "1", "9");
    upgrade(84, 85);

    // The timeout of 25 is multiplied by 10 and repeated in eight cells.
    EXPECT_EQ(tableData("drivetrain/gearbox/upShiftTimeOut"), "250 250 250 250 250 250 250 250");
    // The old setting has to go once its value is in the table.
    EXPECT_EQ(value("drivetrain/gearbox/dsg/upShiftTimeout"), "absent");
}

TEST_F(Steps, AValueThatIsNoNumberMakesNoTable)
{
    addSetting("drivetrain/gearbox/type", "3");
    // Unlike the settings above that turn unreadable text into 0, a table is not made at all here,
    // so no column of zeros can pass for real limits.
    addSetting("drivetrain/gearbox/dsg/upShiftTimeout", "soon");
    addSetting("engine/rpmLimit", "high");
    // Covers two steps in one run, one for each of the two texts.
    upgrade(84, 86);

    EXPECT_EQ(tableData("drivetrain/gearbox/upShiftTimeOut"), "absent");
    EXPECT_EQ(tableData("engine/rpmLimiter/targetBase"), "absent");
}

}
