#include "UI/Tuners/DbwTunerController.h"

#include "Common/Paths.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/Description/StructDef.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogStore.h"
#include "Model/ModelEvents.h"
#include "Model/Tuners/PidGains.h"
#include "Model/Tuners/TunerBlob.h"
#include "Protocol/PacketBuilder.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>

namespace
{
const wxString tunerCaption = "VELLIX - DBW Tuner";
const wxString startPrompt = "Press the START button to begin the calibration process...";
constexpr int progressRange = 56;
constexpr int limpBlobs = 75;
constexpr int targetBlobs = 25;
constexpr int settleBlobs = 25;
constexpr int measureBlobs = 50;
constexpr int targetSettleBlobs = 5;
constexpr double limpTolerance = 2.0;   // %
constexpr double targetTolerance = 0.5; // %
constexpr double raisedTolerance = 5000.0;
constexpr double finalTolerance = 10.0;
constexpr double leastSignalChange = 1.0; // V
constexpr int permanentWaitMs = 700;
constexpr uint32_t throttle2Parameter = 257;
constexpr int noCanInputs = 0xFF;

// States of the sequence; the tens are the phase and the units the sub-step.
enum : uint8_t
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

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

wxString format(const wxString& pattern, auto... values)
{
    return wxString::Format(pattern, values...);
}
} // namespace

wxString eDbwTunerController::backupPath(size_t number)
{
    return userPath(wxString::Format("tempProject_DBW_Tuner_%zu.vellix", number));
}

eDbwTunerController::eDbwTunerController(eIDbwTunerView& view)
    : m_view{view}, m_session{*this, *theCommManager, *theLogStore}
{
    bind();
    m_savedCursorTick = theLogStore->cursorTick();
    m_view.setProgress(0);
    setButtons({true, eStartLabel::start, false, true});
    m_view.showProgressRows(false);

    if (eMapVariable* s65 = theMemoryMap->findVar("dbw", "bmwS65"); s65 && s65->getStruct())
    {
        m_s65Location = s65->offset;
        m_useTwoClutchOutputs = s65->getStruct()->findField("useTwoClutchOutputs");
        m_clutchOutput = s65->getStruct()->findField("clutchOutput");
        m_clutchOutput2 = s65->getStruct()->findField("clutchOutput2");
    }
    onThrottleChoice(0);
    if (m_state != firmwareTooOld)
    {
        if (eMapVariable* translation = theMemoryMap->findVar("dbw", "acceleratorTranslation");
            translation && translation->getStruct())
        {
            const eInstance instance = translation->instanceIn();
            const eStructDef& def = *translation->getStruct();
            const auto tableOf = [&](const char* id) -> eMapTable* {
                const int index = def.findTableIndex(id);
                return index < 0 ? nullptr : &theMemoryMap->tables[instance.tableIndex + index];
            };
            m_translationBase1 = tableOf("base1");
            m_translationBase2 = tableOf("base2");
        }
    }
}

void eDbwTunerController::bind()
{
    try
    {
        m_throttles[0] = std::make_unique<eTunerThrottleParams>(0, "throttles0", "tps0", "tps1");
        m_throttles[1] = std::make_unique<eTunerThrottleParams>(1, "throttles1", "tps1", "tps2");
        m_pedal = std::make_unique<eTunerSensorParams>("aps", "aps");
        m_current = m_throttles[0].get();
    }
    catch (const eMissingSymbol& missing)
    {
        m_bindingError = missing.message();
        m_throttles[0].reset();
        m_throttles[1].reset();
        m_pedal.reset();
    }
}

eDbwTunerController::~eDbwTunerController()
{
    theLogStore->setCursorTick(m_savedCursorTick);
    m_session.listen(false);
    restoreDeviceState();
    deleteTemporaryProjects();
}

bool eDbwTunerController::isCalibrating() const
{
    return inRange(m_state, start, checkDone) || inRange(m_state, s65Start, s65Start + 45);
}

// --- Blobs and ticks

void eDbwTunerController::onTunerBlob(uint8_t kind, eByteSpan data)
{
    ePositionSensorAndThrottleBlobData blob;
    if (m_closing || !m_current || !blob.parseData(kind, data))
        return;
    const bool idle = !isCalibrating();
    m_view.showLiveValues(liveValues(blob, idle, idle || inRange(m_state, checkStart, checkLast)));
    const bool stale = m_staleBlobs > 0;
    if (stale)
        --m_staleBlobs;
    if (++m_blobCounter % 2 == 0)
        return;
    step(blob, stale);
}

void eDbwTunerController::onTunerTick(bool connected)
{
    if (m_closing || m_state != s65Reconnected)
        return;
    // Waiting for the module and the unit to come back from the power cycle.
    if (connected)
    {
        m_session.listen(true);
        m_session.startStream(positionSensorBlobKind, throttleNumber() == 2 ? throttle2Parameter : 0);
        return;
    }
    if (++m_timeoutTicks >= timerTicksForPowerCycle)
    {
        showMessageBox("Timeout while waiting for the power cycle of the VELLIX. Tuner will be closed.",
                       wxOK | wxICON_ERROR, tunerCaption);
        closeTuner();
    }
}

void eDbwTunerController::onLinkLost()
{
    if (m_closing || m_state == s65PowerCycle || m_state == s65Reconnected)
        return;
    showMessageBox("Lost connection with the device. Tuner will be closed.", wxOK | wxICON_ERROR, tunerCaption);
    closeTuner();
}

