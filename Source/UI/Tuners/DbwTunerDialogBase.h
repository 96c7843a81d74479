// The layout of the DBW tuner's window: the throttle choice, the position sensor's signals with their chart, the
// throttle's drive, the run's box with START and its progress, the log, Apply and Cancel. Its handlers only let
// their events go on; the tuner's window overrides them.
#pragma once

#include <wx/dialog.h>

class eTpsChart;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxGauge;
class wxScrolledWindow;
class wxSizer;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

class eDBWTunerDialogBase : public wxDialog
{
public:
protected:
    eDBWTunerDialogBase(wxWindow* parent, const wxString& title);

    virtual void OnCharHook(wxKeyEvent& event);
    virtual void OnClose(wxCloseEvent& event);
    virtual void OnThrottleChoice(wxCommandEvent& event);
    virtual void OnStart(wxCommandEvent& event);
    virtual void OnCancel(wxCommandEvent& event);
    virtual void OnApply(wxCommandEvent& event);

    // The position sensor's signals, the chart and the throttle's drive, between the throttle choice and the run's
    // box: what scrolls where the screen is too low for all. The controls that a user works with stay in view.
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

private:
    // The sections of the dialog, top to bottom; the sensor and the drive are in m_body.
    void buildThrottleChoice(wxSizer* sizer);
    void buildSensorRows();
    void buildDriveRows();
    void buildRunBox(wxSizer* sizer);
    void buildLogAndButtons(wxSizer* sizer);
    void bindControls();
};
