/*
 * Runs a throttle calibration as a state machine that advances as blobs arrive from the unit.
 * tick() looks up the phase in phaseRows, makes the checks common to a run and calls the phase's
 * step, which judges the latest voltages and position, sends overrides through m_host and moves on
 * with goTo(). The ordinary route measures main signal, duty cycles, gains and check signal; the
 * S65 route takes the limp position and a power cycle, then joins at the check signal. Steps rely
 * on the duty cycle and step size that earlier ones left. A refused write ends the run through
 * fail().
 */
#include "Model/Tuners/DbwCalibration.h"

#include "Common/Trace.h"
#include "Model/Tuners/TunerBlob.h"

#include <algorithm>
#include <cmath>

namespace
{
// The largest value passed to setProgress(): phases with a higher number show as this one.
constexpr int progressRange = 56;
// These waits count blobs, not steps: the counter also advances on the blobs that onBlob() skips.
constexpr int limpBlobs = 75;
constexpr int targetBlobs = 25;
constexpr int settleBlobs = 25;
constexpr int measureBlobs = 50;
constexpr int targetSettleBlobs = 5;
constexpr double limpTolerance = 2.0;   // %
constexpr double targetTolerance = 0.5; // %
// The tolerance stands at this value while a run moves the throttle and the curve is still
// unknown; stepCheckDone() sets finalTolerance at the end.
constexpr double raisedTolerance = 5000.0;
constexpr double finalTolerance = 10.0;
constexpr double leastSignalChange = 1.0; // V
constexpr double s65LimpMost = 5.0;       // %
constexpr double checkTargetStep = 5.0;   // %

wxString format(const wxString& pattern, auto... values)
{
    return wxString::Format(pattern, values...);
}

int number(eDbwPhase phase)
{
    return static_cast<int>(phase);
}
} // namespace

uint16_t overrideTenths(double percent)
{
    // Negative percentages travel as the two's complement of a signed 16-bit number: -12.5 % is
    // -125 tenths and is sent as 65411.
    return static_cast<uint16_t>(static_cast<int16_t>(std::lround(percent * 10)));
}

// --- The phases

using P = eDbwPhase;
using C = eDbwCalibration;

// Every phase: its stage and sub-step as the dialog shows them, its label and status word, its step, and the phases
// that its step may go to.
const C::ePhaseRow C::phaseRows[] = {
    {P::initial, 0, 0, "", "Initial", &C::stepIdle, {P::engineWhileInitial}},
    {P::done, 0, 1, "", "Done", &C::stepIdle, {P::engineWhileDone}},
    {P::aborted, 0, 2, "", "Aborted", &C::stepIdle, {P::engineWhileAborted}},
    {P::missingConfiguration, 0, 3, "", "Missing configuration", &C::stepMissingConfiguration, {}},
    {P::firmwareTooOld, 0, 4, "", "Missing configuration", &C::stepFirmwareTooOld, {}},
    {P::engineWhileInitial, 0, 5, "", "Stop the engine", &C::stepEngineRunning, {P::initial}},
    {P::engineWhileAborted, 0, 6, "", "Stop the engine", &C::stepEngineRunning, {P::aborted}},
    {P::engineWhileDone, 0, 7, "", "Stop the engine", &C::stepEngineRunning, {P::done}},

    {P::start, 1, 0, "", "Start", &C::stepStart, {P::limpVoltage}},
    {P::limpVoltage, 2, 1, "TPS", "Get limp voltage", &C::stepLimpVoltage, {P::maxDutyVoltage}},
    {P::maxDutyVoltage, 2, 2, "TPS", "Get max DC voltage", &C::stepMaxDutyVoltage, {P::minDutyVoltage}},
    {P::minDutyVoltage, 2, 3, "TPS", "Get min DC voltage", &C::stepMinDutyVoltage, {P::backToLimp}},
    {P::backToLimp, 2, 4, "TPS", "Wait to reach back limp position", &C::stepBackToLimp, {P::slowReturn, P::startA}},

    {P::slowReturn, 3, 0, "DBW", "Slow return to min", &C::stepSlowReturn, {P::startA}},
    {P::startA, 3, 1, "DBW", "Get DC start A", &C::stepStartA, {P::maxB}},
    {P::maxB, 3, 2, "DBW", "Get DC max B", &C::stepMaxB, {P::maxReturnC}},
    {P::maxReturnC, 3, 3, "DBW", "Get DC max return C", &C::stepMaxReturnC, {P::reverseStartA}},
    {P::reverseStartA, 3, 4, "DBW", "Get DC reverse start A'", &C::stepReverseStartA, {P::minB}},
    {P::minB, 3, 5, "DBW", "Get DC min B'", &C::stepMinB, {P::minReturnC}},
    {P::minReturnC, 3, 6, "DBW", "Get DC min return C'", &C::stepMinReturnC, {P::startPid}},

    {P::startPid, 4, 1, "PID", "Start PID", &C::stepStartPid, {P::pidToLimp}},
    {P::pidToLimp, 4, 2, "PID", "Wait to reach limp position", &C::stepPidToLimp, {P::oscillationSettle}},
    {P::oscillationSettle,
     4,
     3,
     "PID",
     "Wait for oscillations to stabilize",
     &C::stepOscillationSettle,
     {P::oscillationMeasure}},
    {P::oscillationMeasure, 4, 4, "PID", "Measuring oscillations parameters", &C::stepOscillationMeasure, {P::gains}},
    {P::gains, 4, 5, "PID", "", &C::stepGains, {P::checkStart}},

    {P::checkStart, 5, 0, "CHECK", "Calibrate check signal START", &C::stepCheckStart, {P::checkTargets}},
    {P::checkTargets, 5, 1, "CHECK", "Calibrate check signal", &C::stepCheckTarget, {P::checkLast}},
    {P::checkLast, 5, 4, "CHECK", "Calibrate check signal", &C::stepCheckTarget, {P::checkDone}},
    {P::checkDone, 5, 5, "CHECK", "Calibrate check signal DONE", &C::stepCheckDone, {}},

    {P::s65Start, 1, 0, "", "Start", &C::stepS65Start, {P::s65Limp}},
    {P::s65Limp, 2, 1, "TPS", "Get limp value", &C::stepS65Limp, {P::s65Permanent}},
    {P::s65Permanent, 2, 2, "TPS", "Make permanent", &C::stepS65Permanent, {P::s65PowerCycle}},
    {P::s65PowerCycle, 2, 3, "TPS", "", &C::stepS65PowerCycle, {P::s65Reconnected}},
    {P::s65Reconnected, 2, 4, "TPS", "", &C::stepS65Reconnected, {P::checkStart}},
};

