/*
 * Builds the window of the pedal tuner and carries out what the controller asks to be shown. The
 * base class lays out the controls with sample texts; the derived class binds the handlers and
 * implements the view methods. Those methods go through a few shared helpers for the message, the
 * buttons, the visible rows and the log, so that a stage of the run sets them together. Live
 * voltages arrive with every accepted blob, and the helpers on that path skip texts that have not
 * changed. User input goes back to the controller, which decides what it means.
 */
#include "UI/Tuners/ApsTunerDialog.h"

#include "Common/ClientSettings.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/Tuners/PositionSensorBlob.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Tuners/TpsChart.h"
#include "UI/Tuners/TunerLog.h"
#include "UI/Tuners/TunerReading.h"
#include "UI/Tuners/TunerRun.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <cmath>

namespace
{
// The voltage bars work in whole millivolts, so 5 V is 5000.
constexpr int millivoltsFullScale = 5000;
// Indices into the graph colours of the settings; a signal's title and its chart curve share one
// colour.
constexpr int mainColourIndex = 2;
constexpr int checkColourIndex = 3;

// Limits the width from both sides so that the columns hold their place when the text changes. The
// height of -1 leaves that side to the control's default.
wxStaticText* fixedText(wxWindow* parent, const wxString& text, int minWidth, int maxWidth, long style = 0)
{
    auto* label = new wxStaticText{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style};
    label->SetMinSize({minWidth, -1});
    label->SetMaxSize({maxWidth, -1});
    return label;
}

// Setting a label makes the control repaint, and these texts are refreshed with the stream of
// blobs, so an equal text is left alone.
void setTextIfChanged(wxStaticText* label, const wxString& text)
{
    if (label->GetLabel() != text)
        label->SetLabel(text);
}

// The tuner's black; the log writes it in the theme's text colour.
const eTunerLogFormat black{};
const eTunerLogFormat blackBold{*wxBLACK, true};
const eTunerLogFormat redBold{tunerColour::red, true};
const eTunerLogFormat greenBold{tunerColour::green, true};

const wxString startAgainHint = "TO START AGAIN: Leave the GAS PEDAL not pressed and click the START AGAIN button.";
} // namespace

