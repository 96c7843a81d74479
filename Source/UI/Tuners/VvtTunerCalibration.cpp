/*
 * Calibrates the variable valve timing of one camshaft on a running engine: teeth angles first,
 * then the travel between low and high duty, the steady duty, the control direction and the PID
 * gains. The device streams blobs, and every second one reaches process, which checks engine and
 * status and lets runHandler move m_state on, so blobs are the clock as well as the data. Steps
 * drive the camshaft through overrides and store results by changing the local field and sending
 * it. start opens a rollback before anything is written; a failed or aborted run is taken back
 * from it, while a successful one is kept so that Cancel can still undo it.
 */
#include "UI/Tuners/VvtTunerCalibration.h"

#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Model/Log/LogStore.h"
#include "Model/Tuners/PidGains.h"
#include "Model/Tuners/TunerBlob.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Tuners/TunerSensorParams.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by m_camshaft, and the order matters: other code takes the bank from camshaft < 2 and
// the number from camshaft % 2 + 1, so index 3 is reported as exhaust camshaft 2.
constexpr const char* camshaftFields[] = {"intakeCam0", "intakeCam1", "exhaustCam0", "exhaustCam1"};
constexpr int blobsPerTenStepUnits = 25; // A timed step of N lasts N x 25 / 10 blobs.
// Upper limit of the progress shown for a run: process passes state - 10, so state 13 gives 3 and
// state 25 is held at 7.
constexpr int progressStates = 7;
constexpr int tenthsPerPercent = 10;
// Bit 7 of the blob's status. While it is set during a run, process ends the run through
// vvtNotActive.
constexpr uint8_t controlInactive = 0x80;
constexpr int16_t amigoOffsetSingle = 100; // Below and above the steady duty, 0.1 %.
constexpr int16_t amigoOffsetDual = 200;
// In 0.1 %, so 100 %. Stands in for the steady duty in handleRelay when the actuator type is not
// 0, because handleRamp measures none for those types.
constexpr double otherActuatorRelayDuty = 1000;

const eVvtLogStyle black{};
const eVvtLogStyle blackBold{eVvtLogColour::black, true};
const eVvtLogStyle italic{eVvtLogColour::black, false, true};
const eVvtLogStyle red{eVvtLogColour::red};
const eVvtLogStyle redBold{eVvtLogColour::red, true};
const eVvtLogStyle greenBold{eVvtLogColour::green, true};
const eVvtLogStyle orange{eVvtLogColour::orange};
const eVvtLogStyle blueBold{eVvtLogColour::blue, true};

const wxString pressStart = "Press the START button to begin the calibration process...";
const wxString pidFailed = "PID calibration failed. Check the setup and restart calibration.";

// A state without an entry makes at() throw std::out_of_range, so a new state that runHandler can
// meet needs a name here.
const wxString& stepName(eVvtState state)
{
    static const std::map<eVvtState, wxString> names = {
        {eVvtState::Initial, "Initial"},
        {eVvtState::Done, "Done"},
        {eVvtState::Aborted, "Aborted"},
        {eVvtState::MissingConfiguration, "Missing configuration"},
        {eVvtState::StartEngineFromInitial, "Start the engine"},
        {eVvtState::StartEngineFromAborted, "Start the engine"},
        {eVvtState::StartEngineFromDone, "Start the engine"},
        {eVvtState::Start, "Start"},
        {eVvtState::AnalysingTriggerWheel, "Analysing camshaft trigger wheel"},
        {eVvtState::HoldingMinimumDuty, "Analysing camshaft movements"},
        {eVvtState::Ramping, "Analysing camshaft movements"},
        {eVvtState::RelayTest, "PID calibration"},
        {eVvtState::AmigoInit, "PID calibration init"},
        {eVvtState::AmigoStep, "PID calibration"},
    };
    return names.at(state);
}

// One button serves for start and abort, so it is enabled for either. The label is "abort" only
// when starting is not possible: (false, false, true, false, false) gives an enabled abort button,
// while (false, true, false, false, true) gives a greyed "start again" with Cancel available.
eTunerButtons buttons(bool start, bool again, bool abort, bool apply, bool cancel)
{
    eTunerButtons result;
    result.startEnabled = start || abort;
    result.startLabel = !start && abort ? eStartLabel::abort : again ? eStartLabel::startAgain : eStartLabel::start;
    result.applyEnabled = apply;
    result.cancelEnabled = cancel;
    return result;
}

// Does nothing without a children manager. The destructor also gets here, by way of stopOverride.
void rebuildAllPanes()
{
    if (theChildrenManager)
        theChildrenManager->rebuildAllPanes();
}
} // namespace

// The chosen camshaft's settings in "vvt/timing".
struct eVVTTunerCalibration::eBinding
{
    // Pairs a field's description with the address of the structure instance that holds it. Value
    // pointers are looked up again at each access rather than stored.
    struct eField
    {
        const eMapItem* item = nullptr;
        eItemAddress address = 0;

        int32_t raw() const { return item->getRawValue(getValuePointer(address)); }
        double value() const { return item->getScaledValue(getValuePointer(address)); }
        // Changes the local value only. The device learns of it when prepare puts the field into a
        // packet and that packet is sent.
        void setRaw(int32_t value) const { item->setRawValue(getValuePointer(address), value); }
        void prepare(ePacketBuilder& builder, bool withApply) const
        {
            prepareSingleField(builder, *item, address, withApply);
        }
    };