void eDbwTunerController::step(const ePositionSensorAndThrottleBlobData& blob, bool stale)
{
    const int phase = (m_state % 100) / 10;
    const int subStep = m_state % 10;
    static const wxString labels[] = {"", "", "TPS", "DBW", "PID", "CHECK"};
    const wxString label = phase < 6 ? labels[phase] : wxString{};

    if (blob.engineRunning != 0 && inRange(phase, 2, 5) && isCalibrating())
        abortEngineRunning();

    if (m_current->isS65Output() && isCalibrating())
    {
        const eS65StatusBits bits = s65StatusOf(blob.s65Status, m_current->throttleIndex());
        wxString texts;
        if (phase >= 2 && bits.noCommunication)
            texts += "No CAN communication with the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' channel.\r\n";
        if (phase >= 5 && bits.generalError)
            texts += "'General error' received from the S65 DBW module. Check 'DBW / BMW S65 / Diagnostic' "
                     "channel.\r\n";
        if (phase >= 5 && bits.noMovementAtStartup)
            texts += "'No movement at startup error' received from the S65 DBW module. Check 'DBW / BMW S65 / "
                     "Diagnostic' channel.\r\n";
        if (!texts.empty())
            calibrationFailed(texts);
    }

    // A step answers what the throttle did under the last override; a blob measured before it reached the unit is
    // shown but does not advance the sequence.
    if (stale && isCalibrating())
        return;
    m_mainV = sensorVolts(blob.mainSignalRaw);
    m_checkV = sensorVolts(blob.checkSignalRaw);
    m_pos = blob.mainSignalPosition * 0.1;

    const wxString word = statusWord();
    if (m_state < start)
        stepIdle(blob);
    else if (m_state >= s65Start)
        stepS65(blob);
    else
    {
        switch (m_state)
        {
        case start: startRun(blob); break;
        case limpVoltage:
            track();
            m_view.setSubProgress(elapsed() * 100 / limpBlobs);
            if (elapsed() > limpBlobs)
            {
                m_voltageAtLimp = m_mainV;
                m_view.appendLog(format("Main signal voltage at limp position:  %.3f V\r\n", m_voltageAtLimp),
                                 eTunerLogStyle::indented);
                if (checked(m_current->setLimpVoltage(m_voltageAtLimp), "the limp voltage"))
                    m_state = maxDutyVoltage;
            }
            else
                dc();
            break;
        case maxDutyVoltage:
            track();
            m_dutyCycle += m_dutyStep;
            if (m_dutyCycle > 100)
            {
                m_dutyCycle = 0;
                m_voltageAt100 = m_mainV;
                m_dutyStep = -2.0;
                m_state = minDutyVoltage;
            }
            dc();
            break;
        case minDutyVoltage:
            track();
            m_dutyCycle += m_dutyStep;
            m_view.setSubProgress(static_cast<int>(-m_dutyCycle));
            if (m_dutyCycle >= -100)
                dc();
            else
                evaluateMainSignal();
            break;
        case backToLimp:
            m_view.setSubProgress(-1);
            if (std::abs(m_pos - m_limpPosition) < limpTolerance)
            {
                mark();
                if (m_motorInverted)
                    m_state = slowReturn;
                else
                {
                    m_dutyStep = 0.2;
                    m_state = startA;
                }
                m_view.appendLog("\r\n", eTunerLogStyle::plain);
                m_view.appendLog("2. Calibrating throttle:\r\n", eTunerLogStyle::heading);
                dc();
            }
            else if (elapsed() > limpBlobs)
                calibrationFailed("Throttle did NOT reach back the limp position. There may be the problem with the "
                                  "return spring.");
            else
                dc();
            break;
        case slowReturn:
            m_dutyCycle += m_dutyStep;
            if (m_dutyCycle < -100)
            {
                m_dutyCycle = 0;
                m_dutyStep = 0.2;
                m_state = startA;
            }
            dc();
            break;
        case startA:
            m_view.setSubProgress(-1);
            if (m_mainV > m_voltageAtLimp + 0.1 * (m_voltageAt100 - m_voltageAtLimp))
            {
                m_dcStartA = m_dutyCycle;
                mark();
                m_state = maxB;
                dc();
            }
            else if (m_dutyCycle > 100)
                calibrationFailed("Throttle does NOT open from limp position.");
            else
            {
                m_dutyCycle += m_dutyStep;
                dc();
            }
            break;
        case maxB:
            m_view.setSubProgress(-1);
            if (m_mainV > m_voltageAtLimp + 0.9 * (m_voltageAt100 - m_voltageAtLimp))
            {
                m_dcMaxB = m_dutyCycle;
                m_dutyStep = -0.2;
                m_state = maxReturnC;
                dc();
            }
            else if (m_dutyCycle > 100)
            {
                m_dutyCycle = 100;
                calibrationFailed("Throttle starts to open but does NOT reach max open position.");
            }
            else
            {
                m_dutyCycle += m_dutyStep;
                dc();
            }
            break;
        case maxReturnC:
            m_view.setSubProgress(-1);
            if (m_mainV < m_voltageAtLimp + 0.85 * (m_voltageAt100 - m_voltageAtLimp))
            {
                m_dcMaxReturnC = m_dutyCycle;
                m_view.appendLog(format("Duty cycle base                     A: %.1f %%DC, B: %.1f %%DC, C: %.1f "
                                        "%%DC,\r\n",
                                        m_dcStartA, m_dcMaxB, m_dcMaxReturnC),
                                 eTunerLogStyle::indented);
                m_dutyCycle = 0;
                m_state = reverseStartA;
                dc();
            }
            else if (m_dutyCycle < 0)
                calibrationFailed(
                    "Throttle did NOT close automatically. There may be the problem with the return spring.");
            else
            {
                m_dutyCycle += m_dutyStep;
                dc();
            }
            break;
        case reverseStartA:
            m_view.setSubProgress(-1);
            if (m_mainV < m_voltageAt0 + 0.7 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle < -100)
            {
                m_dcReverseStartA = m_dutyCycle;
                m_state = minB;
            }
            else
                m_dutyCycle += m_dutyStep;
            dc();
            break;
        case minB:
            m_view.setSubProgress(-1);
            if (m_mainV < m_voltageAt0 + 0.2 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle < -100)
            {
                m_dcMinB = m_dutyCycle;
                m_dutyStep = 0.2;
                m_state = minReturnC;
            }
            else
                m_dutyCycle += m_dutyStep;
            dc();
            break;
        case minReturnC:
            m_view.setSubProgress(-1);
            if (m_mainV > m_voltageAt0 + 0.25 * (m_voltageAtLimp - m_voltageAt0) || m_dutyCycle >= 0)
                computeFrictionAndSpring();
            else
            {
                m_dutyCycle += m_dutyStep;
                dc();
            }
            break;
        case startPid:
        {
            m_view.appendLog("3. Calibrating PID:\r\n", eTunerLogStyle::heading);
            m_voltageAt0 = m_current->main0PercVoltage();
            m_voltageAtLimp = m_current->limpVoltage();
            m_voltageAt100 = m_current->main100PercVoltage();
            const double span = m_voltageAt100 - m_voltageAt0;
            if (span <= 0)
            {
                calibrationFailed("Main signal voltage does not change: the oscillation centre cannot be found.");
                break;
            }
            m_oscillationCenter = ((m_voltageAtLimp + m_voltageAt100) / 2 - m_voltageAt0) * 100 / span;
            m_view.appendLog(format("Throttle oscillation center position: %.1f %%\r\n", m_oscillationCenter),
                             eTunerLogStyle::indented);
            setDcOverride(0, m_motorInverted);
            if (isCalibrating())
                m_state = pidToLimp;
            mark();
            break;
        }
        case pidToLimp:
            m_view.setSubProgress(-1);
            if (std::abs(m_pos - m_limpPosition) < limpTolerance)
            {
                m_state = oscillationSettle;
                setTargetOverride(m_oscillationCenter, true, false);
                mark();
            }
            else if (elapsed() > limpBlobs)
                calibrationFailed("Throttle did NOT reach back the limp position. There may be the problem with the "
                                  "return spring.");
            break;
        case oscillationSettle:
            m_view.setSubProgress(std::min(elapsed() * 4, 100));
            if (elapsed() > settleBlobs)
            {
                mark();
                m_state = oscillationMeasure;
                setTargetOverride(m_oscillationCenter, true, true);
            }
            else
                setTargetOverride(m_oscillationCenter, true, false);
            break;
        case oscillationMeasure:
            m_view.setSubProgress(std::min(elapsed() * 2, 100));
            if (elapsed() > measureBlobs)
            {
                m_state = gains;
                mark();
            }
            else
                setTargetOverride(m_oscillationCenter, true, true);
            break;
        case gains: computeGains(blob); break;
        case checkStart:
            m_view.appendLog("4. Calibrating Throttle position sensor Check signal:\r\n", eTunerLogStyle::heading);
            mark();
            m_checkTarget = 0;
            m_state = checkTargets;
            setTargetOverride(0, false, false);
            break;
        case checkTargets:
        case checkLast: stepCheckTarget(m_state == checkLast); break;
        case checkDone: finishCheckSignal(); break;
        default: break;
        }
    }

    m_view.setProgress(std::min<int>(m_state, progressRange));
    showStage(phase, subStep, label + wxString(" (") + word + ")");
}

