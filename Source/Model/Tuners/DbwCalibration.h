// The throttle calibration as a machine of phases. Each blob the unit streams is one tick; the machine advances on
// every second one. It finds the throttle's end stops and rest position, its motor polarity, the duty cycles at which
// it starts to move and reaches its ends, the controller gains and the check signal's curve, or, for a throttle on
// the S65 module, the limp position across a power cycle of the module and then the check signal's curve.
//
// It owns no window and no link: what it writes, sends and shows goes through `eIDbwCalibrationHost`, which the
// throttle tuner implements and a test records. Each phase is one function; every change of phase that a step makes
// goes through `goTo`, against the successors that the table of phases lists for it.
#pragma once

#include "Model/Tuners/CheckSignalCurve.h"
#include "Model/Tuners/PidGains.h"
#include "Model/Tuners/PositionSensorBlob.h"

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <span>

// The phase numbers are those the dialog shows (the tens the stage, the units the sub-step) and that the tuner's
// tests name; stored nowhere.
enum class eDbwPhase : uint8_t
{
    initial = 0,
    done = 1,
    aborted = 2,
    missingConfiguration = 3,
    firmwareTooOld = 4,
    engineWhileInitial = 5,
    engineWhileAborted = 6,
    engineWhileDone = 7,
    start = 10,
    limpVoltage = 21,
    maxDutyVoltage = 22,
    minDutyVoltage = 23,
    backToLimp = 24,
    slowReturn = 30,
    startA = 31,
    maxB = 32,
    maxReturnC = 33,
    reverseStartA = 34,
    minB = 35,
    minReturnC = 36,
    startPid = 41,
    pidToLimp = 42,
    oscillationSettle = 43,
    oscillationMeasure = 44,
    gains = 45,
    checkStart = 50,
    checkTargets = 51,
    checkLast = 54,
    checkDone = 55,
    s65Start = 110,
    s65Limp = 121,
    s65Permanent = 122,
    s65PowerCycle = 123,
    s65Reconnected = 124,
};

// Cell index of springBaseDc -> duty cycle %.
using eSpringCells = std::map<int, double>;

// Duty or target in % to tenths, halves away from zero, as the 16-bit value of an override.
uint16_t overrideTenths(double percent);

enum class eDbwLogLine
{
    plain,
    heading,  // bold
    indented, // left indent 50
};

// How a write of the check signal's expected-voltage curve went.
enum class eCurveWrite
{
    written,
    noRoom,  // the tables' memory has no room for its points
    refused, // the unit did not acknowledge it
};

// What the calibration asks of the tuner around it. Every write goes to the working image and to the unit, and
// answers whether the unit acknowledged it.
class eIDbwCalibrationHost
{
public:
    // The run: one undo step and one backup, false when the backup could not be made (nothing changed then). The
    // ends of a run; the machine has entered its phase (aborted, engineWhileAborted, done) before it calls them.
    virtual bool beginRun() = 0;
    virtual void runFailed(const wxString& message) = 0;
    virtual void runAbortedByEngine() = 0;
    virtual void runSucceeded() = 0;
    // The blob counter at which a timed step that begins now starts: after the blobs that wait to be handed on.
    virtual uint16_t stepStart(uint16_t counter) = 0;
    virtual void followLiveEnd() = 0;

    // The dialog
    virtual void setStageText(const wxString& text) = 0;
    virtual void setProgress(int value) = 0;    // 0...56
    virtual void setSubProgress(int value) = 0; // 0...100; negative: moving, without a value
    virtual void appendLog(const wxString& text, eDbwLogLine line) = 0;
    virtual void showDutyCycle(double percent) = 0;
    // The engine was started in `idle` (initial, done or aborted), or stopped and the tuner is back in `idle`.
    virtual void showEngineRunning(eDbwPhase idle) = 0;
    virtual void showEngineStopped(eDbwPhase idle) = 0;
    virtual void enableCancel() = 0;
    virtual void closeTuner() = 0;
    virtual void clearCurves() = 0;
    virtual void showMainCurve(const eCheckPoints& curve, double limpPercent, double limpVolts) = 0;
    virtual void showCheckCurve(const eCheckPoints& curve, bool withLines) = 0;