    const eMapVariable* timing = nullptr;
    eField camsCount;
    eField actuatorType;
    eField activeState;
    eField sensorInput;
    eField output;
    eField output2;
    eField hbridgeOutput;
    eField proportionalGain;
    eField integralGain;
    eField derivativeGain;
    eField steadyStateDC;
    eField ctrlDirection;
    eField dutyCycleMin;
    eField dutyCycleMinDual;
    eField dutyCycleMax;

    // Throws eMissingSymbol for anything the description lacks.
    explicit eBinding(int camshaft)
    {
        timing = theMemoryMap->findVar("vvt", "timing");
        const eStructDef* timingStruct = timing ? timing->getStruct() : nullptr;
        if (!timingStruct)
            throw eMissingSymbol{"vvt/timing"};
        const eInstance timingInstance = timing->instanceIn();
        // The address kept is that of the holding instance, not of the field itself; the item and
        // this address are used together on each access.
        const auto field = [](const eStructDef& holder, const eInstance& instance, const char* id,
                              const wxString& path) {
            const eMapItem* item = holder.findField(id);
            if (!item)
                throw eMissingSymbol{path + "/" + id};
            return eField{item, instance.address};
        };
        // Steps down into a nested structure and returns it with its own instance, ready to be the
        // holder for the next lookup. A field that exists but is no structure counts as missing
        // too.
        const auto structure = [](const eStructDef& holder, const eInstance& instance, const char* id,
                                  const wxString& path) {
            const eMapItem* item = holder.findField(id);
            if (!item || !item->getStruct())
                throw eMissingSymbol{path + "/" + id};
            return std::pair{item->getStruct(), item->instanceIn(instance)};
        };
        // The two intake camshafts share one count and the two exhaust camshafts the other;
        // initCalibration compares it with the camshaft's number within its bank.
        camsCount =
            field(*timingStruct, timingInstance, camshaft < 2 ? "intakeCamsCount" : "exhaustCamsCount", "vvt/timing");
        const wxString camPath = wxString("vvt/timing/") + camshaftFields[camshaft];
        const auto [camStruct, camInstance] =
            structure(*timingStruct, timingInstance, camshaftFields[camshaft], "vvt/timing");
        actuatorType = field(*camStruct, camInstance, "actuatorType", camPath);
        activeState = field(*camStruct, camInstance, "activeState", camPath);
        const auto [positionStruct, positionInstance] = structure(*camStruct, camInstance, "position", camPath);
        sensorInput = field(*positionStruct, positionInstance, "sensorInput", camPath + "/position");
        const auto [solenoidStruct, solenoidInstance] = structure(*camStruct, camInstance, "solenoid", camPath);
        const wxString solenoidPath = camPath + "/solenoid";
        output = field(*solenoidStruct, solenoidInstance, "output", solenoidPath);
        output2 = field(*solenoidStruct, solenoidInstance, "output2", solenoidPath);
        hbridgeOutput = field(*solenoidStruct, solenoidInstance, "hbridgeOutput", solenoidPath);
        proportionalGain = field(*solenoidStruct, solenoidInstance, "pidProportionalGain", solenoidPath);
        integralGain = field(*solenoidStruct, solenoidInstance, "pidIntegralGain", solenoidPath);
        derivativeGain = field(*solenoidStruct, solenoidInstance, "pidDerivativeGain", solenoidPath);
        steadyStateDC = field(*solenoidStruct, solenoidInstance, "steadyStateDC", solenoidPath);
        ctrlDirection = field(*solenoidStruct, solenoidInstance, "ctrlDirection", solenoidPath);
        dutyCycleMin = field(*solenoidStruct, solenoidInstance, "dutyCycleMin", solenoidPath);
        dutyCycleMinDual = field(*solenoidStruct, solenoidInstance, "dutyCycleMinDual", solenoidPath);
        dutyCycleMax = field(*solenoidStruct, solenoidInstance, "dutyCycleMax", solenoidPath);
    }
};

// The stream has to be started before blobs for the chosen camshaft arrive, and initCalibration
// then decides whether a run may begin. The view is kept by reference and is still called from the
// destructor, so it must outlive this object.
eVVTTunerCalibration::eVVTTunerCalibration(eIVVTTunerView& view) : m_view{view}
{
    m_view.setButtons(buttons(true, false, false, false, true));
    m_view.showProgress(false);
    m_session =
        std::make_unique<eTunerSession>(static_cast<eITunerSessionClient&>(*this), *theCommManager, *theLogStore);
    m_savedCursorTick = theLogStore->cursorTick();
    m_session->startStream(vvtBlobKind, static_cast<uint32_t>(m_camshaft));
    initCalibration();
}

// Puts the log cursor back where the constructor found it and drops any override on the camshaft,
// so that closing the tuner does not leave the actuator held.
eVVTTunerCalibration::~eVVTTunerCalibration()
{
    theLogStore->setCursorTick(m_savedCursorTick);
    m_session.reset();
    stopOverride();
}

// --- The configuration

