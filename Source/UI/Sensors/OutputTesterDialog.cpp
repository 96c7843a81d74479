#include "UI/Sensors/OutputTesterDialog.h"

#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/Log/LogStore.h"
#include "UI/Dialogs/HelpManual.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/wx/DialogHelpers.h"

#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace
{
constexpr int reservedHeight = 400;
constexpr int noteBorder = 30;
constexpr int gap = 10; // Around the column.
constexpr int topSpace = 50;
// On a low screen, such as 1920 x 1080 at twice the scale.
constexpr int lowScreenNoteBorder = 8;
constexpr int lowScreenTopSpace = 8;

// The user's choices, kept until the program ends.
eOutputTestValues& rememberedValues()
{
    static eOutputTestValues values;
    return values;
}

// What every fixed row edits: its one entry has this value.
int fixedRowValue = 0;

std::vector<ePropertyChoice> choicesOf(const std::vector<eOutputChoice>& outputs)
{
    std::vector<ePropertyChoice> choices;
    for (const eOutputChoice& output : outputs)
        choices.push_back({output.label, output.output});
    return choices;
}

std::vector<ePropertyChoice> fixed(const wxString& label)
{
    return {{label, 0}};
}
} // namespace

eTestOutputsDialog::eTestOutputsDialog(wxWindow* parent)
    : eBaseEditorDialog{parent, "Test Outputs", reservedHeight}, m_noteBorder{noteBorder}
{
    bindDialogHelp(this, eHelpTopic::outputTester);
    m_session.emplace(*theCommManager, *theLogStore, rememberedValues(), eOutputTester::readConfiguration());
    m_session->onProgress = [this] { showProgress(); };
    theChildrenManager->addTimerUpdatable(this);
    addRows();

    m_noteText = new wxStaticText{this, wxID_ANY, "NOTE: CUSTOM TEXT"};
    m_noteText->SetFont(GetFont().Bold());
    addWindow(m_noteText, wxALL | wxEXPAND, noteBorder);
    m_progressText = new wxStaticText{this, wxID_ANY, "INFO: PROGRESS TEXT"};
    m_progressText->SetFont(GetFont().Bold());
    addWindow(m_progressText, wxALL | wxEXPAND, noteBorder);
    m_progressText->Hide();

    addOkCancelButtons();
    setOkLabel("&Test");
    setCancelLabel("&Close");
    reserveRoom();
    updateRows();
    CentreOnScreen();
}

eTestOutputsDialog::~eTestOutputsDialog()
{
    theChildrenManager->removeTimerUpdatable(this);
    m_session.reset(); // Gives up the blobs and stops their stream.
}

// Sizes the dialog once for the most that it shows: the rows of a group of injectors under a progress line, and
// the widest note. So it keeps its size while the user goes from output to output.
void eTestOutputsDialog::reserveRoom()
{
    eOutputTestValues& values = m_session->values();
    const eOutputTestValues chosen = values;
    values.category = static_cast<int>(eOutputCategory::injector);
    values.output[values.category] = outputTest::rail1Injectors;
    updateRows();
    m_progressText->SetLabel("Test in progress: Sequence: 200/200, index: 16/16");
    m_progressText->Show();
    fitAndCentre();
    if (GetSizer()->GetMinSize().y > getClientAreaLimit().y)
        tightenForLowScreen();

    setNote(
        eOutputTester{eOutputTester::eConfiguration{.users = {{outputTest::firstBridge, {}}}}}
            .rows({.category = static_cast<int>(eOutputCategory::hbridge), .output = {0, 0, outputTest::firstHalfA}})
            .note);
    const int noteWidth = m_noteText->GetMinSize().x + 2 * m_noteBorder + 2 * gap;
    if (GetClientSize().x < noteWidth)
        SetClientSize(noteWidth, GetClientSize().y);

    values = chosen;
    m_progressText->Hide();
    m_progressText->SetLabel({});
}

