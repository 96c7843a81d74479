// The logic of the accelerator pedal tuner: measures the pedal sensor's two signals at rest and pressed, writes the
// calibration that follows from them and takes it back when the run fails or is abandoned. It owns no window: it
// drives its view through eIAPSTunerView, and the view forwards its buttons, its close event and Escape.
#pragma once

#include "Common/Bytes.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "UI/Tuners/TunerRunRollback.h"
#include "UI/Tuners/TunerSensorParams.h"
#include "UI/Tuners/TunerSession.h"

#include <memory>

class eAPSTunerController;

// What the controller shows. Voltages in volts.
class eIAPSTunerView
{
public:
    virtual void setController(eAPSTunerController* controller) = 0;
    virtual void initSensorView(const eTunerSensorParams& sensor) = 0;
    virtual void showFirmwareTooOld() = 0;
    virtual void showThrottlesTypeMissing() = 0;
    virtual void showMainInputMissing() = 0;
    virtual void showCheckInputMissing() = 0;
    // The description lacks what the tuner binds.
    virtual void showMissingSymbol(const wxString& message) = 0;
    virtual void showStageWaiting() = 0;
    virtual void showStagePressed() = 0;
    virtual void onConnectionLost() = 0;
    virtual void showStartPrompt(bool again, bool calibrated) = 0;
    virtual void updateLiveValues(const ePositionSensorAndThrottleBlobData& record, const wxString& status) = 0;
    virtual void showEngineRunning(bool again, bool applyEnabled, bool failedDuringCalibration) = 0;
    virtual void showRestMeasured(double mainVolts, double checkVolts) = 0;
    virtual void showPedalInstruction(bool holding, int progress) = 0;
    virtual void showMinVoltageFailure(double value, double mainRest, double mainPressed, double checkRest,
                                       double checkPressed) = 0;
    virtual void showMaxVoltageFailure(double value, double mainRest, double mainPressed, double checkRest,
                                       double checkPressed) = 0;
    virtual void showSuccess(double main0, double main100, double checkRest, double checkPressed) = 0;
    // The unit did not acknowledge a write of the run, which was therefore taken back.
    virtual void showWriteFailure(const wxString& what) = 0;
    // Hides the view, which ends its modal run.
    virtual void closeView() = 0;

protected:
    ~eIAPSTunerView() = default;
};

enum class eAPSTunerState : uint8_t
{
    Ready = 0,
    MissingConfiguration = 1,
    FirmwareTooOld = 2,
    EngineRunningWhileReady = 5,
    EngineRunningAfterSuccess = 6,
    EngineRunningAfterFailure = 7,
    StartRequested = 8,
    MeasuringPressed = 9,
    Calibrated = 10,
    Failed = 11,
};

// The unit's window of valid voltages around a measured extreme.
double validVoltageMinFor(double volts);
double validVoltageMaxFor(double volts);

class eAPSTunerController : private eITunerSessionClient
{
public:
    static constexpr int holdBlobs = 75;       // About 3 seconds of blobs.
    static constexpr int oldestFirmware = 81;  // Major version.
    static constexpr double pressedSpan = 0.5; // Volts that both signals must move.
    static const wxString stepName;

    // Opens the session with the unit and asks it for the pedal's blobs.
    explicit eAPSTunerController(eIAPSTunerView& view);
    // Ends the session and sends the whole configuration once more.
    ~eAPSTunerController();
    eAPSTunerController(const eAPSTunerController&) = delete;
    eAPSTunerController& operator=(const eAPSTunerController&) = delete;

    void start();
    void abort();
    void onEscapeKey();
    void onCancel();
    void onClose();
    void onApply();

    eAPSTunerState state() const { return m_state; }
    const eTunerSensorParams* sensor() const { return m_sensor.get(); }
    eTunerSession& session() { return *m_session; }

private:
    void onTunerBlob(uint8_t kind, eByteSpan data) override;
    void onLinkLost() override;

    void checkConfiguration();
    void measureRest(const ePositionSensorAndThrottleBlobData& record);
    void measurePressed(const ePositionSensorAndThrottleBlobData& record);
    void succeed(double validMainMin, double validMainMax, double validCheckMin, double validCheckMax);
    void fail();
    void failWrite(const wxString& what);
    void undoCalibrationStep();
    bool isMeasuring() const;

    eIAPSTunerView& m_view;
    std::unique_ptr<eTunerSensorParams> m_sensor;
    eAPSTunerState m_state = eAPSTunerState::Ready;
    uint32_t m_holdCount = 0;
    std::unique_ptr<eTunerSession> m_session;
    std::unique_ptr<eTunerRunRollback> m_run; // From the rest measurement until it is taken back.
    double m_mainRest = 0;
    double m_checkRest = 0;
    double m_mainMin = 0;
    double m_mainMax = 0;
    double m_checkMin = 0;
    double m_checkMax = 0;
    double m_mainPressed = 0;
    double m_checkPressed = 0;
};
