// Whole projects of older versions, opened into the shipped description.
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectFile.h"
#include "Support/ReportRecorder.h"
#include "UpgradeTest.h"

#include "Model/Elements/Adapter.h"
#include "Model/Elements/AdapterRegistry.h"

using testing::HasSubstr;

namespace
{

// Builds project documents in an old layout, loads them through loadProject() and checks both the
// values that arrive and the wording of the conversion report. A test first fills the document
// with the add helpers, then calls open(), which writes it to a file, loads that file and replaces
// the document with one taken from the model. The same readers, such as value() and tableData(),
// therefore show upgraded values after open(), and anything added later takes no part in the
// upgrade. Notes gather in one recorder, which the check of saving and reopening empties before it
// looks for new ones.
class OldProject : public eUpgradeTest
{
protected:
    // Afterwards the document is what the model holds.
    void open(int version)
    {
        const wxString path = saveAs(version);
        // The text is kept from before the load, so the comparison below fails if opening an old
        // project changes its file on disk.
        const std::string before = readFile(path);
        // A failed ASSERT leaves only open(), not the test that called it. The checks after the
        // call then still run, against the old document, and their failures follow from this one.
        ASSERT_TRUE(loadProject(path));
        EXPECT_EQ(readFile(path), before);
        EXPECT_THAT(prompter.messages, testing::IsEmpty());
        takeDocumentFromModel();
    }

    // Needs a project that is already open. Saves the model, wipes it, loads the saved file and
    // compares the images, so a value that the upgrade put into the model but saving loses is
    // found.
    void expectSameAfterSavingAndReopening()
    {
        // The copy has to be taken before loadDefaults() and the second load overwrite the working
        // image.
        const auto opened = std::make_unique<eConfigImage>(theMemoryMap->workingImage);
        // Notes from the first load are expected in some tests. Clearing them makes the check
        // below speak of the second load alone: a saved project must open without a note.
        reports.shown.clear();
        ASSERT_TRUE(saveProject(tempPath("new.vellix")));
        // Equality must come from the saved file and not from what open() left in memory.
        loadDefaults();
        ASSERT_TRUE(loadProject(tempPath("new.vellix")));
        EXPECT_EQ(reports.details(), "");
        EXPECT_TRUE(theMemoryMap->compareImages(*opened, theMemoryMap->workingImage));
    }

    // The channel that the x axis of a table names, which must follow when that channel gets a new
    // path.
    wxString axisChannel(const wxString& table) const
    {
        return getXmlAttr(findXmlChild(findProjectNode(table, scopes), "x"), "channel");
    }

    // An array of the old scope "elements". Each item is written as "id=value id=value", then any further XML.
    void addOldArray(const std::string& id, const std::vector<std::pair<std::string, std::string>>& items)
    {
        // The text goes into the XML unescaped and attributes stand in single quotes, so ids and
        // values must not contain quotes, "<" or "&".
        addXml("elements", "<arrayVariable id='" + id + "'>" + itemsXml(items) + "</arrayVariable>");
    }

    // Fields are split at blanks and then at their first "=", so a value cannot contain a blank:
    // "name=m_dash canifChannel=1" gives two variables, "m_dash" and "1".
    static std::string itemsXml(const std::vector<std::pair<std::string, std::string>>& items)
    {
        std::string xml;
        for (const auto& [fields, more] : items)
        {
            xml += "<item>";
            for (const wxString& field : wxSplit(fields, ' '))
                xml +=
                    wxString::Format("<variable id='%s' value='%s'/>", field.BeforeFirst('='), field.AfterFirst('='));
            // The further XML lands inside the item, behind its variables. This is how a function
            // or number gets its nested program, whose items come from this same method.
            xml += more + "</item>";
        }
        return xml;
    }

