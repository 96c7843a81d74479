/*
 * Runs the pedal calibration as a state machine that is driven by the blobs of the unit. A button
 * merely requests a run; the next blob measures the rest voltages and writes the defaults, and the
 * blobs after it track the extremes of both signals until the pedal has been held long enough. The
 * run then ends in a written calibration or in a failure. The rollback object opened at the rest
 * measurement lets a failure, an abort or a cancel put the old settings back, and it is kept after
 * a success for the same purpose.
 */
#include "UI/Tuners/ApsTunerController.h"

#include "Core/Communication.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogStore.h"
#include "Model/Tuners/TunerBlob.h"
#include "UI/Panes/ChildrenManager.h"

#include <cmath>

namespace
{
// The firmware version holds the minor digit last: 809 / 10 is 80 and too old, 810 / 10 is 81 and
// accepted.
constexpr int versionsPerMajor = 10;

void rebuildAllPanes()
{
    if (theChildrenManager)
        theChildrenManager->rebuildAllPanes();
}
} // namespace

const wxString eAPSTunerController::stepName = "APS tuner";

double validVoltageMinFor(double volts)
{
    if (volts < 0.1)
        return 0;
    if (volts < 0.25)
        return 0.05;
    return volts - 0.2;
}

// The counterpart near the 5 V supply: 4.0 gives 4.2, 4.8 gives 4.95 and 4.92 gives 5.0, which
// measurePressed() turns down for the main signal.
double validVoltageMaxFor(double volts)
{
    if (volts + 0.1 >= 5.0)
        return 5.0;
    if ((volts + 0.2) + 0.05 >= 5.0)
        return 4.95;
    return volts + 0.2;
}

eAPSTunerController::eAPSTunerController(eIAPSTunerView& view) : m_view{view}
{
    m_session =
        std::make_unique<eTunerSession>(static_cast<eITunerSessionClient&>(*this), *theCommManager, *theLogStore);
    // The view must know its controller before the first show call below.
    m_view.setController(this);
    try
    {
        m_sensor = std::make_unique<eTunerSensorParams>("aps", "aps");
    }
    catch (const eMissingSymbol& missing)
    {
        m_view.showMissingSymbol(missing.message());
        m_state = eAPSTunerState::MissingConfiguration;
    }
    if (m_sensor)
    {
        m_view.initSensorView(*m_sensor);
        checkConfiguration();
    }
    // The stream starts even when the configuration was refused: with firmware that is too old, it
    // is the next blob that closes the view.
    m_session->startStream(positionSensorBlobKind, pedalStreamParameter);
}

eAPSTunerController::~eAPSTunerController()
{
    // The session has this object as its client, so it ends before the rest of the teardown.
    m_session.reset();
    rebuildAllPanes();
    if (theCommManager->isConnected())
        sendAllDataToQARNO();
}

// Needs m_sensor. The first obstacle found is the one reported; when there is none, the state
// stays Ready as initialised. An input whose low byte is 0 counts as not set.
void eAPSTunerController::checkConfiguration()
{
    if (theCommManager->firmwareVersion() / versionsPerMajor < oldestFirmware)
    {
        m_view.showFirmwareTooOld();
        m_state = eAPSTunerState::FirmwareTooOld;
    }
    else if (m_sensor->isThrottlesTypeZero())
    {
        m_view.showThrottlesTypeMissing();
        m_state = eAPSTunerState::MissingConfiguration;
    }
    else if ((m_sensor->mainInput() & 0xFF) == 0)
    {
        m_view.showMainInputMissing();
        m_state = eAPSTunerState::MissingConfiguration;
    }
    else if ((m_sensor->checkSignal.checkInput() & 0xFF) == 0)
    {
        m_view.showCheckInputMissing();
        m_state = eAPSTunerState::MissingConfiguration;
    }
    else
    {
        m_view.showStartPrompt(false, false);
    }
}

// A requested start counts as measuring although no voltage has been taken yet, so that an abort
// before the next blob still cancels it.
bool eAPSTunerController::isMeasuring() const
{
    return m_state == eAPSTunerState::StartRequested || m_state == eAPSTunerState::MeasuringPressed;
}

