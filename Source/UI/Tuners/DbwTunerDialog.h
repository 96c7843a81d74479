// The modal dialog "DBW throttle and throttle position calibration": the chosen throttle's sensor and drive, live,
// the chart of its calibration, the START button, the progress and the log of a run. Its logic is
// `eDbwTunerController`, which it forwards its buttons, its close box and the Escape key to.
#pragma once

#include "UI/Tuners/DbwTunerDialogBase.h"
#include "UI/Tuners/DbwTunerView.h"

#include <memory>

class eDbwTunerController;

class eDBWTunerDialog : public eDBWTunerDialogBase, public eIDbwTunerView
{
public:
    explicit eDBWTunerDialog(wxWindow* parent);
    ~eDBWTunerDialog() override;

    eDbwTunerController& controller() { return *m_controller; }
    eTpsChart& tpsChart() { return *m_chart; }
    wxButton& startButton() { return *m_start; }
    wxTextCtrl& log() { return *m_log; }
    const wxString& infoText() const;

    // eIDbwTunerView
    void setInfoText(const wxString& text, eTunerTextStyle style) override;
    void setButtons(const eTunerButtons& buttons) override;
    void setThrottleChoiceEnabled(bool enabled) override;
    void selectThrottle(int index) override;
    void setStageText(const wxString& text) override;
    void showProgressRows(bool shown) override;
    void setProgress(int value) override;
    void setSubProgress(int value) override;
    void appendLog(const wxString& text, eTunerLogStyle style) override;
    void clearLog() override;
    void showLiveValues(const eDbwLiveValues& values) override;
    void showDutyCycle(double percent) override;
    void setDutyCycleEnabled(bool enabled) override;
    void showSensorSetup(const eDbwSensorSetup& setup) override;
    eITpsChartView& chart() override;
    void closeTuner() override;

private:
    void OnCharHook(wxKeyEvent& event) override;
    void OnClose(wxCloseEvent& event) override;
    void OnThrottleChoice(wxCommandEvent& event) override;
    void OnStart(wxCommandEvent& event) override;
    void OnCancel(wxCommandEvent& event) override;
    void OnApply(wxCommandEvent& event) override;

    void fitToScreen();
    void relayout();

    wxString m_infoText;
    std::unique_ptr<eDbwTunerController> m_controller;
};

// The command "DBW tuner...": runs the dialog when the live log may record.
void runDbwTuner(wxWindow* parent);
