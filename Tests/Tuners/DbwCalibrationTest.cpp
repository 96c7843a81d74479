/*
 * Runs the throttle calibration's state machine against a simulated throttle, blob by blob, and
 * checks the phases it passes, the overrides it sends and the values it writes. The loop closes
 * inside the fake: an override moves its position, the next blob reports voltages computed from
 * that position, and the calibration picks its next step from them. A test calls start() or
 * setIdle() first, then step() or run() feeds blobs, and the records in the fake are compared
 * afterwards. The fake points back at the calibration, so a fake that is reset needs that pointer
 * again.
 */
#include "Model/Tuners/DbwCalibration.h"
#include "Support/Test.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using testing::HasSubstr;

namespace
{
// A throttle that rests at 20 % and follows its override at once: a duty cycle moves it 2 % a percent beyond a dead
// band of 10 %, a target puts it there. The main signal reads 0.5 V closed and 4.5 V open, the check signal the other
// way round. It records what the calibration sends, writes and shows.
struct eFakeThrottle : eIDbwCalibrationHost
{
    struct eSent
    {
        int phase;
        std::string what; // "dc <tenths> <inverted>", "target <tenths> <negative><measure>", "limp", "clear"
    };

    // The plant
    double position = 20.0;
    bool wiredReversed = false;
    // A value from 0 up pins the throttle there, so 0 means stuck closed and a negative value
    // means it moves freely.
    double stuckAt = -1; // % when the throttle does not move
    double targetOffset = 0;
    bool engineRunning = false;
    uint16_t s65Status = 0;
    bool s65 = false;

    // Turns the position into two raw signals on a scale of 4095 for 5 V, and into tenths of a
    // percent. At rest, 20 % gives 1.3 V and 3.7 V, so raw 1065 and 3030, and a position of 200.
    // The two voltages add up to 5 V.
    ePositionSensorAndThrottleBlobData blob() const
    {
        const double main = 0.5 + 4.0 * position / 100;
        ePositionSensorAndThrottleBlobData data;
        data.mainSignalRaw = static_cast<uint16_t>(std::lround(main * 4095 / 5));
        data.checkSignalRaw = static_cast<uint16_t>(std::lround((5.0 - main) * 4095 / 5));
        data.mainSignalPosition = static_cast<uint16_t>(std::lround(position * 10));
        data.engineRunning = engineRunning;
        // The oscillation is not simulated: the blob carries these two numbers whatever the
        // throttle does, and the gains in the log and the writes follow from them.
        data.oscillationPeriod = 250;
        data.oscillationAmplitude = 100;
        data.s65Status = s65Status;
        return data;
    }
    // A free throttle is limited to 0 to 100 %, as a strong duty cycle would overshoot: 100 % duty
    // gives 20 + 2 x 90 = 200, which ends at 100.
    void move(double to) { position = stuckAt >= 0 ? stuckAt : std::clamp(to, 0.0, 100.0); }

    // What the calibration did
    eDbwCalibration* calibration = nullptr;
    std::vector<eSent> sent;
    std::string log;
    std::vector<std::string> writes;
    std::string failure;
    int succeeded = 0;
    int abortedByEngine = 0;
    std::string stage;
    std::vector<std::pair<std::string, eDbwPhase>> engineShown;
    std::string prompt;
    eCheckPoints checkCurve;
    // The calibration can read these back through main0PercVoltage(), limpVoltage() and
    // main100PercVoltage(), so the setters have to keep them besides recording the write.
    double limp = 0, at0 = 0, at100 = 0;
    // A refused override is still recorded and still moves the throttle; just the answer to the
    // calibration is false.
    bool refuseOverrides = false;
    bool backupFails = false;

    int phase() const { return static_cast<int>(calibration->phase()); }
    bool note(const std::string& what)
    {
        sent.push_back({phase(), what});
        return !refuseOverrides;
    }
    bool write(const std::string& what)
    {
        writes.push_back(what);
        return true;
    }

