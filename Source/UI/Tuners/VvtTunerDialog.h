// The camshaft tuner's window: the camshaft and PID rule choices, the live duty cycle and position, the instruction,
// the progress of the run and its log, START (START AGAIN, ABORT), Apply and Cancel. It decides nothing: the
// calibration tells it what to show, and it hands its buttons, choices, close box and Escape to the calibration.
#pragma once

#include "UI/Tuners/VvtTunerCalibration.h"

#include <wx/dialog.h>

class eTunerLog;
class wxButton;
class wxChoice;
class wxGauge;
class wxSizer;
class eTunerReading;
class wxStaticText;

// The layout. The dialog binds its controls itself.
class eVVTTunerDialogBase : public wxDialog
{
public:
    explicit eVVTTunerDialogBase(wxWindow* parent);

protected:
    wxChoice* m_camshaftChoice;
    wxChoice* m_pidTuningChoice;
    eTunerReading* m_dutyCycleSlider;
    wxStaticText* m_dutyCycleValue;
    eTunerReading* m_positionSlider;
    wxStaticText* m_positionValue;
    wxStaticText* m_statusLine;
    wxStaticText* m_instruction;
    wxButton* m_startButton;
    wxStaticText* m_progressLabel;
    wxGauge* m_progressGauge;
    wxStaticText* m_stageTitle;
    wxStaticText* m_stageLabel;
    wxGauge* m_stepGauge;
    eTunerLog* m_log;
    wxButton* m_applyButton;
    wxButton* m_cancelButton;
};

class eVVTTunerDialog : public eVVTTunerDialogBase, public eIVVTTunerView
{
public:
    explicit eVVTTunerDialog(wxWindow* parent);

    void setCalibration(eVVTTunerCalibration* calibration) { m_calibration = calibration; }

    // eIVVTTunerView
    void setButtons(const eTunerButtons& buttons) override;
    void setInstruction(const wxString& text, bool error, bool good) override;
    void setStatusLine(const wxString& text, bool error, bool good) override;
    void setStageLabel(const wxString& text) override;
    void logResultLine(const wxString& text, eVvtLogStyle style) override;
    void logText(const wxString& text, eVvtLogStyle style) override;
    void clearLog() override;
    void setProgress(int value) override;
    void setStepProgress(int value) override;
    void showProgress(bool shown) override;
    void setDutyCycle(int16_t dutyCycle, const wxString& text) override;
    void setDutyCycleRange(int minimum, int maximum) override;
    void setPosition(int16_t position, const wxString& text) override;
    void setPositionRange(int minimum, int maximum) override;
    void showPositionSlider(bool shown) override;
    void enableCamshaftChoice(bool enabled) override;
    void onConnectionLost() override;
    void closeView() override;

    const eTunerButtons& buttons() const { return m_buttons; }

private:
    void OnCharHook(wxKeyEvent& event);
    void OnCamshaftChoice(wxCommandEvent& event);
    void OnStart(wxCommandEvent& event);

    void fitLogToScreen();

    eVVTTunerCalibration* m_calibration = nullptr;
    eTunerButtons m_buttons;
};

// The command "VVT tuner...": when the link agrees to record, the dialog runs modally with its calibration.
void runVvtTuner(wxWindow* parent);