void eVVTTunerCalibration::initCalibration()
{
    m_state = eVvtState::Initial;
    m_view.showPositionSlider(false);
    m_view.clearLog();
    m_view.logText("WARNING!\r\nVVT tuner uses full range of VVT position.\r\n", blueBold);
    // The log does not wrap its lines: a long one would run past its right edge on a small screen.
    m_view.logText(
        "If your engine does not have VVT position limiters\r\nthus some positions could damage the engine,\r\n"
        "DO NOT USE this tuner!\r\n",
        blueBold);
    logAbout();

    // Dropped first, so that a constructor that throws leaves no binding to the previously
    // selected camshaft. process checks for null, and start refuses the MissingConfiguration state
    // set here.
    m_binding.reset();
    // Does not stop the checks: each problem adds its own line and the user sees them together.
    // One call is enough to keep the state from being Initial.
    const auto logConfigurationError = [&](const wxString& text) {
        m_view.logText(text, redBold);
        m_state = eVvtState::MissingConfiguration;
    };
    try
    {
        m_binding = std::make_unique<eBinding>(m_camshaft);
    }
    catch (const eMissingSymbol& missing)
    {
        logConfigurationError(missing.message() + "\r\n");
    }
    if (m_binding)
    {
        const wxString kind = m_camshaft < 2 ? "Intake" : "Exhaust";
        const int number = m_camshaft % 2 + 1;
        m_actuatorType = m_binding->actuatorType.raw();
        // For camshaft 3 the number is 2, so an exhaust count of 1 is reported as wrong.
        if (m_binding->camsCount.raw() < number)
            logConfigurationError(
                wxString::Format("'VVT / Timing / %s camshafts count' - wrong setting for this camshaft.\r\n", kind));
        if (m_binding->sensorInput.raw() == 0)
            logConfigurationError(wxString::Format(
                "'VVT / Timing / %s camshaft %i / Position / Sensor input' - not defined.\r\n", kind, number));
        const wxString outputMissing = wxString::Format(
            "'VVT / Timing / %s camshaft %i / Actuator / Solenoid / Output' - not defined.\r\n", kind, number);
        // Which outputs are required depends on the wiring. Actuator type 0 needs only Output;
        // other types need Output and Output 2 when activeState is 1, and the H-bridge output
        // otherwise. A raw value of 0 means not assigned.
        if (m_actuatorType == 0 || m_binding->activeState.raw() == 1)
        {
            if (m_binding->output.raw() == 0)
                logConfigurationError(outputMissing);
            if (m_actuatorType != 0 && m_binding->output2.raw() == 0)
                logConfigurationError(wxString::Format(
                    "'VVT / Timing / %s camshaft %i / Actuator / Solenoid / Output 2' - not defined.\r\n", kind,
                    number));
        }
        else if (m_binding->hbridgeOutput.raw() == 0)
        {
            logConfigurationError(outputMissing);
        }
    }
    if (m_state == eVvtState::Initial)
        m_view.setInstruction(pressStart, false, false);
    else
        m_view.setInstruction("Missing configuration", true, false);
    m_view.setButtons(buttons(m_state == eVvtState::Initial, false, false, false, true));
}

void eVVTTunerCalibration::logAbout()
{
    const std::pair<const char*, eVvtLogStyle> about[] = {
        {"\r\nAbout the VVT Tuner:\r\n", blackBold},
        {"VVT Tuner procedure configures:\r\n", black},
        {"Position:", italic},
        {"\t\t- Primary trigger start tooth\r\n", black},
        {"\t\t\t- Teeth count\r\n", black},
        {"\t\t\t- Initial teeth angles\r\n\r\n", black},
        {"Actuator / Solenoid:", italic},
        {"\t- Control direction\r\n", black},
        {"\t\t\t- Steady state duty cycle\r\n", black},
        {"\t\t\t- PID gains\r\n", black},
        {"\r\nBefore running the VVT Tuner please configure for tuned camshaft at least:\r\n", black},
        {"Position:", italic},
        {"\t\t- Sensor input\r\n", black},
        {"\t\t\t- Signal edge\r\n", black},
        {"Actuator / Solenoid:", italic},
        {"\t- Output\r\n", black},
        {"\t\t\t- Frequency\r\n", black},
        {"\t\t\t- Duty cycle min\r\n", black},
        {"\t\t\t- Duty cycle max\r\n", black},
        {"\r\nIf the position signal is very noisy, enabling 'Moving average' option may improve the VVT Tuner "
         "work.\r\n",
         black},
    };
    // Entries carry their own line ends. The italic headings have none, so the following entry
    // continues on the same line in its own style.
    for (const auto& [text, style] : about)
        m_view.logText(text, style);
}

// --- What the view forwards

void eVVTTunerCalibration::selectCamshaft(int camshaft)
{
    // Refused during a run: overrides and writes go to m_camshaft and m_binding, so a change
    // halfway would leave the first camshaft overridden.
    if (isRunning() || camshaft < 0 || camshaft >= static_cast<int>(std::size(camshaftFields)))
        return;
    m_camshaft = camshaft;
    m_session->startStream(vvtBlobKind, static_cast<uint32_t>(camshaft));
    initCalibration();
}

void eVVTTunerCalibration::start(eVvtPidAlgorithm algorithm)
{
    // These three states are reached only after initCalibration has built a binding, which is why
    // m_binding is used below without a check.
    if (m_state != eVvtState::Initial && m_state != eVvtState::Done && m_state != eVvtState::Aborted)
        return;
    // The step holds the configuration from before the run.
    const wxString name = wxString::Format("VVT tuner - Cam%d", m_camshaft + 1);
    // Must come before the first write. Without a rollback the run does not begin, and neither
    // state nor view has changed yet.
    m_run = eTunerRunRollback::begin(name, {{m_binding->timing}, {}});
    if (!m_run)
        return;
    wxLogStatus("Save undo buffer - VVT Tuner");
    m_session->listen(true);
    m_view.clearLog();
    m_view.setStageLabel("1.1. TPS: Start");
    m_view.setInstruction("Calibration in progress...", false, false);
    m_view.enableCamshaftChoice(false);
    m_view.showProgress(true);
    m_view.setButtons(buttons(false, false, true, false, false));
    // Nothing is sent to the camshaft here. The next processed blob finds this state and
    // runHandler makes the first writes.
    m_state = eVvtState::Start;
    // Reset only here. A restart from handleRamp goes back to the Start state without passing
    // through start, so its attempts keep adding up.
    m_retryCount = 0;
    m_pidAlgorithm = algorithm;
}

