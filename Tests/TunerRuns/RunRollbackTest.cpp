/*
 * Checks that everything a tuner run writes can be taken back, both in the working image and in
 * the connected unit. The fixture sets up hand-made values, uploads them and keeps a copy of the
 * image. Tests then call eTunerRunRollback::begin before anything changes, let runWrites play the
 * run, and compare the state after takeBack with that copy. Undo step counts show that the run
 * adds one step and removes no other.
 */
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Tuners/TunerRunRollback.h"

#include <wx/filefn.h>

#include <gmock/gmock.h>

namespace
{
class RunRollback : public eWindowed<eConnectedTest>
{
protected:
    // The checks here are EXPECT, since the return inside an ASSERT does not compile in a
    // constructor.
    RunRollback()
    {
        // What the user had set by hand: a three-point check curve, a spring table of other cells, a limp voltage.
        EXPECT_TRUE(setTableShape(checkCurve(), 3, 0, "mine"));
        // Raw bins are tenths of a position, so 500 and 1000 stand at 50 and 100. Bin 0 stays as
        // setTableShape left it.
        checkCurve().xAxis().setRawBin(1, 500);
        checkCurve().xAxis().setRawBin(2, 1000);
        // Gives 400, 1400 and 2400; the first test looks for the 2400 in column 2 after the
        // take-back.
        for (int column = 0; column < 3; ++column)
            checkCurve().setRawCell(column, 0, 400 + 1000 * column);
        // Each column gets its own value (-7.5, -6.5 and so on), so cells restored in the wrong
        // place would show up in the image comparison.
        for (int column = 0; column < spring().width(); ++column)
            spring().setCellValue(column, 0, -7.5 + column);
        field("dbw/throttles0", "tpsLimpVoltage").setScaledValue(throttleBase(), 1.234);
        EXPECT_TRUE(sendAllDataToQARNO());
        // Copied only after the upload, so that it describes what the image and the unit both held
        // when the run began.
        before = theMemoryMap->workingImage;
    }

    static eMapTable& checkCurve() { return tableAt("sensors/tps1/checkExpectedVoltage"); }
    static eMapTable& spring() { return tableAt("dbw/throttles1/springBaseDc"); }
    static const eMapItem& field(const wxString& variable, const wxString& id)
    {
        return *variableAt(variable).getStruct()->findField(id);
    }
    // Start of the struct inside the image; a field's accessors find their own place from there.
    static uint8_t* throttleBase() { return theMemoryMap->workingImage.data() + variableAt("dbw/throttles0").offset; }

    // Variables first, then tables. The check curve is listed as a table, but the variable
    // sensors/tps1 is not listed, so a run that changes one of its fields has to name that field
    // through keepAcrossRun.
    static eTunerRunScope scope()
    {
        return {{&variableAt("dbw/throttles0"), &variableAt("sensors/tps0")}, {&checkCurve(), &spring()}};
    }

    // What a run does: tables back to their defaults and a new limp voltage, sent as it goes.
    void runWrites()
    {
        // The image is changed before the packet is put together, so the packet carries the new
        // values.
        ePacketBuilder builder;
        EXPECT_TRUE(checkCurve().resetToDefaults());
        EXPECT_TRUE(spring().resetToDefaults());
        field("dbw/throttles0", "tpsLimpVoltage").setScaledValue(throttleBase(), 2.5);
        prepareWholeTable(builder, checkCurve());
        prepareWholeTable(builder, spring());
        prepareSingleField(builder, field("dbw/throttles0", "tpsLimpVoltage"), variableAt("dbw/throttles0").offset);
        EXPECT_TRUE(deviceLink().sendPacket(builder));
        // Without a real difference here, the later comparisons with the copy would pass even if
        // takeBack did nothing. The ASSERT leaves only this helper, not the calling test.
        ASSERT_NE(theMemoryMap->workingImage.bytes, before.bytes);
    }

    eConfigImage before;
};
} // namespace

TEST_F(RunRollback, TakesBackVariablesAndHandEditedTablesInImageAndUnit)
{
    const int steps = theUndoHistory->count();
    auto rollback = eTunerRunRollback::begin("DBW tuner - DBW1", scope());
    ASSERT_TRUE(rollback);
    EXPECT_EQ(theUndoHistory->count(), steps + 1);
    runWrites();

    EXPECT_TRUE(rollback->takeBack());
    EXPECT_EQ(checkCurve().width(), 3);
    EXPECT_EQ(checkCurve().xAxis().getRawBin(1), 500);
    EXPECT_EQ(checkCurve().getRawCell(2, 0), 2400);
    EXPECT_EQ(checkCurve().getUserName(), "mine");
    EXPECT_DOUBLE_EQ(spring().getCellValue(0, 0), -7.5);
    // Compares the whole image, so a stray change outside the fields checked above is caught too.
    EXPECT_TRUE(theMemoryMap->workingImage.bytes == before.bytes);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(theUndoHistory->count(), steps) << "the run's step is gone, with no redo step left";

    EXPECT_TRUE(rollback->takeBack()) << "a second take-back does nothing";
    EXPECT_EQ(theUndoHistory->count(), steps);
}