void eAPSTunerController::onTunerBlob(uint8_t blobId, eByteSpan data)
{
    ePositionSensorAndThrottleBlobData record;
    if (!m_sensor || !record.parseData(blobId, data))
        return;
    m_view.updateLiveValues(record, m_sensor->diagnosticsText(record.diagnosticsCode));

    if (record.engineRunning != 0)
    {
        // The view is told first and the calibration taken back after, so a failed restore is
        // reported on top of the engine message.
        switch (m_state)
        {
        case eAPSTunerState::StartRequested:
        case eAPSTunerState::MeasuringPressed:
            m_view.showEngineRunning(true, false, true);
            undoCalibrationStep();
            m_state = eAPSTunerState::Failed;
            break;
        case eAPSTunerState::Calibrated:
            m_view.showEngineRunning(true, true, false);
            m_state = eAPSTunerState::EngineRunningAfterSuccess;
            break;
        case eAPSTunerState::Failed:
            m_view.showEngineRunning(true, false, false);
            m_state = eAPSTunerState::EngineRunningAfterFailure;
            break;
        case eAPSTunerState::Ready:
            m_view.showEngineRunning(false, false, false);
            m_state = eAPSTunerState::EngineRunningWhileReady;
            break;
        default: break;
        }
    }

    // Works on the state that the switch above may just have set. The three engine states are left
    // on a blob with the engine stopped, so they cannot be entered and left on the same blob.
    switch (m_state)
    {
    case eAPSTunerState::FirmwareTooOld: onClose(); break;
    case eAPSTunerState::EngineRunningWhileReady:
        if (record.engineRunning == 0)
        {
            m_view.showStartPrompt(false, false);
            m_state = eAPSTunerState::Ready;
        }
        break;
    case eAPSTunerState::EngineRunningAfterSuccess:
        if (record.engineRunning == 0)
        {
            m_view.showStartPrompt(true, true);
            m_state = eAPSTunerState::Calibrated;
        }
        break;
    case eAPSTunerState::EngineRunningAfterFailure:
        if (record.engineRunning == 0)
        {
            m_view.showStartPrompt(true, false);
            m_state = eAPSTunerState::Failed;
        }
        break;
    case eAPSTunerState::StartRequested: measureRest(record); break;
    case eAPSTunerState::MeasuringPressed: measurePressed(record); break;
    default: break;
    }
}

void eAPSTunerController::measureRest(const ePositionSensorAndThrottleBlobData& record)
{
    const eTunerRunScope scope{{&theMemoryMap->findVarChecked("sensors/aps")}, {&m_sensor->checkSignal.table()}};
    // Opened before the first write of the run, so that the defaults written below can be taken
    // back too.
    m_run = eTunerRunRollback::begin(stepName, scope);
    if (!m_run)
    {
        m_state = eAPSTunerState::Failed;
        m_view.showStartPrompt(true, false);
        return;
    }
    // The unit measures the run with the firmware's defaults.
    if (!m_sensor->restoreDefaults())
    {
        failWrite("the default calibration");
        return;
    }
    const double main = sensorVolts(record.mainSignalRaw);
    const double check = sensorVolts(record.checkSignalRaw);
    // The extremes start at the rest voltage, which keeps it inside the measured range whichever
    // way the signal moves.
    m_mainRest = m_mainMin = m_mainMax = main;
    m_checkRest = m_checkMin = m_checkMax = check;
    m_view.showRestMeasured(main, check);
    m_holdCount = 0;
    m_state = eAPSTunerState::MeasuringPressed;
}

// Called for each blob of a run after the rest measurement. The verdict falls on the blob that
// brings the count to holdBlobs; until then the method updates the extremes and the view and
// returns.
void eAPSTunerController::measurePressed(const ePositionSensorAndThrottleBlobData& record)
{
    const double main = sensorVolts(record.mainSignalRaw);
    const double check = sensorVolts(record.checkSignalRaw);
    m_mainMin = std::min(m_mainMin, main);
    m_mainMax = std::max(m_mainMax, main);
    m_checkMin = std::min(m_checkMin, check);
    m_checkMax = std::max(m_checkMax, check);
    // The extremes never shrink, so once started the count runs on whatever the pedal does.
    if (std::abs(m_mainMax - m_mainMin) > pressedSpan && std::abs(m_checkMax - m_checkMin) > pressedSpan)
    {
        ++m_holdCount;
        m_view.showStagePressed();
    }
    else
    {
        m_view.showStageWaiting();
        m_holdCount = 0;
    }
    m_view.showPedalInstruction(m_holdCount != 0, static_cast<int>(m_holdCount));
    if (m_holdCount < holdBlobs)
        return;

    // A signal that falls when the pedal is pressed is calibrated as well as one that rises; a tie takes the minimum.
    m_mainPressed = std::abs(m_mainRest - m_mainMax) > std::abs(m_mainRest - m_mainMin) ? m_mainMax : m_mainMin;
    // With a rest of 4.0 V, a minimum of 1.0 and a maximum of 4.1, the distances are 3.0 and 0.1,
    // so 1.0 V is the pressed voltage.
    m_checkPressed = std::abs(m_checkRest - m_checkMax) > std::abs(m_checkRest - m_checkMin) ? m_checkMax : m_checkMin;
    // The valid windows of the main signal (a to b) and of the check signal (c to d). The tests
    // below judge the main window; the check window is passed on to be written.
    const double a = validVoltageMinFor(m_mainMin);
    const double b = validVoltageMaxFor(m_mainMax);
    const double c = validVoltageMinFor(m_checkMin);
    const double d = validVoltageMaxFor(m_checkMax);
    if (a < 0.05)
    {
        m_view.showMinVoltageFailure(m_mainMin, m_mainRest, m_mainPressed, m_checkRest, m_checkPressed);
        fail();
    }
    else if (b > 4.95)
    {
        m_view.showMaxVoltageFailure(m_mainMax, m_mainRest, m_mainPressed, m_checkRest, m_checkPressed);
        fail();
    }
    else
    {
        succeed(a, b, c, d);
    }
}

