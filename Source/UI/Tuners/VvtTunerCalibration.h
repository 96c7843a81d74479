// The logic of the camshaft tuner: binds and checks the chosen camshaft's settings, and runs the calibration that
// configures its position sensing from two scope captures, finds its range, steady-state duty cycle and control
// direction with a duty-cycle ramp, and its PID gains with the relay or the AMIGO rule. The run advances with the
// unit's camshaft blobs, on every second one; its timed steps count blobs. It owns no window: the view shows what it
// says and forwards START, ABORT, Apply, Cancel, the close box, Escape and the two choices.
#pragma once

#include "Common/Bytes.h"
#include "Core/Scope/ScopeAnalysis.h"
#include "Model/Image/MapItem.h"
#include "Model/Tuners/PidGains.h"
#include "Model/Tuners/VvtBlob.h"
#include "UI/Tuners/TunerButtons.h"
#include "UI/Tuners/TunerRunRollback.h"
#include "UI/Tuners/TunerSession.h"

#include <memory>
#include <optional>
#include <vector>

class eMapVariable;
struct eStructDef;

enum class eVvtLogColour
{
    black,
    red,
    green,
    orange, // Hints.
    blue,   // Warnings.
};

struct eVvtLogStyle
{
    eVvtLogColour colour = eVvtLogColour::black;
    bool bold = false;
    bool italic = false;
};

// What the calibration shows. Duty cycles in 0.1 %, positions in 0.1 °ADV.
class eIVVTTunerView
{
public:
    virtual void setButtons(const eTunerButtons& buttons) = 0;
    // Each changes its text only when it differs: red and bold for an error, green for good, else black.
    virtual void setInstruction(const wxString& text, bool error, bool good) = 0;
    virtual void setStatusLine(const wxString& text, bool error, bool good) = 0;
    virtual void setStageLabel(const wxString& text) = 0;
    // Log lines of a run are indented; the configuration's texts are not.
    virtual void logResultLine(const wxString& text, eVvtLogStyle style) = 0;
    virtual void logText(const wxString& text, eVvtLogStyle style) = 0;
    virtual void clearLog() = 0;
    // The run's progress (0 to 7) and that of its timed step (0 to 100), and whether they are shown.
    virtual void setProgress(int value) = 0;
    virtual void setStepProgress(int value) = 0;
    virtual void showProgress(bool shown) = 0;
    virtual void setDutyCycle(int16_t dutyCycle, const wxString& text) = 0;
    virtual void setDutyCycleRange(int minimum, int maximum) = 0;
    virtual void setPosition(int16_t position, const wxString& text) = 0;
    virtual void setPositionRange(int minimum, int maximum) = 0;
    virtual void showPositionSlider(bool shown) = 0;
    virtual void enableCamshaftChoice(bool enabled) = 0;
    // "Lost connection with the device. Tuner will be closed.", then closes.
    virtual void onConnectionLost() = 0;
    // Hides the view, which ends its modal run.
    virtual void closeView() = 0;

protected:
    ~eIVVTTunerView() = default;
};

// The calibration state, as its step name shows it.
enum class eVvtState : uint8_t
{
    Initial = 0,
    Done = 1,
    Aborted = 2,
    MissingConfiguration = 3,
    StartEngineFromInitial = 4,
    StartEngineFromAborted = 5,
    StartEngineFromDone = 6,
    Start = 10,
    AnalysingTriggerWheel = 11,
    HoldingMinimumDuty = 12,
    Ramping = 13,
    RelayTest = 14,
    AmigoInit = 15,
    AmigoStep = 16,
};

enum class eVvtPidAlgorithm : uint8_t
{
    relay = 0,
    amigo = 1,
};

class eVVTTunerCalibration : private eITunerSessionClient
{
public:
    static constexpr uint16_t stoppedRpm = 300;
    static constexpr uint16_t lowRpm = 1100;
    static constexpr int fewestRangeTenths = 100; // 10.0 °
    static constexpr int restartsBeforeAbort = 2;