    bool beginRun() override { return !backupFails; }
    void runFailed(const wxString& message) override { failure = message.utf8_string(); }
    void runAbortedByEngine() override { ++abortedByEngine; }
    void runSucceeded() override { ++succeeded; }
    uint16_t stepStart(uint16_t counter) override { return counter; }
    void followLiveEnd() override {}
    void setStageText(const wxString& text) override { stage = text.utf8_string(); }
    void setProgress(int) override {}
    void setSubProgress(int) override {}
    void appendLog(const wxString& text, eDbwLogLine) override { log += text.utf8_string(); }
    void showDutyCycle(double) override {}
    void showEngineRunning(eDbwPhase idle) override { engineShown.push_back({"running", idle}); }
    void showEngineStopped(eDbwPhase idle) override { engineShown.push_back({"stopped", idle}); }
    void enableCancel() override {}
    void closeTuner() override {}
    void clearCurves() override {}
    void showMainCurve(const eCheckPoints&, double, double) override {}
    void showCheckCurve(const eCheckPoints& curve, bool) override { checkCurve = curve; }
    bool isS65Output() const override { return s65; }
    int throttleIndex() const override { return 0; }
    bool resetDbwSettings() override { return write("reset"); }
    bool setLimpVoltage(double volts) override
    {
        limp = volts;
        return write("limp voltage");
    }
    bool setMainSignalCalibration(double v0, double v100, double, double) override
    {
        at0 = v0;
        at100 = v100;
        return write("main signal");
    }
    eCurveWrite setExpectedVoltageCurve(const eCheckPoints& curve, double, double) override
    {
        write("check curve " + std::to_string(curve.size()));
        return eCurveWrite::written;
    }
    bool setFrictionAndSpringBase(double, double, const eSpringCells&) override { return write("friction"); }
    bool setGainsAboveLimp(const ePidGains& gains) override
    {
        // kP stands for the whole set, in thousandths: 5.093 is recorded as 5093. kI and kD are
        // checked through the log instead.
        return write("gains above " + std::to_string(std::lround(gains.kP * 1000)));
    }
    bool setGainsBelowLimp(const ePidGains& gains) override
    {
        return write("gains below " + std::to_string(std::lround(gains.kP * 1000)));
    }
    bool setCheckErrorTolerance(double tolerance) override
    {
        return write("tolerance " + std::to_string(std::lround(tolerance)));
    }
    double main0PercVoltage() const override { return at0; }
    double limpVoltage() const override { return limp; }
    double main100PercVoltage() const override { return at100; }
    // The duty cycle is a signed number in an unsigned word: -2 % is -20 tenths, passed as 65516,
    // and the cast to int16_t brings the sign back. The direction flips when exactly one of
    // invertMotor and wiredReversed is set. A duty of 30 % is 20 % beyond the dead band and gives
    // 20 + 40 = 60 %; with reversed wiring and no inversion it gives 20 - 40, limited to 0.
    bool sendDcOverride(uint16_t dutyTenths, bool invertMotor) override
    {
        const double duty = static_cast<int16_t>(dutyTenths) / 10.0;
        const double drive = (invertMotor != wiredReversed) ? -duty : duty;
        const double beyond = std::abs(drive) > 10 ? drive - std::copysign(10.0, drive) : 0.0;
        move(20.0 + 2 * beyond);
        return note("dc " + std::to_string(static_cast<int16_t>(dutyTenths)) + " " + std::to_string(invertMotor));
    }
    // The position comes from the target and its offset, 600 giving 60 %. The two flags do not
    // change the movement; they end the record as two digits, so "10" is negative without
    // measuring.
    bool sendTargetOverride(uint16_t targetTenths, bool negative, bool measure) override
    {
        move(targetTenths / 10.0 + targetOffset);
        return note("target " + std::to_string(targetTenths) + " " + std::to_string(negative) +
                    std::to_string(measure));
    }
    bool setLimpOverride() override
    {
        // This differs from the 20 % at rest, so the S65 test can recognize the 1.0 % in the log.
        move(1.0);
        return note("limp");
    }
    bool clearOverride() override { return note("clear"); }
    bool zeroPedalTranslation() override { return write("pedal zeroed"); }
    bool raiseOtherThrottleTolerance(double) override { return write("other tolerance"); }
    bool makePermanent() override { return write("permanent"); }
    void awaitPowerCycle() override { write("await power cycle"); }
    void promptPowerCycle(const wxString& text) override { prompt = text.utf8_string(); }
    void endPowerCycle() override { write("power cycled"); }
};

class DbwCalibration : public testing::Test
{
protected:
    // The body runs after both members exist. unit has to stay declared before calibration, which
    // takes a reference to it when it is constructed.
    DbwCalibration() { unit.calibration = &calibration; }

