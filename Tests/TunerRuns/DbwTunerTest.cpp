/*
 * Runs the tuner controller without its dialog, against the simulated unit and a recording view,
 * and checks both the result and what is left behind. Constructing a controller checks the
 * configuration, onStartButton() begins a run, and each log frame followed by a session tick moves
 * it on. State 1 is success and state 2 a failed or aborted run. The tests then apply, cancel or
 * destroy the controller and compare the working image, the unit's copy, the undo history and the
 * backup project, which all of them share through globals.
 */
#include "Model/Image/Upload.h"
#include "Model/Tables/TableBlocks.h"

#include "Model/Tables/MapTable.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/LinkCuts.h"
#include "TunerRuns/DbwRun.h"
#include <wx/filefn.h>

#include <gmock/gmock.h>

using testing::HasSubstr;

namespace
{
// Adds nothing to the run fixture; it names the suite and is the base of the two fixtures below.
class DbwTuner : public eDbwRunTest
{
};
} // namespace

TEST_F(DbwTuner, CalibratesTheSimulatedThrottle)
{
    // Serves twice below: as the count before the run, and as the index of the step that the run
    // adds.
    const int steps = theUndoHistory->count();
    eDbwTunerController tuner{view};
    ASSERT_EQ(tuner.state(), 0) << view.log;
    // The index of the throttle whose values the unit streams; constructing the controller is
    // enough to select the first one.
    EXPECT_EQ(throttle().streamed(), 0);
    tuner.onStartButton();
    const int frames = runToEnd(tuner);
    ASSERT_EQ(tuner.state(), 1) << view.log << "\nafter " << frames << " frames";

    EXPECT_THAT(view.log, HasSubstr("Calibration SUCCESSFUL"));
    EXPECT_THAT(view.log, HasSubstr("kP: 5.093    kI: 20.372    kD: 0.849"));
    EXPECT_THAT(view.log, HasSubstr("Invert motor: No"));
    EXPECT_EQ(view.info, "Calibration SUCCESSFUL");
    EXPECT_TRUE(view.buttons.applyEnabled);

    const eTunerThrottleParams& calibrated = tuner.currentThrottle();
    // The log rounds to three decimals and the field stores a scaled raw value, so the two are
    // compared within 1/256, about 0.004.
    EXPECT_NEAR(field("dbw/throttles0", "kPAboveLimp").getScaledValue(base("dbw/throttles0")), 5.093, 1 / 256.0);
    EXPECT_NEAR(field("dbw/throttles0", "kIBelowLimp").getScaledValue(base("dbw/throttles0")), 20.372, 1 / 256.0);
    EXPECT_NEAR(field("dbw/throttles0", "kDBelowLimp").getScaledValue(base("dbw/throttles0")), 0.849, 1 / 256.0);
    EXPECT_DOUBLE_EQ(calibrated.checkSignal.checkErrorTolerance(), 10.0);
    EXPECT_EQ(calibrated.checkSignal.table().width(), 2) << "a linear check signal is two points";
    EXPECT_NEAR(calibrated.main0PercVoltage(), 0.5, 0.01);
    EXPECT_NEAR(calibrated.main100PercVoltage(), 4.5, 0.01);
    // The limp position lies a fifth of the way from closed to open: 0.5 + 4.0 * 0.2 = 1.3 V.
    EXPECT_NEAR(calibrated.limpVoltage(), 0.5 + 4.0 * 0.2, 0.01);

    tuner.onApply();
    EXPECT_TRUE(view.closed);
    EXPECT_TRUE(deviceHoldsImage());
    // However many fields and tables the run wrote, the user gets a single step to undo.
    ASSERT_EQ(theUndoHistory->count(), steps + 1);
    EXPECT_EQ(theUndoHistory->stepName(steps), "DBW tuner - DBW1");
}

