#include "UI/Tuners/DbwTunerDialog.h"

#include "Common/ClientSettings.h"
#include "Core/Communication.h"
#include "UI/Tuners/DbwTunerController.h"
#include "UI/Tuners/TpsChart.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr int border = 5;
constexpr int startId = 1000;
constexpr int chartHeight = 170;
constexpr int chartLeastHeight = 100;
constexpr int logHeight = 100;
constexpr int designedWidth = 880;
constexpr int logMostHeight = 450;
constexpr int progressRange = 56;
constexpr int logIndent = 50;
const wxColour errorRed{255, 0, 0};
const wxColour successGreen{0, 160, 0};

void setLabelIfChanged(wxStaticText* text, const wxString& label)
{
    if (text->GetLabel() != label)
        text->SetLabel(label);
}

void setSliderIfChanged(wxSlider* slider, int value)
{
    value = std::clamp(value, slider->GetMin(), slider->GetMax());
    if (slider->GetValue() != value)
        slider->SetValue(value);
}
} // namespace

eDbwTunerDialog::eDbwTunerDialog(wxWindow* parent)
    : wxDialog{parent,
               wxID_ANY,
               "DBW throttle and throttle position calibration",
               wxDefaultPosition,
               wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    buildLayout();
    const wxColour mainColour = theSettings->getGraphColour(2);
    const wxColour checkColour = theSettings->getGraphColour(3);
    m_chart->setMainColour(mainColour);
    m_chart->setCheckColour(checkColour);
    m_mainLabel->SetForegroundColour(mainColour);
    m_checkLabel->SetForegroundColour(checkColour);

    Bind(wxEVT_CHAR_HOOK, &eDbwTunerDialog::onCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { m_controller->onClose(); });
    m_throttle->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_controller->onThrottleChoice(m_throttle->GetSelection());
        relayout();
    });
    m_start->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_controller->onStartButton();
        relayout();
    });
    m_apply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_controller->onApply(); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_controller->onCancel(); });

    m_controller = std::make_unique<eDbwTunerController>(*this);
    fitToScreen();
    // START takes the focus. On a low screen the body shows the run's box and the log, which say what is missing when
    // START cannot be pressed.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        CallAfter([this] {
            if (m_start->IsEnabled())
                m_start->SetFocus();
            int unitX = 0;
            int unitY = 0;
            m_body->GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxPoint box = m_body->CalcUnscrolledPosition(m_info->GetParent()->GetPosition());
            const int hidden = box.y + m_info->GetParent()->GetSize().y - m_body->GetClientSize().y;
            // The box at the top, with as much of the log below it as fits.
            if (unitY > 0 && hidden > 0)
                m_body->Scroll(-1, box.y / unitY);
        });
    });
}

eDbwTunerDialog::~eDbwTunerDialog()
{
    // The logic ends first: it puts the unit back and may still write to the log.
    m_controller.reset();
}

void eDbwTunerDialog::buildLayout()
{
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
    const auto separator = [&] {
        m_bodySizer->Add(new wxStaticLine{body}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
    };
    const wxSizerFlags cell = wxSizerFlags().CenterVertical();

    auto* choiceRow = new wxBoxSizer{wxHORIZONTAL};
    choiceRow->Add(text("Choose throttle:"), wxSizerFlags(cell).Border(wxRIGHT, border));
    m_throttle = new wxChoice{body, wxID_ANY};
    m_throttle->Append("Throttle 1");
    m_throttle->Append("Throttle 2");
    m_throttle->SetSelection(0);
    m_throttle->SetMinSize({400, -1});
    choiceRow->Add(m_throttle, cell);
    m_bodySizer->Add(choiceRow, wxSizerFlags().Border(wxALL, border));
    separator();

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
    separator();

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
    separator();

    auto* box = new wxStaticBoxSizer{wxVERTICAL, body};
    wxWindow* boxWindow = box->GetStaticBox();
    m_info = new wxStaticText{boxWindow, wxID_ANY, "Press the START button to begin the calibration process..."};
    box->Add(m_info, wxSizerFlags().Border(wxALL, border));
    auto* runRow = new wxBoxSizer{wxHORIZONTAL};
    m_start = new wxButton{boxWindow, startId, "&START"};
    runRow->Add(m_start, wxSizerFlags().Top().Border(wxRIGHT, 2 * border));
    auto* progress = new wxFlexGridSizer{2, border, 2 * border};
    progress->AddGrowableCol(1, 1);
    m_progressLabel = new wxStaticText{boxWindow, wxID_ANY, "Progress:"};
    progress->Add(m_progressLabel, cell);
    m_progress = new wxGauge{boxWindow, wxID_ANY, progressRange};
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
    m_bodySizer->Add(box, wxSizerFlags().Expand().Border(wxALL, border));

    m_log = new wxTextCtrl{
        body, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2};
    m_log->SetMinSize({-1, logHeight});
    m_bodySizer->Add(m_log, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));
    m_body->SetSizer(m_bodySizer);

    auto* sizer = new wxBoxSizer{wxVERTICAL};
    sizer->Add(m_body, wxSizerFlags(1).Expand());
    auto* buttons = new wxStdDialogButtonSizer;
    m_apply = new wxButton{this, wxID_OK, "Apply"};
    m_cancel = new wxButton{this, wxID_CANCEL};
    buttons->AddButton(m_apply);
    buttons->AddButton(m_cancel);
    buttons->Realize();
    sizer->Add(buttons, wxSizerFlags().Expand().Border(wxALL, border));
    SetSizer(sizer);
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);
}