// Null for a phase without a row; callers treat that as no step and no successors.
const C::ePhaseRow* eDbwCalibration::rowOf(eDbwPhase phase)
{
    const auto row = std::ranges::find(phaseRows, phase, &ePhaseRow::phase);
    return row == std::end(phaseRows) ? nullptr : &*row;
}

std::span<const eDbwPhase> eDbwCalibration::successors(eDbwPhase from)
{
    const ePhaseRow* row = rowOf(from);
    if (!row)
        return {};
    return {row->next.begin(), row->next.size()};
}

bool eDbwCalibration::isCalibrating(eDbwPhase phase)
{
    // The test is on the numeric values of the phases, so a new phase must be numbered within one
    // of the two spans to count as part of a run. The abort on a running engine, the stale check
    // and the failure report in checked() depend on it.
    const int n = number(phase);
    return (n >= number(P::start) && n <= number(P::checkDone)) ||
           (n >= number(P::s65Start) && n <= number(P::s65Start) + 45);
}

bool eDbwCalibration::showsTarget() const
{
    return !isCalibrating() || (m_phase >= P::checkStart && m_phase <= P::checkLast);
}

bool eDbwCalibration::follows(eDbwPhase from, eDbwPhase next)
{
    // The ends that a run may reach from any of its phases.
    if (isCalibrating(from) && (next == P::aborted || next == P::engineWhileAborted || next == P::done))
        return true;
    // Both calls give spans over the same row of phaseRows, so their iterators can be compared. A
    // phase without a row gives two empty spans, and nothing follows it.
    return std::ranges::find(successors(from), next) != successors(from).end();
}

void eDbwCalibration::goTo(eDbwPhase next)
{
    // A transition outside the table is traced but still made.
    if (!follows(m_phase, next))
        debugWarning("The throttle calibration went from phase %d to %d, which does not follow it.\n", number(m_phase),
                     number(next));
    m_phase = next;
}

// --- One tick

void eDbwCalibration::onBlob(const ePositionSensorAndThrottleBlobData& blob, bool stale)
{
    // The sequence runs on every second blob.
    if (++m_blobCounter % 2 == 0)
        return;
    tick(blob, stale);
}

void eDbwCalibration::tick(const ePositionSensorAndThrottleBlobData& blob, bool stale)
{
    // Stage and label are those of the phase at entry, even when the tick ends in another phase.
    const ePhaseRow* row = rowOf(m_phase);
    const int stage = row ? row->stage : 0;
    const int subStep = row ? row->subStep : number(m_phase) % 10;
    const wxString label = row ? row->label : "";

    // An abort here takes the phase out of the run: the S65 check is then skipped, a stale blob no
    // longer stops the tick, and the step called below is stepEngineRunning().
    if (blob.engineRunning != 0 && stage >= 2 && stage <= 5 && isCalibrating())
        abortEngineRunning();
    if (m_host.isS65Output() && isCalibrating())
        checkS65Module(blob, stage);

    // A step answers what the throttle did under the last override; a blob measured before it reached the unit is
    // shown but does not advance the sequence.
    if (stale && isCalibrating())
        return;
    m_mainV = sensorVolts(blob.mainSignalRaw);
    m_checkV = sensorVolts(blob.checkSignalRaw);
    m_pos = blob.mainSignalPosition * 0.1;

    // The status word is that of the phase that steps, which the checks above may have ended.
    const ePhaseRow* stepping = rowOf(m_phase);
    const wxString word = stepping ? stepping->statusWord : "";
    if (stepping)
        (this->*stepping->step)(blob);

    m_host.setProgress(std::min(number(m_phase), progressRange));
    m_host.setStageText(format("%d.%d. ", stage, subStep) + label + " (" + word + ")");
}

