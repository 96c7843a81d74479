/*
 * Checks how eTunerThrottleParams binds one throttle to its variables and tables by name, and how
 * it stores check curves, sends overrides and resets settings. Results are read back from the raw
 * cells and fields of the working image, and deviceHoldsImage tells whether the unit received them
 * as well. For overrides the tests record the payloads that reach the simulated unit.
 */
#include "UI/Tuners/TunerParams.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"

#include <gmock/gmock.h>

namespace
{
class TunerParams : public eWindowed<eConnectedTest>
{
protected:
    static const eMapItem& field(const wxString& variable, const wxString& id)
    {
        return *variableAt(variable).getStruct()->findField(id);
    }
    // Worked out from the image on every call, so no pointer into it is kept between steps.
    static uint8_t* base(const wxString& variable)
    {
        return theMemoryMap->workingImage.data() + variableAt(variable).offset;
    }
    static eMapTable& checkCurve() { return tableAt("sensors/tps1/checkExpectedVoltage"); }

    // The override items that the unit accepted: throttle, mode, value A, value B.
    std::vector<eBytes> overrides;
    void recordOverrides()
    {
        // The payload is only a view, so its bytes are copied to outlast the callback. Items of
        // other kinds, such as the field writes sent along with an override, are left out, which
        // lets the test compare the complete list.
        device()->onItem = [this](eItem item, eByteSpan payload) {
            if (item == eItem::dbwOverride)
                overrides.emplace_back(payload.begin(), payload.end());
        };
    }
};
} // namespace

TEST_F(TunerParams, BindEachThrottleToItsOwnVariablesAndTables)
{
    const eTunerThrottleParams second{1, "throttles1", "tps1", "tps2"};
    // Addresses are compared, not contents: the object must refer to the very table in the image.
    // For dbw, table paths count one higher than variable paths, so throttles1 has its spring
    // table under throttles2.
    EXPECT_EQ(&second.checkSignal.table(), &tableAt("sensors/tps2/checkExpectedVoltage"));
    EXPECT_EQ(second.springBaseDc(), &tableAt("dbw/throttles2/springBaseDc"));
    EXPECT_EQ(second.frictionCorrection(), &tableAt("dbw/throttles2/frictionCorrection"));
    EXPECT_EQ(second.sensorVariable(), &variableAt("sensors/tps1"));
    EXPECT_EQ(second.dbwVariable(), &variableAt("dbw/throttles1"));
}

TEST_F(TunerParams, RefuseAFirmwareThatLacksTheThrottle)
{
    // Catching the exception by hand lets its message be checked. Both sensors exist, so the
    // throttle must be the symbol that it names.
    try
    {
        const eTunerThrottleParams missing{0, "throttles9", "tps0", "tps1"};
        FAIL() << "bound to a throttle that is not there";
    }
    catch (const eMissingSymbol& refused)
    {
        EXPECT_EQ(refused.message(), "Symbol 'dbw/throttles9' is not part of your firmware.");
    }
}

TEST_F(TunerParams, StoreACurveAsVoltsTimes819AndReadItBack)
{
    eTunerThrottleParams throttle{0, "throttles0", "tps0", "tps1"};
    ASSERT_TRUE(throttle.checkSignal.setExpectedVoltageCurve({{0, 0.5}, {50, 2.5}, {100, 4.5}}, 0.3, 4.7));
    EXPECT_EQ(checkCurve().width(), 3);
    // The product is cut off, not rounded: 0.5 * 819 = 409.5 is stored as 409, 2.5 gives 2047 and
    // 4.5 gives 3685. Positions are stored in tenths, so 50 becomes 500.
    EXPECT_EQ(checkCurve().getRawCell(0, 0), 409);
    EXPECT_EQ(checkCurve().getRawCell(1, 0), 2047);
    EXPECT_EQ(checkCurve().getRawCell(2, 0), 3685);
    EXPECT_EQ(checkCurve().xAxis().getRawBin(1), 500);
    EXPECT_TRUE(deviceHoldsImage());

    // Two columns at one position read back as one point, the first column's.
    checkCurve().xAxis().setRawBin(1, 0);
    // Columns 0 and 1 now both stand at 0. The 409 of column 0 is kept and the 2047 of column 1
    // dropped, which leaves points at 0 and 100.
    const eTunerCurve read = throttle.checkSignal.expectedVoltageCurve();
    ASSERT_EQ(read.size(), 2u);
    EXPECT_NEAR(read.at(0.0), 409 / 819.0, 1e-9);
}

