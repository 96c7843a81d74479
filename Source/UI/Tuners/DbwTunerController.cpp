/*
 * Runs the throttle calibration dialog: it reads the unit's live blobs, hosts the calibration
 * sequence and keeps whatever is needed to undo it. Button events enter through the on... methods,
 * and the sequence calls back to write settings, send overrides and report its end. Each run
 * stores a rollback in m_runs before it changes settings. A failed or aborted run is taken back at
 * once, while a successful one stays until Cancel unwinds them all. The device is restored after
 * the settings, because restoring it sends the settings to the unit.
 */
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
constexpr int permanentWaitMs = 700;
constexpr uint32_t throttle2Parameter = 257;
// Mask for the low eight bits of an input value. A value such as 0x100 masks to 0 and counts as
// not defined, even though the whole value is not zero.
constexpr int noCanInputs = 0xFF;

wxString format(const wxString& pattern, auto... values)
{
    return wxString::Format(pattern, values...);
}

// Only the initial phase reads START; once a run has ended, the other idle phases offer START
// AGAIN.
eStartLabel startLabelIn(eDbwPhase idle)
{
    return idle == eDbwPhase::initial ? eStartLabel::start : eStartLabel::startAgain;
}
} // namespace

// The number is the count of runs held when the run begins, so the first gets 0. A number comes
// free again when its run is taken back, and that run's backup is deleted by then.
wxString eDbwTunerController::backupPath(size_t number)
{
    return userPath(wxString::Format("tempProject_DBW_Tuner_%zu.vellix", number));
}

