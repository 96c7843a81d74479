// The logic of the throttle tuner around its calibration sequence (`eDbwCalibration`, which advances on every second
// blob that the unit streams while the dialog is open): the checks of the configuration before a run, the ends of a
// run and what closing the dialog takes back. It owns no window; it drives the dialog through `eIDbwTunerView`, and
// the dialog forwards its buttons, its close box and the Escape key.
//
// Every run is one undo step and one backup project. A run that fails or is aborted takes back its own writes at once
// (variables and tables, in the image and on the unit); Cancel takes back every run of the dialog; Apply keeps them.
// A result that the unit does not acknowledge fails the run, saying which.
#pragma once

#include "Model/Tuners/DbwCalibration.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "UI/Tuners/DbwTunerView.h"
#include "UI/Tuners/TunerParams.h"
#include "UI/Tuners/TunerRunRollback.h"
#include "UI/Tuners/TunerSession.h"

#include <memory>
#include <optional>
#include <vector>

class eMapTable;

class eDbwTunerController : private eITunerSessionClient, private eIDbwCalibrationHost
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

    uint8_t state() const { return static_cast<uint8_t>(m_calibration.phase()); }
    bool isCalibrating() const { return m_calibration.isCalibrating(); }
    eTunerSession& session() { return m_session; }
    eTunerThrottleParams& currentThrottle() { return *m_current; }
    size_t keptRuns() const { return m_runs.size(); }

    // The file in which a run's backup is kept: the per-user folder, "tempProject_DBW_Tuner_<n>.vellix".
    static wxString backupPath(size_t number);

private:
    void onTunerBlob(uint8_t kind, eByteSpan data) override;
    void onTunerTick(bool connected) override;
    void onLinkLost() override;

    // The sequence's host
    bool beginRun() override;
    void runFailed(const wxString& message) override;
    void runAbortedByEngine() override;
    void runSucceeded() override;
    uint16_t stepStart(uint16_t counter) override { return m_session.stepStart(counter); }
    void followLiveEnd() override;
    void setStageText(const wxString& text) override { m_view.setStageText(text); }
    void setProgress(int value) override { m_view.setProgress(value); }
    void setSubProgress(int value) override { m_view.setSubProgress(value); }
    void appendLog(const wxString& text, eDbwLogLine line) override;
    void showDutyCycle(double percent) override { m_view.showDutyCycle(percent); }
    void showEngineRunning(eDbwPhase idle) override;
    void showEngineStopped(eDbwPhase idle) override;
    void enableCancel() override;
    void closeTuner() override;
    void clearCurves() override;
    void showMainCurve(const eCheckPoints& curve, double limpPercent, double limpVolts) override;
    void showCheckCurve(const eCheckPoints& curve, bool withLines) override;
    bool isS65Output() const override { return m_current->isS65Output(); }
    int throttleIndex() const override { return m_current->throttleIndex(); }
    bool resetDbwSettings() override { return m_current->resetDbwSettings(); }
    bool setLimpVoltage(double volts) override { return m_current->setLimpVoltage(volts); }
    bool setMainSignalCalibration(double at0, double at100, double validMin, double validMax) override;
    eCurveWrite setExpectedVoltageCurve(const eCheckPoints& curve, double validMin, double validMax) override;
    bool setFrictionAndSpringBase(double frictionAbove, double frictionBelow, const eSpringCells& cells) override;
    bool setGainsAboveLimp(const ePidGains& gains) override;
    bool setGainsBelowLimp(const ePidGains& gains) override;
    bool setCheckErrorTolerance(double tolerance) override;
    double main0PercVoltage() const override { return m_current->main0PercVoltage(); }
    double limpVoltage() const override { return m_current->limpVoltage(); }
    double main100PercVoltage() const override { return m_current->main100PercVoltage(); }
    bool sendDcOverride(uint16_t dutyTenths, bool invertMotor) override;
    bool sendTargetOverride(uint16_t targetTenths, bool useNegativeForce, bool measureOscillation) override;
    bool setLimpOverride() override { return m_current->setLimpOverride(); }
    bool clearOverride() override { return m_current->clearOverride(); }
    bool zeroPedalTranslation() override;
    bool raiseOtherThrottleTolerance(double tolerance) override;
    bool makePermanent() override;
    void awaitPowerCycle() override;
    void promptPowerCycle(const wxString& text) override;
    void endPowerCycle() override;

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

    // The dialog's part
    void checkConfiguration();
    void showSensorSetup();
    eDbwLiveValues liveValues(const ePositionSensorAndThrottleBlobData& blob, bool showPosition, bool showTarget) const;
    void setButtons(const eTunerButtons& buttons);
    void appendLogError(const wxString& text);
    void abortCalibration();
    void restoreLastProject();
    void restoreDeviceState();
    bool saveTranslationTable(eMapTable* table, std::vector<int32_t>& saved);
    bool restoreTranslationTable(eMapTable* table, std::vector<int32_t>& saved);
    void deleteTemporaryProjects();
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

    eDbwCalibration m_calibration{*this};
    std::optional<eOverride> m_lastOverride; // None while no override holds.
    size_t m_staleBlobs = 0;
    bool m_powerCycled = false;
};