    // Looks for "uarrayVariable", the form that elements have after the upgrade, while
    // addOldArray() writes "arrayVariable". The index counts from 0, and one past the end gives
    // null instead of a read beyond the items.
    static const wxXmlNode* elementItem(const wxXmlNode* parent, const wxString& array, size_t index = 0)
    {
        const std::vector<wxXmlNode*> items = xmlChildren(findXmlChildById(parent, "uarrayVariable", array));
        return index < items.size() ? items[index] : nullptr;
    }

    // The path is relative to the item. The fallback "absent" keeps a missing value apart from one
    // that is there but empty.
    static wxString field(const wxXmlNode* item, const wxString& path)
    {
        return getXmlAttr(findProjectNode(path, const_cast<wxXmlNode*>(item)), "value", "absent");
    }

    const wxXmlNode* custom() const { return findProjectNode("custom", scopes); }

    // Goes through the first frame and its first subframe only; the index counts the channels in
    // there, after skipped inputs have fallen out.
    const wxXmlNode* receiveChannel(size_t index) const
    {
        return elementItem(elementItem(elementItem(custom(), "canbusReceiveFrames"), "subFrames"), "channels", index);
    }

    eReportRecorder reports;
};

// Values change on the way as well as paths: duty cycles double, so 21 becomes 42 and the cells 10
// and 50 become 20 and 100, while a tacho multiplier of 2 becomes a ratio of 120.
TEST_F(OldProject, Version65PassesThroughEveryStep)
{
    addSetting("outputs/coolantFan1/output", "1");
    addSetting("outputs/coolantFan1/mode", "1");
    addSetting("outputs/coolantFan1/minDC", "21");
    addTable("outputs/coolantFan1/errorDC", "sensors/clt", "80 100", "10 50");
    addSetting("outputs/tachoOutputIdx", "3");
    addSetting("outputs/tachoMultiplier", "2");
    addTable("ignition/angle", "engine/rpm", "1000 5000", "15 33");
    open(65);

    EXPECT_EQ(value("outputs/coolantFan1/mode"), "2");
    EXPECT_EQ(value("outputs/coolantFan1/dcMin"), "42");
    EXPECT_EQ(tableData("outputs/coolantFan1/dcBase"), "20 100");
    EXPECT_EQ(value("outputs/tacho/ratio"), "120");
    EXPECT_EQ(tableData("ignition/angle/base1"), "15 33");
    EXPECT_EQ(reports.details(), "");
    expectSameAfterSavingAndReopening();
}

// The empty report is the main check: a written value outside the limits of its setting or table
// would leave a note about clamping.
TEST_F(OldProject, TheDescriptionAcceptsTheValuesThatTheStepsWrite)
{
    addXml("dbw", "<arrayVariable id='throttles'><item/><item/></arrayVariable>");
    addXml("sensors", "<arrayVariable id='tps'><item/></arrayVariable>");
    // One unknown setting in each place makes its scope or structure exist for the steps. The name
    // itself must pass without a note.
    for (const char* path : {"fuel/stagedInj", "knock", "vvt", "vehicle", "sensors/aps", "sensors/oilPress",
                             "sensors/fuelPress", "dbw/throttles2"})
        addSetting(wxString{path} + "/unknown", "0");
    for (const wxString id :
         {"Input", "VoltageRef", "0PercVoltage", "100PercVoltage", "MinValidVoltage", "MaxValidVoltage"})
        addSetting("sensors/tps1/main" + id, "0");
    const std::pair<const char*, const char*> settings[] = {
        {"sensors/clt/input", "11"},
        {"sensors/lambda4/filter", "0"},
        {"sensors/vehicleSpeed/correction", "0"},
        {"dbw/throttles1/output", "229"},
        {"dbw/throttles1/tpsLimpVoltage", "6000"},
        {"outputs/coolantFan1/output", "1"},
        {"outputs/coolantFan1/mode", "3"},
        {"outputs/ac/clutchOutput", "2"},
        {"knock/ignTrimRestoreRate", "200"},
        {"boost/protectLimitAbsolute", "6500"},
        {"drivetrain/gearbox/type", "4"},
        {"fuel/rail1/type", "2"},
        {"vvt/exhaust2/offsets10", "37"},
    };
    for (const auto& [path, text] : settings)
        addSetting(path, text);
    open(65);

    EXPECT_EQ(reports.details(), "");
    EXPECT_EQ(value("sensors/tps1/mainInput") + " " + value("dbw/throttles1/output"), "103 101");
    // The number at the end is the item of the array and has to survive the move: offsets10 of
    // exhaust2 arrives as item 10 of exhaustCam2.
    EXPECT_EQ(value("vvt/timing/exhaustCam2/position/initialToothAngles10"), "37");
}

// Some limits change sides: leanMax 30 turns into correctionMin -30, and maxAngleATDC turns into a
// lower limit with a negative value. Others, such as the advance of 47, only move.
TEST_F(OldProject, Version80KeepsItsSettings)
{
    addSetting("boost/solenoidConfig/solenoidMinDC", "25");
    addSetting("ignition/maxAngleATDC", "25");
    addSetting("fuel/shortTermTrim/leanMax", "30");
    addSetting("engine/trigger/maxIgnitionAdvance", "47");
    addSetting("engine/trigger/injectionAngleCtrl", "1");
    // The scope is known but the setting is not, and the empty report below shows that such a name
    // goes silently.
    addSetting("engine/longForgotten", "1");
    open(80);

    EXPECT_EQ(value("boost/actuator/solenoid/dcMin"), "50");
    EXPECT_EQ(value("ignition/angle/limitMin"), "-3");
    EXPECT_EQ(value("fuel/shortTermTrim/correctionMin"), "-30");
    EXPECT_EQ(value("ignition/angle/limitMax"), "47");
    EXPECT_EQ(value("fuel/injectionAngle/controlMethod"), "1");
    EXPECT_EQ(reports.details(), "");
}

// Before 81 each wheel-speed sensor was a setting of its own, numbered from 1; now they are the items of one array.
TEST_F(OldProject, EachWheelSpeedSensorKeepsItsNumber)
{
    addSetting("sensors/wheelSpeed/sensor1/teethCount", "36");
    addSetting("sensors/wheelSpeed/sensor1/input", "3");
    // There is no sensor2 in the file. Sensor 3 must still land in the third item and not move up
    // into the gap, which keeps its default.
    addSetting("sensors/wheelSpeed/sensor3/teethCount", "58");
    addSetting("sensors/wheelSpeed/sensor4/teethCount", "60");
    addSetting("sensors/wheelSpeed/sensor4/status", "1");
    // A setting that holds a channel's path. The items of the new array have the same paths as the
    // old sensors, so the text must come through unchanged.
    addSetting("sensors/gear/gearPos/customChannel", "sensors/wheelSpeed/sensor4");
    open(80);
    EXPECT_EQ(value("sensors/gear/gearPos/customChannel"), "sensors/wheelSpeed/sensor4");

    EXPECT_EQ(value("sensors/wheelSpeed/sensor1/teethCount"), "36");
    EXPECT_EQ(value("sensors/wheelSpeed/sensor1/input"), "3");
    EXPECT_EQ(value("sensors/wheelSpeed/sensor2/teethCount"), "48"); // The default.
    EXPECT_EQ(value("sensors/wheelSpeed/sensor3/teethCount"), "58");
    EXPECT_EQ(value("sensors/wheelSpeed/sensor4/teethCount"), "60");
    // Its status is renamed to the diagnostics, which a speed sensor has only as a channel.
    EXPECT_EQ(reports.details(), "Note: Setting 'sensors/wheelSpeed/sensor4/status' no longer exists. Dropped.\n");
    expectSameAfterSavingAndReopening();
}

// The array has four items: a fifth sensor has no place, and each of its values has its line.
TEST_F(OldProject, AWheelSpeedSensorBeyondTheArrayIsSaidToBeDropped)
{
    addSetting("sensors/wheelSpeed/sensor4/teethCount", "60");
    addSetting("sensors/wheelSpeed/sensor5/teethCount", "58");
    addSetting("sensors/wheelSpeed/sensor5/input", "2");
    open(80);

    EXPECT_EQ(value("sensors/wheelSpeed/sensor4/teethCount"), "60");
    EXPECT_EQ(attribute("sensors/wheelSpeed/sensor5", "id"), "absent");
    // The details are compared as a whole, so the order of the notes matters as well as their
    // wording.
    EXPECT_EQ(reports.details(), "Note: Setting 'sensors/wheelSpeed/sensor5/teethCount' no longer exists. Dropped.\n"
                                 "Note: Setting 'sensors/wheelSpeed/sensor5/input' no longer exists. Dropped.\n");
}

// The status of any sensor becomes its diagnostics, which a sensor has only as a channel, while a name that the old
// version never had stays silent.
TEST_F(OldProject, AValueRenamedToAPlaceWithoutSettingIsSaidToBeDropped)
{
    // Here the sensor lies inside a variable with a type, and its three fields meet three fates:
    // one arrives, one is dropped with a note and one is dropped silently.
    addXml("sensors", "<variable id='wheelSpeed' type='eSensorsWheelSpeed'><variable id='sensor2'>"
                      "<variable id='teethCount' value='36'/><variable id='status' value='1'/>"
                      "<variable id='longForgotten' value='1'/></variable></variable>");
    addSetting("sensors/clt/status", "2");
    open(80);

    EXPECT_EQ(value("sensors/wheelSpeed/sensor2/teethCount"), "36");
    EXPECT_EQ(reports.details(), "Note: Setting 'sensors/wheelSpeed/sensor2/status' no longer exists. Dropped.\n"
                                 "Note: Setting 'sensors/clt/status' no longer exists. Dropped.\n");
}

// A retard counts against the angle and a correction adds to it, so the cells change sign: 3 0 -2
// becomes -3 0 2. Whatever refers to the old channel, be it an axis, a setting or a channel entry,
// has to follow to the new path.
TEST_F(OldProject, RetardsBecomeCorrectionsAndReferencesFollow)
{
    addTable("ignition/cltCorrection", "sensors/clt", "0 50 100", "3 0 -2");
    addTable("sport/pitLimiter/ignitionRetard", "engine/rpm", "1000 5000", "10 -7");
    addTable("ignition/angleBase1", "ignition/cltCorrection", "-10 0 20", "1 2 3");
    addTable("ignition/angleBase2", "sport/pitLimiter/ignitionRetard", "0 30", "4 5");
    addSetting("logger/userErrorChannel", "ignition/cltCorrection");
    addChannel("sport/pitLimiter/ignitionRetard");
    addXml("ignition", "<channel id='cltCorrection' base='50' custom='1'/>");
    open(80);

    EXPECT_EQ(tableData("ignition/corrections/engCoolantTemp"), "-3 0 2");
    // Negating the axis -10 0 20 gives 10 0 -20, which descends. Axis and cells are therefore both
    // reversed, to -20 0 10 and 3 2 1, and each cell stays with its point: the old cell 3 at 20 is
    // now at -20.
    EXPECT_EQ(tableData("ignition/angle/base1", "x") + " | " + tableData("ignition/angle/base1"), "-20 0 10 | 3 2 1");
    EXPECT_EQ(axisChannel("ignition/angle/base1"), "ignition/corrections/engCoolantTemp");

    EXPECT_EQ(tableData("sport/pitLimiter/ignAngleCorrectionBase"), "-10 7");
    EXPECT_EQ(tableData("ignition/angle/base2", "x") + " | " + tableData("ignition/angle/base2"), "-30 0 | 5 4");
    EXPECT_EQ(axisChannel("ignition/angle/base2"), "sport/pitLimiter/ignAngleCorrectionBase");

    EXPECT_EQ(value("logger/userMarkerChannel"), "ignition/corrections/engCoolantTemp");
    const wxXmlNode* corrections = findProjectNode("ignition/corrections", scopes);
    // The channel entry moves along with its attributes, so its base of 50 is found under the new
    // id.
    EXPECT_EQ(getXmlAttr(findXmlChildById(corrections, "channel", "engCoolantTemp"), "base"), "50");
    EXPECT_EQ(reports.details(), "");
}

TEST_F(OldProject, AnAxisOnAVanishedChannelIsReportedOnce)
{
    addSetting("boost/solenoidConfig/solenoidMinDC", "25");
    addTable("ignition/angleBase1", "ignition/diffToBaseAngle", "0 20", "1 2");
    open(80);

    // An ASSERT, because the lines below read the first entry and must not run on an empty list.
    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.shown[0].title, "Project conversion report");
    EXPECT_EQ(reports.shown[0].summary,
              "This project has been upgraded from version 80.x to firmware configuration 90.x.\n\n - 1 message");
    EXPECT_THAT(reports.details(), HasSubstr("Note: Axis channel 'ignition/diffToBaseAngle' for table"));
    EXPECT_EQ(tableData("ignition/angle/base1"), "1 2");
    // The second load expects no notes, so this also shows that the lost axis channel is not
    // written into the saved project.
    expectSameAfterSavingAndReopening();
}