void eDbwTunerController::showStage(int phase, int subStep, const wxString& labelAndWord)
{
    m_view.setStageText(format("%d.%d. ", phase, subStep) + labelAndWord);
}

wxString eDbwTunerController::statusWord() const
{
    switch (m_state)
    {
    case initial: return "Initial";
    case done: return "Done";
    case aborted: return "Aborted";
    case missingConfiguration:
    case firmwareTooOld: return "Missing configuration";
    case engineWhileInitial:
    case engineWhileAborted:
    case engineWhileDone: return "Stop the engine";
    case start:
    case s65Start: return "Start";
    case limpVoltage: return "Get limp voltage";
    case maxDutyVoltage: return "Get max DC voltage";
    case minDutyVoltage: return "Get min DC voltage";
    case backToLimp: return "Wait to reach back limp position";
    case slowReturn: return "Slow return to min";
    case startA: return "Get DC start A";
    case maxB: return "Get DC max B";
    case maxReturnC: return "Get DC max return C";
    case reverseStartA: return "Get DC reverse start A'";
    case minB: return "Get DC min B'";
    case minReturnC: return "Get DC min return C'";
    case startPid: return "Start PID";
    case pidToLimp: return "Wait to reach limp position";
    case oscillationSettle: return "Wait for oscillations to stabilize";
    case oscillationMeasure: return "Measuring oscillations parameters";
    case checkStart: return "Calibrate check signal START";
    case checkTargets:
    case checkLast: return "Calibrate check signal";
    case checkDone: return "Calibrate check signal DONE";
    case s65Limp: return "Get limp value";
    case s65Permanent: return "Make permanent";
    default: return "";
    }
}

void eDbwTunerController::stepIdle(const ePositionSensorAndThrottleBlobData& blob)
{
    const bool engine = blob.engineRunning != 0;
    const double duty = blob.dbwDutyCycle * 0.1;
    switch (m_state)
    {
    case initial:
    case done:
    case aborted:
        m_view.setSubProgress(100);
        m_view.showDutyCycle(duty);
        if (engine)
        {
            setButtons({false, m_state == initial ? eStartLabel::start : eStartLabel::startAgain,
                        m_state == done && m_buttons.applyEnabled, true});
            m_view.setInfoText("STOP the engine!", eTunerTextStyle::error);
            m_state = m_state == initial ? engineWhileInitial : m_state == done ? engineWhileDone : engineWhileAborted;
        }
        break;
    case firmwareTooOld: closeTuner(); [[fallthrough]];
    case missingConfiguration: m_view.showDutyCycle(duty); break;
    case engineWhileInitial:
    case engineWhileAborted:
    case engineWhileDone:
        if (!engine)
        {
            m_view.setInfoText(startPrompt, eTunerTextStyle::normal);
            setButtons({true, m_state == engineWhileInitial ? eStartLabel::start : eStartLabel::startAgain,
                        m_state == engineWhileDone, true});
            m_state = m_state == engineWhileInitial ? initial : m_state == engineWhileDone ? done : aborted;
        }
        m_view.showDutyCycle(duty);
        break;
    default: break;
    }
}

void eDbwTunerController::track()
{
    m_checkMin = std::min(m_checkMin, m_checkV);
    m_checkMax = std::max(m_checkMax, m_checkV);
}