void eDbwTunerDialog::relayout()
{
    m_bodySizer->Layout();
    m_body->FitInside();
    Layout();
}

void eDbwTunerDialog::fitToScreen()
{
    // As tall as the content where the screen has room, the log taking what is left; scrolling where it has not.
    const int frame = GetSize().y - GetClientSize().y;
    const int buttons = GetSizer()->GetMinSize().y - m_body->GetMinSize().y;
    const int room = getWorkAreaLimit().y - buttons - frame;
    wxSize content = m_bodySizer->GetMinSize();
    // Wide enough for the log's lines where the screen allows.
    const int width = std::min(static_cast<int>(designedWidth * uiScale), getWorkAreaLimit().x - 40);
    m_bodySizer->SetMinSize({std::max(content.x, width), -1});
    content = m_bodySizer->GetMinSize();
    if (room > content.y + 10)
    {
        m_log->SetMinSize({-1, std::min(room - content.y + logHeight, logMostHeight)});
        content = m_bodySizer->GetMinSize();
    }
    else if (content.y > room)
    {
        // A low screen: the chart gives up what it can before the body scrolls.
        m_chart->SetMinSize({-1, std::max(chartLeastHeight, chartHeight - (content.y - room))});
        content = m_bodySizer->GetMinSize();
    }
    const int scrollBar = content.y > room ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    m_body->SetMinSize({content.x + scrollBar, std::min(content.y, std::max(room, 200))});
    relayout();
    fitDialogToContent(this, true);
}

void eDbwTunerDialog::onCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
        return event.Skip();
    m_controller->onEscapeKey();
}

const wxString& eDbwTunerDialog::infoText() const
{
    return m_infoText;
}