namespace
{
// The user's own tables and settings, which a run that does not end well must leave as they were.
class DbwTunerRollback : public DbwTuner
{
protected:
    // Fills the configuration with values that a default or a calibration would hardly produce, so
    // that a setting that is not put back shows up as a difference.
    DbwTunerRollback()
    {
        // Three points with uneven bins, a shape unlike the two-point line that a run makes of a
        // linear check signal. The loop writes the cells 3000, 2100 and 1200.
        EXPECT_TRUE(setTableShape(tableAt("sensors/tps1/checkExpectedVoltage"), 3, 0, "hand"));
        tableAt("sensors/tps1/checkExpectedVoltage").xAxis().setRawBin(1, 400);
        tableAt("sensors/tps1/checkExpectedVoltage").xAxis().setRawBin(2, 1000);
        for (int column = 0; column < 3; ++column)
            tableAt("sensors/tps1/checkExpectedVoltage").setRawCell(column, 0, 3000 - 900 * column);
        for (int column = 0; column < tableAt("dbw/throttles1/springBaseDc").width(); ++column)
        {
            // Gives each column its own value: -333, -222, -111 and so on here, and 0, 50, 100 for
            // the friction.
            tableAt("dbw/throttles1/springBaseDc").setRawCell(column, 0, -333 + 111 * column);
            tableAt("dbw/throttles1/frictionCorrection").setRawCell(column, 0, 50 * column);
        }
        field("dbw/throttles0", "kPAboveLimp").setScaledValue(base("dbw/throttles0"), 3.0);
        field("sensors/tps0", "main0PercVoltage").setScaledValue(base("sensors/tps0"), 0.61);
        // The unit must hold the same settings before a run starts, as deviceHoldsImage() compares
        // it with the image afterwards.
        EXPECT_TRUE(sendAllDataToQARNO());
        // A named project lets the tests see that the path does not stay on the temporary backup.
        theMemoryMap->setProjectPath(tempPath("mine.vellix"));
        // Copied last, so that it includes every edit above.
        before = theMemoryMap->workingImage;
    }

    // The full state that a failed or cancelled run must leave: image, unit, throttle override,
    // backup file, project path and kept runs. It also holds while the controller still exists, so
    // restoring may not wait for its destructor.
    void expectAsBefore(const eDbwTunerController& tuner)
    {
        EXPECT_TRUE(theMemoryMap->workingImage.bytes == before.bytes) << "the image is as before the run";
        EXPECT_EQ(tableAt("sensors/tps1/checkExpectedVoltage").width(), 3);
        // The last cell as the fixture wrote it: 3000 - 900 * 2.
        EXPECT_EQ(tableAt("sensors/tps1/checkExpectedVoltage").getRawCell(2, 0), 1200);
        EXPECT_TRUE(deviceHoldsImage());
        EXPECT_EQ(throttle().override(0).mode, 0) << "the override is cleared";
        EXPECT_FALSE(wxFileExists(eDbwTunerController::backupPath(0))) << "no temporary project is left";
        EXPECT_EQ(theMemoryMap->getProjectPath(), tempPath("mine.vellix"));
        EXPECT_EQ(tuner.keptRuns(), 0u);
    }

    eConfigImage before;
};
} // namespace