bool eDbwTunerController::startRun(const ePositionSensorAndThrottleBlobData& /*blob*/)
{
    saveUndoBuffer();
    if (!m_runInProgress)
        return false;
    m_view.appendLog("1. Calibrating Throttle position sensor Main signal:\r\n", eTunerLogStyle::heading);
    if (!checked(m_current->resetDbwSettings(), "the default throttle settings"))
        return false;
    m_view.chart().clearMainCurve();
    m_view.chart().clearCheckCurve();
    m_dutyStep = 2.0;
    m_dutyCycle = 0;
    m_motorInverted = false;
    m_oscillationCenter = 0;
    dc();
    if (!isCalibrating() ||
        !checked(m_current->checkSignal.setCheckErrorTolerance(raisedTolerance), "the check signal tolerance"))
        return false;
    mark();
    theLogStore->followLiveEnd();
    m_voltageAtLimp = m_voltageAt0 = m_voltageAt100 = 0;
    m_checkMin = 5.0;
    m_checkMax = 0;
    m_limpPosition = m_checkTarget = 0;
    m_checkPoints.clear();
    m_state = limpVoltage;
    return true;
}

void eDbwTunerController::evaluateMainSignal()
{
    m_voltageAt0 = m_mainV;
    if (std::abs(m_voltageAt0 - m_voltageAtLimp) > std::abs(m_voltageAt100 - m_voltageAtLimp))
    {
        m_motorInverted = true;
        std::swap(m_voltageAt0, m_voltageAt100);
        m_dutyStep = -2.0;
    }
    else
        m_motorInverted = false;
    m_view.appendLog(
        format("Main signal voltage    at 0%%:  %.3f V      at 100%%:  %.3f V\r\n", m_voltageAt0, m_voltageAt100),
        eTunerLogStyle::indented);
    m_view.appendLog(format("Invert motor: %s\r\n", m_motorInverted ? "Yes" : "No"), eTunerLogStyle::indented);

    const double dMain = std::abs(m_voltageAt100 - m_voltageAt0);
    const double dCheck = std::abs(m_checkMax - m_checkMin);
    if (dMain < leastSignalChange && dCheck < leastSignalChange)
        return calibrationFailed(format(
            "Both Main signal and Check signal voltages do not change enough (only %.3f V and %.3f V of change, "
            "should be more than 1.000 V).\r\nMotor control problem or voltage measurement problem on both signals.",
            dMain, dCheck));
    if (dMain < leastSignalChange)
        return calibrationFailed(format("Main signal voltage does not change enough (only %.3f V of change, should "
                                        "be more than 1.000 V).\r\nMain signal voltage measurement problem.",
                                        dMain));
    if (dCheck < leastSignalChange)
        return calibrationFailed(format("Check signal voltage does not change enough (only %.3f V of change, should "
                                        "be more than 1.000 V).\r\nCheck signal voltage measurement problem.",
                                        dCheck));
    if (m_voltageAt0 > m_voltageAt100)
        return calibrationFailed("Main signal inverted.\r\nSwap the sensor SGND with +5V or swap 'Main signal / "
                                 "Input' with 'Check signal / Input'.");

    m_limpPosition = std::abs(m_voltageAtLimp - m_voltageAt0) / dMain * 100;
    m_view.chart().setMainCurve({{0.0, m_voltageAt0}, {100.0, m_voltageAt100}});
    m_view.chart().setLimpPoint(m_limpPosition, m_voltageAtLimp);

    const double vMin = validVoltageMin(m_voltageAt0);
    const double vMax = validVoltageMax(m_voltageAt100);
    if (vMin < 0.05)
        return calibrationFailed(format("Min voltage (%.3fV) of main sensor is less than 0.100V - signal range too "
                                        "close to GND.\r\n",
                                        m_voltageAt0));
    if (vMax > 4.95)
        return calibrationFailed(format("Max voltage (%.3fV) of main sensor is greater than 4.900V - signal range "
                                        "too close to 5.000V.\r\n",
                                        m_voltageAt100));
    if (!checked(m_current->setMainSignalCalibration(m_voltageAt0, m_voltageAt100, vMin, vMax),
                 "the main signal calibration"))
        return;
    if (!m_current->checkSignal.setExpectedVoltageCurve({{0.0, m_checkMin}, {100.0, m_checkMax}}, 0.0, 5.0))
    {
        const bool noRoom = m_current->checkSignal.lackedRoom();
        return calibrationFailed(noRoom ? "Not enough free table memory for Check signal Expected voltage."
                                        : "The unit did not acknowledge the check signal curve.");
    }
    m_dutyCycle = 0;
    mark();
    m_state = backToLimp;
    dc();
}

void eDbwTunerController::computeFrictionAndSpring()
{
    m_dcMinReturnC = m_dutyCycle;
    m_view.appendLog(format("Duty cycle base reverse     A': %.1f %%DC, B: %.1f %%DC, C: %.1f %%DC,\r\n",
                            m_dcReverseStartA, m_dcMinB, m_dcMinReturnC),
                     eTunerLogStyle::indented);
    m_dutyCycle = 0;
    m_dutyStep = 0;
    const double frictionAbove = (m_dcMaxB - m_dcMaxReturnC) / 2;
    const double refStartAbove = m_dcStartA - frictionAbove;
    const double refMaxAbove = m_dcMaxB - frictionAbove;
    const double frictionBelow = (m_dcMinReturnC - m_dcMinB) / 2;
    const double refStartBelow = m_dcReverseStartA + frictionBelow;
    const double refMaxBelow = m_dcMinB + frictionBelow;
    m_view.appendLog(format("Duty cycle ABOVE limp    ref start: %.1f %%DC   ref max: %.1f %%DC   friction: %.1f "
                            "%%DC\r\n",
                            refStartAbove, refMaxAbove, frictionAbove),
                     eTunerLogStyle::indented);
    m_view.appendLog(format("Duty cycle BELOW limp    ref start: %.1f %%DC   ref max: %.1f %%DC   friction: %.1f "
                            "%%DC\r\n",
                            refStartBelow, refMaxBelow, frictionBelow),
                     eTunerLogStyle::indented);
    const eSpringCells cells{{0, refMaxBelow}, {1, refStartBelow}, {3, refStartAbove}, {4, refMaxAbove}};
    if (!checked(m_current->setFrictionAndSpringBase(frictionAbove, frictionBelow, cells),
                 "the friction and spring base"))
        return;
    m_state = startPid;
    m_view.appendLog("\r\n", eTunerLogStyle::plain);
}