void eDbwCalibration::checkS65Module(const ePositionSensorAndThrottleBlobData& blob, int stage)
{
    // An S65 run goes from stage 2 straight to stage 5, so the last two errors count only after
    // the module's power cycle, while lost communication counts before it too. The texts are
    // gathered so that one fail() reports them together.
    const eS65StatusBits bits = s65StatusOf(blob.s65Status, m_host.throttleIndex());
    wxString texts;
    if (stage >= 2 && bits.noCommunication)
        texts += "No CAN communication with the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' channel.\r\n";
    if (stage >= 5 && bits.generalError)
        texts += "'General error' received from the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' channel.\r\n";
    if (stage >= 5 && bits.noMovementAtStartup)
        texts += "'No movement at startup error' received from the S65 DBW module. Check 'DBW / BMW S65 / "
                 "Diagnostic' channel.\r\n";
    if (!texts.empty())
        fail(texts);
}

// --- Idle and waiting

void eDbwCalibration::stepIdle(const ePositionSensorAndThrottleBlobData& blob)
{
    m_host.setSubProgress(100);
    m_host.showDutyCycle(blob.dbwDutyCycle * 0.1);
    if (blob.engineRunning == 0)
        return;
    // The idle phase decides which waiting phase follows, so that stepEngineRunning() can return
    // to the same idle phase once the engine stops.
    const eDbwPhase idle = m_phase;
    m_host.showEngineRunning(idle);
    goTo(idle == P::initial ? P::engineWhileInitial : idle == P::done ? P::engineWhileDone : P::engineWhileAborted);
}

void eDbwCalibration::stepMissingConfiguration(const ePositionSensorAndThrottleBlobData& blob)
{
    m_host.showDutyCycle(blob.dbwDutyCycle * 0.1);
}

void eDbwCalibration::stepFirmwareTooOld(const ePositionSensorAndThrottleBlobData& blob)
{
    m_host.closeTuner();
    m_host.showDutyCycle(blob.dbwDutyCycle * 0.1);
}

void eDbwCalibration::stepEngineRunning(const ePositionSensorAndThrottleBlobData& blob)
{
    if (blob.engineRunning == 0)
    {
        const eDbwPhase idle = m_phase == P::engineWhileInitial ? P::initial
                               : m_phase == P::engineWhileDone  ? P::done
                                                                : P::aborted;
        m_host.showEngineStopped(idle);
        goTo(idle);
    }
    m_host.showDutyCycle(blob.dbwDutyCycle * 0.1);
}

// --- The main signal

void eDbwCalibration::stepStart(const ePositionSensorAndThrottleBlobData&)
{
    // This comes before the first setting is written, so a failure here leaves the settings as
    // they were.
    if (!m_host.beginRun())
        return fail("The project could not be saved before the calibration, so nothing was changed.\r\n");
    m_host.appendLog("1. Calibrating Throttle position sensor Main signal:\r\n", eDbwLogLine::heading);
    if (!checked(m_host.resetDbwSettings(), "the default throttle settings"))
        return;
    m_host.clearCurves();
    m_dutyStep = 2.0;
    m_dutyCycle = 0;
    m_motorInverted = false;
    m_oscillationCenter = 0;
    dc();
    if (!isCalibrating() || !checked(m_host.setCheckErrorTolerance(raisedTolerance), "the check signal tolerance"))
        return;
    mark();
    m_host.followLiveEnd();
    m_voltageAtLimp = m_voltageAt0 = m_voltageAt100 = 0;
    // Minimum and maximum start at opposite ends, so that the first track() replaces both: 2.5 V
    // becomes the minimum and the maximum.
    m_checkMin = 5.0;
    m_checkMax = 0;
    m_limpPosition = m_checkTarget = 0;
    m_checkPoints.clear();
    goTo(P::limpVoltage);
}

void eDbwCalibration::stepLimpVoltage(const ePositionSensorAndThrottleBlobData&)
{
    track();
    m_host.setSubProgress(elapsed() * 100 / limpBlobs);
    if (elapsed() <= limpBlobs)
        return dc();
    // m_dutyCycle has stayed 0 throughout the wait, so this is the signal at the position where
    // the throttle rests.
    m_voltageAtLimp = m_mainV;
    m_host.appendLog(format("Main signal voltage at limp position:  %.3f V\r\n", m_voltageAtLimp),
                     eDbwLogLine::indented);
    if (checked(m_host.setLimpVoltage(m_voltageAtLimp), "the limp voltage"))
        goTo(P::maxDutyVoltage);
}

void eDbwCalibration::stepMaxDutyVoltage(const ePositionSensorAndThrottleBlobData&)
{
    track();
    // The ramp runs 2, 4, ... 100. The next step makes 102, which ends it, and the voltage read at
    // that tick is the answer to 100 %. Whether this end is the open one is not known until
    // evaluateMainSignal() has found the motor's direction.
    m_dutyCycle += m_dutyStep;
    if (m_dutyCycle > 100)
    {
        m_dutyCycle = 0;
        m_voltageAt100 = m_mainV;
        m_dutyStep = -2.0;
        goTo(P::minDutyVoltage);
    }
    dc();
}