    // Opens the session, asks for the first camshaft's blobs and binds its settings.
    explicit eVVTTunerCalibration(eIVVTTunerView& view);
    ~eVVTTunerCalibration();
    eVVTTunerCalibration(const eVVTTunerCalibration&) = delete;
    eVVTTunerCalibration& operator=(const eVVTTunerCalibration&) = delete;

    // What the view forwards.
    void selectCamshaft(int camshaft);
    void start(eVvtPidAlgorithm algorithm);
    void abortCalibration();
    void onCancel();
    void onApply();
    void onClose();
    void onEscapeKey();

    eVvtState state() const { return m_state; }
    bool isRunning() const { return static_cast<uint8_t>(m_state) >= static_cast<uint8_t>(eVvtState::Start); }
    int camshaft() const { return m_camshaft; }
    // The runs whose results are kept and whose undo steps are still in the history.
    size_t keptRuns() const { return m_keptRuns.size(); }
    eTunerSession& session() { return *m_session; }

private:
    struct eBinding;

    void onTunerBlob(uint8_t kind, eByteSpan data) override;
    void onLinkLost() override;

    void initCalibration();
    void logAbout();
    void process(const eVvtBlobData& blob);
    wxString runHandler(const eVvtBlobData& blob, int16_t dutyMin, int16_t dutyMax);
    void handleRamp(const eVvtBlobData& blob, int16_t dutyMin, int16_t dutyMax);
    // Logs the gains that a test found, writes them, and says so, with `clampedText` where they were clamped; then
    // releases the position override. False, after the user was told why, when the test found none or the unit
    // refused them.
    bool storePidGains(const std::optional<ePidGains>& gains, const wxString& clampedText, eVvtLogStyle clampedStyle);
    void handleRelay(const eVvtBlobData& blob);
    void handleAmigo(const eVvtBlobData& blob);

    void startStep(int duration, eVvtState next);
    bool stepRunning();
    bool configureTeethAngles();

    void calibrationFailed(const wxString& text);
    void engineStopped();
    void vvtNotActive(uint8_t status);
    void calibrationSuccessful();
    void undoCalibrationStep();
    void stopOverride();
    void endRun(eVvtState state);

    // Each writes and sends the camshaft's setting; false when the unit did not acknowledge.
    bool writeSteadyStateDC(uint16_t dutyCycle);
    bool writeControlDirection(uint8_t direction);
    bool writePidGains(uint16_t proportional, uint16_t integral, uint16_t derivative);
    // The unit did not take a result: the run fails and says which.
    void writeRefused(const wxString& what);

    void releaseOverride();
    void setDutyCycleOverride(int16_t dutyCycle);
    void setTargetOverride(int16_t target);
    void setAmigoOverride(int16_t dutyCycle, int16_t target);
    void setDutyCycleRampOverride(int16_t dutyCycle);

    eIVVTTunerView& m_view;
    std::unique_ptr<eTunerSession> m_session;
    std::unique_ptr<eBinding> m_binding; // Null when the camshaft's settings are missing.
    eScopeAnalysis m_scopeAnalysis;
    std::unique_ptr<eTunerRunRollback> m_run; // The run in progress, until it ends.
    std::vector<std::unique_ptr<eTunerRunRollback>> m_keptRuns;

    int m_camshaft = 0;
    eVvtState m_state = eVvtState::Initial;
    eVvtPidAlgorithm m_pidAlgorithm = eVvtPidAlgorithm::relay;
    uint16_t m_blobCount = 0;
    uint16_t m_stepStart = 0;
    uint8_t m_stepDuration = 0;
    int16_t m_lowPosition = 0;
    int16_t m_highPosition = 0;
    uint16_t m_measuredSteadyStateDuty = 0;
    uint8_t m_retryCount = 0;
    int m_actuatorType = 0;
    int m_savedCursorTick = 0;
};