void eVVTTunerCalibration::onCancel()
{
    if (isRunning())
        abortCalibration();
    // Cancel takes back the finished runs too, newest first.
    m_session->listen(false);
    bool restored = true;
    while (!m_keptRuns.empty())
    {
        // &= evaluates takeBack even after an earlier failure, so one run that cannot be restored
        // does not keep the older ones from being tried.
        restored &= m_keptRuns.back()->takeBack();
        m_keptRuns.pop_back();
    }
    m_session->listen(true);
    if (!restored)
        debugWarning("The settings from before the VVT tuner could not all be restored on the device.");
    m_view.closeView();
}

// Only closes the view, since the run has already sent its results to the device. The kept runs
// are not taken back.
void eVVTTunerCalibration::onApply()
{
    m_view.closeView();
}

// Takes back a run in progress but leaves finished ones in place, unlike onCancel, which undoes
// those as well.
void eVVTTunerCalibration::onClose()
{
    if (isRunning())
    {
        stopOverride();
        undoCalibrationStep();
    }
    m_view.closeView();
}

// During a run the first press aborts and leaves the view open to show the log; a further press
// closes it.
void eVVTTunerCalibration::onEscapeKey()
{
    if (isRunning())
        abortCalibration();
    else
        onClose();
}

// Moving the run out of m_run means that a later end of the run has nothing to take back, while
// Cancel still finds it among the kept runs.
void eVVTTunerCalibration::onLinkLost()
{
    // Nothing is taken back: the configuration keeps what the run wrote, and its step stays in the history.
    if (m_run)
        m_keptRuns.push_back(std::move(m_run));
    m_view.onConnectionLost();
}

// --- One blob

void eVVTTunerCalibration::onTunerBlob(uint8_t kind, eByteSpan data)
{
    eVvtBlobData blob;
    if (!blob.parseData(kind, data))
        return;
    // Counted before half of them are dropped: blobs 1, 3, 5 are processed, yet a step limit of 25
    // means 25 received blobs, not 25 processed ones.
    ++m_blobCount;
    if (m_blobCount % 2 == 0)
        return;
    process(blob);
}

// Order matters here. Engine and status checks may end the run first; runHandler then acts on
// whatever state they left, and the progress is taken from the state after that.
void eVVTTunerCalibration::process(const eVvtBlobData& blob)
{
    int16_t dutyMin = 0;
    int16_t dutyMax = 0;
    if (m_binding)
    {
        // Read again for each processed blob, as are the duty limits below, so a change in the
        // configuration takes effect at the next one.
        m_actuatorType = m_binding->actuatorType.raw();
        const double minimum =
            m_actuatorType == 0 ? m_binding->dutyCycleMin.value() : m_binding->dutyCycleMinDual.value();
        // Duties are handled in tenths of a percent, as in the blob: a minimum of 12.5 % becomes
        // 125. Rounding matters because handleRamp compares this value with the blob's duty for
        // equality.
        dutyMin = static_cast<int16_t>(std::lround(minimum * tenthsPerPercent));
        dutyMax = static_cast<int16_t>(std::lround(m_binding->dutyCycleMax.value() * tenthsPerPercent));
        if (m_actuatorType != 0)
            m_view.setDutyCycleRange(-1000, 1000);
    }

    // The state as the blob found it. The step number and wasRunning both come from this copy, so
    // one blob can report a stopped engine and inactive control together.
    const auto arrival = static_cast<uint8_t>(m_state);
    // The last two decimal digits of the state: 23 shows as "2.3.".
    const wxString stepNumber = wxString::Format("%d.%d.", arrival % 100 / 10, arrival % 10);
    const bool wasRunning = arrival >= static_cast<uint8_t>(eVvtState::Start);
    if (blob.engineSpeed < stoppedRpm && wasRunning)
        engineStopped();
    // Only a warning. A run ends at stoppedRpm, not at lowRpm.
    if (blob.engineSpeed < lowRpm)
        m_view.setStatusLine("Too low RPM!", true, false);
    else
        m_view.setStatusLine("", false, false);
    if ((blob.status & controlInactive) != 0 && wasRunning)
        vvtNotActive(blob.status);

    m_view.setPosition(blob.camshaftPosition, wxString::Format("%.1f [°ADV]", blob.camshaftPosition / 10.0));
    m_view.setDutyCycle(blob.dutyCycle, wxString::Format("%.1f [%%]", blob.dutyCycle / 10.0));

    const wxString name = runHandler(blob, dutyMin, dutyMax);

    const int state = static_cast<int>(m_state);
    // States below 10 lie outside a run and show no progress.
    m_view.setProgress(state < 10 ? 0 : std::min(state - 10, progressStates));
    m_view.setStageLabel(stepNumber + "  (" + name + ")");
}