void eDbwCalibration::stepMinDutyVoltage(const ePositionSensorAndThrottleBlobData&)
{
    track();
    // The same ramp downwards, to -100 %. Its end voltage is read in evaluateMainSignal(), on the
    // tick at which the ramp passes its end.
    m_dutyCycle += m_dutyStep;
    m_host.setSubProgress(static_cast<int>(-m_dutyCycle));
    if (m_dutyCycle >= -100)
        dc();
    else
        evaluateMainSignal();
}

void eDbwCalibration::evaluateMainSignal()
{
    m_voltageAt0 = m_mainV;
    // The test takes the limp position to lie nearer the closed end, so the ramp that moved the
    // signal further from limp was the opening one. With 0.9 V at limp, 0.5 V at +100 % and 4.5 V
    // at -100 % the distances are 0.4 V and 3.6 V: the motor is inverted, and the swap puts 0.5 V
    // at 0 %.
    m_motorInverted = std::abs(m_voltageAt0 - m_voltageAtLimp) > std::abs(m_voltageAt100 - m_voltageAtLimp);
    if (m_motorInverted)
    {
        std::swap(m_voltageAt0, m_voltageAt100);
        m_dutyStep = -2.0;
    }
    m_host.appendLog(
        format("Main signal voltage    at 0%%:  %.3f V      at 100%%:  %.3f V\r\n", m_voltageAt0, m_voltageAt100),
        eDbwLogLine::indented);
    m_host.appendLog(format("Invert motor: %s\r\n", m_motorInverted ? "Yes" : "No"), eDbwLogLine::indented);

    const double dMain = std::abs(m_voltageAt100 - m_voltageAt0);
    const double dCheck = std::abs(m_checkMax - m_checkMin);
    // Both signals are tested together first, since the common case has its own text and either
    // single test would hide it.
    if (dMain < leastSignalChange && dCheck < leastSignalChange)
        return fail(format(
            "Both Main signal and Check signal voltages do not change enough (only %.3f V and %.3f V of change, "
            "should be more than 1.000 V).\r\nMotor control problem or voltage measurement problem on both signals.",
            dMain, dCheck));
    if (dMain < leastSignalChange)
        return fail(format("Main signal voltage does not change enough (only %.3f V of change, should be more than "
                           "1.000 V).\r\nMain signal voltage measurement problem.",
                           dMain));
    if (dCheck < leastSignalChange)
        return fail(format("Check signal voltage does not change enough (only %.3f V of change, should be more than "
                           "1.000 V).\r\nCheck signal voltage measurement problem.",
                           dCheck));
    // The swap has already put the ends in place, so a higher voltage at 0 % means that the signal
    // falls as the throttle opens.
    if (m_voltageAt0 > m_voltageAt100)
        return fail("Main signal inverted.\r\nSwap the sensor SGND with +5V or swap 'Main signal / Input' with 'Check "
                    "signal / Input'.");

    // dMain is at least 1 V here, so it can divide. With 0.5 V at 0 %, 4.5 V at 100 % and 0.9 V at
    // limp, the limp position is 10 %.
    m_limpPosition = std::abs(m_voltageAtLimp - m_voltageAt0) / dMain * 100;
    m_host.showMainCurve({{0.0, m_voltageAt0}, {100.0, m_voltageAt100}}, m_limpPosition, m_voltageAtLimp);

    const double vMin = validVoltageMin(m_voltageAt0);
    const double vMax = validVoltageMax(m_voltageAt100);
    // An end at 0.08 V gives a minimum of 0 and fails, while 0.2 V gives 0.05 V and passes. At the
    // other end 4.92 V gives 5.0 V and fails, while 4.8 V gives 4.95 V and passes.
    if (vMin < 0.05)
        return fail(format("Min voltage (%.3fV) of main sensor is less than 0.100V - signal range too close to "
                           "GND.\r\n",
                           m_voltageAt0));
    if (vMax > 4.95)
        return fail(format("Max voltage (%.3fV) of main sensor is greater than 4.900V - signal range too close to "
                           "5.000V.\r\n",
                           m_voltageAt100));
    if (!checked(m_host.setMainSignalCalibration(m_voltageAt0, m_voltageAt100, vMin, vMax),
                 "the main signal calibration"))
        return;
    // Provisional, until the check signal is measured.
    writeCheckCurve({{0.0, m_checkMin}, {100.0, m_checkMax}}, 0.0, 5.0);
    // writeCheckCurve() returns nothing; a failed write shows in the phase, which is then no
    // longer part of the run. Going on would overwrite the aborted phase.
    if (!isCalibrating())
        return;
    m_dutyCycle = 0;
    mark();
    goTo(P::backToLimp);
    dc();
}

void eDbwCalibration::stepBackToLimp(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    if (std::abs(m_pos - m_limpPosition) < limpTolerance)
    {
        mark();
        // Both ways reach startA with a duty cycle of 0 and a step of 0.2. An inverted motor first
        // passes through slowReturn, which still uses the step of -2 from evaluateMainSignal().
        if (m_motorInverted)
            goTo(P::slowReturn);
        else
        {
            m_dutyStep = 0.2;
            goTo(P::startA);
        }
        m_host.appendLog("\r\n", eDbwLogLine::plain);
        m_host.appendLog("2. Calibrating throttle:\r\n", eDbwLogLine::heading);
        dc();
    }
    else if (elapsed() > limpBlobs)
        fail("Throttle did NOT reach back the limp position. There may be the problem with the return spring.");
    else
        dc();
}