void eTestOutputsDialog::addRows()
{
    eOutputTestValues& values = m_session->values();
    const eOutputTester& tester = m_session->tester();

    m_category.initEnum("Category:",
                        {{"(select category)", 0},
                         {"Auxiliary outputs", 1},
                         {"H-bridge outputs", 2},
                         {"Ignition outputs", 3},
                         {"Injector outputs", 4}},
                        &values.category);
    for (int category = 0; category < outputCategoryCount; ++category)
        m_output[category].initEnum("Output:", choicesOf(tester.outputs(static_cast<eOutputCategory>(category))),
                                    &values.output[category]);
    m_testMode.initEnum("Test mode:", {{"Injector", 0}, {"On/Off", 1}}, &values.testMode);
    const wxString fixedModes[] = {"Injector", "On/Off", "Ignition"};
    for (size_t mode = 0; mode < m_fixedTestMode.size(); ++mode)
        m_fixedTestMode[mode].initEnum("Test mode:", fixed(fixedModes[mode]), &fixedRowValue);
    std::vector<ePropertyChoice> rails;
    for (int rail = 0; rail < 3; ++rail)
    {
        const wxString label = wxString::Format("Rail %i - ", rail + 1) + tester.railSetup(rail);
        rails.push_back({label, rail});
        m_fixedRail[rail].initEnum("Injector setup:", fixed(label), &fixedRowValue);
    }
    m_railChoice.initEnum("Injector setup:", rails, &values.injectorSetup);
    m_lowSide.initEnum("Active state:", fixed("Low side (GND)"), &fixedRowValue);
    m_highSide.initEnum("Active state:", fixed("High side (12V)"), &fixedRowValue);
    m_count.initInt("Sequences count:", &values.count, 1, 200, 10);
    m_ignitionOnTime.initInt("On time:", &values.ignitionOnTime, 1, 20, 1);
    m_onTime.initInt("On time:", &values.onTime, 1, 65, 1);
    m_offTime.initInt("Off time:", &values.offTime, 50, 1000, 50);
    m_delay.initInt("Delay after sequence:", &values.delay, 10, 5000, 100);
    for (ePropertyItem* time : {&m_ignitionOnTime, &m_onTime, &m_offTime, &m_delay})
        time->units = "[ms]";
    m_input.initBool("Input", &values.input);
    m_inputA.initBool("Input A", &values.inputA);
    m_inputB.initBool("Input B", &values.inputB);

    addSpacer(topSpace);
    addProperty(&m_category);
    for (int category = 1; category < outputCategoryCount; ++category)
        addProperty(&m_output[category]);
    addSpacer(10);
    addProperty(&m_testMode);
    for (ePropertyItem& mode : m_fixedTestMode)
        addProperty(&mode);
    addProperty(&m_railChoice);
    for (ePropertyItem& rail : m_fixedRail)
        addProperty(&rail);
    addProperty(&m_lowSide);
    addProperty(&m_highSide);
    addSpacer(10);
    addProperty(&m_count);
    addSpacer(5);
    addProperty(&m_ignitionOnTime);
    addProperty(&m_onTime);
    addProperty(&m_offTime);
    addSpacer(5);
    addProperty(&m_delay);
    addSpacer(5);
    addProperty(&m_input);
    addProperty(&m_inputA);
    addProperty(&m_inputB);

    for (ePropertyItem* fixedRow : {&m_fixedTestMode[0], &m_fixedTestMode[1], &m_fixedTestMode[2], &m_fixedRail[0],
                                    &m_fixedRail[1], &m_fixedRail[2], &m_lowSide, &m_highSide})
        enableProperty(fixedRow, false);
}