    // The throttle being calibrated
    virtual bool isS65Output() const = 0;
    virtual int throttleIndex() const = 0; // 0 or 1
    virtual bool resetDbwSettings() = 0;
    virtual bool setLimpVoltage(double volts) = 0;
    virtual bool setMainSignalCalibration(double at0, double at100, double validMin, double validMax) = 0;
    virtual eCurveWrite setExpectedVoltageCurve(const eCheckPoints& curve, double validMin, double validMax) = 0;
    virtual bool setFrictionAndSpringBase(double frictionAbove, double frictionBelow, const eSpringCells& cells) = 0;
    virtual bool setGainsAboveLimp(const ePidGains& gains) = 0;
    virtual bool setGainsBelowLimp(const ePidGains& gains) = 0;
    virtual bool setCheckErrorTolerance(double tolerance) = 0;
    // The main signal's configured voltages at 0 %, at the limp position and at 100 %.
    virtual double main0PercVoltage() const = 0;
    virtual double limpVoltage() const = 0;
    virtual double main100PercVoltage() const = 0;
    // Overrides: duty in tenths of a percent (16-bit two's complement) with the motor's polarity; target in tenths.
    virtual bool sendDcOverride(uint16_t dutyTenths, bool invertMotor) = 0;
    virtual bool sendTargetOverride(uint16_t targetTenths, bool useNegativeForce, bool measureOscillation) = 0;
    virtual bool setLimpOverride() = 0;
    virtual bool clearOverride() = 0;

    // The S65 module: the pedal's translation tables saved and zeroed; the other throttle's check tolerance kept and
    // raised, when it is on the module too (true when it is not); the configuration made permanent, with a pause for
    // the unit; the wait for the power cycle, the user's prompt for it, and its end.
    virtual bool zeroPedalTranslation() = 0;
    virtual bool raiseOtherThrottleTolerance(double tolerance) = 0;
    virtual bool makePermanent() = 0;
    virtual void awaitPowerCycle() = 0;
    virtual void promptPowerCycle(const wxString& text) = 0;
    virtual void endPowerCycle() = 0;

protected:
    ~eIDbwCalibrationHost() = default;
};

class eDbwCalibration
{
public:
    explicit eDbwCalibration(eIDbwCalibrationHost& host) : m_host{host} {}

    eDbwPhase phase() const { return m_phase; }
    bool isCalibrating() const { return isCalibrating(m_phase); }
    static bool isCalibrating(eDbwPhase phase);
    // The live values show the controller's target: while idle and while the check signal is measured.
    bool showsTarget() const;

    // From outside the sequence: the START button, an abort, and the configuration check (initial,
    // missingConfiguration or firmwareTooOld).
    void start(bool s65) { m_phase = s65 ? eDbwPhase::s65Start : eDbwPhase::start; }
    void abort() { m_phase = eDbwPhase::aborted; }
    void setIdle(eDbwPhase idle) { m_phase = idle; }

    // One accepted blob. `stale`: it waited in the queue when the last override was sent, so it was measured before
    // it; it is counted and shown but does not advance a run.
    void onBlob(const ePositionSensorAndThrottleBlobData& blob, bool stale);

    // The phases that may follow `from`, besides the ends that any running phase may reach (aborted, the engine's
    // abort, done) and those entered from outside.
    static std::span<const eDbwPhase> successors(eDbwPhase from);
    // Whether a step of `from` may go to `next`: a successor, or an end of a run.
    static bool follows(eDbwPhase from, eDbwPhase next);

private:
    using eStep = void (eDbwCalibration::*)(const ePositionSensorAndThrottleBlobData&);
    struct ePhaseRow
    {
        eDbwPhase phase;
        int stage, subStep;
        const char* label;
        const char* statusWord;
        eStep step;
        std::initializer_list<eDbwPhase> next;
    };
    static const ePhaseRow phaseRows[];
    static const ePhaseRow* rowOf(eDbwPhase phase);

    void goTo(eDbwPhase next);
    void tick(const ePositionSensorAndThrottleBlobData& blob, bool stale);
    void checkS65Module(const ePositionSensorAndThrottleBlobData& blob, int stage);

