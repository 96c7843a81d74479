/*
 * Creates the controls of the tuner's window, arranges them in nested sizers and binds their
 * events to virtual handlers. The constructor stacks the sections from top to bottom; the sensor
 * and drive rows go into a scrolled body with its own sizer, the rest straight into the dialog.
 * The texts given here are placeholders that a derived class replaces through the protected
 * control pointers. wxWidgets owns the controls through their parents, so the pointers are never
 * deleted here.
 */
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
// Without wxRESIZE_BORDER the user can't change the size, so the derived class has to find one
// that fits the screen.
constexpr long dialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
constexpr int border = 5;
// A starting height; on a low screen the derived class sets a smaller one.
constexpr int chartHeight = 170;
constexpr int logHeight = 100;

// Texts are lower than sliders and gauges; centring keeps a row's cells on one line.
wxSizerFlags cell()
{
    return wxSizerFlags().CenterVertical();
}

// The owner must be the window that the sizer lays out: the dialog for its main sizer, m_body for
// m_bodySizer.
void addSeparator(wxWindow* owner, wxSizer* to)
{
    to->Add(new wxStaticLine{owner}, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, border));
}

wxStaticText* makeText(wxWindow* parent, const wxString& label)
{
    return new wxStaticText{parent, wxID_ANY, label};
}

// Bold() returns a changed copy of the font, so the control needs SetFont() to take it over.
wxStaticText* makeBold(wxWindow* parent, const wxString& label)
{
    wxStaticText* control = makeText(parent, label);
    control->SetFont(control->GetFont().Bold());
    return control;
}
} // namespace

eDBWTunerDialogBase::eDBWTunerDialogBase(wxWindow* parent, const wxString& title)
    : wxDialog{parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, dialogStyle}
{
    auto* sizer = new wxBoxSizer{wxVERTICAL};
    buildThrottleChoice(sizer);
    // The body and its sizer must exist before the two row builders, which put their controls into
    // them.
    m_body = new wxScrolledWindow{this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL};
    // A step of 0 turns sideways scrolling off; up and down it moves in steps of 10 pixels.
    m_body->SetScrollRate(0, 10);
    m_bodySizer = new wxBoxSizer{wxVERTICAL};
    buildSensorRows();
    buildDriveRows();
    m_body->SetSizer(m_bodySizer);
    // No proportion: the body gets its minimum height, which the derived class sets, and spare
    // height goes to the log.
    sizer->Add(m_body, wxSizerFlags().Expand());
    addSeparator(this, sizer);
    buildRunBox(sizer);
    buildLogAndButtons(sizer);
    SetSizer(sizer);
    // By default wxDialog answers Escape by pressing the Cancel button. With no escape button the
    // key is left to OnCharHook(), where a derived class can treat it differently from Cancel.
    SetEscapeId(wxID_NONE);
    SetAffirmativeId(wxID_NONE);
    // Comes last, since it uses controls that the builders create.
    bindControls();
}

// The order of the entries matters: the derived class hands the selected index on, 0 for "Throttle
// 1" and 1 for "Throttle 2".
void eDBWTunerDialogBase::buildThrottleChoice(wxSizer* sizer)
{
    auto* choiceRow = new wxBoxSizer{wxHORIZONTAL};
    choiceRow->Add(new wxStaticText{this, wxID_ANY, "Choose throttle:"}, cell().Border(wxRIGHT, border));
    m_throttle = new wxChoice{this, wxID_ANY};
    m_throttle->Append("Throttle 1");
    m_throttle->Append("Throttle 2");
    m_throttle->SetSelection(0);
    m_throttle->SetMinSize({400, -1});
    choiceRow->Add(m_throttle, cell());
    sizer->Add(choiceRow, wxSizerFlags().Border(wxALL, border));
    addSeparator(this, sizer);
}

