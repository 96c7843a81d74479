// The modal dialog "DBW throttle and throttle position calibration": the chosen throttle's sensor and drive, live,
// the chart of its calibration, the START button, the progress and the log of a run. Its logic is
// `eDbwTunerController`, which it forwards its buttons, its close box and the Escape key to.
#pragma once

#include "UI/Tuners/DbwTunerView.h"

#include <wx/dialog.h>

#include <memory>

class eDbwTunerController;
class eTpsChart;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxGauge;
class wxScrolledWindow;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

class eDbwTunerDialog : public wxDialog, public eIDbwTunerView
{
public:
    explicit eDbwTunerDialog(wxWindow* parent);
    ~eDbwTunerDialog() override;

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
    void buildLayout();
    void fitToScreen();
    void relayout();
    void onCharHook(wxKeyEvent& event);

    wxScrolledWindow* m_body = nullptr;
    wxBoxSizer* m_bodySizer = nullptr;
    wxChoice* m_throttle = nullptr;
    wxStaticText* m_voltageHeader = nullptr;
    wxStaticText* m_mainLabel = nullptr;
    wxStaticText* m_mainInput = nullptr;
    wxSlider* m_mainSlider = nullptr;
    wxStaticText* m_mainValue = nullptr;
    wxStaticText* m_checkLabel = nullptr;
    wxStaticText* m_checkInput = nullptr;
    wxSlider* m_checkSlider = nullptr;
    wxStaticText* m_checkValue = nullptr;
    wxStaticText* m_position = nullptr;
    wxStaticText* m_status = nullptr;
    eTpsChart* m_chart = nullptr;
    wxStaticText* m_dutyLabel = nullptr;
    wxStaticText* m_output = nullptr;
    wxSlider* m_dutySlider = nullptr;
    wxStaticText* m_dutyValue = nullptr;
    wxSlider* m_targetSlider = nullptr;
    wxStaticText* m_targetValue = nullptr;
    wxStaticText* m_info = nullptr;
    wxButton* m_start = nullptr;
    wxStaticText* m_progressLabel = nullptr;
    wxGauge* m_progress = nullptr;
    wxStaticText* m_stageLabel = nullptr;
    wxStaticText* m_stage = nullptr;
    wxGauge* m_sub = nullptr;
    wxTextCtrl* m_log = nullptr;
    wxButton* m_apply = nullptr;
    wxButton* m_cancel = nullptr;
    wxString m_infoText;
    std::unique_ptr<eDbwTunerController> m_controller;
};

// The command "DBW tuner...": runs the dialog when the live log may record.
void runDbwTuner(wxWindow* parent);