// Runs one table of failures through the same steps: reset, start, disturb, run to the end,
// compare. Some rows alter the simulated throttle beforehand, others step in when the run reaches
// a given state.
TEST_F(DbwTunerRollback, EachWayARunEndsBadlyPutsTheUsersSettingsBack)
{
    const int steps = theUndoHistory->count();
    // The offset of the gains above limp, which a test may have the unit refuse to take.
    const size_t gainsOffset = variableAt("dbw/throttles0").offset + field("dbw/throttles0", "kPAboveLimp").offset;
    // Once: the acknowledgement of that one packet is lost.
    bool refused = false;
    // Walks the blocks of a write packet, each a 16-bit offset, a 16-bit count and that many
    // bytes, and refuses the packet if a block covers the gain. A block at offset 100 with count
    // 20 covers 100 to 119, so a gain at 119 matches and one at 120 does not. Once `refused` is
    // set the loop no longer starts, so the writes that restore the settings go through.
    const auto writesGains = [gainsOffset, &refused](eItem item, eByteSpan payload) {
        for (eByteReader in{payload}; !refused && item == eItem::writeImage && !in.atEnd();)
        {
            const size_t offset = in.u16();
            const size_t count = in.u16();
            in.skip(count);
            // A header cut short by the end of the payload yields no usable offset or count, so
            // overran() is tested before the range.
            if (!in.overran() && offset <= gainsOffset && gainsOffset < offset + count)
                return refused = true;
        }
        return false;
    };

    // One way to end a run badly. An empty `unit` leaves the simulation at its defaults, and
    // `says` is a piece of text that the log must contain.
    struct eCase
    {
        const char* name;
        std::function<void(eUnitThrottle&)> unit; // How the unit's throttle differs.
        int atState;                              // When `during` happens; 0 for never.
        std::function<void(eDbwTunerController&)> during;
        int endState;
        const char* says;
    };
    // Only the engine row ends in state 6; the others end in state 2, whether the user or a failed
    // check stopped them.
    const eCase cases[] = {
        {"the engine starts",
         {},
         32,
         [this](eDbwTunerController&) { throttle().engineRunning = true; },
         6,
         "Stop the engine during the calibration!"},
        {"ABORT", {}, 34, [](eDbwTunerController& tuner) { tuner.onStartButton(); }, 2, "ABORTED"},
        {"Escape", {}, 43, [](eDbwTunerController& tuner) { tuner.onEscapeKey(); }, 2, "ABORTED"},
        {"a stuck throttle",
         [](eUnitThrottle& unit) { unit.mechanics[0].stuck = true; },
         0,
         {},
         2,
         "Both Main signal and Check signal voltages do not change enough"},
        {"a main signal near ground",
         [](eUnitThrottle& unit) { unit.mechanics[0].mainClosedVolts = 0.08; },
         0,
         {},
         2,
         "Min voltage (0.081V) of main sensor is less than 0.100V"},
        {"no oscillation",
         [](eUnitThrottle& unit) { unit.mechanics[0].oscillationAmplitude = 0; },
         0,
         {},
         2,
         "The throttle did not oscillate"},
        {"the gains are not acknowledged",
         {},
         44,
         [&](eDbwTunerController&) { device()->refuses = writesGains; },
         2,
         "The unit did not acknowledge the controller gains"},
    };
    for (const eCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // Rows share the fixture, so the view and the simulated throttle start afresh; otherwise a
        // stuck throttle or a running engine would carry over to the next row.
        view = {};
        throttle() = eUnitThrottle{};
        if (row.unit)
            row.unit(throttle());
        {
            // The inner block destroys the controller before the last check, which shows that its
            // destructor writes nothing more to the image or the unit.
            eDbwTunerController tuner{view};
            // Read after construction, since the constructor is what fills the view's setup.
            const eCheckPoints userCurve = view.setup.checkCurve;
            tuner.onStartButton();
            // Emptied so that the curve comparison below can pass only if the controller shows the
            // setup again after restoring it.
            view.setup = {};
            // Rows with state 0 leave `during` empty, and calling an empty std::function throws,
            // so it is called only for rows that name a state.
            if (row.atState != 0)
            {
                // Also stops when the run ends early, so that a missed state fails at the next
                // line with the log instead of using up all the frames.
                run(tuner, [&] { return tuner.state() == row.atState || !tuner.isCalibrating(); });
                ASSERT_EQ(tuner.state(), row.atState) << view.log;
                row.during(tuner);
            }
            runToEnd(tuner);
            // The hook refers to a local variable of this test, so it must not stay on the device
            // after the test.
            device()->refuses = {};
            EXPECT_EQ(tuner.state(), row.endState) << view.log;
            EXPECT_THAT(view.log, HasSubstr(row.says));
            EXPECT_THAT(view.log, testing::Not(HasSubstr("SUCCESSFUL")));
            expectAsBefore(tuner);
            EXPECT_EQ(view.setup.checkCurve, userCurve) << "the chart shows the curve that is back";
            EXPECT_EQ(theUndoHistory->count(), steps) << "the run took back its own step";
        }
        // Stopped only after the controller is gone, so the engine row was restored while the
        // engine was still running.
        throttle().engineRunning = false;
        EXPECT_TRUE(deviceHoldsImage()) << "and closing changed nothing";
    }
}