// The main and check signals with their voltages, the position and the status, and the chart.
void eDBWTunerDialogBase::buildSensorRows()
{
    wxWindow* body = m_body;
    m_bodySizer->Add(makeBold(body, "Position sensor:"), wxSizerFlags().Border(wxLEFT | wxTOP, border));
    // Four columns: name, resource, slider, value. The grid fills cell by cell, so each row must
    // add exactly four items, with spacers for the empty cells; one too few would shift all that
    // follows.
    auto* sensor = new wxFlexGridSizer{4, border, 2 * border};
    // Columns count from 0: the third, with the sliders, takes the spare width.
    sensor->AddGrowableCol(2, 1);
    sensor->AddSpacer(0);
    sensor->Add(makeText(body, "Resource:"), cell());
    sensor->AddSpacer(0);
    m_voltageHeader = makeText(body, "Voltage:");
    sensor->Add(m_voltageHeader, cell());
    // Takes the member pointers by reference and fills them in, so one lambda builds both signal
    // rows.
    const auto signalRow = [&](wxStaticText*& label, const wxString& name, wxStaticText*& input, wxSlider*& slider,
                               wxStaticText*& value) {
        label = makeBold(body, name);
        sensor->Add(label, cell());
        input = makeText(body, "Analog input 11");
        // A fixed least width keeps the column steady when names of other lengths are put in.
        input->SetMinSize({150, -1});
        sensor->Add(input, cell());
        // The sliders only display a value; disabled, they can't be dragged. The main signal's
        // range is set anew with each sensor setup.
        slider = new wxSlider{body, wxID_ANY, 0, 0, 5000};
        slider->Enable(false);
        sensor->Add(slider, cell().Expand());
        value = makeText(body, "4.45 [V]");
        value->SetMinSize({110, -1});
        sensor->Add(value, cell());
    };
    signalRow(m_mainLabel, "Main signal:", m_mainInput, m_mainSlider, m_mainValue);
    signalRow(m_checkLabel, "Check signal:", m_checkInput, m_checkSlider, m_checkValue);
    // A row without a slider: two spacers fill its third and fourth cells.
    const auto valueRow = [&](const wxString& name, wxStaticText*& value, const wxString& initial) {
        sensor->Add(makeText(body, name), cell());
        value = makeText(body, initial);
        sensor->Add(value, cell());
        sensor->AddSpacer(0);
        sensor->AddSpacer(0);
    };
    valueRow("Position:", m_position, "- - - [%]");
    valueRow("Status:", m_status, "- - -");
    m_bodySizer->Add(sensor, wxSizerFlags().Expand().Border(wxALL, border));
    m_chart = new eTpsChart{body};
    // Only the height has a minimum; the width follows the body through Expand().
    m_chart->SetMinSize({-1, chartHeight});
    m_bodySizer->Add(m_chart, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT, border));
    addSeparator(body, m_bodySizer);
}

// The throttle's output with its duty cycle and target.
void eDBWTunerDialogBase::buildDriveRows()
{
    wxWindow* body = m_body;
    m_bodySizer->Add(makeBold(body, "  Throttle:"), wxSizerFlags().Border(wxLEFT | wxTOP, border));
    // Built like the sensor grid, with four cells to a row and the same least widths of 150 and
    // 110 for resource and value.
    auto* drive = new wxFlexGridSizer{4, border, 2 * border};
    drive->AddGrowableCol(2, 1);
    drive->AddSpacer(0);
    drive->Add(makeText(body, "Resource:"), cell());
    drive->AddSpacer(0);
    drive->AddSpacer(0);
    drive->Add(makeText(body, "Output:"), cell());
    m_output = makeText(body, "H-bridge #1");
    m_output->SetMinSize({150, -1});
    drive->Add(m_output, cell());
    drive->AddSpacer(0);
    drive->AddSpacer(0);
    m_dutyLabel = makeText(body, "Duty cycle:");
    drive->Add(m_dutyLabel, cell());
    drive->AddSpacer(0);
    // In tenths of a percent, with the sign for the direction: -100.0 % stands at -1000, the left
    // end.
    m_dutySlider = new wxSlider{body, wxID_ANY, 0, -1000, 1000};
    m_dutySlider->Enable(false);
    drive->Add(m_dutySlider, cell().Expand());
    m_dutyValue = makeText(body, "-100.0 [%]");
    m_dutyValue->SetMinSize({110, -1});
    drive->Add(m_dutyValue, cell());
    drive->Add(makeText(body, "DBW Target:"), cell());
    drive->AddSpacer(0);
    // The target has no negative side, so this slider starts at 0.
    m_targetSlider = new wxSlider{body, wxID_ANY, 0, 0, 1000};
    m_targetSlider->Enable(false);
    drive->Add(m_targetSlider, cell().Expand());
    m_targetValue = makeText(body, "0.0 [%]");
    drive->Add(m_targetValue, cell());
    m_bodySizer->Add(drive, wxSizerFlags().Expand().Border(wxALL, border));
}