void eDbwTunerDialog::setInfoText(const wxString& text, eTunerTextStyle style)
{
    if (text == m_infoText && m_info->GetLabel() == text)
        return;
    m_infoText = text;
    wxFont font = m_info->GetFont();
    font.SetWeight(style == eTunerTextStyle::error ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_info->SetFont(font);
    m_info->SetForegroundColour(style == eTunerTextStyle::error     ? errorRed
                                : style == eTunerTextStyle::success ? successGreen
                                                                    : themeColour(eThemeColour::text));
    m_info->SetLabel(text);
    m_info->GetParent()->Layout();
}

void eDbwTunerDialog::setButtons(const eTunerButtons& buttons)
{
    applyTunerButtons(*m_start, *m_apply, *m_cancel, buttons);
}

void eDbwTunerDialog::setThrottleChoiceEnabled(bool enabled)
{
    m_throttle->Enable(enabled);
}

void eDbwTunerDialog::selectThrottle(int index)
{
    m_throttle->SetSelection(index);
}

void eDbwTunerDialog::setStageText(const wxString& text)
{
    setLabelIfChanged(m_stage, text);
}

void eDbwTunerDialog::showProgressRows(bool shown)
{
    for (wxWindow* window : {static_cast<wxWindow*>(m_progressLabel), static_cast<wxWindow*>(m_progress),
                             static_cast<wxWindow*>(m_stageLabel), static_cast<wxWindow*>(m_stage)})
        window->Show(shown);
    relayout();
}

void eDbwTunerDialog::setProgress(int value)
{
    m_progress->SetValue(std::clamp(value, 0, m_progress->GetRange()));
}

void eDbwTunerDialog::setSubProgress(int value)
{
    if (value < 0)
        m_sub->Pulse();
    else
        m_sub->SetValue(std::clamp(value, 0, m_sub->GetRange()));
}

void eDbwTunerDialog::appendLog(const wxString& text, eTunerLogStyle style)
{
    wxTextAttr attributes;
    wxFont font = m_log->GetFont();
    const bool bold =
        style == eTunerLogStyle::heading || style == eTunerLogStyle::errorBold || style == eTunerLogStyle::success;
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    attributes.SetFont(font);
    attributes.SetTextColour(style == eTunerLogStyle::error || style == eTunerLogStyle::errorBold ? errorRed
                             : style == eTunerLogStyle::success                                   ? successGreen
                                                                : themeColour(eThemeColour::text));
    // Every paragraph says its indent: GTK keeps the last one otherwise.
    attributes.SetLeftIndent(style == eTunerLogStyle::indented ? logIndent : 0);
    // "\r\n" is one line break.
    wxString lines = text;
    lines.Replace("\r\n", "\n");
    lines.Replace("\n\r", "\n");
    lines.Replace("\r", "\n");
    m_log->Freeze();
    m_log->SetDefaultStyle(attributes);
    m_log->AppendText(lines);
    m_log->Thaw();
    m_log->ShowPosition(m_log->GetLastPosition());
}

void eDbwTunerDialog::clearLog()
{
    m_log->Clear();
}

void eDbwTunerDialog::showLiveValues(const eDbwLiveValues& values)
{
    setLabelIfChanged(m_mainValue, values.mainText);
    setSliderIfChanged(m_mainSlider, values.mainSlider);
    setLabelIfChanged(m_checkValue, values.checkText);
    setSliderIfChanged(m_checkSlider, values.checkSlider);
    if (values.positionText)
        setLabelIfChanged(m_position, *values.positionText);
    if (values.statusText)
        setLabelIfChanged(m_status, *values.statusText);
    setLabelIfChanged(m_targetValue, values.targetText);
    setSliderIfChanged(m_targetSlider, values.targetSlider);
}

void eDbwTunerDialog::showDutyCycle(double percent)
{
    setLabelIfChanged(m_dutyValue, wxString::Format("%.1f [%%]", percent));
    setSliderIfChanged(m_dutySlider, static_cast<int>(std::lround(percent * 10)));
}

void eDbwTunerDialog::setDutyCycleEnabled(bool enabled)
{
    m_dutyLabel->Enable(enabled);
    m_dutyValue->Enable(enabled);
}

void eDbwTunerDialog::showSensorSetup(const eDbwSensorSetup& setup)
{
    setLabelIfChanged(m_mainInput, setup.mainInputName);
    setLabelIfChanged(m_checkInput, setup.checkInputName);
    setLabelIfChanged(m_output, setup.outputName);
    for (wxStaticText* value : {m_mainValue, m_checkValue, m_dutyValue})
        setLabelIfChanged(value, "---");
    setLabelIfChanged(m_voltageHeader, setup.voltageHeader);
    m_mainSlider->SetRange(0, setup.mainSliderShowsPosition ? 1000 : 5000);
    if (setup.mainCurve.empty())
        m_chart->clearMainCurve();
    else
        m_chart->setMainCurve(setup.mainCurve);
    if (setup.limpPoint)
        m_chart->setLimpPoint(setup.limpPoint->first, setup.limpPoint->second);
    m_chart->setCheckCurve(setup.checkCurve, true);
}

eITpsChartView& eDbwTunerDialog::chart()
{
    return *m_chart;
}

void eDbwTunerDialog::closeTuner()
{
    // Never inside the handler that asked: the modal run ends once it has returned.
    CallAfter([this] {
        if (IsModal())
            EndModal(wxID_OK);
    });
}

void runDbwTuner(wxWindow* parent)
{
    if (!theCommManager->prepareRealtimeRecording())
        return;
    eDbwTunerDialog dialog{parent};
    dialog.ShowModal();
}