// --- The duty cycles: A, B, C above the limp position, A', B', C' below

void eDbwCalibration::stepSlowReturn(const ePositionSensorAndThrottleBlobData&)
{
    m_dutyCycle += m_dutyStep;
    if (m_dutyCycle < -100)
    {
        m_dutyCycle = 0;
        m_dutyStep = 0.2;
        goTo(P::startA);
    }
    dc();
}

void eDbwCalibration::stepStartA(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // The throttle counts as opening once it has covered a tenth of the way from limp to fully
    // open: with 0.9 V and 4.5 V that is 1.26 V. The duty cycle is not reset, so stepMaxB() climbs
    // on from A.
    if (m_mainV > m_voltageAtLimp + 0.1 * (m_voltageAt100 - m_voltageAtLimp))
    {
        m_dcStartA = m_dutyCycle;
        mark();
        goTo(P::maxB);
        dc();
    }
    else if (m_dutyCycle > 100)
        fail("Throttle does NOT open from limp position.");
    else
    {
        m_dutyCycle += m_dutyStep;
        dc();
    }
}

void eDbwCalibration::stepMaxB(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // Nine tenths of the way, 4.14 V with the same voltages. The step turns negative here, because
    // stepMaxReturnC() looks for the throttle coming back.
    if (m_mainV > m_voltageAtLimp + 0.9 * (m_voltageAt100 - m_voltageAtLimp))
    {
        m_dcMaxB = m_dutyCycle;
        m_dutyStep = -0.2;
        goTo(P::maxReturnC);
        dc();
    }
    else if (m_dutyCycle > 100)
    {
        m_dutyCycle = 100;
        fail("Throttle starts to open but does NOT reach max open position.");
    }
    else
    {
        m_dutyCycle += m_dutyStep;
        dc();
    }
}

void eDbwCalibration::stepMaxReturnC(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // This threshold, 3.96 V in the example, lies below the 4.14 V of B, so the throttle must have
    // moved back to meet it. Friction opposes the motion both ways, which is why C comes out lower
    // than B.
    if (m_mainV < m_voltageAtLimp + 0.85 * (m_voltageAt100 - m_voltageAtLimp))
    {
        m_dcMaxReturnC = m_dutyCycle;
        m_host.appendLog(format("Duty cycle base                     A: %.1f %%DC, B: %.1f %%DC, C: %.1f %%DC,\r\n",
                                m_dcStartA, m_dcMaxB, m_dcMaxReturnC),
                         eDbwLogLine::indented);
        // The step stays at -0.2: the search below limp starts from 0 and runs towards closed.
        m_dutyCycle = 0;
        goTo(P::reverseStartA);
        dc();
    }
    else if (m_dutyCycle < 0)
        fail("Throttle did NOT close automatically. There may be the problem with the return spring.");
    else
    {
        m_dutyCycle += m_dutyStep;
        dc();
    }
}

void eDbwCalibration::stepReverseStartA(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // With 0.5 V at closed and 0.9 V at limp this threshold is 0.78 V. Passing -100 % does not
    // fail the run, unlike passing 100 % above limp; the duty cycle reached is taken as A'.
    if (m_mainV < m_voltageAt0 + 0.7 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle < -100)
    {
        m_dcReverseStartA = m_dutyCycle;
        goTo(P::minB);
    }
    else
        m_dutyCycle += m_dutyStep;
    dc();
}

void eDbwCalibration::stepMinB(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // The threshold is 0.58 V with the same voltages. If stepReverseStartA() ended by passing -100
    // %, this test holds at once and B' equals A'.
    if (m_mainV < m_voltageAt0 + 0.2 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle < -100)
    {
        m_dcMinB = m_dutyCycle;
        m_dutyStep = 0.2;
        goTo(P::minReturnC);
    }
    else
        m_dutyCycle += m_dutyStep;
    dc();
}