    // One processed blob: the first of two; the second only counts.
    void step()
    {
        calibration.onBlob(unit.blob(), false);
        calibration.onBlob(unit.blob(), false);
    }
    // Steps until the run ends or `until` is reached; the phases it went through, each once, in order.
    std::vector<int> run(eDbwPhase until = eDbwPhase::initial, int steps = 5000)
    {
        // The phase is looked at after a step, so the list begins with the current phase and ends
        // with the one that stopped the loop. The step limit ends a run that hangs, and the
        // missing last phase then fails the caller's comparison. Without an argument the run goes
        // on until isCalibrating() is false.
        std::vector<int> phases{static_cast<int>(calibration.phase())};
        for (int n = 0; n < steps && calibration.isCalibrating() && calibration.phase() != until; ++n)
        {
            const eDbwPhase from = calibration.phase();
            step();
            if (calibration.phase() != from)
            {
                EXPECT_TRUE(eDbwCalibration::follows(from, calibration.phase()))
                    << static_cast<int>(from) << " -> " << static_cast<int>(calibration.phase());
                phases.push_back(static_cast<int>(calibration.phase()));
            }
        }
        return phases;
    }
    // The overrides sent in `phase`.
    std::vector<std::string> sentIn(int phase) const
    {
        std::vector<std::string> in;
        for (const eFakeThrottle::eSent& sent : unit.sent)
            if (sent.phase == phase)
                in.push_back(sent.what);
        return in;
    }