void eDbwTunerController::computeGains(const ePositionSensorAndThrottleBlobData& blob)
{
    const std::optional<eThrottleGains> result = throttleGains(blob.oscillationPeriod, blob.oscillationAmplitude);
    if (!result)
        return calibrationFailed(format("The throttle did not oscillate (period %u, amplitude %u): no controller "
                                        "gains can be derived.\r\n",
                                        unsigned{blob.oscillationPeriod}, unsigned{blob.oscillationAmplitude}));
    m_view.appendLog(format("tU: %.3f s    kU: %.3f\r\n", result->tU, result->kU), eTunerLogStyle::indented);
    if (!checked(m_current->setGainsAboveLimp(0, 0, 0), "the controller gains"))
        return;
    m_view.appendLog(format("kP: %.3f    kI: %.3f    kD: %.3f\r\n", result->unlimited.kP, result->unlimited.kI,
                            result->unlimited.kD),
                     eTunerLogStyle::indented);
    setTargetOverride(m_limpPosition, false, false);
    if (!isCalibrating())
        return;
    const ePidGains& gains = result->limited;
    if (!checked(m_current->setGainsAboveLimp(gains.kP, gains.kI, gains.kD), "the controller gains above limp") ||
        !checked(m_current->setGainsBelowLimp(gains.kP, gains.kI, gains.kD), "the controller gains below limp"))
        return;
    m_state = checkStart;
    m_view.appendLog("\r\n", eTunerLogStyle::plain);
    m_buttons.cancelEnabled = true;
    setButtons(m_buttons);
}

void eDbwTunerController::stepCheckTarget(bool last)
{
    const bool s65 = m_current->isS65Output();
    if (s65)
        track();
    if (elapsed() <= targetSettleBlobs)
        return setTargetOverride(m_checkTarget, false, false);
    if (std::abs(m_pos - m_checkTarget) <= targetTolerance)
    {
        m_checkPoints.emplace(m_pos, m_checkV);
        debugTrace("check signal E_CHECK_SIG_CALIBRATION: %.2f, %.2f\r\n", m_pos, m_checkV);
        m_view.chart().setCheckCurve(m_checkPoints, false);
        if (last)
        {
            m_state = checkDone;
            return;
        }
        m_checkTarget += 5.0;
        if (m_checkTarget > 99.0)
        {
            m_checkTarget = std::min(m_checkTarget, 100.0);
            m_state = checkLast;
        }
        setTargetOverride(m_checkTarget, false, false);
        mark();
    }
    else if (elapsed() > targetBlobs)
        calibrationFailed(
            format("Could not reach DBW Target %.1f%% (Throttle at %.1f%% position).\r\n", m_checkTarget, m_pos));
    else
        setTargetOverride(m_checkTarget, false, false);
}

void eDbwTunerController::finishCheckSignal()
{
    const eCheckSignalFit fit = fitCheckSignalCurve(m_checkPoints, m_checkMin, m_checkMax);
    const eCheckPoints& shown = fit.curve ? fit.curve->points : m_checkPoints;
    m_view.chart().setCheckCurve(shown, true);
    m_view.appendLog(format("Check signal voltage\tmin:  %.3f V\t\tmax:  %.3f V\r\n", m_checkMin, m_checkMax),
                     eTunerLogStyle::indented);
    if (!shown.empty())
        m_view.appendLog(format("Check signal voltage\tat %.1f%%:  %.3f V\tat %.1f%%:  %.3f V\r\n",
                                shown.begin()->first, shown.begin()->second, shown.rbegin()->first,
                                shown.rbegin()->second),
                         eTunerLogStyle::indented);
    if (!fit.curve)
        return calibrationFailed(fit.error);
    if (!m_current->checkSignal.setExpectedVoltageCurve(fit.curve->points, fit.curve->valid.min, fit.curve->valid.max))
    {
        const bool noRoom = m_current->checkSignal.lackedRoom();
        return calibrationFailed(noRoom ? "Not enough free table memory for Check signal Expected voltage."
                                        : "The unit did not acknowledge the check signal curve.");
    }
    if (!checked(m_current->checkSignal.setCheckErrorTolerance(finalTolerance), "the check signal tolerance"))
        return;
    if (!checked(m_current->clearOverride(), "the end of the throttle override"))
        return;
    calibrationSucceeded();
}

