#include "UI/Tuners/DbwTunerDialogBase.h"

#include "UI/Tuners/TpsChart.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace
{
constexpr int border = 5;
constexpr int chartHeight = 170;
constexpr int logHeight = 100;
} // namespace

eDBWTunerDialogBase::eDBWTunerDialogBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                         const wxPoint& position, const wxSize& size, long style)
    : wxDialog{parent, id, title, position, size, style}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    const auto separator = [](wxWindow* owner, wxSizer* to) {
        to->Add(new wxStaticLine{owner}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    };
    const wxSizerFlags cell = wxSizerFlags().CenterVertical();

    auto* choiceRow = new wxBoxSizer{wxHORIZONTAL};
    choiceRow->Add(new wxStaticText{this, wxID_ANY, "Choose throttle:"}, wxSizerFlags(cell).Border(wxRIGHT, border));
    m_throttle = new wxChoice{this, wxID_ANY};
    m_throttle->Append("Throttle 1");
    m_throttle->Append("Throttle 2");
    m_throttle->SetSelection(0);
    m_throttle->SetMinSize({400, -1});
    choiceRow->Add(m_throttle, cell);
    sizer->Add(choiceRow, wxSizerFlags().Border(wxALL, border));
    separator(this, sizer);

    m_body = new wxScrolledWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL};
    m_body->SetScrollRate(0, 10);
    m_bodySizer = new wxBoxSizer{wxVERTICAL};
    wxWindow* body = m_body;
    const auto text = [&](const wxString& label) { return new wxStaticText{body, wxID_ANY, label}; };
    const auto bold = [&](const wxString& label) {
        wxStaticText* control = text(label);
        control->SetFont(control->GetFont().Bold());
        return control;
    };

    m_bodySizer->Add(bold("Position sensor:"), wxSizerFlags().Border(wxLEFT | wxTOP, border));
    auto* sensor = new wxFlexGridSizer{4, border, 2 * border};
    sensor->AddGrowableCol(2, 1);
    sensor->AddSpacer(0);
    sensor->Add(text("Resource:"), cell);
    sensor->AddSpacer(0);
    m_voltageHeader = text("Voltage:");
    sensor->Add(m_voltageHeader, cell);
    const auto signalRow = [&](wxStaticText*& label, const wxString& name, wxStaticText*& input, wxSlider*& slider,
                               wxStaticText*& value) {
        label = bold(name);
        sensor->Add(label, cell);
        input = text("Analog input 11");
        input->SetMinSize({150, -1});
        sensor->Add(input, cell);
        slider = new wxSlider{body, wxID_ANY, 0, 0, 5000};
        slider->Enable(false);
        sensor->Add(slider, wxSizerFlags(cell).Expand());
        value = text("4.45 [V]");
        value->SetMinSize({110, -1});
        sensor->Add(value, cell);
    };
    signalRow(m_mainLabel, "Main signal:", m_mainInput, m_mainSlider, m_mainValue);
    signalRow(m_checkLabel, "Check signal:", m_checkInput, m_checkSlider, m_checkValue);
    const auto valueRow = [&](const wxString& name, wxStaticText*& value, const wxString& initial) {
        sensor->Add(text(name), cell);
        value = text(initial);
        sensor->Add(value, cell);
        sensor->AddSpacer(0);
        sensor->AddSpacer(0);
    };
    valueRow("Position:", m_position, "- - - [%]");
    valueRow("Status:", m_status, "- - -");
    m_bodySizer->Add(sensor, wxSizerFlags().Expand().Border(wxALL, border));
    m_chart = new eTpsChart{body};
    m_chart->SetMinSize({-1, chartHeight});
    m_bodySizer->Add(m_chart, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    separator(body, m_bodySizer);

    m_bodySizer->Add(bold("  Throttle:"), wxSizerFlags().Border(wxLEFT | wxTOP, border));
    auto* drive = new wxFlexGridSizer{4, border, 2 * border};
    drive->AddGrowableCol(2, 1);
    drive->AddSpacer(0);
    drive->Add(text("Resource:"), cell);
    drive->AddSpacer(0);
    drive->AddSpacer(0);
    drive->Add(text("Output:"), cell);
    m_output = text("H-bridge #1");
    m_output->SetMinSize({150, -1});
    drive->Add(m_output, cell);
    drive->AddSpacer(0);
    drive->AddSpacer(0);
    m_dutyLabel = text("Duty cycle:");
    drive->Add(m_dutyLabel, cell);
    drive->AddSpacer(0);
    m_dutySlider = new wxSlider{body, wxID_ANY, 0, -1000, 1000};
    m_dutySlider->Enable(false);
    drive->Add(m_dutySlider, wxSizerFlags(cell).Expand());
    m_dutyValue = text("-100.0 [%]");
    m_dutyValue->SetMinSize({110, -1});
    drive->Add(m_dutyValue, cell);
    drive->Add(text("DBW Target:"), cell);
    drive->AddSpacer(0);
    m_targetSlider = new wxSlider{body, wxID_ANY, 0, 0, 1000};
    m_targetSlider->Enable(false);
    drive->Add(m_targetSlider, wxSizerFlags(cell).Expand());
    m_targetValue = text("0.0 [%]");
    drive->Add(m_targetValue, cell);
    m_bodySizer->Add(drive, wxSizerFlags().Expand().Border(wxALL, border));
    m_body->SetSizer(m_bodySizer);
    sizer->Add(m_body, wxSizerFlags().Expand());
    separator(this, sizer);

    auto* box = new wxStaticBoxSizer{wxVERTICAL, this};
    wxWindow* boxWindow = box->GetStaticBox();
    m_info = new wxStaticText{boxWindow, wxID_ANY, "Press the START button to begin the calibration process..."};
    box->Add(m_info, wxSizerFlags().Border(wxALL, border));
    auto* runRow = new wxBoxSizer{wxHORIZONTAL};
    m_start = new wxButton{boxWindow, startButtonId, "START"};
    runRow->Add(m_start, wxSizerFlags().Top().Border(wxRIGHT, 2 * border));
    auto* progress = new wxFlexGridSizer{2, border, 2 * border};
    progress->AddGrowableCol(1, 1);
    m_progressLabel = new wxStaticText{boxWindow, wxID_ANY, "Progress:"};
    progress->Add(m_progressLabel, cell);
    m_progress = new wxGauge{boxWindow, wxID_ANY, 100};
    progress->Add(m_progress, wxSizerFlags(cell).Expand());
    m_stageLabel = new wxStaticText{boxWindow, wxID_ANY, "Stage:"};
    progress->Add(m_stageLabel, cell);
    m_stage = new wxStaticText{boxWindow, wxID_ANY, "1.1. TPS - Start"};
    progress->Add(m_stage, cell);
    progress->Add(new wxStaticText{boxWindow, wxID_ANY, "Sub:"}, cell);
    m_sub = new wxGauge{boxWindow, wxID_ANY, 100};
    progress->Add(m_sub, wxSizerFlags(cell).Expand());
    runRow->Add(progress, wxSizerFlags(1).Expand());
    box->Add(runRow, wxSizerFlags().Expand().Border(wxALL, border));
    sizer->Add(box, wxSizerFlags().Expand().Border(wxALL, border));

    m_log = new wxTextCtrl{
        this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2};
    m_log->SetMinSize({-1, logHeight});
    sizer->Add(m_log, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));

    auto* buttons = new wxStdDialogButtonSizer;
    m_apply = new wxButton{this, wxID_OK};
    m_cancel = new wxButton{this, wxID_CANCEL};
    buttons->AddButton(m_apply);
    buttons->AddButton(m_cancel);
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);

    Bind(wxEVT_CHAR_HOOK, &eDBWTunerDialogBase::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &eDBWTunerDialogBase::OnClose, this);
    m_throttle->Bind(wxEVT_CHOICE, &eDBWTunerDialogBase::OnThrottleChoice, this);
    m_start->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnStart, this);
    m_cancel->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnCancel, this);
    m_apply->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnApply, this);
}

void eDBWTunerDialogBase::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
}

void eDBWTunerDialogBase::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

void eDBWTunerDialogBase::OnThrottleChoice(wxCommandEvent& event)
{
    event.Skip();
}

void eDBWTunerDialogBase::OnStart(wxCommandEvent& event)
{
    event.Skip();
}

void eDBWTunerDialogBase::OnCancel(wxCommandEvent& event)
{
    event.Skip();
}

void eDBWTunerDialogBase::OnApply(wxCommandEvent& event)
{
    event.Skip();
}
