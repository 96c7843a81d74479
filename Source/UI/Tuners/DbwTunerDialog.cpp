/*
 * Puts what the controller reports on the window's controls and passes the user's actions back to
 * it. Events enter through the overridden handlers, which call `eDbwTunerController`; its answers
 * come back through the `eIDbwTunerView` methods, which change the labels, sliders, gauges, chart
 * and log. The constructor prepares the controls before it builds the controller on this view,
 * then sizes the window to the screen once. The window ends only when closeTuner() is asked for,
 * and the destructor ends the controller while the controls still exist.
 */
#include "UI/Tuners/DbwTunerDialog.h"

#include "Common/ClientSettings.h"
#include "Core/Communication.h"
#include "UI/Dialogs/HelpManual.h"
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
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace
{
// Equals the chart height that the base class sets: fitToScreen() measures the content with the
// chart at that height and takes the shortfall off this value, so the two must change together.
constexpr int chartHeight = 170;
constexpr int chartLeastHeight = 100;
constexpr int logHeight = 100;
constexpr int logLeastHeight = 60;
constexpr int bodyLeastHeight = 120;
constexpr int designedWidth = 880;
constexpr int logMostHeight = 450;
constexpr int progressRange = 56;
constexpr int logIndent = 50;
const wxColour errorRed{255, 0, 0};
const wxColour successGreen{0, 160, 0};

// The live values come in a steady stream; leaving an equal label alone spares a repaint and a new
// size for each.
void setLabelIfChanged(wxStaticText* text, const wxString& label)
{
    if (text->GetLabel() != label)
        text->SetLabel(label);
}

// Values outside the slider's range stop at its ends: 5200 on a slider of 0 to 5000 shows 5000.
void setSliderIfChanged(wxSlider* slider, int value)
{
    value = std::clamp(value, slider->GetMin(), slider->GetMax());
    if (slider->GetValue() != value)
        slider->SetValue(value);
}
} // namespace

eDBWTunerDialog::eDBWTunerDialog(wxWindow* parent)
    : eDBWTunerDialogBase{parent, "DBW throttle and throttle position calibration"}
{
    bindDialogHelp(this, eHelpTopic::dbwTuner);
    m_progress->SetRange(progressRange);
    m_apply->SetLabel("Apply");
    const wxColour mainColour = theSettings->getGraphColour(2);
    const wxColour checkColour = theSettings->getGraphColour(3);
    m_chart->setMainColour(mainColour);
    m_chart->setCheckColour(checkColour);
    m_mainLabel->SetForegroundColour(mainColour);
    m_checkLabel->SetForegroundColour(checkColour);

    // The controller keeps a reference to this view, so it is built after the controls have their
    // range and colours.
    m_controller = std::make_unique<eDbwTunerController>(*this);
    fitToScreen();
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        // The focus is set from the event queue, after the dialog's own initialisation has chosen
        // a first control. START may be disabled by then, and keeps out of it.
        CallAfter([this] {
            if (m_start->IsEnabled())
                m_start->SetFocus();
        });
    });
}

eDBWTunerDialog::~eDBWTunerDialog()
{
    // The logic ends first: it puts the unit back and may still write to the log.
    m_controller.reset();
}

// Works from the inside out: the body's sizer places its rows, FitInside() takes the scrollable
// height from them, and then the dialog shares out its own height.
void eDBWTunerDialog::relayout()
{
    m_bodySizer->Layout();
    m_body->FitInside();
    Layout();
}