void eDbwCalibration::stepMinReturnC(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    // The drive is eased until the throttle has come back to a quarter of the way from closed to
    // limp, 0.60 V in the example, or until the duty cycle reaches 0.
    if (!(m_mainV > m_voltageAt0 + 0.25 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle >= 0))
    {
        m_dutyCycle += m_dutyStep;
        return dc();
    }
    // Friction and spring base, from the six duty cycles; no override this tick.
    m_dcMinReturnC = m_dutyCycle;
    m_host.appendLog(format("Duty cycle base reverse     A': %.1f %%DC, B: %.1f %%DC, C: %.1f %%DC,\r\n",
                            m_dcReverseStartA, m_dcMinB, m_dcMinReturnC),
                     eDbwLogLine::indented);
    m_dutyCycle = 0;
    m_dutyStep = 0;
    // Opening works against spring and friction, returning against the spring less friction, so
    // half the gap is friction. With A 25, B 40 and C 20 the friction is 10, and taking it off
    // leaves 15 at the start and 30 at the maximum.
    const double frictionAbove = (m_dcMaxB - m_dcMaxReturnC) / 2;
    const double refStartAbove = m_dcStartA - frictionAbove;
    const double refMaxAbove = m_dcMaxB - frictionAbove;
    // Below limp the signs are reversed, so friction is added. With A' -18, B' -30 and C' -14 it
    // is 8, which leaves -10 at the start and -22 at the maximum.
    const double frictionBelow = (m_dcMinReturnC - m_dcMinB) / 2;
    const double refStartBelow = m_dcReverseStartA + frictionBelow;
    const double refMaxBelow = m_dcMinB + frictionBelow;
    m_host.appendLog(format("Duty cycle ABOVE limp    ref start: %.1f %%DC   ref max: %.1f %%DC   friction: %.1f "
                            "%%DC\r\n",
                            refStartAbove, refMaxAbove, frictionAbove),
                     eDbwLogLine::indented);
    m_host.appendLog(format("Duty cycle BELOW limp    ref start: %.1f %%DC   ref max: %.1f %%DC   friction: %.1f "
                            "%%DC\r\n",
                            refStartBelow, refMaxBelow, frictionBelow),
                     eDbwLogLine::indented);
    // Pairs of a cell index and its base, from closed to open: -22, -10, 15 and 30 in the examples
    // above. Cell 2 is not in the list.
    const eSpringCells cells{{0, refMaxBelow}, {1, refStartBelow}, {3, refStartAbove}, {4, refMaxAbove}};
    if (!checked(m_host.setFrictionAndSpringBase(frictionAbove, frictionBelow, cells), "the friction and spring base"))
        return;
    goTo(P::startPid);
    m_host.appendLog("\r\n", eDbwLogLine::plain);
}

// --- The controller gains, from the oscillation that the unit measures around the centre

void eDbwCalibration::stepStartPid(const ePositionSensorAndThrottleBlobData&)
{
    m_host.appendLog("3. Calibrating PID:\r\n", eDbwLogLine::heading);
    // The voltages are read back from the host, so the centre rests on the calibration that the
    // host holds, not on this run's own members.
    m_voltageAt0 = m_host.main0PercVoltage();
    m_voltageAtLimp = m_host.limpVoltage();
    m_voltageAt100 = m_host.main100PercVoltage();
    const double span = m_voltageAt100 - m_voltageAt0;
    if (span <= 0)
        return fail("Main signal voltage does not change: the oscillation centre cannot be found.");
    // The centre is halfway between limp and fully open. With 0.5 V at 0 %, 0.9 V at limp and 4.5
    // V at 100 %, the midpoint is 2.7 V, which is 55 %.
    m_oscillationCenter = ((m_voltageAtLimp + m_voltageAt100) / 2 - m_voltageAt0) * 100 / span;
    m_host.appendLog(format("Throttle oscillation center position: %.1f %%\r\n", m_oscillationCenter),
                     eDbwLogLine::indented);
    setDcOverride(0, m_motorInverted);
    // setDcOverride() may have aborted the run through checked(). Without this test goTo() would
    // replace the aborted phase and the run would go on.
    if (isCalibrating())
        goTo(P::pidToLimp);
    mark();
}

void eDbwCalibration::stepPidToLimp(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(-1);
    if (std::abs(m_pos - m_limpPosition) < limpTolerance)
    {
        goTo(P::oscillationSettle);
        setTargetOverride(m_oscillationCenter, true, false);
        mark();
    }
    else if (elapsed() > limpBlobs)
        fail("Throttle did NOT reach back the limp position. There may be the problem with the return spring.");
}

void eDbwCalibration::stepOscillationSettle(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(std::min(elapsed() * 4, 100));
    if (elapsed() > settleBlobs)
    {
        mark();
        goTo(P::oscillationMeasure);
        // The measure flag goes up only after the settling time and stays up while
        // stepOscillationMeasure() waits, so the swing towards the centre is left out of the
        // measurement.
        setTargetOverride(m_oscillationCenter, true, true);
    }
    else
        setTargetOverride(m_oscillationCenter, true, false);
}

void eDbwCalibration::stepOscillationMeasure(const ePositionSensorAndThrottleBlobData&)
{
    m_host.setSubProgress(std::min(elapsed() * 2, 100));
    if (elapsed() > measureBlobs)
    {
        goTo(P::gains);
        mark();
    }
    else
        setTargetOverride(m_oscillationCenter, true, true);
}

void eDbwCalibration::stepGains(const ePositionSensorAndThrottleBlobData& blob)
{
    const std::optional<eThrottleGains> result = throttleGains(blob.oscillationPeriod, blob.oscillationAmplitude);
    if (!result)
        return fail(format("The throttle did not oscillate (period %u, amplitude %u): no controller gains can be "
                           "derived.\r\n",
                           unsigned{blob.oscillationPeriod}, unsigned{blob.oscillationAmplitude}));
    m_host.appendLog(format("tU: %.3f s    kU: %.3f\r\n", result->tU, result->kU), eDbwLogLine::indented);
    // The gains above limp are first written with their default values, then the throttle is sent
    // to the limp position, and the derived gains follow once that override is acknowledged. The
    // phase is tested in between because setTargetOverride() returns nothing.
    if (!checked(m_host.setGainsAboveLimp({}), "the controller gains"))
        return;
    // The log shows the gains before limiting, while the limited ones are written below.
    m_host.appendLog(format("kP: %.3f    kI: %.3f    kD: %.3f\r\n", result->unlimited.kP, result->unlimited.kI,
                            result->unlimited.kD),
                     eDbwLogLine::indented);
    setTargetOverride(m_limpPosition, false, false);
    if (!isCalibrating())
        return;
    if (!checked(m_host.setGainsAboveLimp(result->limited), "the controller gains above limp") ||
        !checked(m_host.setGainsBelowLimp(result->limited), "the controller gains below limp"))
        return;
    goTo(P::checkStart);
    m_host.appendLog("\r\n", eDbwLogLine::plain);
    m_host.enableCancel();
}