void eTestOutputsDialog::updateRows()
{
    const eOutputTestRows rows = m_session->rows();
    for (int category = 1; category < outputCategoryCount; ++category)
        showProperty(&m_output[category], rows.outputRow[category]);
    showProperty(&m_testMode, rows.testModeChoice);
    showProperty(&m_fixedTestMode[0], rows.testModeInjector);
    showProperty(&m_fixedTestMode[1], rows.testModeOnOff);
    showProperty(&m_fixedTestMode[2], rows.testModeIgnition);
    showProperty(&m_railChoice, rows.railChoice);
    for (size_t rail = 0; rail < m_fixedRail.size(); ++rail)
        showProperty(&m_fixedRail[rail], rows.fixedRail[rail]);
    showProperty(&m_lowSide, rows.lowSide);
    showProperty(&m_highSide, rows.highSide);
    showProperty(&m_count, rows.count);
    showProperty(&m_ignitionOnTime, rows.ignitionOnTime);
    showProperty(&m_onTime, rows.onTime);
    showProperty(&m_offTime, rows.offTime);
    showProperty(&m_delay, rows.delay);
    showProperty(&m_input, rows.input);
    showProperty(&m_inputA, rows.inputAB);
    showProperty(&m_inputB, rows.inputAB);

    if (m_count.label != rows.countLabel)
    {
        m_count.label = rows.countLabel;
        refreshProperty(&m_count);
    }
    setNote(rows.note);
    m_noteText->Show(!rows.testAllowed);
    enableOk(rows.testAllowed);
    growToContent();
}

// GTK wraps a label that has less room than its text, and reports less than that text needs. So the note is
// measured here, a tab as far as eight blanks.
void eTestOutputsDialog::setNote(const wxString& note)
{
    m_noteText->SetLabel(note);
    wxString measured = note;
    measured.Replace("\t", wxString(' ', 8));
    wxClientDC dc{m_noteText};
    dc.SetFont(m_noteText->GetFont());
    m_noteText->SetMinSize(dc.GetMultiLineTextExtent(measured));
}

// The dialog grows for a note or the progress line that does not fit, and never shrinks, so that it does not jump.
// It never grows past the screen's bottom.
void eTestOutputsDialog::growToContent()
{
    wxSize size = GetClientSize();
    size.IncTo(GetSizer()->GetMinSize());
    size.DecTo(getClientAreaLimit());
    size.IncTo(GetClientSize());
    if (size != GetClientSize())
        SetClientSize(size);
    Layout();
}

// The rows of a group of injectors and the progress line under them do not fit the screen with the designed spaces:
// the space above the rows and around the texts shrinks.
void eTestOutputsDialog::tightenForLowScreen()
{
    wxSizer* column = m_noteText->GetContainingSizer();
    if (wxSizerItem* top = column->GetItem(size_t{0}); top && top->IsSpacer())
        top->AssignSpacer(0, lowScreenTopSpace);
    m_noteBorder = lowScreenNoteBorder;
    for (wxWindow* text : {static_cast<wxWindow*>(m_noteText), static_cast<wxWindow*>(m_progressText)})
        column->GetItem(text)->SetBorder(m_noteBorder);
    fitDialogToContent(this, true, GetClientSize().x);
}

void eTestOutputsDialog::showProgress()
{
    const wxString& text = m_session->progressText();
    if (m_progressText->GetLabel() != text)
        m_progressText->SetLabel(text);
    if (m_progressText->IsShown() != !text.empty())
    {
        m_progressText->Show(!text.empty());
        growToContent();
    }
}

void eTestOutputsDialog::onPropertyChanged(ePropertyItem* item)
{
    const bool isInputRow = item == &m_input || item == &m_inputA || item == &m_inputB;
    if (!isInputRow)
        updateRows();
    m_session->valueChanged(isInputRow);
}

void eTestOutputsDialog::onOk()
{
    m_session->startTest();
}

// The user closes the tester: a connection that is found lost while its stop is awaited closes it as asked, without
// a second word of it.
void eTestOutputsDialog::onCancel()
{
    m_closing = true;
    if (theCommManager->isConnected())
        m_session->stopTest();
    eBaseEditorDialog::onCancel();
}

void eTestOutputsDialog::onTimerUpdate()
{
    if (m_closing || theCommManager->isConnected())
        return;
    m_closing = true;
    showMessageBox("Lost connection with the device. Outpt Tester will be closed.", wxOK | wxICON_WARNING);
    EndDialog(wxID_CANCEL);
}

void runOutputTester(wxWindow* parent)
{
    if (!theCommManager->isConnected())
    {
        showMessageBox("Not connected", wxOK | wxICON_WARNING);
        return;
    }
    const eAutoConnectPause pause{theCommManager->state()};
    eTestOutputsDialog dialog{parent};
    dialog.showModal();
}
