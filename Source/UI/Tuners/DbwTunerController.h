// The logic of the throttle tuner: the calibration sequence, which advances on every second blob that the unit streams
// while the dialog is open, the checks of the configuration before a run, the ends of a run and what closing the
// dialog takes back. It owns no window; it drives the dialog through `eIDbwTunerView`, and the dialog forwards its
// buttons, its close box and the Escape key.
//
// Every run is one undo step and one backup project. A run that fails or is aborted takes back its own writes at once
// (variables and tables, in the image and on the unit); Cancel takes back every run of the dialog; Apply keeps them.
// A result that the unit does not acknowledge fails the run, saying which.
#pragma once

#include "Model/Tuners/PositionSensorBlob.h"
#include "UI/Tuners/DbwTunerView.h"
#include "UI/Tuners/TunerParams.h"
#include "UI/Tuners/TunerRunRollback.h"
#include "UI/Tuners/TunerSession.h"

#include <memory>
#include <optional>
#include <vector>

class eMapTable;

class eDbwTunerController : private eITunerSessionClient
{
public:
    static constexpr int firstFirmwareMajor = 90;
    static constexpr int timerTicksForPowerCycle = 750;

    explicit eDbwTunerController(eIDbwTunerView& view);
    ~eDbwTunerController();
    eDbwTunerController(const eDbwTunerController&) = delete;
    eDbwTunerController& operator=(const eDbwTunerController&) = delete;

    // From the dialog.
    void onStartButton();
    void onEscapeKey();
    void onClose();
    void onApply();
    void onCancel();
    void onThrottleChoice(int selection);

    uint8_t state() const { return m_state; }
    bool isCalibrating() const;
    eTunerSession& session() { return m_session; }
    eTunerThrottleParams& currentThrottle() { return *m_current; }
    size_t keptRuns() const { return m_runs.size(); }

    // The file in which a run's backup is kept: the per-user folder, "tempProject_DBW_Tuner_<n>.vellix".
    static wxString backupPath(size_t number);

private:
    void onTunerBlob(uint8_t kind, eByteSpan data) override;
    void onTunerTick(bool connected) override;
    void onLinkLost() override;

    // The sequence
    // `stale`: the blob waited in the queue when the last override was sent, so it was measured before it.
    void step(const ePositionSensorAndThrottleBlobData& blob, bool stale);
    void stepIdle(const ePositionSensorAndThrottleBlobData& blob);
    bool startRun(const ePositionSensorAndThrottleBlobData& blob);
    void evaluateMainSignal();
    void computeFrictionAndSpring();
    void computeGains(const ePositionSensorAndThrottleBlobData& blob);
    void stepCheckTarget(bool last);
    void finishCheckSignal();
    void stepS65(const ePositionSensorAndThrottleBlobData& blob);
    void track();
    int elapsed() const { return eTunerSession::blobsSince(m_stepStartCounter, m_blobCounter); }
    void mark() { m_stepStartCounter = m_session.stepStart(m_blobCounter); }
    void dc();
    void setDcOverride(double duty, bool inverted);
    void setTargetOverride(double target, bool useNegativeForce, bool measure);
    // An override as sent: a duty cycle and the motor's direction, or a target, whether it may use negative force
    // (`inverted`) and whether the unit measures the oscillation. The blobs that waited when it changed were measured
    // before it.
    struct eOverride
    {
        bool target;
        uint16_t value;
        bool inverted;
        bool measure;
        bool operator==(const eOverride&) const = default;
    };
    void noteOverride(const eOverride& sent);
    // False, and the run failed, when the unit did not acknowledge `what`.
    bool checked(bool acknowledged, const wxString& what);
    wxString statusWord() const;
    void showStage(int phase, int subStep, const wxString& label);

    // The dialog's part
    void checkConfiguration();
    void showSensorSetup();
    eDbwLiveValues liveValues(const ePositionSensorAndThrottleBlobData& blob, bool showPosition, bool showTarget) const;
    void setButtons(const eTunerButtons& buttons);
    void appendLogError(const wxString& text);
    void saveUndoBuffer();
    void calibrationFailed(const wxString& message);
    void abortCalibration();
    void abortEngineRunning();
    void calibrationSucceeded();
    void restoreLastProject();
    void restoreDeviceState();
    bool saveTranslationTable(eMapTable* table, std::vector<int32_t>& saved);
    bool restoreTranslationTable(eMapTable* table, std::vector<int32_t>& saved);
    void deleteTemporaryProjects();
    void closeTuner();
    eTunerThrottleParams& otherThrottle() { return *m_throttles[m_current == m_throttles[0].get() ? 1 : 0]; }
    int throttleNumber() const { return m_current == m_throttles[0].get() ? 1 : 2; }
    void bind();

    eIDbwTunerView& m_view;
    eTunerSession m_session;
    // Null, with the reason in m_bindingError, for a firmware that lacks what the tuner needs.
    std::unique_ptr<eTunerThrottleParams> m_throttles[2];
    std::unique_ptr<eTunerSensorParams> m_pedal;
    wxString m_bindingError;
    eTunerThrottleParams* m_current = nullptr;
    const eMapItem* m_useTwoClutchOutputs = nullptr;
    const eMapItem* m_clutchOutput = nullptr;
    const eMapItem* m_clutchOutput2 = nullptr;
    int m_s65Location = 0;
    eMapTable* m_translationBase1 = nullptr;
    eMapTable* m_translationBase2 = nullptr;
    std::vector<int32_t> m_savedBase1;
    std::vector<int32_t> m_savedBase2;
    // The runs of this dialog, oldest first; while a run is in progress it is the last.
    std::vector<std::unique_ptr<eTunerRunRollback>> m_runs;
    bool m_runInProgress = false; // The last of m_runs belongs to the run now in progress.
    int m_savedCursorTick = 0;
    unsigned m_timeoutTicks = 0;
    bool m_closing = false;
    bool m_mainInputDefined = false;
    bool m_checkInputDefined = false;
    eTunerButtons m_buttons;

    // The sequence's working values
    uint8_t m_state = 0;
    uint16_t m_blobCounter = 0;
    uint16_t m_stepStartCounter = 0;
    std::optional<eOverride> m_lastOverride; // None while no override holds.
    size_t m_staleBlobs = 0;
    double m_dutyCycle = 0;
    double m_dutyStep = 0;
    bool m_motorInverted = false;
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
    eTunerCurve m_checkPoints;
    bool m_powerCycled = false;
};