TEST_F(RunRollback, TakesBackOnlyItsOwnStep)
{
    auto rollback = eTunerRunRollback::begin("DBW tuner - DBW1", scope());
    ASSERT_TRUE(rollback);
    runWrites();
    // Another change with its own step came after the run's.
    theUndoHistory->push("Edit");
    field("dbw/throttles0", "deadband").setRawValue(throttleBase(), 7);
    // Counted after the push, so it includes the run's step and "Edit". With N steps at first it
    // is N + 2, and takeBack must leave it there, because the run's step is no longer the last
    // one.
    const int steps = theUndoHistory->count();

    EXPECT_TRUE(rollback->takeBack());
    EXPECT_EQ(theUndoHistory->count(), steps) << "the other step stays";
    EXPECT_EQ(theUndoHistory->stepName(steps - 1), "Edit");
    EXPECT_EQ(checkCurve().width(), 3) << "the run's own values are back all the same";
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(RunRollback, AFieldRaisedForTheRunGoesBackOnEveryWayOut)
{
    const eMapItem& tolerance = field("sensors/tps1", "checkErrorTolerance");
    uint8_t* otherSensor = theMemoryMap->workingImage.data() + variableAt("sensors/tps1").offset;
    tolerance.setScaledValue(otherSensor, 123.0);
    ASSERT_TRUE(sendAllDataToQARNO());

    auto rollback = eTunerRunRollback::begin("DBW tuner - DBW1", scope());
    ASSERT_TRUE(rollback);
    // Remembers the value of the moment, 123, so this has to come before the field is raised.
    rollback->keepAcrossRun(tolerance, variableAt("sensors/tps1").offset);
    tolerance.setScaledValue(otherSensor, 5000.0);
    rollback->keepAcrossRun(tolerance, variableAt("sensors/tps1").offset); // raised again: the first value counts
    EXPECT_TRUE(rollback->writeBackKeptFields());
    EXPECT_DOUBLE_EQ(tolerance.getScaledValue(otherSensor), 123.0);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(RunRollback, NoRunWithoutItsBackup)
{
    const int steps = theUndoHistory->count();
    // The folder does not exist, so the backup cannot be written. begin must then return nothing
    // and leave the undo history alone.
    const wxString path = tempPath("no such folder/backup.vellix");
    EXPECT_FALSE(eTunerRunRollback::begin("DBW tuner - DBW1", scope(), path));
    EXPECT_EQ(theUndoHistory->count(), steps);
    EXPECT_FALSE(prompter.takeMessages().empty()) << "the user is told why";
}

TEST_F(RunRollback, ABackupRestoresTheImageAndKeepsTheUsersProject)
{
    // Set before begin, so that saving or loading the backup would be noticed if it put its own
    // path in place of the user's.
    theMemoryMap->setProjectPath(tempPath("mine.vellix"));
    const wxString backup = tempPath("tempProject_DBW_Tuner_0.vellix");
    auto rollback = eTunerRunRollback::begin("DBW tuner - DBW1", scope(), backup);
    ASSERT_TRUE(rollback);
    ASSERT_TRUE(wxFileExists(backup));
    EXPECT_EQ(theMemoryMap->getProjectPath(), tempPath("mine.vellix")) << "the backup is saved as a copy";
    runWrites();

    EXPECT_TRUE(rollback->takeBack(true));
    EXPECT_EQ(theMemoryMap->getProjectPath(), tempPath("mine.vellix"));
    EXPECT_EQ(checkCurve().width(), 3);
    EXPECT_TRUE(deviceHoldsImage());
    rollback->deleteBackup();
    EXPECT_FALSE(wxFileExists(backup));
}

TEST_F(RunRollback, ABackupThatCannotBeLoadedIsKept)
{
    const wxString backup = tempPath("tempProject_DBW_Tuner_0.vellix");
    auto rollback = eTunerRunRollback::begin("DBW tuner - DBW1", scope(), backup);
    ASSERT_TRUE(rollback);
    // Overwrites the backup after begin has written it; the test relies on the bare name meaning
    // the same file as tempPath gives.
    writeFile("tempProject_DBW_Tuner_0.vellix", std::string_view{"damaged"});

    EXPECT_FALSE(rollback->takeBack(true));
    EXPECT_THAT(prompter.takeMessages(),
                testing::Contains(testing::HasSubstr("Problem with restoring project saved before calibration")));
    rollback->deleteBackup();
    EXPECT_TRUE(wxFileExists(backup)) << "the user may still want it";
}