void eDbwTunerController::stepS65(const ePositionSensorAndThrottleBlobData& blob)
{
    switch (m_state)
    {
    case s65Start:
    {
        saveUndoBuffer();
        if (!m_runInProgress)
            return;
        m_view.appendLog("1. Calibrating Throttle position sensor:\r\n", eTunerLogStyle::heading);
        if (!checked(m_current->resetDbwSettings(), "the default throttle settings"))
            return;
        m_view.chart().clearMainCurve();
        m_view.chart().clearCheckCurve();
        if (!checked(m_current->checkSignal.setCheckErrorTolerance(raisedTolerance), "the check signal tolerance"))
            return;
        m_oscillationCenter = 0;
        if (!checked(saveTranslationTable(m_translationBase1, m_savedBase1) &&
                         saveTranslationTable(m_translationBase2, m_savedBase2),
                     "the pedal translation tables"))
            return;
        eTunerThrottleParams& other = otherThrottle();
        if (other.isS65Output())
        {
            // Remembered once, before it is raised; it goes back on every way out.
            m_runs.back()->keepAcrossRun(other.checkSignal.checkErrorToleranceItem(), other.instance().address);
            if (!checked(other.checkSignal.setCheckErrorTolerance(raisedTolerance),
                         "the other throttle's check signal tolerance"))
                return;
        }
        mark();
        if (!checked(m_current->setLimpOverride(), "the limp override"))
            return;
        theLogStore->followLiveEnd();
        m_voltageAtLimp = m_voltageAt0 = m_voltageAt100 = m_limpPosition = m_checkTarget = 0;
        m_checkMin = std::min(5.0, m_checkV);
        m_checkMax = std::max(0.0, m_checkV);
        m_checkPoints.clear();
        m_state = s65Limp;
        break;
    }
    case s65Limp:
        if (!checked(m_current->setLimpOverride(), "the limp override"))
            return;
        track();
        m_view.setSubProgress(std::min(elapsed() * 100 / limpBlobs, 100));
        if (elapsed() > limpBlobs)
        {
            if (m_pos > 5.0)
                return calibrationFailed(format("Throttle in limp position (%.1f %%) is too wide open. In BMW S65 "
                                                "DBW limp position must be close to 0.0%%.",
                                                m_pos));
            m_view.appendLog(format("Main signal value at limp position: %.1f %%\r\nCheck signal voltage at limp "
                                    "position: %.3f V\r\n",
                                    m_pos, m_checkV),
                             eTunerLogStyle::indented);
            m_state = s65Permanent;
        }
        break;
    case s65Permanent:
        if (!theCommManager->makeMapsPermanent())
            return calibrationFailed("'Make permanent' operation failed.\r\n");
        m_session.listen(false);
        wxMilliSleep(permanentWaitMs);
        m_session.listen(true);
        m_view.appendLog("Make permanent successfull\r\n", eTunerLogStyle::indented);
        m_state = s65PowerCycle;
        break;
    case s65PowerCycle:
        m_timeoutTicks = 0;
        m_session.allowReconnect(true);
        m_session.listen(false);
        m_powerCycled = true;
        m_state = s65Reconnected;
        showMessageBox("Switch OFF and ON power supply to the DBW module. Than press OK button.\r\nVELLIX also may "
                       "be switched off.",
                       wxOK | wxICON_EXCLAMATION, tunerCaption);
        m_view.appendLog("\r\n", eTunerLogStyle::plain);
        break;
    case s65Reconnected:
        m_session.allowReconnect(false);
        m_state = checkStart;
        mark();
        break;
    default: break;
    }
    (void)blob;
}

// --- Overrides

void eDbwTunerController::dc()
{
    setDcOverride(m_dutyCycle, m_motorInverted);
}

void eDbwTunerController::setDcOverride(double duty, bool inverted)
{
    duty = std::clamp(duty, -100.0, 100.0);
    m_view.showDutyCycle(duty);
    const uint16_t sent = overrideTenths(duty);
    debugTrace("setDCOverride(state=%i): dc=%.1f, invertMotor=%i\r\n", int{m_state}, static_cast<int16_t>(sent) / 10.0,
               int{inverted});
    noteOverride({false, sent, inverted, false});
    checked(m_current->sendDcOverride(static_cast<int16_t>(sent), inverted), "the duty cycle override");
}

void eDbwTunerController::setTargetOverride(double target, bool useNegativeForce, bool measure)
{
    const double clamped = std::clamp(target, 0.0, 100.0);
    debugTrace("setTargetOverride(state=%i): target=%.1f, useNegativeForce=%i\n", int{m_state}, target,
               int{useNegativeForce});
    noteOverride({true, overrideTenths(clamped), useNegativeForce, measure});
    checked(m_current->sendTargetOverride(overrideTenths(clamped), useNegativeForce, measure), "the target override");
}

void eDbwTunerController::noteOverride(const eOverride& sent)
{
    m_session.noteDbwOverride();
    if (sent == m_lastOverride)
        return;
    m_lastOverride = sent;
    m_staleBlobs = m_session.waiting();
}

bool eDbwTunerController::checked(bool acknowledged, const wxString& what)
{
    if (!acknowledged && isCalibrating())
        calibrationFailed("The unit did not acknowledge " + what + ".\r\n");
    return acknowledged;
}

// --- The dialog's part

void eDbwTunerController::setButtons(const eTunerButtons& buttons)
{
    m_buttons = buttons;
    m_view.setButtons(buttons);
}

void eDbwTunerController::appendLogError(const wxString& text)
{
    m_view.appendLog(text.EndsWith("\n") ? text : text + "\r\n", eTunerLogStyle::errorBold);
    m_state = missingConfiguration;
}

void eDbwTunerController::checkConfiguration()
{
    m_state = initial;
    m_view.clearLog();
    const int n = throttleNumber();
    if (theCommManager->firmwareVersion() / 10 < firstFirmwareMajor)
    {
        showMessageBox("Upgrade firmware to version 83.0 or higher to use DBW tuner with Client in this version.",
                       wxOK | wxICON_ERROR, theAppTitle);
        m_state = firmwareTooOld;
    }
    if (!m_current)
        appendLogError(m_bindingError);
    else
    {
        if (m_pedal->isThrottlesTypeZero())
            appendLogError(
                "Select 'DBW throttles' in 'Sensors / Accelerator position / Throttles type' to use DBW tuner.");
        if ((m_current->mainInput() & noCanInputs) == 0)
            appendLogError(
                format("'Sensors / Throttle position %i sensor / Main signal / Input' - not defined.\r\n", n));
        if ((m_current->checkSignal.checkInput() & noCanInputs) == 0)
            appendLogError(format("'Sensors / Throttle position %i sensor / Check signal / Input' - not defined. If "
                                  "Check signal is not required, select same Input as for Main signal.\r\n",
                                  n));
        if (!m_current->isOutputValid())
            appendLogError(m_current->isOutputDuplicated()
                               ? format("'DBW / Throttle %i / Output' - resource is duplicated.\r\n", n)
                               : format("'DBW / Throttle %i / Output' - not defined.\r\n", n));
        if (m_current->isS65Output())
        {
            if (!m_current->isMainInputS65Can())
                appendLogError(format(
                    "'Sensors / Throttle position %i sensor / Main signal / Input' - must be 'BMW S65 CAN'.\r\n", n));
            const uint8_t* s65 = theMemoryMap->workingImage.data() + m_s65Location;
            if (m_clutchOutput && m_clutchOutput->getRawValue(s65) == 0)
                appendLogError("'DBW / BMW S65 / Clutch output' - must not be 'None'.\r\n");
            if (m_useTwoClutchOutputs && m_clutchOutput2 && m_useTwoClutchOutputs->getRawValue(s65) == 1 &&
                m_clutchOutput2->getRawValue(s65) == 0)
                appendLogError("'DBW / BMW S65 / Clutch output 2' - must not be 'None',   or 'DBW / BMW S65 / Use two "
                               "clutch outputs' - must be disabled.\r\n");
        }
    }
    m_view.setDutyCycleEnabled(!m_current || !m_current->isS65Output());
    if (m_state != initial)
        m_view.setInfoText("Missing configuration", eTunerTextStyle::error);
    else
        m_view.setInfoText(startPrompt, eTunerTextStyle::normal);
    setButtons({m_state == initial, eStartLabel::start, false, true});
}