// The instruction, START and the run's progress.
void eDBWTunerDialogBase::buildRunBox(wxSizer* sizer)
{
    auto* box = new wxStaticBoxSizer{wxVERTICAL, this};
    // The controls in the box are children of the static box itself, not of the dialog, as
    // wxWidgets advises for a wxStaticBoxSizer.
    wxWindow* boxWindow = box->GetStaticBox();
    m_info = new wxStaticText{boxWindow, wxID_ANY, "Press the START button to begin the calibration process..."};
    box->Add(m_info, wxSizerFlags().Border(wxALL, border));
    auto* runRow = new wxBoxSizer{wxHORIZONTAL};
    m_start = new wxButton{boxWindow, tunerStartButtonId, "START"};
    // Aligned to the top, START stays in place when the rows beside it are shown or hidden.
    runRow->Add(m_start, wxSizerFlags().Top().Border(wxRIGHT, 2 * border));
    auto* progress = new wxFlexGridSizer{2, border, 2 * border};
    progress->AddGrowableCol(1, 1);
    m_progressLabel = new wxStaticText{boxWindow, wxID_ANY, "Progress:"};
    progress->Add(m_progressLabel, cell());
    // The range of 100 is provisional; the derived class sets its own.
    m_progress = new wxGauge{boxWindow, wxID_ANY, 100};
    progress->Add(m_progress, cell().Expand());
    m_stageLabel = new wxStaticText{boxWindow, wxID_ANY, "Stage:"};
    progress->Add(m_stageLabel, cell());
    m_stage = new wxStaticText{boxWindow, wxID_ANY, "1.1. TPS - Start"};
    progress->Add(m_stage, cell());
    // This label needs no member, as the row is never hidden.
    progress->Add(new wxStaticText{boxWindow, wxID_ANY, "Sub:"}, cell());
    m_sub = new wxGauge{boxWindow, wxID_ANY, 100};
    progress->Add(m_sub, cell().Expand());
    // The proportion of 1 gives the gauges all the width that START leaves.
    runRow->Add(progress, wxSizerFlags(1).Expand());
    box->Add(runRow, wxSizerFlags().Expand().Border(wxALL, border));
    sizer->Add(box, wxSizerFlags().Expand().Border(wxALL, border));
}

void eDBWTunerDialogBase::buildLogAndButtons(wxSizer* sizer)
{
    // Read-only binds the user, not the program, which can still append. On Windows wxTE_RICH2 is
    // what allows a font and colour for each piece of text.
    m_log = new wxTextCtrl{
        this, wxID_ANY, {}, wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2};
    m_log->SetMinSize({-1, logHeight});
    // The only row of the dialog with a proportion, so the log takes up the height that hidden
    // progress rows free.
    sizer->Add(m_log, wxSizerFlags(1).Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, border));

    // Fills m_apply and m_cancel, which bindControls() then needs.
    sizer->Add(makeApplyAndCancel(this, m_apply, m_cancel), wxSizerFlags().Expand().Border(wxALL, border));
}

// The handlers are virtual, so a binding to the base class's method still calls the override of
// the derived window.
void eDBWTunerDialogBase::bindControls()
{
    Bind(wxEVT_CHAR_HOOK, &eDBWTunerDialogBase::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &eDBWTunerDialogBase::OnClose, this);
    m_throttle->Bind(wxEVT_CHOICE, &eDBWTunerDialogBase::OnThrottleChoice, this);
    m_start->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnStart, this);
    m_cancel->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnCancel, this);
    m_apply->Bind(wxEVT_BUTTON, &eDBWTunerDialogBase::OnApply, this);
}

// A key event that isn't skipped here never reaches the control with the focus.
void eDBWTunerDialogBase::OnCharHook(wxKeyEvent& event)
{
    event.Skip();
}

// Skipping leaves the close to wxDialog's own handler.
void eDBWTunerDialogBase::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

// A skipped command event goes on in its search for a handler, as if nothing were bound here; the
// same holds for the three handlers below.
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