// The throttles must be bound before the first choice, and the S65 fields looked up before it too,
// since onThrottleChoice ends in checkConfiguration, which reads them.
eDbwTunerController::eDbwTunerController(eIDbwTunerView& view)
    : m_view{view}, m_session{*this, *theCommManager, *theLogStore}
{
    bind();
    // The log cursor is moved by followLiveEnd during a run; the destructor puts it back to this
    // tick.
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
    // Selects throttle 1 and starts its stream. If binding failed, only the configuration check
    // runs, and it reports the missing symbol.
    onThrottleChoice(0);
    if (m_calibration.phase() != eDbwPhase::firmwareTooOld)
    {
        if (eMapVariable* translation = theMemoryMap->findVar("dbw", "acceleratorTranslation");
            translation && translation->getStruct())
        {
            // A table index in the structure's description counts from the start of the instance,
            // so the two are added: index 1 in an instance whose tables start at 40 is tables[41].
            // An unknown id gives null, which the save and restore methods accept as nothing to
            // do.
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

// Binds both throttles and the pedal, or none of them. m_current is assigned last, so a missing
// symbol leaves it without a throttle, and the other methods take a null m_current as failed
// binding.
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

// Listening stops before the device is restored, so no blob reaches the sequence during the
// writes. The backups go last, and the runs not cancelled keep their new settings.
eDbwTunerController::~eDbwTunerController()
{
    theLogStore->setCursorTick(m_savedCursorTick);
    m_session.listen(false);
    restoreDeviceState();
    deleteTemporaryProjects();
}

// --- Blobs and ticks

void eDbwTunerController::onTunerBlob(uint8_t kind, eByteSpan data)
{
    // Blobs are dropped while closing, without a bound throttle, or when the kind or the data does
    // not parse. A dropped blob does not use up the stale count.
    ePositionSensorAndThrottleBlobData blob;
    if (m_closing || !m_current || !blob.parseData(kind, data))
        return;
    // Position and status are left out during a calibration, since they depend on the very
    // settings being changed.
    m_view.showLiveValues(liveValues(blob, !isCalibrating(), m_calibration.showsTarget()));
    // A stale blob is still displayed and still passed on, but flagged, so that the sequence can
    // tell it from one measured under the current override.
    const bool stale = m_staleBlobs > 0;
    if (stale)
        --m_staleBlobs;
    m_calibration.onBlob(blob, stale);
}

// Acts only in the s65Reconnected phase. Every connected tick in that phase starts listening and
// the stream again, because the restarted unit no longer has the stream request.
void eDbwTunerController::onTunerTick(bool connected)
{
    if (m_closing || m_calibration.phase() != eDbwPhase::s65Reconnected)
        return;
    // Waiting for the module and the unit to come back from the power cycle.
    if (connected)
    {
        m_session.listen(true);
        m_session.startStream(positionSensorBlobKind, throttleNumber() == 2 ? throttle2Parameter : 0);
        return;
    }
    // Counts only ticks without a connection, from the zero set by awaitPowerCycle.
    if (++m_timeoutTicks >= timerTicksForPowerCycle)
    {
        showMessageBox("Timeout while waiting for the power cycle of the VELLIX. Tuner will be closed.",
                       wxOK | wxICON_ERROR, tunerCaption);
        closeTuner();
    }
}

// A lost link is expected while the unit is being power cycled, so those two phases ignore it; in
// any other phase it ends the tuner.
void eDbwTunerController::onLinkLost()
{
    if (m_closing || m_calibration.phase() == eDbwPhase::s65PowerCycle ||
        m_calibration.phase() == eDbwPhase::s65Reconnected)
        return;
    showMessageBox("Lost connection with the device. Tuner will be closed.", wxOK | wxICON_ERROR, tunerCaption);
    closeTuner();
}

// --- The sequence's host

bool eDbwTunerController::beginRun()
{
    const int n = throttleNumber();
    eTunerRunScope scope;
    scope.variables = {m_current->dbwVariable(), m_current->sensorVariable()};
    scope.tables = {&m_current->checkSignal.table(), m_current->springBaseDc(), m_current->frictionCorrection()};
    // An S65 run also zeroes the pedal translation tables, so they belong to what must be taken
    // back.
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
    m_runInProgress = run != nullptr;
    if (run)
        m_runs.push_back(std::move(run));
    return m_runInProgress;
}

void eDbwTunerController::followLiveEnd()
{
    theLogStore->followLiveEnd();
}

void eDbwTunerController::appendLog(const wxString& text, eDbwLogLine line)
{
    const eTunerLogStyle style = line == eDbwLogLine::heading    ? eTunerLogStyle::heading
                                 : line == eDbwLogLine::indented ? eTunerLogStyle::indented
                                                                 : eTunerLogStyle::plain;
    m_view.appendLog(text, style);
}

// START is blocked while the engine runs. Apply stays enabled only if a finished calibration had
// already enabled it; the stop of the engine enables both again.
void eDbwTunerController::showEngineRunning(eDbwPhase idle)
{
    setButtons({false, startLabelIn(idle), idle == eDbwPhase::done && m_buttons.applyEnabled, true});
    m_view.setInfoText("STOP the engine!", eTunerTextStyle::error);
}

void eDbwTunerController::showEngineStopped(eDbwPhase idle)
{
    m_view.setInfoText(startPrompt, eTunerTextStyle::normal);
    setButtons({true, startLabelIn(idle), idle == eDbwPhase::done, true});
}

// onStartButton disables Cancel for the run; this opens it again and leaves the other buttons as
// they are.
void eDbwTunerController::enableCancel()
{
    m_buttons.cancelEnabled = true;
    setButtons(m_buttons);
}

void eDbwTunerController::clearCurves()
{
    m_view.chart().clearMainCurve();
    m_view.chart().clearCheckCurve();
}

void eDbwTunerController::showMainCurve(const eCheckPoints& curve, double limpPercent, double limpVolts)
{
    m_view.chart().setMainCurve(curve);
    m_view.chart().setLimpPoint(limpPercent, limpVolts);
}

void eDbwTunerController::showCheckCurve(const eCheckPoints& curve, bool withLines)
{
    m_view.chart().setCheckCurve(curve, withLines);
}

bool eDbwTunerController::setMainSignalCalibration(double at0, double at100, double validMin, double validMax)
{
    return m_current->setMainSignalCalibration(at0, at100, validMin, validMax);
}

// lackedRoom is asked only after a failed write, to tell a curve that does not fit from one
// refused for another reason.
eCurveWrite eDbwTunerController::setExpectedVoltageCurve(const eCheckPoints& curve, double validMin, double validMax)
{
    if (m_current->checkSignal.setExpectedVoltageCurve(curve, validMin, validMax))
        return eCurveWrite::written;
    return m_current->checkSignal.lackedRoom() ? eCurveWrite::noRoom : eCurveWrite::refused;
}

bool eDbwTunerController::setFrictionAndSpringBase(double frictionAbove, double frictionBelow,
                                                   const eSpringCells& cells)
{
    return m_current->setFrictionAndSpringBase(frictionAbove, frictionBelow, cells);
}

bool eDbwTunerController::setGainsAboveLimp(const ePidGains& gains)
{
    return m_current->setGainsAboveLimp(gains.kP, gains.kI, gains.kD);
}

bool eDbwTunerController::setGainsBelowLimp(const ePidGains& gains)
{
    return m_current->setGainsBelowLimp(gains.kP, gains.kI, gains.kD);
}

bool eDbwTunerController::setCheckErrorTolerance(double tolerance)
{
    return m_current->checkSignal.setCheckErrorTolerance(tolerance);
}

// The override is noted before it is sent, so the waiting count taken there covers only blobs from
// before the command. The first field keeps a duty and a target of the same number from comparing
// equal.
bool eDbwTunerController::sendDcOverride(uint16_t dutyTenths, bool invertMotor)
{
    noteOverride({false, dutyTenths, invertMotor, false});
    return m_current->sendDcOverride(static_cast<int16_t>(dutyTenths), invertMotor);
}

bool eDbwTunerController::sendTargetOverride(uint16_t targetTenths, bool useNegativeForce, bool measureOscillation)
{
    noteOverride({true, targetTenths, useNegativeForce, measureOscillation});
    return m_current->sendTargetOverride(targetTenths, useNegativeForce, measureOscillation);
}

// The session hears of every override, repeats included, but only a changed one marks blobs as
// stale. With 3 waiting at a change, the next 3 parsed blobs are passed on as stale and the fourth
// as fresh; repeating the same override leaves that count running.
void eDbwTunerController::noteOverride(const eOverride& sent)
{
    m_session.noteDbwOverride();
    if (sent == m_lastOverride)
        return;
    m_lastOverride = sent;
    m_staleBlobs = m_session.waiting();
}

// If the first table cannot be written, the second is neither saved nor zeroed. The saved values
// of the first remain for restoreDeviceState to put back.
bool eDbwTunerController::zeroPedalTranslation()
{
    return saveTranslationTable(m_translationBase1, m_savedBase1) &&
           saveTranslationTable(m_translationBase2, m_savedBase2);
}

// Needs a run stored by beginRun, because the old tolerance is kept in the newest entry of m_runs.
// Without an S65 output on the other throttle there is nothing to raise, and that counts as
// success.
bool eDbwTunerController::raiseOtherThrottleTolerance(double tolerance)
{
    eTunerThrottleParams& other = otherThrottle();
    if (!other.isS65Output())
        return true;
    // Remembered once, before it is raised; it goes back on every way out.
    m_runs.back()->keepAcrossRun(other.checkSignal.checkErrorToleranceItem(), other.instance().address);
    return other.checkSignal.setCheckErrorTolerance(tolerance);
}

bool eDbwTunerController::makePermanent()
{
    if (!theCommManager->makeMapsPermanent())
        return false;
    // Listening is off during the wait, which blocks this thread for 700 ms while the unit stores
    // its maps.
    m_session.listen(false);
    wxMilliSleep(permanentWaitMs);
    m_session.listen(true);
    return true;
}

// Reconnecting must be allowed before the unit goes away. m_powerCycled is not cleared afterwards,
// so every later restore in this dialog also renews the permanent copy.
void eDbwTunerController::awaitPowerCycle()
{
    m_timeoutTicks = 0;
    m_session.allowReconnect(true);
    m_session.listen(false);
    m_powerCycled = true;
}

void eDbwTunerController::promptPowerCycle(const wxString& text)
{
    showMessageBox(text, wxOK | wxICON_EXCLAMATION, tunerCaption);
}

void eDbwTunerController::endPowerCycle()
{
    m_session.allowReconnect(false);
}

// --- The dialog's part

void eDbwTunerController::setButtons(const eTunerButtons& buttons)
{
    m_buttons = buttons;
    m_view.setButtons(buttons);
}

// Adds a line end only if the text lacks one, and moves the phase to missingConfiguration. That
// phase change is how checkConfiguration learns that something was wrong.
void eDbwTunerController::appendLogError(const wxString& text)
{
    m_view.appendLog(text.EndsWith("\n") ? text : text + "\r\n", eTunerLogStyle::errorBold);
    m_calibration.setIdle(eDbwPhase::missingConfiguration);
}

// The phase collects the result: it starts at initial, any problem moves it away, and START is
// enabled only if it is still initial at the end. The checks do not stop at the first error, so
// the log lists every problem found.
void eDbwTunerController::checkConfiguration()
{
    m_calibration.setIdle(eDbwPhase::initial);
    m_view.clearLog();
    const int n = throttleNumber();
    // The integer division drops the last digit, so a version of 835 is compared as 83.
    if (theCommManager->firmwareVersion() / 10 < firstFirmwareMajor)
    {
        showMessageBox("Upgrade firmware to version 83.0 or higher to use DBW tuner with Client in this version.",
                       wxOK | wxICON_ERROR, theAppTitle);
        m_calibration.setIdle(eDbwPhase::firmwareTooOld);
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
            // The fields read their raw values relative to the start of the S65 structure in the
            // working image. A field can be absent from the description, so each pointer is tested
            // before use.
            const uint8_t* s65 = theMemoryMap->workingImage.data() + m_s65Location;
            if (m_clutchOutput && m_clutchOutput->getRawValue(s65) == 0)
                appendLogError("'DBW / BMW S65 / Clutch output' - must not be 'None'.\r\n");
            // The second clutch output matters only when the setting for two outputs is on.
            if (m_useTwoClutchOutputs && m_clutchOutput2 && m_useTwoClutchOutputs->getRawValue(s65) == 1 &&
                m_clutchOutput2->getRawValue(s65) == 0)
                appendLogError("'DBW / BMW S65 / Clutch output 2' - must not be 'None',   or 'DBW / BMW S65 / Use two "
                               "clutch outputs' - must be disabled.\r\n");
        }
    }
    // Duty cycle is not offered for an S65 output; without a bound throttle it stays enabled.
    m_view.setDutyCycleEnabled(!m_current || !m_current->isS65Output());
    const bool ready = m_calibration.phase() == eDbwPhase::initial;
    if (!ready)
        m_view.setInfoText("Missing configuration", eTunerTextStyle::error);
    else
        m_view.setInfoText(startPrompt, eTunerTextStyle::normal);
    setButtons({ready, eStartLabel::start, false, true});
}

// Needs a bound throttle. Besides the names and curves it refreshes the two input flags that
// liveValues uses, so it must run after every change of throttle or of its inputs.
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
        // Places the limp voltage on the position axis. With 0.5 V at 0 %, 4.5 V at 100 % and limp
        // at 0.9 V, the span is 4 V and the limp point 0.4 / 4 * 100 = 10 %. The absolute values
        // give the same for a falling signal. Equal end voltages would divide by zero, so they
        // yield no limp point.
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

// Fields that do not apply keep their defaults. Needs a bound throttle, which onTunerBlob checks
// before calling.
eDbwLiveValues eDbwTunerController::liveValues(const ePositionSensorAndThrottleBlobData& blob, bool showPosition,
                                               bool showTarget) const
{
    eDbwLiveValues values;
    if (m_current->isMainInputS65Can())
    {
        values.mainText = format("%.1f [%%]", blob.mainSignalPosition * 0.1);
        // The position is in tenths of a percent: 456 shows as 45.6 and sets the slider to 456. A
        // value such as 1012 still reads 101.2 in the text, while the slider stops at 1000.
        values.mainSlider = std::clamp<int>(blob.mainSignalPosition, 0, 1000);
    }
    else if (m_mainInputDefined)
    {
        values.mainText = format("%.3f [V]", sensorVolts(blob.mainSignalRaw));
        // The voltage slider counts millivolts, so 2.345 V becomes 2345.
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

// One button serves START, START AGAIN and ABORT; the last state given to setButtons decides
// which. The display is reset before the sequence starts, so that nothing the sequence shows from
// its start is overwritten.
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
    // The button now means ABORT and stays enabled, while Apply and Cancel are blocked.
    setButtons({true, eStartLabel::abort, false, false});
    m_view.setThrottleChoiceEnabled(false);
    m_calibration.start(m_current->isS65Output());
}

// Selection 0 is throttle 1, anything else throttle 2. The configuration check comes last because
// it sets the final info text and buttons, and it clears the log of the previous throttle.
void eDbwTunerController::onThrottleChoice(int selection)
{
    if (!m_current)
        return checkConfiguration();
    m_current = m_throttles[selection == 0 ? 0 : 1].get();
    m_session.startStream(positionSensorBlobKind, selection == 0 ? 0 : throttle2Parameter);
    showSensorSetup();
    checkConfiguration();
}

// During a calibration Escape only aborts and leaves the window open; a second press then closes
// it.
void eDbwTunerController::onEscapeKey()
{
    if (isCalibrating())
        abortCalibration();
    else
        onClose();
}

// Undoes a running calibration without the messages and buttons of abortCalibration, as the window
// is about to go. Finished runs keep their settings; only onCancel takes those back.
void eDbwTunerController::onClose()
{
    if (isCalibrating())
    {
        restoreLastProject();
        restoreDeviceState();
        m_calibration.abort();
    }
    closeTuner();
}

void eDbwTunerController::onApply()
{
    closeTuner();
}

// A running calibration is aborted first, which removes its entry from m_runs, so the loop meets
// only finished runs.
void eDbwTunerController::onCancel()
{
    if (isCalibrating())
        abortCalibration();
    // Every run of the dialog, the newest first.
    m_session.listen(false);
    bool restored = true;
    while (!m_runs.empty())
    {
        // takeBack stands before the && so that one failure does not skip the remaining runs. The
        // newest goes first: if run 2 changed values already altered by run 1, undoing 2 and then
        // 1 ends at the settings from before run 1.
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

// The old settings go back before restoreDeviceState, which sends the whole configuration; in the
// reverse order it would send the failed run's values.
void eDbwTunerController::runFailed(const wxString& message)
{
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
    m_calibration.abort();
    m_view.appendLog("ABORTED\r\n", eTunerLogStyle::errorBold);
    m_view.setInfoText("Calibration ABORTED. Press the START AGAIN button to restart the calibration process...",
                       eTunerTextStyle::normal);
    restoreLastProject();
    m_view.setThrottleChoiceEnabled(true);
    setButtons({true, eStartLabel::startAgain, false, true});
    restoreDeviceState();
}

// Unlike the other endings, START AGAIN stays disabled here until showEngineStopped enables it.
void eDbwTunerController::runAbortedByEngine()
{
    m_view.appendLog("ABORTED\r\n", eTunerLogStyle::errorBold);
    m_view.appendLog("Stop the engine during the calibration!\r\n", eTunerLogStyle::errorBold);
    m_view.setInfoText("Stop the engine!", eTunerTextStyle::error);
    restoreLastProject();
    m_view.setThrottleChoiceEnabled(true);
    setButtons({false, eStartLabel::startAgain, false, true});
    restoreDeviceState();
}

// Clearing m_runInProgress keeps restoreLastProject from undoing this run, but its rollback
// remains in m_runs for Cancel.
void eDbwTunerController::runSucceeded()
{
    m_runInProgress = false;
    m_view.appendLog("\r\n", eTunerLogStyle::plain);
    m_view.appendLog("Calibration SUCCESSFUL", eTunerLogStyle::success);
    m_view.setInfoText("Calibration SUCCESSFUL", eTunerTextStyle::success);
    m_view.setSubProgress(100);
    setButtons({true, eStartLabel::startAgain, true, true});
    m_view.setThrottleChoiceEnabled(true);
    restoreDeviceState();
    // Throttle 2 is offered only after throttle 1 and only if it has an output set. Its
    // calibration goes through the normal choice and button, so an incomplete configuration leaves
    // START disabled as usual.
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

// Takes back only a run still in progress; after a success or a refused beginRun it does nothing.
// The entry is removed even if some settings could not be written, and the log then says so.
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

// Ends a run on the device, and must also work when no run took place, since the destructor calls
// it. Overrides are released first, so the throttle is no longer driven while the configuration is
// sent.
void eDbwTunerController::restoreDeviceState()
{
    theCommManager->commands().releaseDbwOverrides();
    m_lastOverride.reset();
    m_view.showProgressRows(false);
    theModelEvents->dataChanged.emit();
    bool sent = sendAllDataToQARNO();
    // After a successful run the tables in memory are still zeroed, so this is where the pedal
    // translation returns. The calls stand before the && so that both tables are restored even if
    // an earlier send failed.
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
    // After a power cycle the permanent copy may hold the run's temporary values, so the restored
    // state is stored over it.
    if (m_powerCycled)
    {
        if (!theCommManager->makeMapsPermanent())
            showMessageBox("Problem with make permanent occured!", wxOK | wxICON_EXCLAMATION, tunerCaption);
        wxMilliSleep(permanentWaitMs);
    }
}

// Copies the cells row by row, zeroes them and writes the table to the unit. It must not be called
// twice without a restore between, as the second call would save the zeros.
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

// Reads the cells back in the order they were saved: in a table 3 wide, column 2 of row 1 is value
// 5. The vector is emptied, so a further call does nothing.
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

// The view is closed once, however many paths ask for it. The flag also makes later blobs, ticks
// and link losses return early.
void eDbwTunerController::closeTuner()
{
    if (std::exchange(m_closing, true))
        return;
    m_view.closeTuner();
}
