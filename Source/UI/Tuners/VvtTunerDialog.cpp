/*
 * Builds the camshaft tuner's window and turns the calibration's calls into changes of its
 * controls. The base class lays out the controls, and the derived dialog binds them, fits the log
 * to the screen and implements the view. Control runs both ways: the handlers pass the user's
 * choices to m_calibration, and the calibration answers through the view's setters, whose button
 * state is kept in m_buttons to decide what START means at the next click. The dialog exists
 * before its calibration, so the handlers check that pointer for null.
 */
#include "UI/Tuners/VvtTunerDialog.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Tuners/TunerLog.h"
#include "UI/Tuners/TunerReading.h"
#include "UI/Tuners/TunerRun.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>

namespace
{
// Also the lower limit for the label column, which grows when a translated or larger text needs
// more.
constexpr int labelWidth = 100;
constexpr int designedLogHeight = 450;
constexpr int smallestLogHeight = 100;
constexpr int progressStates = 7;
constexpr int stepRange = 100;
constexpr int resultIndent = 50; // Tenths of a millimetre.

wxStaticText* fixedText(wxWindow* parent, const wxString& text, int minWidth, int maxWidth = -1, long style = 0)
{
    auto* label = new wxStaticText{parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, style};
    label->SetMinSize({minWidth, -1});
    if (maxWidth > 0)
        label->SetMaxSize({maxWidth, -1});
    return label;
}

// The limits 0 to 1000 are tenths, so they span 0.0 to 100.0 % of duty cycle. The calibration can
// replace them through setDutyCycleRange and setPositionRange.
eTunerReading* liveSlider(wxWindow* parent)
{
    auto* slider = new eTunerReading{parent, 0, 1000};
    slider->SetMinSize({200, 16});
    slider->SetMaxSize({400, -1});
    return slider;
}

wxColour colourOf(eVvtLogColour colour)
{
    // There is no default case, so a compiler can warn when a colour is added without a case here.
    // The return after the switch serves values outside the enumerators.
    switch (colour)
    {
    case eVvtLogColour::black: return *wxBLACK;
    case eVvtLogColour::red: return tunerColour::red;
    case eVvtLogColour::green: return tunerColour::green;
    case eVvtLogColour::orange: return tunerColour::orange;
    case eVvtLogColour::blue: return tunerColour::blue;
    }
    return *wxBLACK;
}

// Red and bold for an error, green for good, else the dialog's own text colour (black, on a light theme).
void setMessageText(wxStaticText* label, const wxString& text, bool error, bool good)
{
    // The text alone decides whether anything changes: the same text with other flags keeps its
    // present colour and weight. Repeated calls with an unchanged message therefore cost no
    // repaint.
    if (label->GetLabel() == text)
        return;
    label->SetLabel(text);
    // An error wins when both flags are set.
    label->SetForegroundColour(error  ? tunerColour::red
                               : good ? tunerColour::green
                                      : wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    // Starts from the parent's font, not the label's own, so that nothing of an earlier message's
    // style carries over.
    wxFont font = label->GetParent()->GetFont();
    font.SetWeight(error ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    label->SetFont(font);
}

// For values that are set again and again: SetLabel can resize and repaint the control, which
// would flicker when nothing has changed.
void setTextIfChanged(wxStaticText* label, const wxString& text)
{
    if (label->GetLabel() != text)
        label->SetLabel(text);
}
} // namespace

eVVTTunerDialogBase::eVVTTunerDialogBase(wxWindow* parent)
    : wxDialog{parent,           wxID_ANY,
               "VVT tuner",      wxDefaultPosition,
               wxSize{919, 970}, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL}
{
    auto* top = new wxBoxSizer{wxVERTICAL};
    std::vector<wxWindow*> labels;
    // Adds a line to the dialog with its label in place and returns the line for the caller to
    // fill. It also collects the label, so that the widths can be evened out once all the rows
    // exist.
    const auto row = [&](wxWindow* label) {
        labels.push_back(label);
        auto* line = new wxBoxSizer{wxHORIZONTAL};
        line->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
        top->Add(line, 0, wxEXPAND);
        return line;
    };

    wxBoxSizer* line = row(fixedText(this, "Choose camshaft:", labelWidth));
    m_camshaftChoice = new wxChoice{this, wxID_ANY};
    // The position in this list is the camshaft number that OnCamshaftChoice hands to the
    // calibration: 0 for Intake 1, 3 for Exhaust 2.
    for (const char* camshaft : {"Intake 1", "Intake 2", "Exhaust 1", "Exhaust 2"})
        m_camshaftChoice->Append(camshaft);
    m_camshaftChoice->SetSelection(0);
    m_camshaftChoice->SetMinSize({400, -1});
    line->Add(m_camshaftChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    line = row(fixedText(this, "PID tuning:", labelWidth));
    m_pidTuningChoice = new wxChoice{this, wxID_ANY};
    // In the order of eVvtPidAlgorithm, as OnStart casts the selection straight to it: 0 is the
    // relay, 1 is AMIGO.
    for (const char* rule : {"Relay algorithm", "AMIGO algorithm"})
        m_pidTuningChoice->Append(rule);
    m_pidTuningChoice->SetSelection(0);
    line->Add(m_pidTuningChoice, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    line = row(fixedText(this, "Duty cycle:", labelWidth));
    m_dutyCycleSlider = liveSlider(this);
    line->Add(m_dutyCycleSlider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_dutyCycleValue = fixedText(this, "0.0 [%]", 62, 100);
    line->Add(m_dutyCycleValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    line = row(fixedText(this, "Position:", labelWidth));
    m_positionSlider = liveSlider(this);
    // Stays hidden until the calibration calls showPositionSlider. The value beside it is visible
    // throughout.
    m_positionSlider->Hide();
    line->Add(m_positionSlider, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_positionValue = fixedText(this, "0.0 [°ADV]", 80, 100);
    line->Add(m_positionValue, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    // The labels as wide as the widest, so that the controls line up.
    int widest = labelWidth;
    // A label whose text measures 118 pixels makes all of them 122 wide; if none needs more than
    // 96, they keep labelWidth.
    for (wxWindow* label : labels)
        widest = std::max(widest, label->GetTextExtent(label->GetLabel()).GetWidth() + 4);
    for (wxWindow* label : labels)
        label->SetMinSize({widest, -1});

    m_statusLine = new wxStaticText{this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxALIGN_CENTER_HORIZONTAL};
    top->Add(m_statusLine, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine{this}, 0, wxEXPAND | wxALL, 5);

    auto* group = new wxStaticBoxSizer{wxVERTICAL, this};
    // The controls inside the frame are children of the static box, not of the dialog, so
    // setMessageText takes the box's font for the instruction.
    wxWindow* box = group->GetStaticBox();
    m_instruction = new wxStaticText{box, wxID_ANY, "Press the START button to begin the calibration process..."};
    m_instruction->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    group->Add(m_instruction, 0, wxEXPAND | wxALL, 5);
    m_startButton = new wxButton{box, tunerStartButtonId, "START"};
    m_startButton->SetMinSize({150, -1});
    group->Add(m_startButton, 0, wxALL, 5);

    auto* progress = new wxBoxSizer{wxHORIZONTAL};
    m_progressLabel = fixedText(box, "Progress:", 90, 90, wxALIGN_RIGHT);
    progress->Add(m_progressLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_progressGauge = new wxGauge{box, wxID_ANY, stepRange};
    progress->Add(m_progressGauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stageTitle = fixedText(box, "Stage:", 60, 60, wxALIGN_RIGHT);
    progress->Add(m_stageTitle, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stageLabel = new wxStaticText{box, wxID_ANY, "1.1. TPS - Start"};
    m_stageLabel->SetMinSize({300, -1});
    progress->Add(m_stageLabel, 2, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_stepGauge = new wxGauge{box, wxID_ANY, stepRange};
    m_stepGauge->Hide();
    progress->Add(m_stepGauge, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    group->Add(progress, 0, wxEXPAND);

    m_log = new eTunerLog{box};
    m_log->SetMinSize({-1, designedLogHeight});
    group->Add(m_log, 1, wxEXPAND | wxALL, 5);
    top->Add(group, 1, wxEXPAND | wxALL, 5);

    // Sets m_applyButton and m_cancelButton, which setButtons uses from the derived constructor
    // on.
    top->Add(makeApplyAndCancel(this, m_applyButton, m_cancelButton, "Apply"), 0, wxEXPAND | wxALL, 5);
    SetSizer(top);
}

eVVTTunerDialog::eVVTTunerDialog(wxWindow* parent) : eVVTTunerDialogBase{parent}
{
    bindDialogHelp(this, eHelpTopic::vvtTuner);
    bindTunerLogic(*this, m_calibration);
    Bind(wxEVT_CHAR_HOOK, &eVVTTunerDialog::OnCharHook, this);
    m_startButton->Bind(wxEVT_BUTTON, &eVVTTunerDialog::OnStart, this);
    m_camshaftChoice->Bind(wxEVT_CHOICE, &eVVTTunerDialog::OnCamshaftChoice, this);
    // The layout gave this gauge a range of 100; a run counts 0 to 7, so without this a finished
    // run would fill only 7 % of it.
    m_progressGauge->SetRange(progressStates);
    m_stepGauge->SetRange(stepRange);
    // Puts the controls into their idle state before the dialog is measured: with the progress row
    // hidden, fitLogToScreen counts no height for it.
    setButtons({});
    showProgress(false);
    fitLogToScreen();
    m_startButton->SetFocus();
    // The log opens on its warning and the tuner's description, not on their last line.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        event.Skip();
        // Runs from the event loop after this event has been handled, not from inside it.
        CallAfter([this] { m_log->showStart(); });
    });
}

// The log takes what height the screen leaves, up to its designed height.
void eVVTTunerDialog::fitLogToScreen()
{
    // The first pass fixes the log at its smallest height, so that the dialog's size shows what
    // everything else needs.
    m_log->SetMinSize({-1, smallestLogHeight});
    m_log->SetMaxSize({-1, smallestLogHeight});
    fitDialogToContent(this, true);
    // What the screen still offers with the smallest log. With 10 pixels or fewer the small log
    // stays.
    const int room = getClientAreaLimit().GetHeight() - GetClientSize().GetHeight();
    if (room > 10)
    {
        // Room is in screen pixels and the log's height in unscaled units, hence the division.
        // With 360 pixels left at a scale of 1.5 the log gets 240 + 100 = 340; with 600 left it
        // would get 500 and is held at 450.
        const int height = std::min(designedLogHeight, static_cast<int>(room / uiScale) + smallestLogHeight);
        m_log->SetMinSize({-1, height});
        m_log->SetMaxSize({-1, height});
        fitDialogToContent(this, true);
    }
    // Lifts the upper limit that served the measuring, so that the sizer can give the log any
    // height left over. The minimum stays.
    m_log->SetMaxSize({-1, -1});
}

void eVVTTunerDialog::setButtons(const eTunerButtons& buttons)
{
    // OnStart reads this copy to tell START from ABORT, so it must change together with the label.
    m_buttons = buttons;
    const wxString label = startLabelText(buttons.startLabel);
    // Compared without the mnemonic marks, so that a label differing only by an ampersand is not
    // set again.
    if (wxStripMenuCodes(m_startButton->GetLabel()) != wxStripMenuCodes(label))
        m_startButton->SetLabel(label);
    m_startButton->Enable(buttons.startEnabled);
    m_applyButton->Enable(buttons.applyEnabled);
    m_cancelButton->Enable(buttons.cancelEnabled);
    // The focus goes to the first enabled button in the order Apply, START, Cancel, so that it
    // does not rest on a button just disabled. This happens at each call, also when the states are
    // unchanged.
    if (buttons.applyEnabled)
        m_applyButton->SetFocus();
    else if (buttons.startEnabled)
        m_startButton->SetFocus();
    else if (buttons.cancelEnabled)
        m_cancelButton->SetFocus();
}

void eVVTTunerDialog::setInstruction(const wxString& text, bool error, bool good)
{
    setMessageText(m_instruction, text, error, good);
}

void eVVTTunerDialog::setStatusLine(const wxString& text, bool error, bool good)
{
    setMessageText(m_statusLine, text, error, good);
}

void eVVTTunerDialog::setStageLabel(const wxString& text)
{
    setTextIfChanged(m_stageLabel, text);
}

void eVVTTunerDialog::logResultLine(const wxString& text, eVvtLogStyle style)
{
    m_log->append(text, {colourOf(style.colour), style.bold, style.italic, resultIndent});
}

void eVVTTunerDialog::logText(const wxString& text, eVvtLogStyle style)
{
    m_log->append(text, {colourOf(style.colour), style.bold, style.italic});
}

void eVVTTunerDialog::clearLog()
{
    m_log->clearLog();
}

void eVVTTunerDialog::setProgress(int value)
{
    // Clamped because wxGauge rejects a value beyond its range.
    m_progressGauge->SetValue(std::clamp(value, 0, progressStates));
}

void eVVTTunerDialog::setStepProgress(int value)
{
    m_stepGauge->SetValue(std::clamp(value, 0, stepRange));
}

void eVVTTunerDialog::showProgress(bool shown)
{
    for (wxWindow* control :
         std::initializer_list<wxWindow*>{m_progressLabel, m_progressGauge, m_stageTitle, m_stageLabel})
        control->Show(shown);
    Layout();
}

void eVVTTunerDialog::setDutyCycle(int16_t dutyCycle, const wxString& text)
{
    // The slider takes the raw tenths and the label the finished text: 305 moves the slider to
    // 30.5 %.
    m_dutyCycleSlider->setReading(dutyCycle);
    setTextIfChanged(m_dutyCycleValue, text);
}

void eVVTTunerDialog::setDutyCycleRange(int minimum, int maximum)
{
    m_dutyCycleSlider->setLimits(minimum, maximum);
}

void eVVTTunerDialog::setPosition(int16_t position, const wxString& text)
{
    m_positionSlider->setReading(position);
    setTextIfChanged(m_positionValue, text);
}

void eVVTTunerDialog::setPositionRange(int minimum, int maximum)
{
    m_positionSlider->setLimits(minimum, maximum);
}

void eVVTTunerDialog::showPositionSlider(bool shown)
{
    // Leaves early when nothing changes, which spares a layout of the whole dialog.
    if (m_positionSlider->IsShown() == shown)
        return;
    m_positionSlider->Show(shown);
    Layout();
}

void eVVTTunerDialog::enableCamshaftChoice(bool enabled)
{
    m_camshaftChoice->Enable(enabled);
}

void eVVTTunerDialog::onConnectionLost()
{
    showMessageBox("Lost connection with the device. Tuner will be closed.", wxOK | wxICON_ERROR, "VELLIX - VVT Tuner");
    closeView();
}

void eVVTTunerDialog::closeView()
{
    closeTunerDialog(*this);
}

void eVVTTunerDialog::OnCharHook(wxKeyEvent& event)
{
    // Other keys are skipped so that they reach the focused control. Escape is not skipped, or
    // wxDialog's own handling would close the window during a run.
    if (event.GetKeyCode() != WXK_ESCAPE || !m_calibration)
        return event.Skip();
    // During a run Escape stops the run and leaves the dialog open. Otherwise Close sends the same
    // close event as the close box.
    if (m_calibration->isRunning())
        m_calibration->abortCalibration();
    else
        Close();
}

void eVVTTunerDialog::OnCamshaftChoice(wxCommandEvent& /*event*/)
{
    if (!m_calibration)
        return;
    m_calibration->selectCamshaft(m_camshaftChoice->GetSelection());
    // Back to the log's beginning, as when the dialog opens.
    m_log->showStart();
}

void eVVTTunerDialog::OnStart(wxCommandEvent& /*event*/)
{
    if (!m_calibration)
        return;
    // The button's meaning comes from the state last given to setButtons, not from its label.
    switch (startButtonAction(m_buttons))
    {
    case eStartAction::abort: m_calibration->abortCalibration(); break;
    case eStartAction::start:
        // Without a selection GetSelection returns -1, which the maximum turns into 0, the relay.
        m_calibration->start(static_cast<eVvtPidAlgorithm>(std::max(m_pidTuningChoice->GetSelection(), 0)));
        // Texts set during the start can need another size.
        Layout();
        break;
    case eStartAction::none: break;
    }
}

void runVvtTuner(wxWindow* parent)
{
    // The calibration's constructor takes the view, so the dialog comes first and receives the
    // pointer through setCalibration.
    runTunerDialog<eVVTTunerDialog, eVVTTunerCalibration>(parent, &eVVTTunerDialog::setCalibration);
}