// --- The check signal: its voltage at the targets 0, 5, ... 95, 100 %

void eDbwCalibration::stepCheckStart(const ePositionSensorAndThrottleBlobData&)
{
    m_host.appendLog("4. Calibrating Throttle position sensor Check signal:\r\n", eDbwLogLine::heading);
    mark();
    m_checkTarget = 0;
    // The phase is set before the override goes out: if that is refused, fail() sets the aborted
    // phase, and a goTo() after it would undo this.
    goTo(P::checkTargets);
    setTargetOverride(0, false, false);
}

void eDbwCalibration::stepCheckTarget(const ePositionSensorAndThrottleBlobData&)
{
    // In the ordinary run the duty cycle ramps have already taken the signal to its extremes. An
    // S65 run has no such ramps, so its extremes are gathered here.
    if (m_host.isS65Output())
        track();
    // For the first blobs the target is just repeated, so that a throttle still on its way is not
    // recorded.
    if (elapsed() <= targetSettleBlobs)
        return setTargetOverride(m_checkTarget, false, false);
    if (std::abs(m_pos - m_checkTarget) <= targetTolerance)
    {
        // The key is the measured position, not the target. If a position comes up again,
        // emplace() keeps the voltage recorded first.
        m_checkPoints.emplace(m_pos, m_checkV);
        debugTrace("check signal E_CHECK_SIG_CALIBRATION: %.2f, %.2f\r\n", m_pos, m_checkV);
        m_host.showCheckCurve(m_checkPoints, false);
        if (m_phase == P::checkLast)
            return goTo(P::checkDone);
        // After 95 comes 100, which is above 99 and is measured in checkLast. That phase returns
        // above before the target is raised again, so a full run measures 21 targets.
        m_checkTarget += checkTargetStep;
        if (m_checkTarget > 99.0)
        {
            m_checkTarget = std::min(m_checkTarget, 100.0);
            goTo(P::checkLast);
        }
        setTargetOverride(m_checkTarget, false, false);
        mark();
    }
    else if (elapsed() > targetBlobs)
        fail(format("Could not reach DBW Target %.1f%% (Throttle at %.1f%% position).\r\n", m_checkTarget, m_pos));
    else
        setTargetOverride(m_checkTarget, false, false);
}

void eDbwCalibration::stepCheckDone(const ePositionSensorAndThrottleBlobData&)
{
    const eCheckSignalFit fit = fitCheckSignalCurve(m_checkPoints, m_checkMin, m_checkMax);
    // The fit works on a copy, so m_checkPoints still holds the recorded voltages, which are shown
    // when no curve was found.
    const eCheckPoints& shown = fit.curve ? fit.curve->points : m_checkPoints;
    m_host.showCheckCurve(shown, true);
    m_host.appendLog(format("Check signal voltage\tmin:  %.3f V\t\tmax:  %.3f V\r\n", m_checkMin, m_checkMax),
                     eDbwLogLine::indented);
    if (!shown.empty())
        m_host.appendLog(format("Check signal voltage\tat %.1f%%:  %.3f V\tat %.1f%%:  %.3f V\r\n",
                                shown.begin()->first, shown.begin()->second, shown.rbegin()->first,
                                shown.rbegin()->second),
                         eDbwLogLine::indented);
    if (!fit.curve)
        return fail(fit.error);
    writeCheckCurve(fit.curve->points, fit.curve->valid.min, fit.curve->valid.max);
    // The tolerance is narrowed after the new curve is written, and the override is released last.
    // The chain stops at the first refusal, so succeed() is reached only when these writes were
    // acknowledged.
    if (!isCalibrating() || !checked(m_host.setCheckErrorTolerance(finalTolerance), "the check signal tolerance") ||
        !checked(m_host.clearOverride(), "the end of the throttle override"))
        return;
    succeed();
}

void eDbwCalibration::writeCheckCurve(const eCheckPoints& curve, double validMin, double validMax)
{
    switch (m_host.setExpectedVoltageCurve(curve, validMin, validMax))
    {
    case eCurveWrite::written: break;
    case eCurveWrite::noRoom: fail("Not enough free table memory for Check signal Expected voltage."); break;
    case eCurveWrite::refused: fail("The unit did not acknowledge the check signal curve."); break;
    }
}

// --- The S65 module: the limp position, made permanent across a power cycle of the module

