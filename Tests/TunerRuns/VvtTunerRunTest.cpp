/*
 * Drives whole calibrations against the simulated unit. Received frames pass through the session
 * to the tuner, which moves from state to state and writes its results to the image and the unit.
 * The tests then compare the view, the image bytes, the unit and the undo history. A finished run
 * leaves one undo step until it is cancelled; an unfinished one must leave the bytes as they were
 * and the camshaft released. Tests that loop reset the view and the simulated unit themselves, as
 * the fixture is set up once per test.
 */
#include "Simulator/TriggerScope.h"
#include "Support/LinkCuts.h"
#include "TunerRuns/VvtRun.h"

using testing::HasSubstr;

TEST_F(VvtTunerRun, TheRelayRuleGivesTheGainsOfTheOscillationAndTheUnitHoldsThem)
{
    eVVTTunerCalibration tuner{view};
    EXPECT_EQ(camshafts().streamedCamshaft(), 0u);
    receive(tuner, 4);
    // The first frames must have brought the tuner to Initial before start() is called.
    ASSERT_EQ(tuner.state(), eVvtState::Initial) << view.log;
    tuner.start(eVvtPidAlgorithm::relay);
    EXPECT_EQ(view.buttons.startLabel, eStartLabel::abort);
    EXPECT_FALSE(view.camshaftChoice);
    runToEnd(tuner);

    ASSERT_EQ(tuner.state(), eVvtState::Done) << view.log;
    EXPECT_EQ(view.instruction, "Calibration SUCCESSFUL");
    EXPECT_THAT(view.log, HasSubstr("Configure 'Initial teeth angles' SUCCESSFUL: Intake Camshaft 1: 4 teeth"));
    EXPECT_THAT(view.log, HasSubstr("Camshaft position at LOW duty cycle:\t10.0\t[°ADV]"));
    EXPECT_THAT(view.log, HasSubstr("Camshaft position at HIGH duty cycle:\t50.0\t[°ADV]"));
    EXPECT_THAT(view.log, HasSubstr("NEW Steady state duty cycle: 40.0 [%]"));
    EXPECT_THAT(view.log, HasSubstr("Control direction: Normal"));
    EXPECT_THAT(view.log, HasSubstr("PID settings   kP: 3.260    kI: 0.326    kD: 0.136"));
    // The raw gains are thousandths with the rest cut off, while the log rounds: a kP between
    // 3.2595 and 3.260 is logged as 3.260 and stored as 3259. That is why each raw value is one
    // below its logged digits.
    EXPECT_EQ(gains(), (std::array<int32_t, 3>{3259, 325, 135}));
    EXPECT_EQ(field("solenoid", "steadyStateDC").raw(), 400);
    EXPECT_EQ(field("solenoid", "ctrlDirection").raw(), 0);
    EXPECT_EQ(field("position", "teethCount").raw(), 4);
    // Tenths of a degree: the 10.0 and 50.0 degrees logged for the low and high duty cycle.
    EXPECT_EQ(view.positionRange, (std::pair{100, 500}));
    EXPECT_EQ(camshafts().camshaft(0).mode, eUnitVvt::eMode::Released) << "The unit has its control back.";
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_EQ(theUndoHistory->count(), 1);
    EXPECT_EQ(theUndoHistory->stepName(0), "VVT tuner - Cam1");
    EXPECT_TRUE(view.buttons.applyEnabled);
    EXPECT_TRUE(view.camshaftChoice);

    // Cancel takes back even a finished run.
    tuner.onCancel();
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(timingBytes(), handEdited);
    EXPECT_TRUE(deviceHoldsImage());
    // The cancelled run no longer counts as kept, and its bytes are gone from the image and from
    // the unit.
    EXPECT_EQ(tuner.keptRuns(), 0u);
}

TEST_F(VvtTunerRun, TheAmigoRuleGivesTheGainsOfTheStepResponseAndTwoRunsKeepTwoSteps)
{
    // The step response has to be set before the run, since the gains expected below follow from
    // these two times.
    camshafts().stepDeadTime = 100;
    camshafts().stepTimeConstant = 200;
    {
        eVVTTunerCalibration tuner{view};
        receive(tuner, 4);
        // The second run starts from Done with the first run's gains already stored, and must
        // still find the same values.
        for (int run = 0; run < 2; ++run)
        {
            tuner.start(eVvtPidAlgorithm::amigo);
            runToEnd(tuner);
            ASSERT_EQ(tuner.state(), eVvtState::Done) << view.log;
            EXPECT_THAT(view.log, HasSubstr("PID settings   kP: 0.400    kI: 0.156    kD: 0.009"));
            EXPECT_EQ(gains(), (std::array<int32_t, 3>{400, 155, 9}));
            EXPECT_EQ(field("solenoid", "steadyStateDC").raw(), 400);
            EXPECT_TRUE(deviceHoldsImage());
        }
        tuner.onApply();
        EXPECT_EQ(tuner.keptRuns(), 2u);
    }
    // Counted after the tuner is gone: its destructor must not take back runs that were applied.
    ASSERT_EQ(theUndoHistory->count(), 2);
    EXPECT_EQ(theUndoHistory->stepName(0), "VVT tuner - Cam1");
    EXPECT_EQ(theUndoHistory->stepName(1), "VVT tuner - Cam1");
    EXPECT_EQ(gains(), (std::array<int32_t, 3>{400, 155, 9})) << "Apply keeps what the runs wrote.";
}