// The single limit of 7000 fills all five cells of the new table and the hard cut. The torque
// table is split: its -40 goes into all 25 cells of the losses and is subtracted from the base, so
// -40 0 120 becomes 0 40 160.
TEST_F(OldProject, Version85GetsARevLimiterAndTorqueLosses)
{
    addSetting("engine/rpmLimit", "7000");
    addTable("drivetrain/torqueEstimation/torqueBase", "engine/rpm", "0 3000 6000", "-40 0 120");
    open(85);

    EXPECT_EQ(tableData("engine/rpmLimiter/targetBase"), "7000 7000 7000 7000 7000");
    EXPECT_EQ(value("engine/rpmLimiter/hardFuelCutTarget"), "7000");
    EXPECT_EQ(tableData("drivetrain/torqueEstimation/engineTorqueBase"), "0 40 160");
    EXPECT_EQ(tableData("drivetrain/torqueEstimation/engineTorqueLosses"),
              wxJoin(wxArrayString(25, std::vector<wxString>(25, "-40").data()), ' '));
    EXPECT_EQ(reports.details(), "");
}

TEST_F(OldProject, ACellThatAStepPushesPastItsLimitIsReported)
{
    // Taking off the losses of -1000 raises each cell by 1000. The last would be 1917 + 1000 =
    // 2917 and is clamped to 2000; the other two, 0 and 1000, stay within the limits, hence one
    // cell in the note.
    addTable("drivetrain/torqueEstimation/torqueBase", "engine/rpm", "0 3000 6000", "-1000 0 1917");
    open(85);

    EXPECT_EQ(tableData("drivetrain/torqueEstimation/engineTorqueBase"), "0 1000 2000");
    EXPECT_EQ(reports.details(), "Note: Table 'Base torque' has 1 cell out of range [-1000..2000]. Clamping.\n");
}

