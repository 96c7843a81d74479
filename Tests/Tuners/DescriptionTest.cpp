/*
 * Looks up structures, tables and log channels of the shipped description by path and checks that
 * the fields are there and wide enough for what the tuners write. The helpers turn a path into a
 * structure definition, test a list of field ids and compute a field's largest value in its scaled
 * unit. The limits match the calibrations, such as a tolerance of 5000.0 or gains up to 255.
 */
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/ParamList.h"
#include "Model/Tables/MapTable.h"
#include "Support/ModelTest.h"

namespace
{
// What the throttle, pedal and camshaft tuners bind in the shipped description. A missing field would refuse the
// tuner, a narrow one would clip what a calibration writes.
class TunerDescription : public eModelTest
{
protected:
    // A path to a variable that is no structure goes to fatalError() with the path in the message,
    // before the null definition is used.
    static const eStructDef& structOf(const wxString& path)
    {
        const eStructDef* def = variableAt(path).getStruct();
        if (!def)
            fatalError(path + " is not a structure");
        return *def;
    }

    // EXPECT, not ASSERT, so a single run names each id that is missing.
    static void expectFields(const eStructDef& def, std::initializer_list<const char*> ids)
    {
        for (const char* id : ids)
            EXPECT_TRUE(def.findField(id)) << def.id << " has no " << id;
    }

    // max is a raw value, so it is divided before it is compared with a limit: a raw 65000 with a
    // divider of 10 gives 6500. A missing field gives 0.0, which fails the lower limits below
    // instead of dereferencing null.
    static double largest(const eStructDef& def, const char* id)
    {
        const eMapItem* field = def.findField(id);
        return field ? field->max / field->getDivider() : 0.0;
    }
};

TEST_F(TunerDescription, ThrottleSensorsAndPedalHoldTheirCalibration)
{
    const eStructDef& sensor = structOf("sensors/tps0");
    // One variable holds both sensors. Its path ends in 0, and the two elements are reached as
    // sensors/tps1 and sensors/tps2.
    EXPECT_EQ(variableAt("sensors/tps0").count, 2);
    expectFields(sensor,
                 {"mainInput", "main0PercVoltage", "main100PercVoltage", "mainValidVoltageMin", "mainValidVoltageMax",
                  "checkInput", "checkValidVoltageMin", "checkValidVoltageMax", "checkErrorTolerance"});
    EXPECT_GE(largest(sensor, "checkErrorTolerance"), 5000.0) << "a calibration raises the tolerance to 5000.0";
    EXPECT_GE(sensor.findTableIndex("checkExpectedVoltage"), 0);

    const eStructDef& pedal = structOf("sensors/aps");
    expectFields(pedal, {"throttlesType", "mainInput", "main0PercVoltage", "main100PercVoltage", "mainValidVoltageMin",
                         "mainValidVoltageMax", "checkInput", "checkValidVoltageMin", "checkValidVoltageMax",
                         "checkErrorTolerance"});
    EXPECT_GE(pedal.findTableIndex("checkExpectedVoltage"), 0);
}

TEST_F(TunerDescription, TheExpectedCheckVoltageIsACurveOverThePosition)
{
    for (const char* path : {"sensors/tps1/checkExpectedVoltage", "sensors/tps2/checkExpectedVoltage"})
    {
        const eMapTable& curve = tableAt(path);
        // Asserted because bins 0 and 1 are read below. Two points are enough for a linear check
        // signal, which the calibration stores as its ends.
        ASSERT_EQ(curve.width(), 2) << path;
        EXPECT_EQ(curve.height(), 0) << path;
        EXPECT_EQ(curve.xAxis().getRawBin(0), 0) << path << ": raw X is % x 10";
        EXPECT_EQ(curve.xAxis().getRawBin(1), 1000) << path;
        // 819 is 4095 / 5, so a cell has the scale of the raw signals in the throttle's blob: 2 V
        // is 1638.
        EXPECT_EQ(curve.divider, 819) << path << ": cells are 819 a volt";
    }
}

TEST_F(TunerDescription, ThrottlesHoldWhatTheCalibrationWrites)
{
    const eStructDef& throttle = structOf("dbw/throttles0");
    EXPECT_EQ(variableAt("dbw/throttles0").count, 2);
    expectFields(throttle,
                 {"output", "invertMotor", "disableIfNoRPM", "tpsLimpVoltage", "deadband", "frictionAboveLimpBase",
                  "frictionBelowLimpBase", "integratorResetThreshold", "filterStrength"});
    // 255 is where throttleGains() limits a gain, so a field that holds it does not clip the
    // result.
    for (const char* gain : {"kPAboveLimp", "kIAboveLimp", "kDAboveLimp", "kPBelowLimp", "kIBelowLimp", "kDBelowLimp"})
        EXPECT_GE(largest(throttle, gain), 255.0) << gain;
    for (const char* path : {"dbw/throttles1/springBaseDc", "dbw/throttles2/springBaseDc"})
    {
        const eMapTable& spring = tableAt(path);
        EXPECT_GE(spring.width(), 5) << path << ": cells 0, 1, 3 and 4 are written around the limp cell";
        EXPECT_LT(spring.min, 0) << path;
    }
    EXPECT_GE(throttle.findTableIndex("frictionCorrection"), 0);
    expectFields(structOf("dbw/bmwS65"), {"clutchOutput", "useTwoClutchOutputs", "clutchOutput2"});
    const eStructDef& translation = structOf("dbw/acceleratorTranslation");
    EXPECT_GE(translation.findTableIndex("base1"), 0);
    EXPECT_GE(translation.findTableIndex("base2"), 0);
}

TEST_F(TunerDescription, FourCamshaftsHaveTheirSolenoidController)
{
    const eStructDef& timing = structOf("vvt/timing");
    for (const char* path : {"intakeCam0", "intakeCam1", "exhaustCam0", "exhaustCam1"})
    {
        const eMapItem* field = timing.findField(path);
        ASSERT_TRUE(field && field->getStruct()) << path;
        const eStructDef& camshaft = *field->getStruct();
        expectFields(camshaft, {"actuatorType", "solenoid"});
        // expectFields() does not stop the test, so the solenoid may still be missing here; it
        // then becomes null and the assertion below ends the test.
        const eStructDef* solenoid =
            camshaft.findField("solenoid") ? camshaft.findField("solenoid")->getStruct() : nullptr;
        ASSERT_TRUE(solenoid) << path;
        expectFields(*solenoid, {"pidProportionalGain", "pidIntegralGain", "pidDerivativeGain", "steadyStateDC",
                                 "ctrlDirection", "dutyCycleMin", "dutyCycleMinDual", "dutyCycleMax"});
        for (const char* gain : {"pidProportionalGain", "pidIntegralGain", "pidDerivativeGain"})
            EXPECT_GE(solenoid->findField(gain)->max, 65535) << gain << ": thousandths up to 65535";
    }
}

TEST_F(TunerDescription, TheTunersNameDiagnosticsAndCamshaftStatesThroughTheLog)
{
    for (const char* name : {"sensors/tps1/diagnostics", "sensors/tps2/diagnostics", "sensors/aps/diagnostics",
                             "vvt/timing/intakePosTarget/source"})
    {
        const uint32_t id = theLogMap->findChannel(name);
        // Ends the test before the id is used to fetch a channel definition.
        ASSERT_NE(id, 0xC000u) << name;
        const eParamList* names = theLogMap->getChannelDef(id).getLogParamList();
        ASSERT_TRUE(names) << name;
        EXPECT_FALSE(names->getValueName(0).empty()) << name;
    }
}
} // namespace