TEST_F(VvtTunerRun, EveryRunThatDoesNotFinishLeavesTheCamshaftAsItWas)
{
    // One way to end a run early. `run` takes over right after start() and must bring the tuner to
    // `state`; `logged` is a fragment that the log must hold by then.
    struct eCase
    {
        const char* name;
        std::function<void(eVVTTunerCalibration&)> run;
        eVvtState state;
        const char* logged;
    };
    // Advances in steps of two frames, 200 at most, so that a short state is less easily passed
    // over. It also stops when the run ends, and the assertion then shows the log. That assertion
    // leaves this lambda alone, not the test.
    const auto runUntil = [this](eVVTTunerCalibration& tuner, eVvtState state) {
        for (int i = 0; i < 100 && tuner.state() != state && tuner.isRunning(); ++i)
            receive(tuner, 2);
        ASSERT_EQ(tuner.state(), state) << view.log;
    };
    const eCase cases[] = {
        {"299 RPM while the camshaft holds its minimum duty",
         [&](eVVTTunerCalibration& tuner) {
             runUntil(tuner, eVvtState::HoldingMinimumDuty);
             camshafts().engineSpeed = 299;
             receive(tuner, 4);
         },
         eVvtState::StartEngineFromAborted, "Start the engine during the calibration!"},
        {"the control not active",
         [&](eVVTTunerCalibration& tuner) {
             runUntil(tuner, eVvtState::Ramping);
             // As a signed byte 0x81 is -127. The set top bit marks the control as not active, and
             // the rest of the value gives the reason.
             camshafts().status = 0x81;
             receive(tuner, 4);
             EXPECT_EQ(view.instruction, "Press the START button to begin the calibration process...")
                 << "The engine runs, so START AGAIN is offered at once.";
         },
         // -127 is no reason that the description names.
         eVvtState::Aborted, "VVT not active: \r\nCheck the configuration."},
        {"ABORT during the relay test",
         [&](eVVTTunerCalibration& tuner) {
             runUntil(tuner, eVvtState::RelayTest);
             tuner.abortCalibration();
         },
         eVvtState::Aborted, "ABORTED"},
        {"Escape during the ramp",
         [&](eVVTTunerCalibration& tuner) {
             runUntil(tuner, eVvtState::Ramping);
             tuner.onEscapeKey();
             // During a run Escape aborts the calibration but leaves the dialog open.
             EXPECT_FALSE(view.closed);
         },
         eVvtState::Aborted, "ABORTED"},
        {"a range of 9.9 degrees",
         [&](eVVTTunerCalibration& tuner) {
             // The low stop is at 100, so 199 leaves a range of 99 tenths, the 9.9 degrees of the
             // case's name.
             camshafts().advancedStop = 199;
             runToEnd(tuner);
         },
         eVvtState::Aborted, "Too low position range. Check the setup and restart calibration."},
        {"three ramps without a result",
         [&](eVVTTunerCalibration& tuner) {
             // The camshaft is held even at the minimum duty: it never moves.
             camshafts().holdingDuty = 100;
             camshafts().advancedStop = 100;
             // The ramp is tried three times, which needs more than the default 800 frames.
             runToEnd(tuner, 2000);
         },
         // Each restart analyses the trigger wheel again and clears the log: only the end shows.
         eVvtState::Aborted, "(has value 'None')\n\r\nABORTED\r\n"},
        {"no camshaft signal in the capture",
         [&](eVVTTunerCalibration& tuner) {
             device()->feature<eTriggerScope>().camTeeth[1].clear();
             runToEnd(tuner);
         },
         eVvtState::Aborted, "Can't get scope from device!"},
        {"the unit refuses the gains",
         [&](eVVTTunerCalibration& tuner) {
             runUntil(tuner, eVvtState::RelayTest);
             // Refuses one image write and accepts those after it. std::exchange returns the old
             // flag, so the first writeImage sees false and is refused; other items stop at the &&
             // and leave the flag alone. It is installed once the relay test runs, as an earlier
             // image write would use up the refusal. Later writes must pass so that the old bytes
             // can be put back on the unit.
             device()->refuses = [refused = false](eItem item, eByteSpan) mutable {
                 return item == eItem::writeImage && !std::exchange(refused, true);
             };
             runToEnd(tuner);
         },
         eVvtState::Aborted, "The device did not acknowledge the PID gains."},
    };
    for (const eCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty view, a fresh camshaft simulation and a full set of cam
        // teeth, because the cases change the simulated unit and one of them clears the teeth.
        view = {};
        device()->feature<eUnitVvt>() = eUnitVvt{};
        device()->feature<eTriggerScope>().camTeeth[1] = {87, 267, 447, 627};
        theCommManager->tick();
        // A case may leave the link down, so it is brought up again before the image is sent.
        if (!theCommManager->isConnected())
        {
            ASSERT_TRUE(connectClient());
        }
        ASSERT_TRUE(sendAllDataToQARNO());
        {
            eVVTTunerCalibration tuner{view};
            receive(tuner, 4);
            tuner.start(eVvtPidAlgorithm::relay);
            c.run(tuner);
            EXPECT_EQ(tuner.state(), c.state) << view.log;
            EXPECT_THAT(view.log, HasSubstr(c.logged));
            // The line end is part of the pattern: the trigger wheel step logs "SUCCESSFUL: Intake
            // Camshaft 1", which may rightly stand in the log of a run that fails later.
            EXPECT_THAT(view.log, testing::Not(HasSubstr("SUCCESSFUL\r\n")));
            EXPECT_NE(view.instruction, "Calibration SUCCESSFUL");
            EXPECT_EQ(timingBytes(), handEdited);
            EXPECT_TRUE(deviceHoldsImage());
            EXPECT_EQ(theUndoHistory->count(), 0);
            EXPECT_EQ(camshafts().camshaft(0).mode, eUnitVvt::eMode::Released);
        }
        // Compared again after the tuner's destructor, which must not write anything either.
        EXPECT_EQ(timingBytes(), handEdited);
    }
}