eAPSTunerDialogBase::eAPSTunerDialogBase(wxWindow* parent)
    : wxDialog{parent,
               wxID_ANY,
               "Accelerator position calibration",
               wxDefaultPosition,
               wxSize{800, 800},
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* top = new wxBoxSizer{wxVERTICAL};
    auto* upper = new wxBoxSizer{wxHORIZONTAL};
    auto* rows = new wxBoxSizer{wxVERTICAL};
    rows->AddSpacer(20);

    auto* header = new wxBoxSizer{wxHORIZONTAL};
    // An empty cell above the signal titles, which moves the headings over their columns.
    header->Add(fixedText(this, {}, 100, 100, wxALIGN_RIGHT), 0, wxALL, 3);
    header->Add(fixedText(this, "Resource:", 150, 150, wxALIGN_CENTER_HORIZONTAL), 0, wxALL, 3);
    header->AddSpacer(55);
    header->Add(fixedText(this, "Voltage:", 100, 100, wxALIGN_CENTER_HORIZONTAL), 0, wxALL, 3);
    rows->Add(header, 0, wxEXPAND);

    // Builds one signal's row, adds it to the column and returns its controls, so that both
    // signals get the same layout.
    const auto signalRow = [&](const wxString& title) {
        auto* line = new wxBoxSizer{wxHORIZONTAL};
        eSignalRow row;
        row.title = new wxStaticText{this, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
        wxFont bold = row.title->GetFont();
        bold.SetWeight(wxFONTWEIGHT_BOLD);
        row.title->SetFont(bold);
        row.input = fixedText(this, "Analog input 11", 150, 150, wxALIGN_CENTER_HORIZONTAL);
        row.slider = new eTunerReading{this, 0, millivoltsFullScale};
        row.slider->SetMinSize({150, 16});
        row.slider->SetMaxSize({150, -1});
        row.voltage = new wxStaticText{this, wxID_ANY, "4.45 [V]"};
        row.voltage->SetMinSize({70, -1});
        // The list type is spelled out because the controls are pointers to different classes,
        // from which no common type could be deduced.
        for (wxWindow* control : std::initializer_list<wxWindow*>{row.title, row.input, row.slider, row.voltage})
            line->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
        rows->Add(line, 0, wxEXPAND);
        return row;
    };
    m_main = signalRow("Main signal:");
    m_check = signalRow("Check signal:");
    // The helper gives both rows the same sample input, so the second one is relabelled.
    m_check.input->SetLabel("Analog input 12");
    // Both titles as wide as the wider one in bold, so that the columns line up.
    const int titleWidth = std::max({100, m_main.title->GetTextExtent(m_main.title->GetLabel()).GetWidth(),
                                     m_check.title->GetTextExtent(m_check.title->GetLabel()).GetWidth()}) +
                           4;
    m_main.title->SetMinSize({titleWidth, -1});
    m_check.title->SetMinSize({titleWidth, -1});
    rows->AddSpacer(30);

    auto* status = new wxBoxSizer{wxHORIZONTAL};
    m_positionTitle = fixedText(this, "Position:", 100, 100, wxALIGN_RIGHT);
    m_position = fixedText(this, "100.0 [%]", 80, 100);
    m_statusTitle = new wxStaticText{this, wxID_ANY, "Status:", wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT};
    m_statusTitle->SetMinSize({std::max(40, m_statusTitle->GetBestSize().GetWidth()), -1});
    m_status = new wxStaticText{this, wxID_ANY, "Error: check signal voltage too high"};
    m_status->SetMinSize({200, 18});
    for (wxWindow* control : std::initializer_list<wxWindow*>{m_positionTitle, m_position, m_statusTitle, m_status})
        status->Add(control, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    rows->Add(status, 0, wxEXPAND);
    // The sizer is kept because showRows() swaps this row with the progress row.
    m_statusRow = status;
    upper->Add(rows, 0, wxEXPAND);
    // The position against voltage chart, to the right of the rows.
    m_chart = new eTpsChart{this};
    m_chart->SetMinSize({200, 140});
    m_chart->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_chart->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // Proportion 1 gives the chart the width that the signal rows leave over.
    upper->Add(m_chart, 1, wxEXPAND | wxALL, 5);
    top->Add(upper, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine{this}, 0, wxEXPAND | wxALL, 5);

    auto* group = new wxStaticBoxSizer{wxVERTICAL, this};
    // The controls of the group are children of the static box itself, as wxWidgets recommends for
    // the contents of a static box sizer.
    wxWindow* box = group->GetStaticBox();
    auto* messageRow = new wxBoxSizer{wxHORIZONTAL};
    auto* messages = new wxBoxSizer{wxVERTICAL};
    m_message = new wxStaticText{box, wxID_ANY, "m_staticTextMessage"};
    m_message2 = new wxStaticText{box, wxID_ANY, "m_staticTextMessage2"};
    messages->Add(m_message, 0, wxEXPAND | wxALL, 3);
    messages->Add(m_message2, 1, wxEXPAND | wxALL, 3);
    messageRow->Add(messages, 1, wxEXPAND);
    m_startButton = new wxButton{box, tunerStartButtonId, "START"};
    m_startButton->SetMinSize({150, -1});
    messageRow->Add(m_startButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group->Add(messageRow, 0, wxEXPAND);
    group->AddSpacer(10);

    auto* progress = new wxBoxSizer{wxHORIZONTAL};
    progress->Add(fixedText(box, "Progress:", 90, 90, wxALIGN_RIGHT), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_gauge = new wxGauge{box, wxID_ANY, 100};
    progress->Add(m_gauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    progress->Add(new wxStaticText{box, wxID_ANY, "Stage:"}, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    m_stage = new wxStaticText{box, wxID_ANY, "Stage description......"};
    progress->Add(m_stage, 1, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    group->Add(progress, 0, wxEXPAND);
    m_progressRow = progress;
    group->AddSpacer(10);

    m_log = new eTunerLog{box};
    m_log->SetMinSize({-1, 150});
    // The other items of the group have proportion 0, so the log takes all the extra height.
    group->Add(m_log, 10, wxEXPAND | wxALL, 3);
    top->Add(group, 1, wxEXPAND | wxALL, 5);

    top->Add(makeApplyAndCancel(this, m_applyButton, m_cancelButton), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

eAPSTunerDialog::eAPSTunerDialog(wxWindow* parent) : eAPSTunerDialogBase{parent}
{
    bindDialogHelp(this, eHelpTopic::apsTuner);
    bindTunerLogic(*this, m_controller);
    Bind(wxEVT_CHAR_HOOK, &eAPSTunerDialog::OnCharHook, this);
    m_startButton->Bind(wxEVT_BUTTON, &eAPSTunerDialog::OnStart, this);
    m_startButton->SetLabel("&START");
    m_applyButton->SetLabel("&Apply");
    // One gauge step per counted blob: the bar is full when the controller reaches its verdict.
    m_gauge->SetRange(eAPSTunerController::holdBlobs);
    const wxColour mainColour{theSettings->getGraphColour(mainColourIndex)};
    const wxColour checkColour{theSettings->getGraphColour(checkColourIndex)};
    m_chart->setMainColour(mainColour);
    m_chart->setCheckColour(checkColour);
    m_main.title->SetForegroundColour(mainColour);
    m_check.title->SetForegroundColour(checkColour);
    fitDialogToContent(this, true);
    // Taken after the fit, so the user cannot make the dialog smaller than its content.
    SetMinSize(GetSize());
}

wxString eAPSTunerDialog::messageTitle() const
{
    return m_message->GetLabel();
}

// --- Building blocks

void eAPSTunerDialog::setCalibrationCurves(double at0, double at100, const eTunerCurve& check)
{
    // The main signal is a straight line given by its voltages at 0 and 100 percent; the check
    // signal comes as a curve of its own.
    m_chart->setMainCurve({{0.0, at0}, {100.0, at100}});
    m_chart->setCheckCurve(check, true);
}

// The title decides whether anything changes: under an equal title the new description and colours
// are ignored as well. This keeps the pedal instruction, repeated with each blob of a run, from
// laying out the dialog every time.
void eAPSTunerDialog::setMessage(const wxString& title, bool isError, bool isSuccess, const wxString& description)
{
    if (m_message->GetLabel() == title)
        return;
    m_message->SetLabel(title);
    m_message2->SetLabel(description);
    m_message->SetForegroundColour(isError     ? tunerColour::red
                                   : isSuccess ? tunerColour::green
                                               : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // Starts from the dialog's font and not from the label's, so the bold of an earlier error does
    // not carry over.
    wxFont font = GetFont();
    font.SetWeight(isError ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    m_message->SetFont(font);
    // A new text may need another height, so the sizers must place the controls again.
    Layout();
}

// The start button has three roles. In abort mode it is enabled whatever startEnabled says, but it
// reads ABORT just when startEnabled is false: false, false, true gives an enabled ABORT, and
// true, true, false gives START AGAIN.
void eAPSTunerDialog::setButtons(bool startEnabled, bool again, bool abortMode, bool applyEnabled, bool cancelEnabled)
{
    m_buttons.startEnabled = startEnabled || abortMode;
    m_buttons.startLabel = !startEnabled && abortMode ? eStartLabel::abort
                           : again                    ? eStartLabel::startAgain
                                                      : eStartLabel::start;
    m_buttons.applyEnabled = applyEnabled;
    m_buttons.cancelEnabled = cancelEnabled;
    const wxString label = startLabelText(m_buttons.startLabel);
    // Compared without the mnemonic marks, so "&START" and "START" count as the same label.
    if (wxStripMenuCodes(m_startButton->GetLabel()) != wxStripMenuCodes(label))
        m_startButton->SetLabel(label);
    m_startButton->Enable(m_buttons.startEnabled);
    m_applyButton->Enable(applyEnabled);
    m_cancelButton->Enable(cancelEnabled);
    // The focus moves to the first enabled button in the order Apply, Start, Cancel, so it does
    // not stay on one that was just disabled. During a run that is the ABORT button.
    if (applyEnabled)
        m_applyButton->SetFocus();
    else if (m_buttons.startEnabled)
        m_startButton->SetFocus();
    else if (cancelEnabled)
        m_cancelButton->SetFocus();
}

// The progress row and the status row take turns. Hiding items does not close the gap by itself;
// the layout does that.
void eAPSTunerDialog::showRows(bool progress)
{
    m_progressRow->ShowItems(progress);
    m_statusRow->ShowItems(!progress);
    Layout();
}

void eAPSTunerDialog::showVoltage(const eSignalRow& row, bool inputSet, double volts)
{
    // Without an input the bar keeps its last reading and the text says so.
    if (!inputSet)
        return setTextIfChanged(row.voltage, "N/A");
    setTextIfChanged(row.voltage, wxString::Format("%.3f [V]", volts));
    // Clamped to the range of the bar and rounded, not cut off: 4.4567 V becomes 4457, and 5.2 V
    // becomes 5000.
    row.slider->setReading(static_cast<int>(std::lround(std::clamp(volts, 0.0, 5.0) * 1000)));
}

// The two line feeds at the end set the voltages apart from the next stage in the log.
void eAPSTunerDialog::logVoltages(double main, double check)
{
    m_log->append(wxString::Format("Main signal:  %.3f [V]\n", main), black);
    m_log->append(wxString::Format("Check signal: %.3f [V]\n", check), black);
    m_log->append("\n\n", black);
}

// --- The views

void eAPSTunerDialog::initSensorView(const eTunerSensorParams& sensor)
{
    // Kept for updateLiveValues(), which shows N/A instead of a voltage when the input's low byte
    // is 0.
    m_mainInputSet = (sensor.mainInput() & 0xFF) != 0;
    m_main.input->SetLabel(sensor.mainInputName());
    // Stands until the first blob brings a voltage.
    m_main.voltage->SetLabel("---");
    m_checkInputSet = (sensor.checkSignal.checkInput() & 0xFF) != 0;
    m_check.input->SetLabel(sensor.checkSignal.checkInputName());
    m_check.voltage->SetLabel("---");
    setCalibrationCurves(sensor.main0PercVoltage(), sensor.main100PercVoltage(),
                         sensor.checkSignal.expectedVoltageCurve());
}

void eAPSTunerDialog::showFirmwareTooOld()
{
    // The version is written out here, so it has to follow eAPSTunerController::oldestFirmware
    // when that changes.
    showMessageBox("Upgrade firmware to version 81.0 or higher to use APS tuner with Client in this version.",
                   wxOK | wxICON_ERROR);
}

// The shared end of the configuration checks: no run is possible, so Cancel is the one button left
// enabled.
void eAPSTunerDialog::showMissingConfiguration(const wxString& text)
{
    setMessage("Missing configuration", true, false);
    m_log->clearLog();
    m_log->append(text, redBold);
    setButtons(false, false, false, false, true);
    // Both rows are hidden by hand, because showRows() would show one of them.
    m_progressRow->ShowItems(false);
    m_statusRow->ShowItems(false);
    Layout();
}

void eAPSTunerDialog::showThrottlesTypeMissing()
{
    showMissingConfiguration(
        "Select 'DBW throttles' in 'Sensors / Accelerator position / Throttles type' to use APS tuner.");
}

void eAPSTunerDialog::showMainInputMissing()
{
    showMissingConfiguration("Please setup: 'Sensors / Accelerator position / Main signal / Input'.");
}

void eAPSTunerDialog::showCheckInputMissing()
{
    showMissingConfiguration(
        "Please setup: 'Sensors / Accelerator position / Check signal / Input'.\nIf check signal is "
        "not required, select same input as for main signal.");
}

void eAPSTunerDialog::showMissingSymbol(const wxString& message)
{
    showMissingConfiguration(message);
}

void eAPSTunerDialog::showStageWaiting()
{
    setTextIfChanged(m_stage, "2.1 Waiting for pressing the accelerator (pedal)");
}

void eAPSTunerDialog::showStagePressed()
{
    setTextIfChanged(m_stage, "2.2 Calibration of the pressed accelerator (pedal) voltages");
}

void eAPSTunerDialog::onConnectionLost()
{
    // The message box is modal, so the tuner stays open behind it until the user has answered.
    showMessageBox("Lost connection with the device. Tuner will be closed.", wxOK | wxICON_ERROR);
    closeView();
}

void eAPSTunerDialog::showStartPrompt(bool again, bool calibrated)
{
    // With again set, the pieces add up to the same sentence as startAgainHint.
    setMessage(wxString(again ? "TO START AGAIN: " : "") + "Leave the GAS PEDAL not pressed and click the START " +
                   (again ? "AGAIN " : "") + "button.",
               false, false);
    // The calibrated flag does no more than enable Apply.
    setButtons(true, again, false, calibrated, true);
    showRows(false);
}

void eAPSTunerDialog::updateLiveValues(const ePositionSensorAndThrottleBlobData& record, const wxString& status)
{
    showVoltage(m_main, m_mainInputSet, sensorVolts(record.mainSignalRaw));
    showVoltage(m_check, m_checkInputSet, sensorVolts(record.checkSignalRaw));
    // The position comes in tenths of a percent: 456 is shown as 45.6.
    setTextIfChanged(m_position, wxString::Format("%.1f [%%]", record.sensorPosition * 0.1));
    setTextIfChanged(m_status, status);
}

void eAPSTunerDialog::showEngineRunning(bool again, bool applyEnabled, bool failedDuringCalibration)
{
    setMessage("STOP the engine!", true, false);
    if (failedDuringCalibration)
    {
        // The curves are cleared when a run was interrupted, since they then hold just the rest
        // points of that run. In the other cases they stay.
        m_log->append("Calibration FAILED. STOP the engine during the calibration!", redBold);
        m_chart->clearMainCurve();
        m_chart->clearCheckCurve();
    }
    // Start is disabled while the engine runs; the again flag still chooses the label that it
    // shows.
    setButtons(false, again, false, applyEnabled, true);
    showRows(false);
}

void eAPSTunerDialog::showRestMeasured(double mainVolts, double checkVolts)
{
    // Puts the gauge back to 0 and asks for the pedal before the log of the new run begins.
    showPedalInstruction(false, 0);
    setTextIfChanged(m_stage, "1. Calibration of not pressed accelerator (pedal) voltages");
    m_log->clearLog();
    m_log->append("1. Calibration of not pressed voltages:\n", blackBold);
    logVoltages(mainVolts, checkVolts);
    // A single point at 0 percent for each signal; showSuccess() replaces them with full curves.
    m_chart->setMainCurve({{0.0, mainVolts}});
    m_chart->setCheckCurve({{0.0, checkVolts}}, true);
    m_log->append("2. Calibration of pressed accelerator voltages:\n", blackBold);
    // ABORT takes the place of START, and Cancel is disabled for the length of the run.
    setButtons(false, false, true, false, false);
    showRows(true);
}

// The message depends on the holding flag alone, so during the hold just the gauge moves: 30 of 75
// blobs fill 40 percent of it.
void eAPSTunerDialog::showPedalInstruction(bool holding, int progress)
{
    setMessage(wxString(holding ? "Hold " : "Press ") + "the GAS PEDAL " + (holding ? "in " : "to ") +
                   "maximum position for 3 seconds...",
               false, false);
    // Clamped because a gauge accepts values from 0 to its range.
    m_gauge->SetValue(std::clamp(progress, 0, m_gauge->GetRange()));
}

// All failures share one title, so a second one that follows directly, such as a failed restore,
// leaves the message as it is and adds its text to the log.
void eAPSTunerDialog::showFailure(const wxString& text)
{
    setMessage("Calibration FAILED", true, false, startAgainHint);
    m_log->append(text, redBold);
    setButtons(true, true, false, false, true);
    showRows(false);
}

// The rest voltages are unused here because showRestMeasured() has already logged them.
void eAPSTunerDialog::showMinVoltageFailure(double value, double /*mainRest*/, double mainPressed, double /*checkRest*/,
                                            double checkPressed)
{
    logVoltages(mainPressed, checkPressed);
    // The 0.100V in the text is the limit in validVoltageMinFor(): a minimum of 0.08 V gives a
    // window that starts at 0 and brings the run here.
    showFailure(wxString::Format("Calibration FAILED.\n\nMin voltage (%.3fV) of main sensor is less than 0.100V - "
                                 "signal range too close to GND.\n\n",
                                 value));
}

void eAPSTunerDialog::showMaxVoltageFailure(double value, double /*mainRest*/, double mainPressed, double /*checkRest*/,
                                            double checkPressed)
{
    logVoltages(mainPressed, checkPressed);
    // The 4.900V matches validVoltageMaxFor(), which gives 5.0 from there up.
    showFailure(wxString::Format("Calibration FAILED.\n\nMax voltage (%.3fV) of main sensor is greater than 4.900V - "
                                 "signal range too close to 5.000V.\n\n",
                                 value));
}

// The argument is a noun phrase that completes the sentence, such as "the main signal's
// calibration".
void eAPSTunerDialog::showWriteFailure(const wxString& what)
{
    showFailure("Calibration FAILED.\n\nThe device did not acknowledge " + what +
                ". The settings from before START are restored.\n\n");
}

void eAPSTunerDialog::showSuccess(double main0, double main100, double checkRest, double checkPressed)
{
    // Replaces the rest points with lines from rest to pressed.
    setCalibrationCurves(main0, main100, {{0.0, checkRest}, {100.0, checkPressed}});
    setMessage("Calibration SUCCESSFUL", false, true);
    // Logs the pressed voltages under the heading of stage 2; those at rest already stand under
    // stage 1.
    logVoltages(main100, checkPressed);
    m_log->append("Calibration SUCCESSFUL\n", greenBold);
    setButtons(true, true, false, true, true);
    showRows(false);
}

void eAPSTunerDialog::closeView()
{
    closeTunerDialog(*this);
}

// --- Handlers

void eAPSTunerDialog::OnCharHook(wxKeyEvent& event)
{
    // Escape is not skipped once a controller is set, because wxDialog would treat it as a press
    // of Cancel, which can take back a finished calibration.
    if (event.GetKeyCode() != WXK_ESCAPE || !m_controller)
        return event.Skip();
    m_controller->onEscapeKey();
}

void eAPSTunerDialog::OnStart(wxCommandEvent& /*event*/)
{
    if (!m_controller)
        return;
    // The label tells which role the button has at the moment, so this text must stay equal to the
    // one that setButtons() puts there for abort.
    if (wxStripMenuCodes(m_startButton->GetLabel()) == "ABORT")
        m_controller->abort();
    else
        m_controller->start();
}

void runApsTuner(wxWindow* parent)
{
    runTunerDialog<eAPSTunerDialog, eAPSTunerController>(parent, &eAPSTunerDialog::setController);
}