// Here the controller cannot write its restored settings to the unit, because the link is down
// when it closes. The unit and the screen must agree again once the client has reconnected.
TEST_F(DbwTunerRollback, ALinkThatDiesDuringARunLeavesTheUnitAsTheScreenShowsItOnceItIsBack)
{
    // Each way of cutting the link at another moment: while the throttle moves, or when the gains are about to go.
    const int atStates[] = {32, 44, 32};
    // The two arrays are read in parallel, so `atStates` needs an entry for each element of
    // `linkCuts`.
    for (size_t cut = 0; cut < std::size(linkCuts); ++cut)
    {
        const eLinkCut& link = linkCuts[cut];
        const int atState = atStates[cut];
        SCOPED_TRACE(testing::Message() << link.name << " at state " << atState);
        view = {};
        throttle() = eUnitThrottle{};
        {
            eDbwTunerController tuner{view};
            tuner.onStartButton();
            run(tuner, [&] { return tuner.state() == atState || !tuner.isCalibrating(); });
            ASSERT_EQ(tuner.state(), atState) << view.log;
            link.cut(*simulator);
            // The client needs some time to notice the cut; ticking the session before that would
            // not exercise the lost link.
            ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
            // Allows a few ticks for the tuner to close rather than demanding it on the first one.
            for (int tick = 0; tick < 5 && !view.closed; ++tick)
                tuner.session().tick();
            EXPECT_TRUE(view.closed);
        }
        // Taken before the link is mended, so that messages from reconnecting cannot mix with
        // those of the loss.
        const std::vector<std::string> told = prompter.takeMessages();
        EXPECT_THAT(told, testing::Contains(HasSubstr("Lost connection with the device.")));

        link.mend(*simulator);
        prompter.choices = {1}; // Should the configurations differ: send the one on the screen.
        ASSERT_TRUE(connectClient());
        theCommManager->tick();
        EXPECT_TRUE(deviceHoldsImage()) << "the unit holds what the screen shows";
        EXPECT_EQ(throttle().override(0).mode, 0) << "nothing drives the throttle";
        EXPECT_FALSE(wxFileExists(eDbwTunerController::backupPath(0))) << "no temporary project is left";
        // The prepared choice may not have been asked for; left in place, it could answer a prompt
        // in the next round.
        prompter.choices.clear();
        prompter.takeMessages();
    }
}

// Success alone does not make the result final: the backup project stays on disk until the user
// decides, and Cancel restores everything just as a failure does.
TEST_F(DbwTunerRollback, CancelAfterSuccessTakesTheRunBack)
{
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    runToEnd(tuner);
    ASSERT_EQ(tuner.state(), 1) << view.log;
    ASSERT_TRUE(wxFileExists(eDbwTunerController::backupPath(0)));
    tuner.onCancel();
    EXPECT_TRUE(view.closed);
    expectAsBefore(tuner);
}

TEST_F(DbwTuner, FindsAReversedMotor)
{
    // Set on the simulated throttle and not in the configuration, so the run has to find the
    // direction from how the throttle moves.
    throttle().mechanics[0].motorWiredReversed = true;
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    runToEnd(tuner);
    ASSERT_EQ(tuner.state(), 1) << view.log;
    EXPECT_THAT(view.log, HasSubstr("Invert motor: Yes"));
    EXPECT_TRUE(field("dbw/throttles0", "invertMotor").getBool(base("dbw/throttles0")));
    EXPECT_TRUE(deviceHoldsImage());
}