TEST_F(VvtTunerRun, ALinkThatDiesDuringARunLeavesTheUnitAsTheScreenShowsItOnceItIsBack)
{
    // Each way of cutting the link at another moment: while the duty ramps, or while the relay test runs.
    const eVvtState atStates[] = {eVvtState::Ramping, eVvtState::RelayTest, eVvtState::Ramping};
    // `cut` also indexes atStates, which therefore needs an entry for each link cut.
    for (size_t cut = 0; cut < std::size(linkCuts); ++cut)
    {
        const eLinkCut& link = linkCuts[cut];
        const eVvtState atState = atStates[cut];
        SCOPED_TRACE(testing::Message() << link.name << " at state " << int(atState));
        view = {};
        device()->feature<eUnitVvt>() = eUnitVvt{};
        device()->feature<eTriggerScope>().camTeeth[1] = {87, 267, 447, 627};
        {
            eVVTTunerCalibration tuner{view};
            receive(tuner, 4);
            tuner.start(eVvtPidAlgorithm::relay);
            for (int i = 0; i < 100 && tuner.state() != atState && tuner.isRunning(); ++i)
                receive(tuner, 2);
            ASSERT_EQ(tuner.state(), atState) << view.log;
            link.cut(*simulator);
            ASSERT_TRUE(tickUntil([] { return !theCommManager->isConnected(); }));
            // The session reports the loss from its tick, so it is ticked until the view is told,
            // five times at most.
            for (int tick = 0; tick < 5 && !view.closed; ++tick)
                tuner.session().tick();
            EXPECT_TRUE(view.closed);
        }
        // Taken after the tuner is destroyed, so it includes all that the tuner put back in the
        // image while the unit was out of reach.
        const eBytes shown = timingBytes();
        prompter.takeMessages();

        link.mend(*simulator);
        prompter.choices = {1}; // Should the configurations differ: send the one on the screen.
        ASSERT_TRUE(connectClient());
        theCommManager->tick();
        EXPECT_EQ(timingBytes(), shown);
        EXPECT_TRUE(deviceHoldsImage()) << "the unit holds what the screen shows";
        EXPECT_EQ(camshafts().camshaft(0).mode, eUnitVvt::eMode::Released) << "nothing drives the camshaft";
        // Left in place, the prepared answer would still be there in the next round.
        prompter.choices.clear();
        prompter.takeMessages();
    }
}

// A client that handles the stream late gets the blobs of a second or more at once. Those the unit sent before a step
// began do not count towards the step's time: both rules find the gains that a prompt client finds.
TEST_F(VvtTunerRun, BothRulesCalibrateWhenTheClientLagsBehindTheStream)
{
    for (const eVvtPidAlgorithm rule : {eVvtPidAlgorithm::relay, eVvtPidAlgorithm::amigo})
    {
        // Holds the gains of the first lag, for one rule. It is empty in the first round, where
        // value_or() compares the gains with themselves; the round with 40 frames is then compared
        // with the one with 10.
        std::optional<std::array<int32_t, 3>> prompt;
        for (const int lag : {10, 40})
        {
            view = {};
            eVVTTunerCalibration tuner{view};
            receive(tuner, 4);
            tuner.start(rule);
            for (int frames = 0; frames < 8000 && tuner.isRunning(); frames += lag)
                receive(tuner, lag);
            ASSERT_EQ(tuner.state(), eVvtState::Done) << "frames handled " << lag << " at a time\n" << view.log;
            EXPECT_EQ(gains(), prompt.value_or(gains())) << lag;
            prompt = gains();
            // Puts the hand-edited values back, so both lags start from the same camshaft.
            tuner.onCancel();
        }
    }
}