    // Idle and waiting
    void stepIdle(const ePositionSensorAndThrottleBlobData& blob);
    void stepMissingConfiguration(const ePositionSensorAndThrottleBlobData& blob);
    void stepFirmwareTooOld(const ePositionSensorAndThrottleBlobData& blob);
    void stepEngineRunning(const ePositionSensorAndThrottleBlobData& blob);
    // The main signal
    void stepStart(const ePositionSensorAndThrottleBlobData& blob);
    void stepLimpVoltage(const ePositionSensorAndThrottleBlobData& blob);
    void stepMaxDutyVoltage(const ePositionSensorAndThrottleBlobData& blob);
    void stepMinDutyVoltage(const ePositionSensorAndThrottleBlobData& blob);
    void evaluateMainSignal();
    void stepBackToLimp(const ePositionSensorAndThrottleBlobData& blob);
    // The duty cycles
    void stepSlowReturn(const ePositionSensorAndThrottleBlobData& blob);
    void stepStartA(const ePositionSensorAndThrottleBlobData& blob);
    void stepMaxB(const ePositionSensorAndThrottleBlobData& blob);
    void stepMaxReturnC(const ePositionSensorAndThrottleBlobData& blob);
    void stepReverseStartA(const ePositionSensorAndThrottleBlobData& blob);
    void stepMinB(const ePositionSensorAndThrottleBlobData& blob);
    void stepMinReturnC(const ePositionSensorAndThrottleBlobData& blob);
    // The controller gains
    void stepStartPid(const ePositionSensorAndThrottleBlobData& blob);
    void stepPidToLimp(const ePositionSensorAndThrottleBlobData& blob);
    void stepOscillationSettle(const ePositionSensorAndThrottleBlobData& blob);
    void stepOscillationMeasure(const ePositionSensorAndThrottleBlobData& blob);
    void stepGains(const ePositionSensorAndThrottleBlobData& blob);
    // The check signal
    void stepCheckStart(const ePositionSensorAndThrottleBlobData& blob);
    void stepCheckTarget(const ePositionSensorAndThrottleBlobData& blob);
    void stepCheckDone(const ePositionSensorAndThrottleBlobData& blob);
    // The S65 module
    void stepS65Start(const ePositionSensorAndThrottleBlobData& blob);
    void stepS65Limp(const ePositionSensorAndThrottleBlobData& blob);
    void stepS65Permanent(const ePositionSensorAndThrottleBlobData& blob);
    void stepS65PowerCycle(const ePositionSensorAndThrottleBlobData& blob);
    void stepS65Reconnected(const ePositionSensorAndThrottleBlobData& blob);

    void track();
    int elapsed() const;
    void mark() { m_stepStartCounter = m_host.stepStart(m_blobCounter); }
    void dc() { setDcOverride(m_dutyCycle, m_motorInverted); }
    void setDcOverride(double duty, bool inverted);
    void setTargetOverride(double target, bool useNegativeForce, bool measure);
    void writeCheckCurve(const eCheckPoints& curve, double validMin, double validMax);
    void fail(const wxString& message);
    void abortEngineRunning();
    void succeed();
    // False, and the run failed, when the unit did not acknowledge `what`.
    bool checked(bool acknowledged, const wxString& what);

    eIDbwCalibrationHost& m_host;
    eDbwPhase m_phase = eDbwPhase::initial;
    uint16_t m_blobCounter = 0;
    uint16_t m_stepStartCounter = 0;
    double m_dutyCycle = 0;
    double m_dutyStep = 0;
    bool m_motorInverted = false;
    // Of the blob being stepped: volts and %.
    double m_mainV = 0;
    double m_checkV = 0;
    double m_pos = 0;
    double m_voltageAtLimp = 0;
    double m_voltageAt0 = 0;
    double m_voltageAt100 = 0;
    double m_checkMin = 5.0;
    double m_checkMax = 0.0;
    double m_limpPosition = 0;
    double m_dcStartA = 0, m_dcMaxB = 0, m_dcMaxReturnC = 0;
    double m_dcReverseStartA = 0, m_dcMinB = 0, m_dcMinReturnC = 0;
    double m_oscillationCenter = 0;
    double m_checkTarget = 0;
    eCheckPoints m_checkPoints;
};
