/*
 * Runs the program's own test runner inside the real application and checks the report that it
 * leaves. Each test hands groups of unit tests to run(), which answers the restore question,
 * starts the runner and processes events until it has stopped and its report box was closed
 * unseen. The groups are either the built-in ones or made of eStepTest, whose steps are lambdas
 * that drive the runner. The steps open windows through the commands of m_target, a frame that the
 * fixture makes anew for each test, and the text of the report then shows what the runner made of
 * them.
 */
#include "Application/Tests/TestRunner.h"
#include "Application/Tests/UnitTest.h"

#include "Support/Windows/ApplicationTest.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/wx/MessageBox.h"

#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/sizer.h>

#include <cmath>

using testing::HasSubstr;
using testing::Not;

namespace
{

// Both ids lie above wxID_HIGHEST, so they cannot meet a stock id of wxWidgets.
constexpr int showSurpriseId = wxID_HIGHEST + 501;
constexpr int showDialogId = wxID_HIGHEST + 502;

// Closes the runner's report without showing it.
class eReportCloser : public wxModalDialogHook
{
public:
    eReportCloser() { Register(); }
    ~eReportCloser() override { Unregister(); }
    int reports = 0;

private:
    int Enter(wxDialog* dialog) override
    {
        // wxID_NONE lets a dialog open as usual, so the dialogs that the tests are about are not
        // touched.
        if (dialog->GetTitle() != "eTestExplorer")
            return wxID_NONE;
        ++reports;
        // Another value than wxID_NONE becomes the result of ShowModal() at once, and the dialog
        // is not shown.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// Counts the pop-up menus that open and close while it lives.
class eMenuCounter : public wxEventFilter
{
public:
    eMenuCounter() { wxEvtHandler::AddFilter(this); }
    // wxWidgets keeps the bare pointer, so the filter has to be taken out before the object is
    // gone.
    ~eMenuCounter() override { wxEvtHandler::RemoveFilter(this); }
    int opened = 0;
    int closed = 0;

private:
    int FilterEvent(wxEvent& event) override
    {
        opened += event.GetEventType() == wxEVT_MENU_OPEN;
        closed += event.GetEventType() == wxEVT_MENU_CLOSE;
        // Counting must not change what happens: the event goes on to its handlers.
        return Event_Skip;
    }
};

// Takes the project tree's command that opens its add menu, so that no menu opens.
class eAddMenuBlocker : public wxEvtHandler
{
public:
    eAddMenuBlocker()
    {
        // The empty handler does not skip the event, so the command ends here and never reaches
        // the tree.
        Bind(
            wxEVT_MENU, [](wxCommandEvent&) {}, eProjectTreeWindow::addMenuId);
    }
};

// A test made of a function of the runner.
class eStepTest : public eUnitTest
{
public:
    // The steps get the test itself and the runner, so that a lambda can both check and send
    // requests.
    eStepTest(const char* name, std::function<void(eUnitTest&, eTestRunner&)> steps)
        : m_name(name), m_steps(std::move(steps))
    {
    }
    void run(eTestRunner& runner) override
    {
        eUnitTest::run(runner);
        m_steps(*this, runner);
    }
    wxString name() const override { return m_name; }

    using eUnitTest::expectEqual;
    using eUnitTest::expectInRange;
    using eUnitTest::waitIdle;

private:
    wxString m_name;
    std::function<void(eUnitTest&, eTestRunner&)> m_steps;
};

// A dialog that ends is no longer the top one once its hold spin has begun.
void waitForTheSpin(eTestRunner& runner, wxDialog* dialog)
{
    // Call this only once the dialog has been told to end, since the loop has no limit of its own.
    // Each nop() is one more request to the runner.
    while (runner.getTopDialog() == dialog)
        runner.nop();
}

class TestRunner : public eApplicationTest
{
protected:
    void SetUp() override
    {
        // The base class comes first, as the main frame is the parent of the windows made here.
        eApplicationTest::SetUp();
        // A window whose menu commands open a box and a dialog that no test expects to see.
        m_target = new wxFrame(theMainFrame.get(), wxID_ANY, "target");
        m_target->Bind(
            wxEVT_MENU, [](wxCommandEvent&) { eMessageBox(nullptr, {"Surprise"}).ShowModal(); }, showSurpriseId);
        m_target->Bind(
            wxEVT_MENU,
            [this](wxCommandEvent&) {
                // The dialog lives on the stack of this handler, which stays in ShowModal() until
                // the dialog ends. A test can therefore tell from m_held whether the handler is
                // still inside, and may use m_cancel only while m_held is set.
                wxDialog dialog(theMainFrame.get(), wxID_ANY, "held");
                m_cancel = new wxButton(&dialog, wxID_CANCEL, "Cancel");
                auto* sizer = new wxBoxSizer(wxVERTICAL);
                sizer->Add(m_cancel, 0, wxALL, 20);
                dialog.SetSizerAndFit(sizer);
                m_held = &dialog;
                dialog.ShowModal();
                m_held = nullptr;
            },
            showDialogId);
    }

    void TearDown() override
    {
        // The runner is released while the application of the base class still stands.
        releaseTestRunner();
        eApplicationTest::TearDown();
    }

    // Runs the groups, answering the restore question as a user would, and returns the report.
    std::string run(std::vector<eTestGroup> groups)
    {
        // The answer has to be queued before the start, because the question comes up during the
        // run.
        prompter.answers.push_back(wxYES);
        eReportCloser closer;
        // The runner gets a pointer into `groups`, which this function keeps alive while it waits
        // below.
        theTestRunner().startTest(groups.data(), groups.size());
        // Waits for both the end of the run and the closed report, so that the report taken next
        // is that of this run.
        EXPECT_TRUE(processEventsUntil([&] { return !theTestRunner().isRunning() && closer.reports == 1; }));
        return theTestRunner().takeLastReport().utf8_string();
    }

    static eTestGroup group(const char* name, std::vector<eUnitTest*> tests)
    {
        eTestGroup made;
        made.name = name;
        for (size_t i = 0; i < tests.size(); ++i)
            made.entries[i].test = tests[i];
        return made;
    }

    wxFrame* m_target = nullptr;
    wxDialog* m_held = nullptr;
    wxButton* m_cancel = nullptr;
};

TEST_F(TestRunner, TheBuiltInTestsPassAndTheProgramGoesOn)
{
    // Made before the run, as it counts only what happens while it lives.
    eMenuCounter menus;
    std::string report = run(builtInTestGroups());
    // The add menu was opened and closed again.
    EXPECT_EQ(menus.opened, 1);
    EXPECT_EQ(menus.closed, 1);
    EXPECT_THAT(report, HasSubstr("performTest: UTTestAddMenu\n"));
    EXPECT_THAT(report, HasSubstr("performTest: UTNumberEditorDialog\n"));
    EXPECT_THAT(report, HasSubstr("performTest: UTFunctionEditorDialog\n"));
    EXPECT_THAT(report, HasSubstr("\n\n   OKAY\n\n"));
    EXPECT_THAT(report, Not(HasSubstr("FAILED")));
    EXPECT_THAT(prompter.takeMessages(),
                testing::ElementsAre("You are about restoring all parameters to default values. Are you sure?"));
    // After the run the device and the project hold the same values again.
    EXPECT_TRUE(deviceHoldsImage());

    // A second run finds the runner ready again.
    report = run(builtInTestGroups());
    EXPECT_THAT(report, HasSubstr("   OKAY"));
}

TEST_F(TestRunner, AnAddMenuThatDoesNotOpenFailsItsTest)
{
    // Opens the project tree before the run, so that there is a window to put the blocker on.
    wxCommandEvent show(wxEVT_MENU, command::projectTree);
    theMainFrame->GetEventHandler()->ProcessEvent(show);
    wxWindow* tree = theChildrenManager->findPaneByType(paneType::projectTree);
    ASSERT_NE(tree, nullptr);
    eAddMenuBlocker blocker;
    // A pushed handler sees events before the window does, which is how the blocker gets the
    // command first.
    tree->PushEventHandler(&blocker);
    std::vector<eTestGroup> groups = builtInTestGroups();
    // Only the first group is run, so the tests of the others are deleted here. The exchange
    // leaves a null in the entry instead of a pointer to a deleted test.
    for (size_t i = 1; i < groups.size(); ++i)
        delete std::exchange(groups[i].entries[0].test, nullptr);
    groups.resize(1);
    const std::string report = run(groups);
    // The blocker is a local object: it must be off the window before it goes out of scope, and
    // PopEventHandler() does not delete it unless asked to.
    tree->PopEventHandler();
    EXPECT_THAT(report, HasSubstr("performTest: UTTestAddMenu\n FAILED: the add menu did not open\n"));
    EXPECT_THAT(report, HasSubstr("\n1 ERROR\n"));
}

TEST_F(TestRunner, AnUnexpectedBoxFailsTheTestAndTheRestAreSkipped)
{
    const auto surprise = [this](eUnitTest&, eTestRunner& runner) {
        runner.customCommand(m_target, showSurpriseId);
        runner.nop();
    };
    const auto nothing = [](eUnitTest&, eTestRunner&) {};
    const std::string report =
        run({group("first", {new eStepTest("surprised", surprise)}),
             group("second", {new eStepTest("later", nothing), new eStepTest("last", nothing)})});
    EXPECT_THAT(report, HasSubstr("performTest: surprised\n FAILED: MessageBox not expected: Surprise\n"));
    EXPECT_THAT(report, Not(HasSubstr("performTest: later")));
    EXPECT_THAT(report, HasSubstr("FAILED: Skipped 2 tests\n\n"));
    // One error is the box and the other the skip line, which counts once although it stands for
    // two tests.
    EXPECT_THAT(report, HasSubstr("\n2 ERRORS\n"));
}

TEST_F(TestRunner, AnExpectedBoxIsAnsweredForOneRequestOnly)
{
    const auto steps = [this](eUnitTest&, eTestRunner& runner) {
        // The expectation is used up by the first box. The second command opens the same box
        // again, and that one is the single error in the report.
        runner.expectMessageBox("Surprise", wxOK, wxID_OK);
        runner.customCommand(m_target, showSurpriseId);
        runner.nop();
        runner.customCommand(m_target, showSurpriseId);
        runner.nop();
    };
    const std::string report = run({group("boxes", {new eStepTest("boxes", steps)})});
    EXPECT_THAT(report, HasSubstr("FAILED: MessageBox not expected: Surprise\n"));
    EXPECT_THAT(report, HasSubstr("\n1 ERROR\n"));
}

TEST_F(TestRunner, ChecksReportWhatDiffersAndANumberThatIsNoneIsOutOfRange)
{
    const auto steps = [](eUnitTest& test, eTestRunner&) {
        // The cast holds because eStepTest::run() passes itself, and only eStepTest makes these
        // checks public.
        auto& checks = static_cast<eStepTest&>(test);
        checks.expectInRange(1, 1, 2, "at the minimum");
        checks.expectInRange(2, 1, 2, "at the maximum");
        // Both limits belong to the range, so 1 and 2 pass above. A NaN compares as neither below
        // nor above a limit, yet it has to fail.
        checks.expectInRange(std::nan(""), 1, 2, "not a number");
        checks.expectEqual(wxString("Abc"), wxString("abc"), "case");
        checks.expectEqual(3, 4, "count");
    };
    const std::string report = run({group("checks", {new eStepTest("checks", steps)})});
    // This piece of text is common to "at the minimum" and "at the maximum", so one check covers
    // both.
    EXPECT_THAT(report, Not(HasSubstr("at the m")));
    EXPECT_THAT(report, HasSubstr("FAILED: not a number (observed: nan, expected: [1.000..2.000].\n"));
    EXPECT_THAT(report, HasSubstr("FAILED: case (observed: 'Abc', expected: 'abc'.\n"));
    EXPECT_THAT(report, HasSubstr("FAILED: count (observed: 3, expected: 4.\n"));
    EXPECT_THAT(report, HasSubstr("\n3 ERRORS\n"));
}

TEST_F(TestRunner, AHeldDialogIsDismissedInItsSpin)
{
    const auto steps = [this](eUnitTest& test, eTestRunner& runner) {
        runner.customCommand(m_target, showDialogId);
        static_cast<eStepTest&>(test).waitIdle(3);
        wxDialog* dialog = runner.getTopDialog();
        static_cast<eStepTest&>(test).expectEqual(dialog != nullptr, 1, "the dialog is open");
        // Without a dialog the rest would work on null pointers; the check above has already put
        // the failure into the report.
        if (!dialog)
            return;
        // The hold has to be asked for before the click that ends the dialog, or there would be no
        // spin to wait for.
        runner.holdDialog(dialog);
        runner.clickButton(m_cancel);
        waitForTheSpin(runner, dialog);
        // Taken by the spin: answered, not applied.
        static_cast<eStepTest&>(test).expectEqual(runner.setText(m_cancel, "x"), 0, "applied in the spin");
        static_cast<eStepTest&>(test).expectEqual(runner.dismiss(dialog, wxID_CANCEL), 1, "dismissed in the spin");
        runner.nop();
    };
    const std::string report = run({group("held", {new eStepTest("held", steps)})});
    EXPECT_THAT(report, HasSubstr("   OKAY"));
    // Null shows that ShowModal() has returned in the handler, so the dialog is really gone.
    EXPECT_EQ(m_held, nullptr);
}

TEST_F(TestRunner, ADialogStillHeldAtTheEndIsAFailureAndTheProgramGoesOn)
{
    const auto steps = [this](eUnitTest& test, eTestRunner& runner) {
        runner.customCommand(m_target, showDialogId);
        static_cast<eStepTest&>(test).waitIdle(3);
        wxDialog* dialog = runner.getTopDialog();
        if (!dialog)
            return;
        // As in the test before, but the steps never dismiss the dialog, which leaves that to the
        // end of the run.
        runner.holdDialog(dialog);
        runner.clickButton(m_cancel);
        waitForTheSpin(runner, dialog);
        // A request without a window is refused, not carried out.
        runner.clickButton(nullptr);
    };
    const std::string report = run({group("held", {new eStepTest("left held", steps)})});
    EXPECT_THAT(report, HasSubstr("FAILED: request 9 without a window\n"));
    EXPECT_THAT(report, HasSubstr("FAILED: dialog still held at the end of the run: held\n"));
    EXPECT_FALSE(theTestRunner().isRunning());
    // The handler that shows the dialog writes to this fixture when it returns, so the test waits
    // for that before the fixture is taken down.
    EXPECT_TRUE(processEventsUntil([&] { return m_held == nullptr; }));
}

} // namespace