void eDbwTunerController::showSensorSetup()
{
    eDbwSensorSetup setup;
    setup.mainInputName = m_current->mainInputName();
    setup.checkInputName = m_current->checkSignal.checkInputName();
    setup.outputName = m_current->outputName();
    m_mainInputDefined = (m_current->mainInput() & noCanInputs) != 0;
    m_checkInputDefined = (m_current->checkSignal.checkInput() & noCanInputs) != 0;
    if (m_current->isMainInputS65Can())
    {
        setup.voltageHeader = "Position / Voltage:";
        setup.mainSliderShowsPosition = true;
    }
    else
    {
        const double at0 = m_current->main0PercVoltage();
        const double at100 = m_current->main100PercVoltage();
        setup.mainCurve = {{0.0, at0}, {100.0, at100}};
        const double span = std::abs(at100 - at0);
        if (span > 0)
        {
            const double limp = std::abs(m_current->limpVoltage() - at0) / span * 100;
            if (limp >= 0 && limp <= 100)
                setup.limpPoint = std::pair{limp, m_current->limpVoltage()};
        }
    }
    setup.checkCurve = m_current->checkSignal.expectedVoltageCurve();
    m_view.showSensorSetup(setup);
}

eDbwLiveValues eDbwTunerController::liveValues(const ePositionSensorAndThrottleBlobData& blob, bool showPosition,
                                               bool showTarget) const
{
    eDbwLiveValues values;
    if (m_current->isMainInputS65Can())
    {
        values.mainText = format("%.1f [%%]", blob.mainSignalPosition * 0.1);
        values.mainSlider = std::clamp<int>(blob.mainSignalPosition, 0, 1000);
    }
    else if (m_mainInputDefined)
    {
        values.mainText = format("%.3f [V]", sensorVolts(blob.mainSignalRaw));
        values.mainSlider = static_cast<int>(std::lround(sensorVolts(blob.mainSignalRaw) * 1000));
    }
    else
        values.mainText = "N/A";
    if (m_checkInputDefined)
    {
        values.checkText = format("%.3f [V]", sensorVolts(blob.checkSignalRaw));
        values.checkSlider = static_cast<int>(std::lround(sensorVolts(blob.checkSignalRaw) * 1000));
    }
    else
        values.checkText = "N/A";
    if (showPosition)
    {
        values.positionText = format("%.1f [%%]", blob.sensorPosition * 0.1);
        values.statusText = m_current->diagnosticsText(blob.diagnosticsCode);
    }
    if (showTarget)
    {
        values.targetText = format("%.1f [%%]", blob.dbwTarget * 0.1);
        values.targetSlider = std::clamp<int>(blob.dbwTarget, 0, 1000);
    }
    return values;
}

void eDbwTunerController::onStartButton()
{
    if (startButtonAction(m_buttons) == eStartAction::abort)
    {
        if (isCalibrating())
            abortCalibration();
        return;
    }
    if (startButtonAction(m_buttons) == eStartAction::none)
        return;
    m_view.clearLog();
    m_view.setStageText("1.1. TPS: Start");
    m_view.setInfoText("Calibration in progress...", eTunerTextStyle::normal);
    eDbwLiveValues idle;
    idle.positionText = "- - - [%]";
    idle.statusText = "- - -";
    m_view.showLiveValues(idle);
    m_view.showProgressRows(true);
    setButtons({true, eStartLabel::abort, false, false});
    m_view.setThrottleChoiceEnabled(false);
    m_state = m_current->isS65Output() ? s65Start : start;
}

void eDbwTunerController::onThrottleChoice(int selection)
{
    if (!m_current)
        return checkConfiguration();
    m_current = m_throttles[selection == 0 ? 0 : 1].get();
    m_session.startStream(positionSensorBlobKind, selection == 0 ? 0 : throttle2Parameter);
    showSensorSetup();
    checkConfiguration();
}

void eDbwTunerController::onEscapeKey()
{
    if (isCalibrating())
        abortCalibration();
    else
        onClose();
}

void eDbwTunerController::onClose()
{
    if (isCalibrating())
    {
        restoreLastProject();
        restoreDeviceState();
        m_state = aborted;
    }
    closeTuner();
}

void eDbwTunerController::onApply()
{
    closeTuner();
}

void eDbwTunerController::onCancel()
{
    if (isCalibrating())
        abortCalibration();
    // Every run of the dialog, the newest first.
    m_session.listen(false);
    bool restored = true;
    while (!m_runs.empty())
    {
        restored = m_runs.back()->takeBack(m_powerCycled) && restored;
        m_runs.back()->deleteBackup();
        m_runs.pop_back();
    }
    m_runInProgress = false;
    if (!restored)
        showMessageBox("The settings from before the calibration could not all be written back to the unit.",
                       wxOK | wxICON_EXCLAMATION, tunerCaption);
    m_session.listen(true);
    closeTuner();
}