namespace
{
// Both throttles on S65 modules; the other one's tolerance and the pedal's translation set by hand.
class DbwTunerS65 : public DbwTuner
{
protected:
    // Marks the settings that a run touches only for its duration or not at all, then records them
    // for expectOthersAsBefore().
    DbwTunerS65()
    {
        for (const char* dbw : {"dbw/throttles0", "dbw/throttles1"})
            field(dbw, "output").setRawValue(base(dbw), eTunerThrottleParams::s65Output);
        field("sensors/tps0", "mainInput").setRawValue(base("sensors/tps0"), eTunerSensorParams::s65CanInput);
        field("sensors/tps1", "checkErrorTolerance").setScaledValue(base("sensors/tps1"), 321.0);
        const eMapItem& clutch = *variableAt("dbw/bmwS65").getStruct()->findField("clutchOutput");
        clutch.setRawValue(base("dbw/bmwS65"), 1);
        // Any value other than 0 serves, because the run is expected to clear this cell while it
        // lasts.
        translation().setRawCell(3, 1, 222);
        EXPECT_TRUE(sendAllDataToQARNO());
        // Copies the table's whole block and not just the marked cell, so a change to any other
        // cell is caught too.
        translationBefore.assign(translation().block(), translation().block() + translation().blockLength);
    }

    static eMapTable& translation() { return tableAt("dbw/acceleratorTranslation/base1"); }

    // Runs to the power cycle, which the user makes.
    void runThroughPowerCycle(eDbwTunerController& tuner)
    {
        tuner.onStartButton();
        // The run waits in state 124 for the power cycle. Stopping there lets the test act as the
        // user who switches the supply.
        run(tuner, [&] { return tuner.state() == 124 || !tuner.isCalibrating(); });
        // A failing ASSERT returns from this helper only; the calling test goes on, and its own
        // state check then reports the log.
        ASSERT_EQ(tuner.state(), 124) << view.log;
        EXPECT_THAT(prompter.takeMessages(), testing::Contains(HasSubstr("Switch OFF and ON power supply")));
        EXPECT_EQ(translation().getRawCell(3, 1), 0) << "the pedal does not move the throttle during the run";
        device()->setPowered(false);
        // Both transitions are awaited, off and then on, so that the cycle is not over before the
        // client has seen the link go down.
        ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
        // Gives the controller a tick while the link is down, which it must take as part of the
        // power cycle and not as a lost connection.
        tuner.session().tick();
        device()->setPowered(true);
        ASSERT_TRUE(tickUntil([] { return theCommManager->isConnected(); }));
    }

    void expectOthersAsBefore()
    {
        // Reads the working image; deviceHoldsImage() below extends the result to the unit.
        EXPECT_DOUBLE_EQ(field("sensors/tps1", "checkErrorTolerance").getScaledValue(base("sensors/tps1")), 321.0);
        EXPECT_EQ(eBytes(translation().block(), translation().block() + translation().blockLength), translationBefore);
        EXPECT_TRUE(deviceHoldsImage());
    }

    eBytes translationBefore;
};
} // namespace

// The controller is kept across the disconnection and carries on with the same run after the unit
// is back.
TEST_F(DbwTunerS65, IsCalibratedAcrossAPowerCycleAndLeavesTheOtherThrottleAndThePedalAsTheyWere)
{
    eDbwTunerController tuner{view};
    ASSERT_EQ(tuner.state(), 0) << view.log;
    runThroughPowerCycle(tuner);
    runToEnd(tuner);
    ASSERT_EQ(tuner.state(), 1) << view.log;
    EXPECT_THAT(view.log, HasSubstr("Make permanent successfull"));
    EXPECT_DOUBLE_EQ(tuner.currentThrottle().checkSignal.checkErrorTolerance(), 10.0);
    expectOthersAsBefore();
}