// One pass of the state machine. The timed states wait in stepRunning and then either start the
// next step or evaluate the blob at hand.
wxString eVVTTunerCalibration::runHandler(const eVvtBlobData& blob, int16_t dutyMin, int16_t dutyMax)
{
    // A copy, because the cases change m_state. The returned name is that of the state just
    // handled, so the label follows a transition one processed blob later.
    const eVvtState state = m_state;
    const bool stopped = blob.engineSpeed < stoppedRpm;
    switch (state)
    {
    case eVvtState::Initial:
    case eVvtState::Done:
    case eVvtState::Aborted:
        m_view.setStepProgress(100);
        if (stopped)
        {
            m_view.setButtons(buttons(false, state != eVvtState::Initial, false, state == eVvtState::Done, true));
            m_view.setInstruction("Start the engine!", true, false);
            // A separate waiting state for each origin, so that the buttons and the resting state
            // can be restored once the engine turns again. From Done, Apply stays available
            // throughout.
            m_state = state == eVvtState::Initial ? eVvtState::StartEngineFromInitial
                      : state == eVvtState::Done  ? eVvtState::StartEngineFromDone
                                                  : eVvtState::StartEngineFromAborted;
        }
        break;
    // Blobs leave this state alone; choosing a camshaft runs the configuration checks again.
    case eVvtState::MissingConfiguration: break;
    case eVvtState::StartEngineFromInitial:
    case eVvtState::StartEngineFromAborted:
    case eVvtState::StartEngineFromDone:
        if (!stopped)
        {
            m_view.setInstruction(pressStart, false, false);
            m_view.setButtons(buttons(true, state != eVvtState::StartEngineFromInitial, false,
                                      state == eVvtState::StartEngineFromDone, true));
            m_state = state == eVvtState::StartEngineFromInitial ? eVvtState::Initial
                      : state == eVvtState::StartEngineFromDone  ? eVvtState::Done
                                                                 : eVvtState::Aborted;
        }
        break;
    case eVvtState::Start:
        // For actuator types other than 0 nothing replaces this, so 0 is also the steady duty
        // written and used for the rest of their run.
        m_measuredSteadyStateDuty = 0;
        // The second write is skipped if the first is refused. Either refusal ends the run, and
        // the rollback brings back the old values.
        if (!writeSteadyStateDC(0) || !writePidGains(0, 0, 0))
        {
            writeRefused("cleared steady state duty cycle and PID gains");
            break;
        }
        // A restart from handleRamp arrives here with the ramp override still set, so it is
        // dropped before a fixed duty is requested.
        releaseOverride();
        setDutyCycleOverride(dutyMin);
        startStep(30, eVvtState::AnalysingTriggerWheel);
        break;
    case eVvtState::AnalysingTriggerWheel:
        if (stepRunning())
            break;
        // The teeth angles are configured twice, first with the camshaft held at minimum duty and
        // then from a scope taken while the duty ramps. Both must succeed before the movement is
        // measured.
        if (eScopeAnalysis::downloadScope(eScopeMode::Single) && configureTeethAngles())
        {
            m_view.clearLog();
            setDutyCycleRampOverride(dutyMin);
            if (eScopeAnalysis::downloadScope(eScopeMode::Stream) && configureTeethAngles())
            {
                // The blobs that came during the downloads tell of the camshaft before this step: the steps count
                // blobs, so those would end the next ones early.
                m_session->listen(false);
                m_session->listen(true);
                // Ends the ramp used for the second scope and brings the camshaft back to minimum
                // duty, so that the measuring ramp starts from rest.
                setDutyCycleOverride(dutyMin);
                startStep(20, eVvtState::HoldingMinimumDuty);
                break;
            }
        }
        calibrationFailed("Can't get scope from device!");
        break;
    case eVvtState::HoldingMinimumDuty:
        if (stepRunning())
            break;
        setDutyCycleRampOverride(dutyMin);
        // These 25 blobs let the ramp leave dutyMin. handleRamp takes a duty equal to dutyMin
        // without a result as a ramp that has come back empty, and would otherwise restart at
        // once.
        startStep(10, eVvtState::Ramping);
        break;
    case eVvtState::Ramping:
        if (!stepRunning())
            handleRamp(blob, dutyMin, dutyMax);
        break;
    case eVvtState::RelayTest:
        if (!stepRunning())
            handleRelay(blob);
        break;
    case eVvtState::AmigoInit:
        if (stepRunning())
            break;
        // Second half of the step test. For a single solenoid with a steady duty of 480,
        // handleRamp held 380 and this raises it to 580, a step of 20 %.
        setAmigoOverride(static_cast<int16_t>(m_measuredSteadyStateDuty + amigoOffsetSingle), m_highPosition);
        startStep(10, eVvtState::AmigoStep);
        // The same blob goes on into the step test, which has only just begun.
        if (!stepRunning())
            handleAmigo(blob);
        break;
    case eVvtState::AmigoStep:
        if (!stepRunning())
            handleAmigo(blob);
        break;
    }
    return stepName(state);
}