void eDbwTunerController::saveUndoBuffer()
{
    const int n = throttleNumber();
    eTunerRunScope scope;
    for (const eTunerThrottleParams* throttle : {m_current})
    {
        scope.variables = {throttle->dbwVariable(), throttle->sensorVariable()};
        scope.tables = {&throttle->checkSignal.table(), throttle->springBaseDc(), throttle->frictionCorrection()};
    }
    if (m_current->isS65Output())
    {
        for (const eMapTable* table : {m_translationBase1, m_translationBase2})
            if (table)
                scope.tables.push_back(table);
    }
    const wxString path = backupPath(m_runs.size());
    wxFileName::Mkdir(wxFileName{path}.GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxLogStatus("Save temporary project - DBW Tuner%s", path);
    std::unique_ptr<eTunerRunRollback> run = eTunerRunRollback::begin(format("DBW tuner - DBW%d", n), scope, path);
    if (!run)
    {
        m_runInProgress = false;
        calibrationFailed("The project could not be saved before the calibration, so nothing was changed.\r\n");
        return;
    }
    m_runs.push_back(std::move(run));
    m_runInProgress = true;
}

void eDbwTunerController::calibrationFailed(const wxString& message)
{
    m_state = aborted;
    m_view.appendLog("FAILED\r\n", eTunerLogStyle::errorBold);
    m_view.appendLog(message, eTunerLogStyle::error);
    m_view.setInfoText("Calibration FAILED. Press the START AGAIN button to retry the calibration process...",
                       eTunerTextStyle::error);
    restoreLastProject();
    m_view.setThrottleChoiceEnabled(true);
    setButtons({true, eStartLabel::startAgain, false, true});
    restoreDeviceState();
}

void eDbwTunerController::abortCalibration()
{
    m_state = aborted;
    m_view.appendLog("ABORTED\r\n", eTunerLogStyle::errorBold);
    m_view.setInfoText("Calibration ABORTED. Press the START AGAIN button to restart the calibration process...",
                       eTunerTextStyle::normal);
    restoreLastProject();
    m_view.setThrottleChoiceEnabled(true);
    setButtons({true, eStartLabel::startAgain, false, true});
    restoreDeviceState();
}

void eDbwTunerController::abortEngineRunning()
{
    m_state = engineWhileAborted;
    m_view.appendLog("ABORTED\r\n", eTunerLogStyle::errorBold);
    m_view.appendLog("Stop the engine during the calibration!\r\n", eTunerLogStyle::errorBold);
    m_view.setInfoText("Stop the engine!", eTunerTextStyle::error);
    restoreLastProject();
    m_view.setThrottleChoiceEnabled(true);
    setButtons({false, eStartLabel::startAgain, false, true});
    restoreDeviceState();
}

void eDbwTunerController::calibrationSucceeded()
{
    m_state = done;
    m_runInProgress = false;
    m_view.appendLog("\r\n", eTunerLogStyle::plain);
    m_view.appendLog("Calibration SUCCESSFUL", eTunerLogStyle::success);
    m_view.setInfoText("Calibration SUCCESSFUL", eTunerTextStyle::success);
    m_view.setSubProgress(100);
    setButtons({true, eStartLabel::startAgain, true, true});
    m_view.setThrottleChoiceEnabled(true);
    restoreDeviceState();
    if (throttleNumber() == 1 && m_throttles[1]->outputValue() != 0)
    {
        eMessage question{"Do you want to calibrate Throttle 2 now?",
                          wxYES_NO | wxICON_QUESTION,
                          theAppTitle,
                          {"YES, start calibration", "NO"}};
        if (thePrompter && thePrompter->showMessage(question) == wxYES)
        {
            m_view.selectThrottle(1);
            onThrottleChoice(1);
            onStartButton();
        }
    }
}

void eDbwTunerController::restoreLastProject()
{
    if (!m_runInProgress || m_runs.empty())
        return;
    m_session.listen(false);
    eTunerRunRollback& run = *m_runs.back();
    const bool restored = run.takeBack(m_powerCycled);
    if (!restored)
        m_view.appendLog("The settings from before the calibration could not all be written back to the unit.\r\n",
                         eTunerLogStyle::errorBold);
    run.deleteBackup();
    m_runs.pop_back();
    m_runInProgress = false;
    // The chart and the names show the calibration that is back, not what the run left drawn.
    showSensorSetup();
    m_session.listen(true);
}

void eDbwTunerController::restoreDeviceState()
{
    theCommManager->commands().releaseDbwOverrides();
    m_lastOverride.reset();
    m_view.showProgressRows(false);
    theModelEvents->dataChanged.emit();
    bool sent = sendAllDataToQARNO();
    if (!m_savedBase1.empty() || !m_savedBase2.empty())
    {
        sent = restoreTranslationTable(m_translationBase1, m_savedBase1) && sent;
        sent = restoreTranslationTable(m_translationBase2, m_savedBase2) && sent;
    }
    // The other throttle's tolerance, raised for an S65 run: back before anything is made permanent.
    for (const std::unique_ptr<eTunerRunRollback>& run : m_runs)
        sent = run->writeBackKeptFields() && sent;
    if (!sent && theCommManager->isConnected())
        debugWarning("The unit did not acknowledge the whole configuration when the throttle tuner ended a run.");
    if (m_powerCycled)
    {
        if (!theCommManager->makeMapsPermanent())
            showMessageBox("Problem with make permanent occured!", wxOK | wxICON_EXCLAMATION, tunerCaption);
        wxMilliSleep(permanentWaitMs);
    }
}

bool eDbwTunerController::saveTranslationTable(eMapTable* table, std::vector<int32_t>& saved)
{
    if (!table)
        return true;
    saved.clear();
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->width(); ++column)
        {
            saved.push_back(table->getRawCell(column, row));
            table->setRawCell(column, row, 0);
        }
    return theCommManager->writeWholeTable(*table);
}

bool eDbwTunerController::restoreTranslationTable(eMapTable* table, std::vector<int32_t>& saved)
{
    if (!table || saved.empty())
        return true;
    size_t next = 0;
    for (int row = 0; row < table->rows(); ++row)
        for (int column = 0; column < table->width() && next < saved.size(); ++column)
            table->setRawCell(column, row, saved[next++]);
    saved.clear();
    return theCommManager->writeWholeTable(*table);
}

void eDbwTunerController::deleteTemporaryProjects()
{
    for (const std::unique_ptr<eTunerRunRollback>& run : m_runs)
        run->deleteBackup();
}

void eDbwTunerController::closeTuner()
{
    if (std::exchange(m_closing, true))
        return;
    m_view.closeTuner();
}