TEST_F(DbwTunerS65, AModuleErrorAfterThePowerCycleRestoresTheBackup)
{
    const wxString before = tempPath("mine.vellix");
    theMemoryMap->setProjectPath(before);
    // Noted before the run because calibrating changes it; a successful run leaves 10.0.
    const double tolerance = field("sensors/tps0", "checkErrorTolerance").getScaledValue(base("sensors/tps0"));
    eDbwTunerController tuner{view};
    runThroughPowerCycle(tuner);
    // Raised only after the power cycle, so the failure comes late, when the unit has already
    // restarted with the run's settings.
    throttle().s65Status = 0x04; // the first module's general error
    runToEnd(tuner);
    EXPECT_EQ(tuner.state(), 2) << view.log;
    EXPECT_THAT(view.log, HasSubstr("'General error' received from the S65 DBW module."));
    EXPECT_DOUBLE_EQ(field("sensors/tps0", "checkErrorTolerance").getScaledValue(base("sensors/tps0")), tolerance);
    EXPECT_EQ(theMemoryMap->getProjectPath(), before);
    EXPECT_FALSE(wxFileExists(eDbwTunerController::backupPath(0)));
    expectOthersAsBefore();
}

TEST_F(DbwTunerS65, APowerCycleThatNeverEndsClosesTheTunerAfter750Ticks)
{
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    run(tuner, [&] { return tuner.state() == 124 || !tuner.isCalibrating(); });
    ASSERT_EQ(tuner.state(), 124) << view.log;
    // Drops the request to switch the supply, so that the check for no messages below concerns the
    // waiting time alone.
    prompter.takeMessages();
    device()->setPowered(false);
    ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
    // Starts at 1 and so makes one tick fewer than the limit: 749 for a limit of 750. The single
    // tick after the checks is the one that must close the tuner.
    for (int tick = 1; tick < eDbwTunerController::timerTicksForPowerCycle; ++tick)
        tuner.session().tick();
    EXPECT_FALSE(view.closed) << "no lost-link message while the power cycle is awaited";
    EXPECT_TRUE(prompter.messages.empty());
    tuner.session().tick();
    EXPECT_TRUE(view.closed);
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre("Timeout while waiting for the power cycle of the VELLIX. Tuner will be closed."));
}

TEST_F(DbwTuner, WaitsForTheEngineToStopAndSaysWhatTheConfigurationLacks)
{
    {
        // This controller is gone before the configuration is changed below, so the second one
        // starts with its own check.
        eDbwTunerController tuner{view};
        // Changed after construction, so the controller has to learn it from the frames; ten are
        // allowed for each change of state.
        throttle().engineRunning = true;
        run(
            tuner, [&] { return tuner.state() == 5; }, 10);
        EXPECT_EQ(view.info, "STOP the engine!");
        EXPECT_FALSE(view.buttons.startEnabled);
        throttle().engineRunning = false;
        run(
            tuner, [&] { return tuner.state() == 0; }, 10);
        EXPECT_EQ(view.info, "Press the START button to begin the calibration process...");
        EXPECT_TRUE(view.buttons.startEnabled);
    }

    // One fault of each kind: an input that is not set, and an output that the configuration
    // already uses elsewhere.
    field("sensors/tps0", "checkInput").setRawValue(base("sensors/tps0"), 0);
    field("dbw/throttles0", "output").setRawValue(base("dbw/throttles0"), 0x85);
    // Built after the two edits, because the log is expected to list the problems as soon as the
    // constructor returns.
    eDbwTunerController tuner{view};
    EXPECT_EQ(tuner.state(), 3);
    EXPECT_THAT(view.log, HasSubstr("'Sensors / Throttle position 1 sensor / Check signal / Input' - not defined."));
    EXPECT_THAT(view.log, HasSubstr("'DBW / Throttle 1 / Output' - resource is duplicated."));
    EXPECT_FALSE(view.buttons.startEnabled);
    tuner.onStartButton();
    EXPECT_FALSE(tuner.isCalibrating()) << "a disabled START does nothing";
    // The condition is never true, so exactly four frames are fed; live values are shown even
    // though the run cannot start.
    run(
        tuner, [] { return false; }, 4);
    EXPECT_EQ(view.live.checkText, "N/A");
}