// Waits for the ramp's result, then stores the control direction and steady duty and starts the
// chosen PID test. Returning without a change of state means that the next processed blob is
// examined again.
void eVVTTunerCalibration::handleRamp(const eVvtBlobData& blob, int16_t dutyMin, int16_t dutyMax)
{
    if (blob.steadyStateDuty == 0)
    {
        // The ramp has no result yet; back at its start it has none at all.
        if (blob.dutyCycle != dutyMin)
            return;
        // Allows restartsBeforeAbort restarts; the next empty ramp aborts the run.
        if (++m_retryCount > restartsBeforeAbort)
            return abortCalibration();
        m_view.logResultLine("A problem occured during camshaft analysis, restarting calibration process.\r\n", red);
        startStep(20, eVvtState::Start);
        return;
    }

    m_lowPosition = blob.positionAtLowDuty;
    m_view.logResultLine(
        wxString::Format("Camshaft position at LOW duty cycle:\t%.1f\t[°ADV]\r\n", m_lowPosition / 10.0), black);
    m_highPosition = blob.positionAtHighDuty;
    m_view.logResultLine(
        wxString::Format("Camshaft position at HIGH duty cycle:\t%.1f\t[°ADV]\r\n", m_highPosition / 10.0), black);
    // Only type 0 takes its steady duty from the ramp. Other types keep the 0 set in the Start
    // state.
    if (m_actuatorType == 0)
    {
        m_measuredSteadyStateDuty = blob.steadyStateDuty;
        m_view.logResultLine(
            wxString::Format("NEW Steady state duty cycle: %.1f [%%]\r\n", m_measuredSteadyStateDuty / 10.0), black);
    }
    // Checked before anything is derived from the two positions: the direction and the relay
    // test's middle target mean little if the camshaft hardly moved.
    if (std::abs(m_highPosition - m_lowPosition) < fewestRangeTenths)
        return calibrationFailed("Too low position range. Check the setup and restart calibration.");

    // More duty is expected to raise the position. With 40.0° at low and 5.0° at high duty the
    // position falls, so the direction is written as 1.
    const bool inverted = m_highPosition < m_lowPosition;
    if (!writeControlDirection(inverted ? 1 : 0))
        return writeRefused("control direction");
    m_view.logResultLine(inverted ? "Control direction: Inverted\r\n" : "Control direction: Normal\r\n", black);

    // Less than 10 % of room between the steady duty and a limit gives a hint and lets the run go
    // on. Steady duty 480 with a minimum of 400 leaves 80, so the hint appears.
    if (m_measuredSteadyStateDuty - dutyMin < 100)
        m_view.logResultLine("'Duty cycle min' seems to be too high. Consider decreasing 'Duty cycle min' for fast VVT "
                             "response.\r\n",
                             orange);
    if (dutyMax - m_measuredSteadyStateDuty < 100)
        m_view.logResultLine("'Duty cycle max' seems to be too low. Consider increasing 'Duty cycle max' for fast VVT "
                             "response.\r\n",
                             orange);
    // An inverted camshaft has its higher position at low duty, so the ends are sorted for the
    // slider.
    m_view.setPositionRange(std::min(m_lowPosition, m_highPosition), std::max(m_lowPosition, m_highPosition));
    m_view.showPositionSlider(true);
    if (!writeSteadyStateDC(m_measuredSteadyStateDuty))
        return writeRefused("steady state duty cycle");

    if (m_pidAlgorithm == eVvtPidAlgorithm::amigo)
    {
        // Holds the duty below the steady value until the camshaft has settled; AmigoInit then
        // raises it. Steady 480 on a single solenoid gives 380, while steady 0 on a dual one gives
        // -200.
        const int16_t offset = m_actuatorType == 0 ? amigoOffsetSingle : amigoOffsetDual;
        // Below 0 for a dual solenoid: travels as two's complement.
        setDutyCycleOverride(static_cast<int16_t>(m_measuredSteadyStateDuty - offset));
        startStep(30, eVvtState::AmigoInit);
    }
    else
    {
        // The middle of the travel leaves room on both sides: positions 50 and 400 give a target
        // of 225, or 22.5°.
        setTargetOverride(static_cast<int16_t>((m_lowPosition + m_highPosition) / 2));
        startStep(30, eVvtState::RelayTest);
    }
}

// Shared end of both PID tests. On false the run has already been ended and taken back here, so
// the caller must simply return. On true the gains are on the device and the override is released,
// but the run is still open.
bool eVVTTunerCalibration::storePidGains(const std::optional<ePidGains>& gains, const wxString& clampedText,
                                         eVvtLogStyle clampedStyle)
{
    if (!gains)
    {
        calibrationFailed(pidFailed);
        return false;
    }
    m_view.logResultLine(
        wxString::Format("PID settings   kP: %.3f    kI: %.3f    kD: %.3f\r\n", gains->kP, gains->kI, gains->kD),
        black);
    const eCamshaftGainValues values = camshaftGainValues(*gains);
    if (!writePidGains(values.values[0], values.values[1], values.values[2]))
    {
        writeRefused("PID gains");
        return false;
    }
    // Limited gains are still accepted and stored; the user is only told.
    if (values.limited)
        m_view.logResultLine(clampedText, clampedStyle);
    releaseOverride();
    return true;
}

// A single blob decides: its period and amplitude are used as soon as the timed step is over. If
// no gains can be derived, storePidGains fails the run.
void eVVTTunerCalibration::handleRelay(const eVvtBlobData& blob)
{
    const double range = std::abs(m_highPosition - m_lowPosition);
    // In 0.1 %, like the measured duty, so both cases hand relayGains the same unit.
    const double d = m_actuatorType == 0 ? m_measuredSteadyStateDuty : otherActuatorRelayDuty;
    if (!storePidGains(relayGains(blob.relayPeriod, blob.relayAmplitude, range, d),
                       "PID parameters were clamped to maximal values. Please check the numbers and consider "
                       "recalibration.\r\n",
                       orange))
        return;
    calibrationSuccessful();
}