void eDBWTunerDialog::fitToScreen()
{
    // Sized for a run, with the progress rows shown; between runs the log has their room.
    const bool progressShown = m_progress->IsShown();
    showProgressRows(true);
    // Wide enough for the log's lines where the screen allows.
    const int width = std::min(static_cast<int>(designedWidth * uiScale), getWorkAreaLimit().x - 40);
    // The width goes to the sizer, not to the window, so that GetMinSize() below reports it with
    // the content's height. With a scale of 1.5 and a work area 1280 wide it is min(1320, 1240) =
    // 1240.
    m_bodySizer->SetMinSize({width, -1});
    // The height left for the body and the log, below the throttle choice and around the run's box and the buttons.
    m_body->SetMinSize({-1, 0});
    m_log->SetMinSize({-1, 0});
    // With the body and the log held at height 0, the sizer's minimum is what all the other rows
    // need; the rest of the client area is left for these two.
    const int room = getClientAreaLimit().y - GetSizer()->GetMinSize().y;
    wxSize content = m_bodySizer->GetMinSize();
    int logShown = logHeight;
    // With a room of 700 and content of 500 the log gets 200 and the body its full 500; with a
    // room of 1000 the log stops at 450.
    if (room >= content.y + logHeight)
        // As tall as the content, the log taking what is left.
        logShown = std::min(room - content.y, logMostHeight);
    else
    {
        // A low screen: the chart gives up what it can, then the body scrolls, keeping some of it in view, and last
        // the log gives up height.
        m_chart->SetMinSize({-1, std::max(chartLeastHeight, chartHeight - (content.y + logHeight - room))});
        // Measured again, as the chart is now lower. Room 560, content 500: 40 are lacking, the
        // chart goes from 170 to 130, the content to 460, and the log keeps its 100.
        content = m_bodySizer->GetMinSize();
        if (room < content.y + logHeight)
            logShown = std::max(logLeastHeight, std::min(logHeight, room - bodyLeastHeight));
    }
    // Room 200 with 430 of content left: the log gets 80, the body 120 and scrolls. Below a room
    // of 180 both stay at their least heights, and the sum exceeds the room.
    const int bodyShown = std::max(std::min(content.y, room - logShown), bodyLeastHeight);
    // A vertical scroll bar takes its width from the content, and the body can't scroll sideways,
    // so the bar's width is added.
    const int scrollBar = content.y > bodyShown ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this) : 0;
    m_body->SetMinSize({content.x + scrollBar, bodyShown});
    m_log->SetMinSize({-1, logShown});
    fitDialogToContent(this, true);
    // Comes after the fit, so that hiding the rows again leaves the window's size as it is for a
    // run.
    showProgressRows(progressShown);
}

// Escape ends here, without Skip(); other keys must be skipped or the focused control would never
// get them.
void eDBWTunerDialog::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
        return event.Skip();
    m_controller->onEscapeKey();
}

// The event is not skipped, so the library's own close handling does not follow.
void eDBWTunerDialog::OnClose(wxCloseEvent& /*event*/)
{
    // The logic closes the window once it has put the unit back.
    m_controller->onClose();
}

void eDBWTunerDialog::OnThrottleChoice(wxCommandEvent& /*event*/)
{
    m_controller->onThrottleChoice(m_throttle->GetSelection());
    relayout();
}

void eDBWTunerDialog::OnStart(wxCommandEvent& /*event*/)
{
    m_controller->onStartButton();
    relayout();
}

void eDBWTunerDialog::OnCancel(wxCommandEvent& /*event*/)
{
    m_controller->onCancel();
}

void eDBWTunerDialog::OnApply(wxCommandEvent& /*event*/)
{
    m_controller->onApply();
}

const wxString& eDBWTunerDialog::infoText() const
{
    return m_infoText;
}

void eDBWTunerDialog::setInfoText(const wxString& text, eTunerTextStyle style)
{
    // The label is compared too: it starts with the instruction from the base class, while
    // m_infoText starts without it.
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

void eDBWTunerDialog::setButtons(const eTunerButtons& buttons)
{
    applyTunerButtons(*m_start, *m_apply, *m_cancel, buttons);
}

void eDBWTunerDialog::setThrottleChoiceEnabled(bool enabled)
{
    m_throttle->Enable(enabled);
}

// SetSelection() sends no wxEVT_CHOICE, so this does not come back to the controller as a choice
// by the user.
void eDBWTunerDialog::selectThrottle(int index)
{
    m_throttle->SetSelection(index);
}

void eDBWTunerDialog::setStageText(const wxString& text)
{
    setLabelIfChanged(m_stage, text);
}

void eDBWTunerDialog::showProgressRows(bool shown)
{
    // The casts give the list one element type, which the loop needs. The "Sub:" row is not in it
    // and stays visible.
    for (wxWindow* window : {static_cast<wxWindow*>(m_progressLabel), static_cast<wxWindow*>(m_progress),
                             static_cast<wxWindow*>(m_stageLabel), static_cast<wxWindow*>(m_stage)})
        window->Show(shown);
    relayout();
}

void eDBWTunerDialog::setProgress(int value)
{
    m_progress->SetValue(std::clamp(value, 0, m_progress->GetRange()));
}

void eDBWTunerDialog::setSubProgress(int value)
{
    // A negative value means that the length of the step is unknown: the gauge pulses until a
    // value from 0 up makes it a bar again.
    if (value < 0)
        m_sub->Pulse();
    else
        m_sub->SetValue(std::clamp(value, 0, m_sub->GetRange()));
}

// Adds no line break of its own; the text must bring those it needs.
void eDBWTunerDialog::appendLog(const wxString& text, eTunerLogStyle style)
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
    // The pairs go before the single "\r", which would otherwise turn one break into two:
    // "a\r\nb\rc" becomes "a\nb\nc".
    lines.Replace("\r\n", "\n");
    lines.Replace("\n\r", "\n");
    lines.Replace("\r", "\n");
    m_log->Freeze();
    // The default style applies only to text added after it, so it has to be set before
    // AppendText().
    m_log->SetDefaultStyle(attributes);
    m_log->AppendText(lines);
    m_log->Thaw();
    m_log->ShowPosition(m_log->GetLastPosition());
}

