// The accelerator pedal tuner's window, "Accelerator position calibration": the live voltages of the pedal's two
// signals, its position and status, the instruction of the step with its progress, the log of the run, START (START
// AGAIN, ABORT), Apply and Cancel. It decides nothing: the controller calls its views, and it hands its buttons, its
// close box and Escape to the controller.
#pragma once

#include "UI/Tuners/ApsTunerController.h"
#include "UI/Tuners/TunerButtons.h"

#include <wx/dialog.h>

class eTpsChart;
class eTunerLog;
class wxButton;
class wxGauge;
class wxSizer;
class eTunerReading;
class wxStaticText;

// The layout. The dialog binds its controls itself.
class eAPSTunerDialogBase : public wxDialog
{
public:
    explicit eAPSTunerDialogBase(wxWindow* parent);

protected:
    struct eSignalRow
    {
        wxStaticText* title;
        wxStaticText* input;
        eTunerReading* slider;
        wxStaticText* voltage;
    };
    eSignalRow m_main;
    eSignalRow m_check;
    eTpsChart* m_chart;
    wxStaticText* m_position;
    wxStaticText* m_statusTitle;
    wxStaticText* m_positionTitle;
    wxStaticText* m_status;
    wxStaticText* m_message;
    wxStaticText* m_message2;
    wxButton* m_startButton;
    wxSizer* m_progressRow;
    wxSizer* m_statusRow;
    wxGauge* m_gauge;
    wxStaticText* m_stage;
    eTunerLog* m_log;
    wxButton* m_applyButton;
    wxButton* m_cancelButton;
};

class eAPSTunerDialog : public eAPSTunerDialogBase, public eIAPSTunerView
{
public:
    explicit eAPSTunerDialog(wxWindow* parent);

    // eIAPSTunerView
    void setController(eAPSTunerController* controller) override { m_controller = controller; }
    void initSensorView(const eTunerSensorParams& sensor) override;
    void showFirmwareTooOld() override;
    void showThrottlesTypeMissing() override;
    void showMainInputMissing() override;
    void showCheckInputMissing() override;
    void showMissingSymbol(const wxString& message) override;
    void showStageWaiting() override;
    void showStagePressed() override;
    void onConnectionLost() override;
    void showStartPrompt(bool again, bool calibrated) override;
    void updateLiveValues(const ePositionSensorAndThrottleBlobData& record, const wxString& status) override;
    void showEngineRunning(bool again, bool applyEnabled, bool failedDuringCalibration) override;
    void showRestMeasured(double mainVolts, double checkVolts) override;
    void showPedalInstruction(bool holding, int progress) override;
    void showMinVoltageFailure(double value, double mainRest, double mainPressed, double checkRest,
                               double checkPressed) override;
    void showMaxVoltageFailure(double value, double mainRest, double mainPressed, double checkRest,
                               double checkPressed) override;
    void showSuccess(double main0, double main100, double checkRest, double checkPressed) override;
    void showWriteFailure(const wxString& what) override;
    void closeView() override;

    const eTunerButtons& buttons() const { return m_buttons; }
    const eTpsChart& chart() const { return *m_chart; }
    wxString messageTitle() const;

private:
    void OnCharHook(wxKeyEvent& event);
    void OnStart(wxCommandEvent& event);

    void setCalibrationCurves(double at0, double at100, const eTunerCurve& check);
    void setMessage(const wxString& title, bool isError, bool isSuccess, const wxString& description = {});
    void setButtons(bool startEnabled, bool again, bool abortMode, bool applyEnabled, bool cancelEnabled);
    void showMissingConfiguration(const wxString& text);
    void showRows(bool progress);
    void logVoltages(double main, double check);
    void showFailure(const wxString& text);
    static void showVoltage(const eSignalRow& row, bool inputSet, double volts);

    eAPSTunerController* m_controller = nullptr;
    bool m_mainInputSet = false;
    bool m_checkInputSet = false;
    eTunerButtons m_buttons;
};

// The command "APS tuner...": when the link agrees to record, the dialog runs modally with its controller.
void runApsTuner(wxWindow* parent);