TEST_F(TunerParams, ACurveThatFindsNoRoomLeavesTheTableAsItWas)
{
    eTunerThrottleParams throttle{0, "throttles0", "tps0", "tps1"};
    ASSERT_TRUE(throttle.checkSignal.setExpectedVoltageCurve({{0, 1.0}, {50, 2.0}, {100, 3.0}}, 0.8, 3.2));
    // A copy of the table's bytes, taken while it holds the small curve, to compare with after the
    // refusal.
    const eBytes before(checkCurve().block(), checkCurve().block() + checkCurve().blockLength);
    eTunerCurve huge;
    // 32 points at 0, 3, 6 and so on up to 93, far more than the three columns that the table has
    // now.
    for (int i = 0; i < 32; ++i)
        huge.emplace(i * 3.0, 1.0);
    // Other tables take the room that the curve would need.
    for (eMapTable& table : theMemoryMap->tables)
        if (&table != &checkCurve() && getFreeTableSpace() > 0)
            setTableShape(table, 32, table.height() > 0 ? 32 : 0, table.getUserName());
    // Makes sure that the other tables really used up the space; otherwise the refusal below would
    // prove nothing about lack of room.
    ASSERT_LT(getFreeTableSpace(), 64);
    ASSERT_FALSE(throttle.checkSignal.setExpectedVoltageCurve(huge, 0.8, 3.2));
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre("Not enough free table memory for Check signal Expected voltage."));
    EXPECT_TRUE(throttle.checkSignal.lackedRoom());
    EXPECT_EQ(eBytes(checkCurve().block(), checkCurve().block() + checkCurve().blockLength), before);
}

TEST_F(TunerParams, NameOutputsAndEncodeOverrides)
{
    eTunerThrottleParams throttle{0, "throttles0", "tps0", "tps1"};
    const struct
    {
        int output;
        bool valid, duplicated, s65;
    } outputs[] = {
        {133, false, true, false}, {52, true, false, false}, {101, true, false, true}, {0, false, false, false}};
    for (const auto& row : outputs)
    {
        // Only the image is written, and the same throttle object answers for every row, so it
        // must read the output afresh on each call.
        field("dbw/throttles0", "output").setRawValue(base("dbw/throttles0"), row.output);
        EXPECT_EQ(throttle.isOutputValid(), row.valid) << row.output;
        EXPECT_EQ(throttle.isOutputDuplicated(), row.duplicated) << row.output;
        EXPECT_EQ(throttle.isS65Output(), row.s65) << row.output;
    }

    // Recording starts here, so the list holds just the four overrides below, in the order they
    // were sent.
    recordOverrides();
    ASSERT_TRUE(throttle.sendTargetOverride(1000, true, true));
    ASSERT_TRUE(throttle.sendDcOverride(overrideTenths(-12.5), true));
    ASSERT_TRUE(throttle.setLimpOverride());
    ASSERT_TRUE(throttle.clearOverride());
    // Numbers go high byte first. The target 1000 is 03 E8 in value B; the duty -12.5 becomes -125
    // tenths, which is FF 83 in value A. Clearing puts FF in the throttle's place.
    EXPECT_THAT(overrides, testing::ElementsAre(hexBytes("00 0E 00 00 03 E8"), hexBytes("00 01 FF 83 00 00"),
                                                hexBytes("00 10 00 00 00 00"), hexBytes("FF 00 00 00 00 00")));
    EXPECT_TRUE(field("dbw/throttles0", "invertMotor").getBool(base("dbw/throttles0")));
    EXPECT_TRUE(deviceHoldsImage()) << "invertMotor travels with the duty override";
}

TEST_F(TunerParams, ResettingTheThrottleKeepsItsOutput)
{
    eTunerThrottleParams throttle{0, "throttles0", "tps0", "tps1"};
    field("dbw/throttles0", "output").setRawValue(base("dbw/throttles0"), 52);
    // Three above the default, whatever that is, so the reset has something to undo.
    field("dbw/throttles0", "deadband")
        .setRawValue(base("dbw/throttles0"), field("dbw/throttles0", "deadband").defaultRaw + 3);
    field("sensors/tps0", "main0PercVoltage").setScaledValue(base("sensors/tps0"), 0.7);
    ASSERT_TRUE(sendAllDataToQARNO());

    ASSERT_TRUE(throttle.resetDbwSettings());
    EXPECT_EQ(throttle.outputValue(), 52);
    EXPECT_EQ(field("dbw/throttles0", "deadband").getRawValue(base("dbw/throttles0")),
              field("dbw/throttles0", "deadband").defaultRaw);
    // This voltage belongs to sensors/tps0, so the reset reaches the sensor's settings as well as
    // the throttle's.
    EXPECT_NE(throttle.main0PercVoltage(), 0.7);
    EXPECT_TRUE(deviceHoldsImage());
}