// An unknown scope gets one note for all it holds, so the two settings of "turbo" share a line. In
// a scope that the steps know, each leftover setting or table has its own.
TEST_F(OldProject, WhatAnUpgradeDropsIsSaidOnceAnItem)
{
    addSetting("turbo/spool", "1");
    addSetting("turbo/wastegate", "2");
    addTable("ecu/testTable1", "engine/rpm", "0 1", "1 2");
    addSetting("boost/pid/enable", "1");
    addSetting("boost/pid/oldGain", "3");
    // A leftover channel holds no value of the user's, and the expected report has no line for it.
    addChannel("boost/pid/oldTerm");
    open(80);

    EXPECT_EQ(value("boost/actuator/control/pidEnable"), "1");
    EXPECT_EQ(reports.details(), "Note: Setting 'boost/pid/oldGain' no longer exists. Dropped.\n"
                                 "Note: Table 'ecu/testTable1' no longer exists. Dropped.\n"
                                 "Note: Scope 'turbo' not found. Skipped.\n");
}

TEST_F(OldProject, UserObjectsBecomeElements)
{
    // The two nested limits are 10 and -5. This function is added before the number and the table
    // that it depends on, directly or by name, yet comes last among the programs below.
    addOldArray(
        "functions",
        {{"name=f_hot",
          "<program>" +
              itemsXml(
                  {{"type=16 channel1=n_scaled channel2=10 channel3=-5 flags=2 edgeFlags=1 time1=0 time2=0 const1=0",
                    ""}}) +
              "</program>"}});
    addOldArray("numbers", {{"name=n_scaled decimalPlaces=2 quantity=3 unit=0",
                             "<program>" + itemsXml({{"type=0 channel1=c_speed", ""}}) + "</program>"}});
    addOldArray("tables", {{"name=t_gain decimalPlaces=1", ""}});
    // The cells lie outside the array: "table1" belongs to the first item of "tables", which holds
    // only the name and the decimal places.
    addTable("elements/table1", "n_scaled", "-100 100", "7 8");
    addOldArray("groups", {{"name=g_all", ""}});
    addOldArray("canbusMobs", {{"name=m_dash canifChannel=1", ""}});
    addOldArray("canbusInputs",
                {{"name=c_speed mobIndex=0 dataFormat=3 dataEndian=1 byteOffset=2 bitPosition=4 bitCount=12 "
                  "multiplier=1 divider=1 decimalPlaces=1 offset=-400 defaultValue=125 timeoutValue=7",
                  ""}});
    std::string slots;
    // The leading blank separates each slot from the field before it, since itemsXml() splits
    // there. Formats are 1 for slots 1 and 2, 6 for slot 3 and 0 for the rest.
    for (int slot = 1; slot <= 8; ++slot)
        slots += wxString::Format(" multiplier%d=10 format%d=%d", slot, slot, slot < 3 ? 1 : slot == 3 ? 6 : 0);
    addOldArray("canbusExports", {{"name=x_out channel1=engine/rpm channel2=t_gain" + slots, ""}});
    open(89);
    EXPECT_EQ(reports.details(), "");

    const eAdapter& program = theAdapterRegistry->kind(elementKind::program);
    ASSERT_EQ(program.count(), 3);
    // Tables come first, then numbers, then functions, whatever their order in the old file.
    EXPECT_EQ(program.name(0) + " " + program.name(1) + " " + program.name(2), "t_gain n_scaled f_hot");
    EXPECT_EQ(theAdapterRegistry->kind(elementKind::group).name(0), "g_all");

    const wxXmlNode* table = findXmlChild(elementItem(custom(), "program", 0), "utable");
    EXPECT_EQ(getXmlAttr(findXmlChild(table, "x"), "channel"), "n_scaled");
    EXPECT_EQ(getXmlAttr(findXmlChild(table, "v"), "data"), "7 8");
    const wxXmlNode* number = elementItem(custom(), "program", 1);
    // Two decimal places become a factor of 0.01; the numbers for quantity and unit become their
    // names.
    EXPECT_EQ(readUVariableValue(number, "factor"), "0.01");
    EXPECT_EQ(readUVariableValue(number, "unitx"), "Angular speed|rpm");
    EXPECT_EQ(field(elementItem(number, "operations"), "channel1"), "c_speed");

    // The lower limit, -5, lies in the two times.
    const wxXmlNode* hysteresis = elementItem(elementItem(custom(), "program", 2), "operations");
    // As 32 bits, -5 is 0xFFFFFFFB: the upper half, 0xFFFF, is 65535 and the lower half, 0xFFFB,
    // is 65531.
    EXPECT_EQ(field(hysteresis, "const1") + " " + field(hysteresis, "time1") + " " + field(hysteresis, "time2"),
              "10 65535 65531");
    // The old flags 2 and edgeFlags 1 share one field now: 2 + 1 = 3.
    EXPECT_EQ(field(hysteresis, "flags"), "3");

    EXPECT_EQ(field(elementItem(custom(), "canbusReceiveFrames"), "importStream"), "1");
    const wxXmlNode* input = receiveChannel(0);
    EXPECT_EQ(field(input, "startBit"), "36");
    EXPECT_EQ(field(input, "isLittleEndian") + field(input, "format") + readUVariableValue(input, "isSigned"), "011");
    // One decimal place with multiplier and divider 1 means a factor of 0.1. The offset is
    // multiplied by it, -400 to -40, while the default and timeout values are divided by it, 125
    // to 1250 and 7 to 70.
    EXPECT_EQ(readUVariableValue(input, "offset"), "-40");
    EXPECT_EQ(field(input, "defaultValue") + " " + field(input, "timeoutValue"), "1250 70");

    const wxXmlNode* frame = elementItem(custom(), "canbusTransmitFrames");
    // Slot 8 has no channel, but its multiplier is kept all the same.
    EXPECT_EQ(field(frame, "channels2") + " " + field(frame, "multipliers8"), "t_gain 10");
    EXPECT_EQ(field(frame, "formats2") + " " + field(frame, "formats3") + " " + field(frame, "endian"), "15 31 0");
    expectSameAfterSavingAndReopening();
}