// Turns the dead time and time constant of the step response into gains, then finishes the run.
void eVVTTunerCalibration::handleAmigo(const eVvtBlobData& blob)
{
    if (!storePidGains(amigoGains(blob.stepDeadTime, blob.stepTimeConstant),
                       "PID parameters were clamped to maximal value. Please check the numbers and consider "
                       "recalibration.\r\n",
                       black))
        return;
    // A refusal here still undoes the whole run, including the gains just stored, since the run is
    // not kept until calibrationSuccessful.
    if (!writeSteadyStateDC(m_measuredSteadyStateDuty))
        return writeRefused("steady state duty cycle");
    calibrationSuccessful();
}

// --- Timed steps and the scope

void eVVTTunerCalibration::startStep(int duration, eVvtState next)
{
    // Starts timing from the current blob count. Callers set the override before calling this, so
    // the step covers the time the camshaft has to respond.
    m_stepStart = m_session->stepStart(m_blobCount);
    // Held in eight bits, so a duration must not exceed 255.
    m_stepDuration = static_cast<uint8_t>(duration);
    m_state = next;
}

bool eVVTTunerCalibration::stepRunning()
{
    // Duration 30 gives 30 x 25 / 10 = 75 blobs; 10 gives 25.
    const int limit = m_stepDuration * blobsPerTenStepUnits / 10;
    const int elapsed = eTunerSession::blobsSince(m_stepStart, m_blobCount);
    m_view.setStepProgress(limit > 0 ? std::min(elapsed * 100 / limit, 100) : 100);
    // The limit itself still counts as running. With a limit of 75 the step ends at the first
    // processed blob that finds 76 or more.
    return elapsed <= limit;
}

bool eVVTTunerCalibration::configureTeethAngles()
{
    // Each problem goes through calibrationFailed and gets its own log lines; only the first call
    // has a run to take back. On false the run has therefore already ended.
    std::vector<wxString> problems;
    wxString summary;
    m_scopeAnalysis.analyseCamshafts(problems, summary, eScopeAnalysis::allCamshafts);
    for (const wxString& problem : problems)
        calibrationFailed("Failed to configure 'Initial teeth angles': " + problem + "\r\n");
    if (!problems.empty())
        return false;
    // No problems and no summary means that nothing was found to configure, which counts as a
    // failure and not as success.
    if (summary.empty())
    {
        calibrationFailed("Failed to configure 'Initial teeth angles': NO SIGNALS from camshaft sensor input.\r\n");
        return false;
    }
    m_view.logResultLine("Configure 'Initial teeth angles' SUCCESSFUL: " + summary + "\r\n", black);
    return true;
}

// --- The ends of a run

void eVVTTunerCalibration::endRun(eVvtState state)
{
    // The callers set the new state before they undo or release anything, so a nested check of the
    // state no longer sees the run as active.
    m_state = state;
    m_view.enableCamshaftChoice(true);
}

void eVVTTunerCalibration::abortCalibration()
{
    // Makes a repeated abort harmless: without a run there is nothing to log or take back.
    if (!isRunning())
        return;
    endRun(eVvtState::Aborted);
    m_view.logResultLine("ABORTED\r\n", redBold);
    m_view.setInstruction("Calibration ABORTED. Press the START AGAIN button to restart the calibration process...",
                          false, false);
    m_view.setButtons(buttons(true, true, false, false, true));
    undoCalibrationStep();
    stopOverride();
}

// Unlike abortCalibration, it has no check for a running state and may be called several times for
// one run. Each call adds its text to the log, and the rollback happens once.
void eVVTTunerCalibration::calibrationFailed(const wxString& text)
{
    endRun(eVvtState::Aborted);
    m_view.logResultLine("FAILED\r\n", redBold);
    m_view.logResultLine(text, redBold);
    m_view.setInstruction("Calibration FAILED. Press the START AGAIN button to retry the calibration process...", true,
                          false);
    m_view.setButtons(buttons(true, true, false, false, true));
    undoCalibrationStep();
    stopOverride();
}

// Goes to the waiting state rather than to Aborted, so START AGAIN stays disabled until a blob
// reports the engine turning.
void eVVTTunerCalibration::engineStopped()
{
    endRun(eVvtState::StartEngineFromAborted);
    m_view.logResultLine("ABORTED\r\n", redBold);
    m_view.logResultLine("Start the engine during the calibration!\r\n", redBold);
    m_view.setInstruction("Start the engine!", true, false);
    m_view.setButtons(buttons(false, true, false, false, true));
    undoCalibrationStep();
    stopOverride();
}

void eVVTTunerCalibration::vvtNotActive(uint8_t status)
{
    endRun(eVvtState::StartEngineFromAborted);
    const eChannelDef& source = theLogMap->getChannelDef(theLogMap->findChannel("vvt/timing/intakePosTarget/source"));
    const eParamList* reasons = source.getLogParamList();
    // The reason names are keyed by signed values, so the status byte is read as signed: 0x83
    // looks up -125. Without a list the reason stays empty.
    const wxString reason = reasons ? reasons->getValueName(static_cast<int8_t>(status), {}) : wxString{};
    m_view.logResultLine("ABORTED\r\n", redBold);
    m_view.logResultLine("VVT not active: ", redBold);
    m_view.logResultLine(reason, redBold);
    m_view.logResultLine("\r\nCheck the configuration.\r\n", redBold);
    m_view.setInstruction(reason, true, false);
    m_view.setButtons(buttons(false, true, false, false, true));
    undoCalibrationStep();
    stopOverride();
}