    eFakeThrottle unit;
    eDbwCalibration calibration{unit};
};

// Phase 30 is missing from the list, since it belongs to a motor found reversed; the next test has
// it.
TEST_F(DbwCalibration, ARunGoesThroughEveryPhaseAndSendsTheSweepsInOrder)
{
    calibration.start(false);
    EXPECT_THAT(
        run(), testing::ElementsAre(10, 21, 22, 23, 24, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 50, 51, 54, 55, 1));
    EXPECT_EQ(unit.succeeded, 1) << unit.failure;
    EXPECT_THAT(unit.log, HasSubstr("Invert motor: No"));
    EXPECT_THAT(unit.log, HasSubstr("kP: 5.093    kI: 20.372    kD: 0.849"));
    EXPECT_EQ(unit.stage, "5.5. CHECK (Calibrate check signal DONE)");
    EXPECT_EQ(unit.checkCurve.size(), 2u) << "a linear check signal is stored as its ends";

    // 2.2 sends 2, 4, ... 100 % and then 0 as 2.3 begins; 2.3 -2 ... -100 and then 0 as 2.4 begins, all with the
    // motor as wired.
    std::vector<std::string> up, down{"dc 0 0"};
    // Fifty steps of 2 %. The 0 that ends a sweep is recorded under the following phase, so down
    // starts with it and has 51 entries against 50 in up.
    for (int tenths = 20; tenths <= 1000; tenths += 20)
    {
        up.push_back("dc " + std::to_string(tenths) + " 0");
        down.push_back("dc " + std::to_string(-tenths) + " 0");
    }
    EXPECT_EQ(sentIn(22), up);
    EXPECT_EQ(sentIn(23), down);
    EXPECT_EQ(sentIn(24).front(), "dc 0 0");
    // The oscillation settles and is measured around the centre between limp and open, with negative force; then
    // the limp position is held while the gains are written.
    EXPECT_THAT(sentIn(43), testing::AllOf(testing::SizeIs(testing::Gt(10u)), testing::Each("target 600 10")));
    // The centre is 60 %, halfway between limp at 20 % and open at 100 %. The last digit changes
    // from 0 to 1 as measuring starts.
    EXPECT_THAT(sentIn(44), testing::AllOf(testing::SizeIs(testing::Gt(10u)), testing::Each("target 600 11")));
    EXPECT_EQ(sentIn(45), std::vector<std::string>{"target 200 00"});
    EXPECT_EQ(unit.sent.back().what, "clear");
    // The tolerance goes up to 5000 before the main and check signals are rewritten and comes down
    // to 10 as the last write. A kP of 0 is written before the measured 5.093, and the check curve
    // is written twice.
    EXPECT_THAT(unit.writes, testing::ElementsAre("reset", "tolerance 5000", "limp voltage", "main signal",
                                                  "check curve 2", "friction", "gains above 0", "gains above 5093",
                                                  "gains below 5093", "check curve 2", "tolerance 10"));
}

TEST_F(DbwCalibration, AReversedMotorIsFoundAndTheDutySweepsBeginWithTheSlowReturn)
{
    // Positive duty now closes the throttle, so the first sweep ends at 0.5 V and the second at
    // 4.5 V. The calibration has to swap the ends and invert the motor, which adds phase 30 after
    // 24.
    unit.wiredReversed = true;
    calibration.start(false);
    const std::vector<int> phases = run();
    EXPECT_THAT(phases, testing::ElementsAre(10, 21, 22, 23, 24, 30, 31, 32, 33, 34, 35, 36, 41, 42, 43, 44, 45, 50, 51,
                                             54, 55, 1))
        << unit.failure;
    EXPECT_THAT(unit.log, HasSubstr("Invert motor: Yes"));
    EXPECT_NEAR(unit.at0, 0.5, 0.01) << "the ends are swapped";
    EXPECT_NEAR(unit.at100, 4.5, 0.01);
    EXPECT_EQ(sentIn(24).front(), "dc 0 1") << "0 with the new polarity";
    EXPECT_EQ(sentIn(30).at(1), "dc -20 1");
}

TEST_F(DbwCalibration, OnlyEverySecondBlobStepsAndAStaleOneDoesNot)
{
    calibration.start(false);
    calibration.onBlob(unit.blob(), false);
    EXPECT_EQ(calibration.phase(), eDbwPhase::limpVoltage) << "the first blob steps";
    const size_t sent = unit.sent.size();
    calibration.onBlob(unit.blob(), false);
    EXPECT_EQ(unit.sent.size(), sent) << "the second only counts";
    calibration.onBlob(unit.blob(), true);
    EXPECT_EQ(unit.sent.size(), sent) << "a blob measured before the override does not step";
    calibration.onBlob(unit.blob(), false);
    calibration.onBlob(unit.blob(), false);
    EXPECT_EQ(unit.sent.size(), sent + 1);
    EXPECT_EQ(unit.stage, "2.1. TPS (Get limp voltage)");
}

TEST_F(DbwCalibration, ARunThatCannotGoOnEndsAndSendsNothingMore)
{
    struct eCase
    {
        const char* name;
        eDbwPhase at;
        std::function<void(eFakeThrottle&)> then;
        eDbwPhase end;
        const char* says;
    };
    // The missed target shows where the numbers come from: target 0.0 plus the offset of 1.0 puts
    // the throttle at 1.0 %, which the message quotes. A throttle stuck at 20 % changes both
    // signals by 0.000 V. The failed backup is set after start() and still counts, as beginRun()
    // is asked during the first step.
    const eCase cases[] = {
        {"no backup", eDbwPhase::start, [](eFakeThrottle& unit) { unit.backupFails = true; }, eDbwPhase::aborted,
         "The project could not be saved before the calibration, so nothing was changed.\r\n"},
        {"the engine starts", eDbwPhase::startA, [](eFakeThrottle& unit) { unit.engineRunning = true; },
         eDbwPhase::engineWhileAborted, ""},
        {"an override is not acknowledged", eDbwPhase::maxB, [](eFakeThrottle& unit) { unit.refuseOverrides = true; },
         eDbwPhase::aborted, "The unit did not acknowledge the duty cycle override.\r\n"},
        {"a stuck throttle", eDbwPhase::start, [](eFakeThrottle& unit) { unit.stuckAt = 20; }, eDbwPhase::aborted,
         "Both Main signal and Check signal voltages do not change enough (only 0.000 V and 0.000 V of change"},
        {"a target that is missed", eDbwPhase::checkTargets, [](eFakeThrottle& unit) { unit.targetOffset = 1.0; },
         eDbwPhase::aborted, "Could not reach DBW Target 0.0% (Throttle at 1.0% position).\r\n"},
    };
    for (const eCase& row : cases)
    {
        SCOPED_TRACE(row.name);
        // The same calibration serves each row, so a new start() must work after an aborted run.
        // The assignment clears the back pointer too, and note() needs it.
        unit = {};
        unit.calibration = &calibration;
        calibration.start(false);
        run(row.at);
        ASSERT_EQ(calibration.phase(), row.at);
        row.then(unit);
        run();
        EXPECT_EQ(calibration.phase(), row.end);
        EXPECT_THAT(unit.failure, HasSubstr(row.says));
        EXPECT_EQ(unit.abortedByEngine, row.end == eDbwPhase::engineWhileAborted ? 1 : 0);
        const size_t sent = unit.sent.size();
        step();
        step();
        EXPECT_EQ(unit.sent.size(), sent) << "nothing drives the throttle";
        EXPECT_EQ(unit.succeeded, 0);
    }
}

TEST_F(DbwCalibration, WhileIdleARunningEngineIsWaitedFor)
{
    for (const eDbwPhase idle : {eDbwPhase::initial, eDbwPhase::done, eDbwPhase::aborted})
    {
        SCOPED_TRACE(static_cast<int>(idle));
        unit.engineShown.clear();
        calibration.setIdle(idle);
        unit.engineRunning = true;
        // A running engine moves each idle phase to a waiting phase of its own: initial to 5,
        // aborted to 6, done to 7. The waiting phase thus tells which idle phase to return to once
        // the engine stops.
        step();
        const int waiting = static_cast<int>(calibration.phase());
        EXPECT_EQ(waiting, idle == eDbwPhase::initial ? 5 : idle == eDbwPhase::done ? 7 : 6);
        // The stage still has the idle phase's text, because the step writes it for the phase it
        // begins in and changes the phase afterwards; the next step shows the new one.
        EXPECT_EQ(unit.stage, "0." + std::to_string(static_cast<int>(idle)) + ".  (" +
                                  (idle == eDbwPhase::initial ? "Initial"
                                   : idle == eDbwPhase::done  ? "Done"
                                                              : "Aborted") +
                                  ")");
        step();
        EXPECT_EQ(unit.stage, "0." + std::to_string(waiting) + ".  (Stop the engine)");
        unit.engineRunning = false;
        step();
        EXPECT_EQ(calibration.phase(), idle);
        EXPECT_THAT(unit.engineShown, testing::ElementsAre(std::pair{std::string{"running"}, idle},
                                                           std::pair{std::string{"stopped"}, idle}));
    }
    EXPECT_TRUE(unit.sent.empty());
}

TEST_F(DbwCalibration, TheS65VariantWaitsForThePowerCycleAndThenMeasuresTheCheckSignal)
{
    unit.s65 = true;
    calibration.start(true);
    EXPECT_THAT(run(eDbwPhase::s65Reconnected), testing::ElementsAre(110, 121, 122, 123, 124));
    EXPECT_EQ(unit.prompt, "Switch OFF and ON power supply to the DBW module. Than press OK button.\r\nVELLIX also "
                           "may be switched off.");
    EXPECT_THAT(unit.writes, testing::ElementsAre("reset", "tolerance 5000", "pedal zeroed", "other tolerance",
                                                  "permanent", "await power cycle"));
    EXPECT_THAT(unit.log, HasSubstr("Main signal value at limp position: 1.0 %"));
    // This variant goes from 124 straight to 50, without the phases 31 to 45 in which the other
    // one sweeps and measures the oscillation.
    EXPECT_THAT(run(), testing::ElementsAre(124, 50, 51, 54, 55, 1)) << unit.failure;
    EXPECT_EQ(unit.checkCurve.size(), 2u);

    // A module error from the check signal's phase on ends the run with every text the module's bits give.
    unit = {};
    unit.s65 = true;
    unit.calibration = &calibration;
    calibration.start(true);
    run(eDbwPhase::checkTargets);
    // 0x07 has three bits set, and the failure holds three texts in one string; the comparison is
    // exact, so their order counts.
    unit.s65Status = 0x07;
    run();
    EXPECT_EQ(calibration.phase(), eDbwPhase::aborted);
    EXPECT_EQ(unit.failure,
              "No CAN communication with the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' channel.\r\n"
              "'General error' received from the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' channel.\r\n"
              "'No movement at startup error' received from the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' "
              "channel.\r\n");
}
} // namespace