TEST_F(OldProject, ObjectsThatCannotBeKeptAreReported)
{
    addOldArray("momentarySwitches", {{"name=s_horn", ""}});
    addTable("elements/table1", "engine/rpm", "0 1", "7 8");
    // An empty table node under a name that is not a numbered table; it goes without a note,
    // unlike "table1", which has cells but no entry in "tables".
    addNode("table", "elements/neverUsed");
    addOldArray("canbusMobs", {{"name=m_dash", ""}});
    // Only one message object exists, so index 5 points nowhere. The other two inputs give no
    // index and land in the first object, where c_flat becomes channel 0 and c_fine channel 1.
    addOldArray("canbusInputs",
                {{"name=c_lost mobIndex=5", ""},
                 {"name=c_flat bitCount=8 multiplier=1 divider=0 defaultValue=9", ""},
                 {"name=c_fine bitCount=8 multiplier=1 divider=1 decimalPlaces=5 defaultValue=2000000", ""}});
    open(89);

    EXPECT_EQ(reports.details(), "Note: Switch 's_horn' is no longer supported. Skipped.\n"
                                 "Note: CAN input 'c_lost' belongs to no message object. Skipped.\n"
                                 "Note: CAN input 'c_flat' has no valid scale. Factor 1 has been assigned.\n"
                                 "Note: Table 'table1' has no description. Skipped.\n");
    // With a divider of 0 there is no scale to convert by: the factor falls back to 1 and the
    // default value of 9 is not carried over but becomes 0.
    EXPECT_EQ(readUVariableValue(receiveChannel(0), "factor") + " " + field(receiveChannel(0), "defaultValue"), "1 0");
    EXPECT_EQ(readUVariableValue(receiveChannel(1), "factor"), "0.00001");
    // 2000000 divided by 0.00001 is 200000000000, far beyond 32 bits, so the value stops at the
    // largest signed one.
    EXPECT_EQ(field(receiveChannel(1), "defaultValue"), "2147483647");
}

}

// Both axes of a table on one vanished channel are one fact for the user.
TEST_F(OldProject, EachNoteOfTheReportIsGivenOnce)
{
    addXml("engine/volumetricEff", R"(<table id="base"><x size="2" channel="ignition/diffToBaseAngle" data="0 20"/>
        <y size="2" channel="ignition/diffToBaseAngle" data="0 20"/><v data="1 2 3 4"/></table>)");
    open(89);

    ASSERT_EQ(reports.shown.size(), 1u);
    EXPECT_EQ(reports.details(), "Note: Axis channel 'ignition/diffToBaseAngle' for table 'Base' not found.\n");
    // The count is taken after equal notes have been merged, so it agrees with the number of lines
    // shown.
    EXPECT_EQ(reports.shown[0].summary,
              "This project has been upgraded from version 89.x to firmware configuration 90.x.\n\n - 1 message");
}