// No run is in progress here, yet the tuner closes on a lost link all the same, with exactly one
// message although the session ticks twice.
TEST_F(DbwTuner, ALostLinkClosesTheTuner)
{
    eDbwTunerController tuner{view};
    device()->setPluggedIn(false);
    ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
    tuner.session().tick();
    tuner.session().tick();
    EXPECT_TRUE(view.closed);
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre("Lost connection with the device. Tuner will be closed."));
}

TEST_F(DbwTuner, AfterThrottle1TheUserMayGoOnWithThrottle2)
{
    field("dbw/throttles1", "output").setRawValue(base("dbw/throttles1"), 53);
    ASSERT_TRUE(sendAllDataToQARNO());
    // Queued before the run, since the question comes up inside it and nobody is there to answer.
    prompter.answers.push_back(wxYES);
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    // Ends at the switch to the second throttle, or at state 2 so that a failure does not use up
    // all the frames.
    run(tuner, [&] { return tuner.state() == 2 || tuner.currentThrottle().throttleIndex() == 1; });
    EXPECT_THAT(prompter.takeMessages(), testing::Contains("Do you want to calibrate Throttle 2 now?"));
    EXPECT_EQ(tuner.currentThrottle().throttleIndex(), 1);
    EXPECT_EQ(view.selected, 1);
    // The unit's stream has to follow the choice, or the second run would measure the first
    // throttle.
    EXPECT_EQ(throttle().streamed(), 1);
    EXPECT_EQ(tuner.keptRuns(), 1u) << "the first run's result stays";
}

// A client that handles the stream late gets the blobs of a second or more at once. Those the unit sent before a
// step's override do not count towards the time that the step gives the throttle.
TEST_F(DbwTuner, CalibratesWhenTheClientLagsBehindTheStream)
{
    view = {};
    eDbwTunerController tuner{view};
    tuner.onStartButton();
    constexpr int lag = 30;
    // The bound counts frames, not ticks: at 30 frames a tick, a run that never ends stops after
    // 1334 ticks.
    for (int frames = 0; tuner.isCalibrating() && frames < 40000; frames += lag)
    {
        receiveFrames(lag);
        tuner.session().tick();
    }
    EXPECT_EQ(tuner.state(), 1) << view.log;
    // The same gains as in the run without lag, so the delay may slow the calibration but not
    // alter its result.
    EXPECT_THAT(view.log, HasSubstr("kP: 5.093    kI: 20.372    kD: 0.849"));
}

// A client that stalls now and then: the blobs measured before a duty cycle ramp's last step do not answer it either.
TEST_F(DbwTuner, CalibratesWhenTheClientStallsBehindTheStream)
{
    for (const int stall : {30, 60, 100})
    {
        view = {};
        eDbwTunerController tuner{view};
        tuner.onStartButton();
        for (int tick = 1, frames = 0; tuner.isCalibrating() && frames < 40000; ++tick)
        {
            // Every 40th tick gets the whole stall at once and the others one frame each, so a
            // stall of 30 makes 69 frames in 40 ticks.
            const int count = tick % 40 == 0 ? stall : 1;
            receiveFrames(count);
            frames += count;
            tuner.session().tick();
        }
        EXPECT_EQ(tuner.state(), 1) << "stalls of " << stall << " frames\n" << view.log;
        // A ramp step judged by old measurements could give the wrong motor direction, so this is
        // checked apart from the gains.
        EXPECT_THAT(view.log, HasSubstr("Invert motor: No")) << stall;
        EXPECT_THAT(view.log, HasSubstr("kP: 5.093    kI: 20.372    kD: 0.849")) << stall;
    }
}