void eAPSTunerController::succeed(double validMainMin, double validMainMax, double validCheckMin, double validCheckMax)
{
    // Nothing is called a success unless the unit holds it.
    if (!m_sensor->setMainSignalCalibration(m_mainRest, m_mainPressed, validMainMin, validMainMax))
    {
        failWrite("the main signal's calibration");
        return;
    }
    // If this second write fails, the rollback also takes back the main calibration written above.
    if (!m_sensor->checkSignal.setTwoPointCurve(m_checkRest, m_checkPressed, validCheckMin, validCheckMax))
    {
        failWrite("the check signal's calibration");
        return;
    }
    // The main voltages are read back from the sensor parameters, while the check voltages are the
    // measured ones.
    m_view.showSuccess(m_sensor->main0PercVoltage(), m_sensor->main100PercVoltage(), m_checkRest, m_checkPressed);
    rebuildAllPanes();
    sendAllDataToQARNO();
    // m_run is kept here, since Cancel or a new start may still have to take this calibration
    // back.
    m_state = eAPSTunerState::Calibrated;
}

// The old calibration is put back before the panes are rebuilt and the data is sent, so both get
// the restored values.
void eAPSTunerController::fail()
{
    m_state = eAPSTunerState::Failed;
    undoCalibrationStep();
    rebuildAllPanes();
    sendAllDataToQARNO();
}

void eAPSTunerController::failWrite(const wxString& what)
{
    m_view.showWriteFailure(what);
    fail();
}

void eAPSTunerController::undoCalibrationStep()
{
    // Only the run's own step, once, and only when it was pushed.
    if (!m_session->takeBack(m_run))
        m_view.showWriteFailure("the calibration from before START");
}

void eAPSTunerController::onLinkLost()
{
    m_view.onConnectionLost();
}

// Measures nothing itself: the next blob finds StartRequested and begins the run. A calibration
// from an earlier run is taken back first, so the new run starts from the settings before it. In
// states such as MissingConfiguration the call has no effect.
void eAPSTunerController::start()
{
    if (m_state == eAPSTunerState::Calibrated)
        undoCalibrationStep();
    if (m_state == eAPSTunerState::Ready || m_state == eAPSTunerState::Calibrated || m_state == eAPSTunerState::Failed)
        m_state = eAPSTunerState::StartRequested;
}

void eAPSTunerController::abort()
{
    if (!isMeasuring())
        return;
    m_state = eAPSTunerState::Failed;
    undoCalibrationStep();
    m_view.showStartPrompt(true, false);
}

// During a run the first Escape aborts and leaves the view open; the next one closes it.
void eAPSTunerController::onEscapeKey()
{
    if (isMeasuring())
        abort();
    else
        m_view.closeView();
}

// Unlike onClose(), this also takes back a finished calibration.
void eAPSTunerController::onCancel()
{
    if (isMeasuring() || m_state == eAPSTunerState::Calibrated)
    {
        m_state = eAPSTunerState::Failed;
        undoCalibrationStep();
    }
    m_view.closeView();
}

void eAPSTunerController::onClose()
{
    if (isMeasuring())
    {
        m_state = eAPSTunerState::Failed;
        undoCalibrationStep();
    }
    m_view.closeView();
}

// Nothing is left to write: succeed() has already stored the calibration.
void eAPSTunerController::onApply()
{
    m_view.closeView();
}