void eDbwCalibration::stepS65Start(const ePositionSensorAndThrottleBlobData&)
{
    if (!m_host.beginRun())
        return fail("The project could not be saved before the calibration, so nothing was changed.\r\n");
    m_host.appendLog("1. Calibrating Throttle position sensor:\r\n", eDbwLogLine::heading);
    if (!checked(m_host.resetDbwSettings(), "the default throttle settings"))
        return;
    m_host.clearCurves();
    if (!checked(m_host.setCheckErrorTolerance(raisedTolerance), "the check signal tolerance"))
        return;
    m_oscillationCenter = 0;
    if (!checked(m_host.zeroPedalTranslation(), "the pedal translation tables") ||
        !checked(m_host.raiseOtherThrottleTolerance(raisedTolerance), "the other throttle's check signal tolerance"))
        return;
    mark();
    if (!checked(m_host.setLimpOverride(), "the limp override"))
        return;
    m_host.followLiveEnd();
    m_voltageAtLimp = m_voltageAt0 = m_voltageAt100 = m_limpPosition = m_checkTarget = 0;
    m_checkMin = std::min(5.0, m_checkV);
    m_checkMax = std::max(0.0, m_checkV);
    m_checkPoints.clear();
    goTo(P::s65Limp);
}

void eDbwCalibration::stepS65Limp(const ePositionSensorAndThrottleBlobData&)
{
    if (!checked(m_host.setLimpOverride(), "the limp override"))
        return;
    track();
    m_host.setSubProgress(std::min(elapsed() * 100 / limpBlobs, 100));
    if (elapsed() <= limpBlobs)
        return;
    if (m_pos > s65LimpMost)
        return fail(format("Throttle in limp position (%.1f %%) is too wide open. In BMW S65 DBW limp position must "
                           "be close to 0.0%%.",
                           m_pos));
    m_host.appendLog(format("Main signal value at limp position: %.1f %%\r\nCheck signal voltage at limp position: "
                            "%.3f V\r\n",
                            m_pos, m_checkV),
                     eDbwLogLine::indented);
    goTo(P::s65Permanent);
}

void eDbwCalibration::stepS65Permanent(const ePositionSensorAndThrottleBlobData&)
{
    if (!m_host.makePermanent())
        return fail("'Make permanent' operation failed.\r\n");
    m_host.appendLog("Make permanent successfull\r\n", eDbwLogLine::indented);
    goTo(P::s65PowerCycle);
}

void eDbwCalibration::stepS65PowerCycle(const ePositionSensorAndThrottleBlobData&)
{
    m_host.awaitPowerCycle();
    // Entered before the prompt: the tuner's timer waits for the unit while the prompt is open.
    goTo(P::s65Reconnected);
    m_host.promptPowerCycle(
        "Switch OFF and ON power supply to the DBW module. Than press OK button.\r\nVELLIX also may be switched off.");
    m_host.appendLog("\r\n", eDbwLogLine::plain);
}

void eDbwCalibration::stepS65Reconnected(const ePositionSensorAndThrottleBlobData&)
{
    m_host.endPowerCycle();
    // The S65 route joins the ordinary one here, having skipped the duty cycles and the gains; the
    // check signal phases are shared.
    goTo(P::checkStart);
    mark();
}

// --- Helpers

void eDbwCalibration::track()
{
    m_checkMin = std::min(m_checkMin, m_checkV);
    m_checkMax = std::max(m_checkMax, m_checkV);
}

int eDbwCalibration::elapsed() const
{
    return tunerBlobsSince(m_stepStartCounter, m_blobCounter);
}

void eDbwCalibration::setDcOverride(double duty, bool inverted)
{
    // The searches let m_dutyCycle run one step past the end of its range, for example to 100.2,
    // so the value is limited before it is sent.
    duty = std::clamp(duty, -100.0, 100.0);
    m_host.showDutyCycle(duty);
    const uint16_t sent = overrideTenths(duty);
    debugTrace("setDCOverride(state=%i): dc=%.1f, invertMotor=%i\r\n", number(m_phase),
               static_cast<int16_t>(sent) / 10.0, int{inverted});
    checked(m_host.sendDcOverride(sent, inverted), "the duty cycle override");
}

void eDbwCalibration::setTargetOverride(double target, bool useNegativeForce, bool measure)
{
    const double clamped = std::clamp(target, 0.0, 100.0);
    debugTrace("setTargetOverride(state=%i): target=%.1f, useNegativeForce=%i\n", number(m_phase), target,
               int{useNegativeForce});
    checked(m_host.sendTargetOverride(overrideTenths(clamped), useNegativeForce, measure), "the target override");
}

bool eDbwCalibration::checked(bool acknowledged, const wxString& what)
{
    // A refusal after the run has ended is returned but not reported, so a step that sends several
    // commands reports one failure.
    if (!acknowledged && isCalibrating())
        fail("The unit did not acknowledge " + what + ".\r\n");
    return acknowledged;
}

void eDbwCalibration::fail(const wxString& message)
{
    // The phase changes before the host is told, so isCalibrating() is already false while
    // runFailed() runs, and a command refused there does not fail the run again.
    goTo(P::aborted);
    m_host.runFailed(message);
}

void eDbwCalibration::abortEngineRunning()
{
    goTo(P::engineWhileAborted);
    m_host.runAbortedByEngine();
}

void eDbwCalibration::succeed()
{
    goTo(P::done);
    m_host.runSucceeded();
}