void eDBWTunerDialog::clearLog()
{
    m_log->Clear();
}

void eDBWTunerDialog::showLiveValues(const eDbwLiveValues& values)
{
    setLabelIfChanged(m_mainValue, values.mainText);
    setSliderIfChanged(m_mainSlider, values.mainSlider);
    setLabelIfChanged(m_checkValue, values.checkText);
    setSliderIfChanged(m_checkSlider, values.checkSlider);
    // An absent position or status leaves the text that is on show.
    if (values.positionText)
        setLabelIfChanged(m_position, *values.positionText);
    if (values.statusText)
        setLabelIfChanged(m_status, *values.statusText);
    setLabelIfChanged(m_targetValue, values.targetText);
    setSliderIfChanged(m_targetSlider, values.targetSlider);
}

// The slider counts tenths of a percent: 12.34 shows "12.3 [%]" and puts the slider at 123.
void eDBWTunerDialog::showDutyCycle(double percent)
{
    setLabelIfChanged(m_dutyValue, wxString::Format("%.1f [%%]", percent));
    setSliderIfChanged(m_dutySlider, static_cast<int>(std::lround(percent * 10)));
}

void eDBWTunerDialog::setDutyCycleEnabled(bool enabled)
{
    m_dutyLabel->Enable(enabled);
    m_dutyValue->Enable(enabled);
}

void eDBWTunerDialog::showSensorSetup(const eDbwSensorSetup& setup)
{
    setLabelIfChanged(m_mainInput, setup.mainInputName);
    setLabelIfChanged(m_checkInput, setup.checkInputName);
    setLabelIfChanged(m_output, setup.outputName);
    // The readings of the throttle shown before must not pass for those of the new one; the next
    // live values replace the dashes.
    for (wxStaticText* value : {m_mainValue, m_checkValue, m_dutyValue})
        setLabelIfChanged(value, "---");
    setLabelIfChanged(m_voltageHeader, setup.voltageHeader);
    // The range comes before the next live value, because setSliderIfChanged() clamps to whatever
    // range is set: a value of 4450 would stop at 1000 on the position scale.
    m_mainSlider->SetRange(0, setup.mainSliderShowsPosition ? 1000 : 5000);
    if (setup.mainCurve.empty())
        m_chart->clearMainCurve();
    else
        m_chart->setMainCurve(setup.mainCurve);
    if (setup.limpPoint)
        m_chart->setLimpPoint(setup.limpPoint->first, setup.limpPoint->second);
    m_chart->setCheckCurve(setup.checkCurve, true);
}

eITpsChartView& eDBWTunerDialog::chart()
{
    return *m_chart;
}

void eDBWTunerDialog::closeTuner()
{
    // Never inside the handler that asked: the modal run ends once it has returned.
    CallAfter([this] {
        // Two requests may be queued before the first one runs; the second then finds the dialog
        // no longer modal and does nothing.
        if (IsModal())
            EndModal(wxID_OK);
    });
}

void runDbwTuner(wxWindow* parent)
{
    // A refusal ends the command without a window.
    if (!theCommManager->prepareRealtimeRecording())
        return;
    eDBWTunerDialog dialog{parent};
    dialog.ShowModal();
}