void eVVTTunerCalibration::calibrationSuccessful()
{
    endRun(eVvtState::Done);
    m_view.logResultLine("\r\n", black);
    m_view.logResultLine("Calibration SUCCESSFUL", greenBold);
    m_view.setInstruction("Calibration SUCCESSFUL", false, true);
    m_view.setButtons(buttons(true, true, false, true, true));
    m_view.setStepProgress(100);
    // Moving the run leaves m_run empty, so a later end has nothing to undo. The kept entry lets
    // onCancel restore the settings from before this run, even after further runs.
    if (m_run)
        m_keptRuns.push_back(std::move(m_run));
    stopOverride();
}

// Restores the configuration saved by start. A failure is only reported; the callers carry on and
// still release the override.
void eVVTTunerCalibration::undoCalibrationStep()
{
    // A second end of the same run writes its lines and takes nothing back again.
    if (!m_session->takeBack(m_run))
        m_view.logResultLine("The settings from before START could not be restored on the device.\r\n", redBold);
}

// Common end for the display and the actuator. The panes are rebuilt because a run, or its
// undoing, changes configuration values they may show.
void eVVTTunerCalibration::stopOverride()
{
    releaseOverride();
    m_view.showProgress(false);
    rebuildAllPanes();
}

// --- Writes and overrides

bool eVVTTunerCalibration::writeSteadyStateDC(uint16_t dutyCycle)
{
    // The local value changes before the device has agreed. When this returns false the two
    // differ, so callers must end the run through writeRefused, which restores the old settings.
    // The raw unit is 0.1 %: 480 stands for 48.0 %.
    m_binding->steadyStateDC.setRaw(dutyCycle);
    ePacketBuilder builder;
    m_binding->steadyStateDC.prepare(builder, false);
    return sendTunerPacket(builder);
}

// Expects 1 for an inverted camshaft and 0 for a normal one. As with the steady duty, a refusal
// leaves the local value changed until the run is taken back.
bool eVVTTunerCalibration::writeControlDirection(uint8_t direction)
{
    m_binding->ctrlDirection.setRaw(direction);
    ePacketBuilder builder;
    m_binding->ctrlDirection.prepare(builder, false);
    return sendTunerPacket(builder);
}

// The gains travel in one packet, so a single answer covers the three of them. Takes raw values,
// already scaled and limited by camshaftGainValues.
bool eVVTTunerCalibration::writePidGains(uint16_t proportional, uint16_t integral, uint16_t derivative)
{
    m_binding->proportionalGain.setRaw(proportional);
    m_binding->integralGain.setRaw(integral);
    m_binding->derivativeGain.setRaw(derivative);
    ePacketBuilder builder;
    m_binding->proportionalGain.prepare(builder, true);
    m_binding->integralGain.prepare(builder, true);
    m_binding->derivativeGain.prepare(builder, true);
    return sendTunerPacket(builder);
}

// Ends the run as a failure, which also takes back the local change whose packet was refused.
// Callers must not continue the step afterwards.
void eVVTTunerCalibration::writeRefused(const wxString& what)
{
    calibrationFailed("The device did not acknowledge the " + what +
                      ". The settings from before START are restored.\r\n");
}

void eVVTTunerCalibration::releaseOverride()
{
    theCommManager->commands().releaseVvtOverride(static_cast<uint8_t>(m_camshaft));
}

// Duty in 0.1 %. The cast keeps the bit pattern of a negative duty: -200 is sent as 65336 and
// reads as -200 again when taken as signed 16 bits.
void eVVTTunerCalibration::setDutyCycleOverride(int16_t dutyCycle)
{
    debugTrace("setDutyCycleOverride(state=%i): target=%.1f\n", static_cast<int>(m_state), dutyCycle / 10.0);
    theCommManager->setVvtOverride(static_cast<uint8_t>(m_camshaft), 1, static_cast<uint16_t>(dutyCycle), 0);
}

// Asks for a position in tenths of a degree instead of a duty, so the duty argument is 0.
void eVVTTunerCalibration::setTargetOverride(int16_t target)
{
    debugTrace("setTargetOverride(state=%i): target=%.1f\n", static_cast<int>(m_state), target / 10.0);
    theCommManager->setVvtOverride(static_cast<uint8_t>(m_camshaft), 6, 0, static_cast<uint16_t>(target));
}

// The only override here that carries both a duty and a target position; AmigoInit passes the
// position measured at high duty.
void eVVTTunerCalibration::setAmigoOverride(int16_t dutyCycle, int16_t target)
{
    debugTrace("setAmigoOverride(state=%i): dc=%.1f, target=%.1f\n", static_cast<int>(m_state), dutyCycle / 10.0,
               target / 10.0);
    theCommManager->setVvtOverride(static_cast<uint8_t>(m_camshaft), 9, static_cast<uint16_t>(dutyCycle),
                                   static_cast<uint16_t>(target));
}

// The argument is the duty the ramp starts from. Results come back in the blobs, where a steady
// duty of 0 means that none has been found yet.
void eVVTTunerCalibration::setDutyCycleRampOverride(int16_t dutyCycle)
{
    debugTrace("setDutyCycleRampOverride(state=%i): target=%.1f\n", static_cast<int>(m_state), dutyCycle / 10.0);
    theCommManager->setVvtOverride(static_cast<uint8_t>(m_camshaft), 17, static_cast<uint16_t>(dutyCycle), 0);
}
