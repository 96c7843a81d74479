/*
 * Runs unit tests on a thread of their own while work on windows stays on the main thread. A
 * test's call becomes one pending request, which the main thread takes while idle or while it
 * holds a closing dialog, and the test waits for the answer. The expected message box travels with
 * the request, and a modal hook compares it with what appears. `startTest` installs the hook, the
 * event filter and the idle handler before the thread runs; the final exit request removes them
 * and shows the report.
 */
#include "Application/Tests/TestRunner.h"

#include "Application/QarnoFrame.h"
#include "Application/Tests/UnitTest.h"
#include "Common/Trace.h"
#include "Platform/Clock.h"
#include "Platform/Process.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/wx/ErrorWindow.h"
#include "UI/wx/MessageBox.h"

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <cstdlib>

namespace
{
// Must equal the style of the confirmation box raised by the restore command, because the hook
// compares styles exactly, apart from centring.
constexpr int restoreDefaultsStyle = wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION;
// The pause between two looks for a request while a closing dialog is held.
constexpr unsigned long holdSpinMs = 50;
const wxSize reportSize{1000, 800};

// Used for tracing only. Tasks without a name, such as `holdDialog`, give null and are carried out
// untraced.
const char* taskName(eTestTask task)
{
    switch (task)
    {
    case eTestTask::nop: return "NOP";
    case eTestTask::exit: return "EXIT";
    case eTestTask::customCommand: return "CUSTOM_COMMAND";
    case eTestTask::getProjectTreeWindow: return "GET_PROJECT_TREE_WINDOW";
    case eTestTask::getTopDialog: return "GET_TOP_DIALOG";
    case eTestTask::dismiss: return "DISMISS";
    case eTestTask::simulateChar: return "SIMULATE_CHAR";
    case eTestTask::clickButton: return "CLICK_BUTTON";
    case eTestTask::setChoiceSelection: return "SET_CHOICE_SELECTION";
    case eTestTask::checkHidden: return "CHECK_HIDDEN";
    case eTestTask::setSpinCtrlDouble: return "SET_SPIN_CTRL_DOUBLE";
    case eTestTask::setSpinCtrl: return "SET_SPIN_CTRL";
    case eTestTask::getListCtrlItem: return "GET_LIST_CTRL_ITEM";
    case eTestTask::setCheckBox: return "SET_CHECK_BOX";
    case eTestTask::setText: return "SET_TEXT";
    case eTestTask::getOpenMenu: return "GET_OPEN_MENU";
    default: return nullptr;
    }
}

// The requests that act on a window and have none given are refused.
bool needsWindow(eTestTask task)
{
    switch (task)
    {
    case eTestTask::customCommand:
    case eTestTask::holdDialog:
    case eTestTask::dismiss:
    case eTestTask::clickButton:
    case eTestTask::setChoiceSelection:
    case eTestTask::setSpinCtrlDouble:
    case eTestTask::setSpinCtrl:
    case eTestTask::getListCtrlItem:
    case eTestTask::setCheckBox:
    case eTestTask::setText: return true;
    default: return false;
    }
}

// Done only when taken by idle processing, not by a hold spin.
bool isIdleOnly(eTestTask task)
{
    switch (task)
    {
    case eTestTask::customCommand:
    case eTestTask::getProjectTreeWindow:
    case eTestTask::simulateChar:
    case eTestTask::clickButton:
    case eTestTask::setChoiceSelection:
    case eTestTask::setSpinCtrlDouble:
    case eTestTask::setSpinCtrl:
    case eTestTask::setCheckBox:
    case eTestTask::setText: return true;
    default: return false;
    }
}

// Answered before the action, which may open a modal dialog of its own.
bool answersFirst(eTestTask task)
{
    switch (task)
    {
    case eTestTask::exit:
    case eTestTask::customCommand:
    case eTestTask::clickButton:
    case eTestTask::setChoiceSelection:
    case eTestTask::setSpinCtrlDouble:
    case eTestTask::setSpinCtrl:
    case eTestTask::setCheckBox:
    case eTestTask::setText: return true;
    default: return false;
    }
}

// Picks the button that agrees to the least, in the order cancel, no, OK, yes, help. A box with OK
// and Cancel gives `wxID_CANCEL`, one with yes and no gives `wxID_NO`. Without any of these flags
// the result is `wxID_NONE`, which lets the box be shown.
int mostNegativeAnswer(long style)
{
    if (style & wxCANCEL)
        return wxID_CANCEL;
    if (style & wxNO)
        return wxID_NO;
    if (style & wxOK)
        return wxID_OK;
    if (style & wxYES)
        return wxID_YES;
    if (style & wxHELP)
        return wxID_HELP;
    return wxID_NONE;
}

std::unique_ptr<eTestRunner> runnerInstance;
} // namespace

void eMessageBoxExpectation::set(const wxString& text, int boxStyle, int boxAnswer)
{
    // A flag of its own tells an expected box with an empty message from no expectation.
    active = true;
    message = text;
    style = boxStyle;
    answer = boxAnswer;
}

void eMessageBoxExpectation::clear()
{
    *this = {};
}

// `fromIdle` is left alone here; the dispatcher sets it right after clearing.
void eTaskResult::clear()
{
    window = nullptr;
    flag = 0;
    text.clear();
}

// The toolkit calls this before showing a modal dialog. `wxID_NONE` lets the dialog appear, while
// another value becomes the result of `ShowModal` without anything being shown. Message boxes are
// answered here, and a test meets other dialogs through `getTopDialog`.
int eTestRunnerModalHook::Enter(wxDialog* dialog)
{
    debugTrace("eTestRunnerModalHook::Enter: %s\n", dialog->GetTitle());
    // The program's own boxes, and the toolkit's.
    long style = 0;
    wxString observed;
    if (auto* own = dynamic_cast<eMessageBox*>(dialog))
    {
        style = own->style();
        observed = own->text();
    }
    else if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
    {
        style = box->GetMessageDialogStyle();
        observed = box->GetMessage();
    }
    else
    {
        currentDialog = dialog;
        return wxID_NONE;
    }
    // Centring is dropped from the observed style, so an expectation must be given without it.
    const int observedStyle = int(style & ~long(wxCENTRE));
    // A match does not use the expectation up, so the same box raised twice by one request is
    // answered both times.
    if (expectation.active && expectation.message == observed && expectation.style == observedStyle)
        return expectation.answer;

    // Only the first difference is reported, the message before the style. The box still gets an
    // answer, so the run does not hang on it.
    if (!expectation.active)
        m_runner.logFailure("MessageBox not expected: " + observed);
    else if (expectation.message != observed)
        m_runner.logFailure("MessageBox message does not match. Expected: '" + expectation.message + "', observed: '" +
                            observed + "'");
    else
        m_runner.logFailure(wxString::Format("MessageBox style does not match. Expected: 0x%X, observed: 0x%X.",
                                             unsigned(expectation.style), unsigned(observedStyle)));
    return mostNegativeAnswer(style);
}

// Called when a modal dialog ends. For a held dialog it keeps the main thread here, serving
// requests, so that the test can still examine the closed dialog before its owner goes on.
void eTestRunnerModalHook::Exit(wxDialog* dialog)
{
    currentDialog = nullptr;
    // Only this dialog's own hold is released; a dialog that the test holds stays held when another one ends.
    if (!heldDialogs.empty() && heldDialogs.back() == dialog)
    {
        debugTrace("eTestRunnerModalHook::Exit: startingSpin: %s\n", dialog->GetTitle());
        // The spin ends with a DISMISS, or with the run.
        while (!m_runner.dispatchFromMainThread(dialog) && m_runner.isRunning())
            wxThread::Sleep(holdSpinMs);
        // Checked again because requests served during the spin can push or pop held dialogs.
        if (!heldDialogs.empty() && heldDialogs.back() == dialog)
            heldDialogs.pop_back();
    }
    // Drops entries that were not on top of the stack, so no pointer to this dialog stays behind.
    std::erase(heldDialogs, dialog);
    debugTrace("eTestRunnerModalHook::Exit: %s\n", dialog->GetTitle());
}

wxThread::ExitCode eTestRunnerThreadProxy::Entry()
{
    // The exit code is a pointer type, hence the cast by way of an integer of pointer size.
    return reinterpret_cast<ExitCode>(static_cast<intptr_t>(m_runner.runTests()));
}

int eTestRunnerMenuWatch::FilterEvent(wxEvent& event)
{
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU_OPEN || type == wxEVT_MENU_CLOSE)
    {
        // The cast holds because the toolkit sends these two types as menu events.
        wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
        if (type == wxEVT_MENU_OPEN)
            openMenu = menu;
        else if (menu == openMenu)
            openMenu = nullptr;
    }
    // The filter only watches; each event goes on to its normal handlers.
    return Event_Skip;
}

eTestRunner::eTestRunner() : m_keySimulator(std::make_unique<wxUIActionSimulator>()) {}

eTestRunner::~eTestRunner()
{
    // The thread works on this object's members, so it has to end before they are destroyed.
    if (m_thread)
        m_thread->Wait();
    // Still running means that `endTest` has not yet removed the filter.
    if (m_running)
        wxEvtHandler::RemoveFilter(&m_menuWatch);
    for (eTestGroup& group : m_groups)
        for (eTestGroupEntry& entry : group.entries)
            delete std::exchange(entry.test, nullptr);
}

// A call during a run is ignored.
void eTestRunner::startTest(const eTestGroup* groups, size_t count)
{
    if (m_running)
        return;
    debugTrace("E theTestRunner.startTest()\n");
    m_running = true;
    m_failureCount = 0;
    m_startTime = getPerfCounter();
    m_hook.Register();
    m_menuWatch.openMenu = nullptr;
    wxEvtHandler::AddFilter(&m_menuWatch);
    // The tests behind these entries belong to the runner from here on; `endTest` or the
    // destructor deletes them.
    m_groups.insert(m_groups.end(), groups, groups + count);
    wxTheApp->Bind(wxEVT_IDLE, &eTestRunner::onIdle, this);
    m_thread = std::make_unique<eTestRunnerThreadProxy>(*this);
    // Started last, because the thread's first request needs the groups and the idle handler in
    // place.
    m_thread->Run();
    debugTrace("L theTestRunner.startTest()\n");
}

void eTestRunner::onIdle(wxIdleEvent& event)
{
    // Skipping lets the program's other idle handlers run too.
    event.Skip();
    dispatchFromMainThread(nullptr);
}

// Runs on the test thread, so it reaches windows only through requests.
int eTestRunner::runTests()
{
    setThreadName("testRunner");
    // Every run starts from the default parameters.
    m_staged.set("You are about restoring all parameters to default values. Are you sure?", restoreDefaultsStyle,
                 wxID_YES);
    // The staged answer goes along with this request, and the confirmation box is answered with
    // yes.
    customCommand(theMainFrame.get(), command::restoreToDefaults);

    const bool onlyMode = hasOnlyEntries();
    unsigned skipped = 0;
    for (size_t g = 0; g < m_groups.size(); ++g)
    {
        debugTrace("testing '%s'\n", wxString(m_groups[g].name));
        for (const eTestGroupEntry& entry : m_groups[g].entries)
        {
            // An entry without a test marks the end of its group.
            if (!entry.test)
                break;
            // Once an entry is marked `only`, the unmarked ones are passed over. With none marked,
            // both sides are false and each test runs.
            if (entry.only != onlyMode)
                continue;
            // The first failure stops further tests, which are then just counted. If the third of
            // ten fails, seven are skipped, and the skipping is logged as one more failure.
            if (m_failureCount != 0)
                ++skipped;
            else
                performTest(*entry.test);
        }
    }
    if (skipped != 0)
        logFailure(wxString::Format("Skipped %u tests\n", skipped));
    // Comes last, because it makes the main thread take down the run and show the report.
    processPendingTask(eTestTask::exit);
    return 0;
}

bool eTestRunner::hasOnlyEntries() const
{
    for (const eTestGroup& group : m_groups)
        for (const eTestGroupEntry& entry : group.entries)
        {
            if (!entry.test)
                break;
            if (entry.only)
                return true;
        }
    return false;
}

// Must be called on the test thread: it blocks until the main thread answers, so a call from the
// main thread would wait for itself. The returned reference is to the shared result, which the
// next request clears, so callers read it at once.
const eTaskResult& eTestRunner::processPendingTask(eTestTask task, wxWindow* window, int int1, int int2, double real,
                                                   const wxString& text)
{
    debugTrace("slaveThread.processPendingTask: %i\n", int(task));
    m_taskLock.Wait();
    m_pending = {task, window, int1, int2, real, text, m_staged};
    m_taskLock.Post();
    // A quiet program sends no idle events, so the request could otherwise lie unnoticed.
    wxWakeUpIdle();
    m_taskDone.Wait();
    // An expectation is good for one request only.
    m_staged.clear();
    return m_result;
}

// Takes at most one request. True only for a dismiss served inside a hold spin, which ends that
// spin.
bool eTestRunner::dispatchFromMainThread(wxDialog* dialog)
{
    if (!m_running)
        return false;
    m_taskLock.Wait();
    // The request is copied and marked as taken under the lock, then carried out without it. An
    // action may open a dialog whose own event loop dispatches the next request and needs the
    // lock.
    const eRequest request = m_pending;
    m_pending.task = eTestTask::none;
    m_taskLock.Post();
    if (request.task == eTestTask::none)
        return false;
    if (const char* name = taskName(request.task))
        debugTrace("dispatchFromMainThread: %s\n", name);

    m_hook.expectation = request.expectation;
    m_result.clear();
    // Set before any answer is given. The setters return it, so false tells the test that a hold
    // spin took the request and left it undone.
    m_result.fromIdle = dialog == nullptr;
    // A click that opens a modal dialog would not return until the test had dealt with that
    // dialog, so the test is released first. These tasks put nothing into the result, which makes
    // the early answer complete.
    const bool answered = answersFirst(request.task);
    if (answered && request.task != eTestTask::exit)
        m_taskDone.Post();

    const bool dismissedHere = request.task == eTestTask::dismiss && dialog != nullptr && request.window != nullptr;
    if (request.task == eTestTask::exit)
    {
        // A dialog still held now would keep its spin going after the run.
        if (dialog)
            logFailure("dialog still held at the end of the run: " + dialog->GetTitle());
        // Answered before the report, because `endTest` waits for the thread to finish and the
        // thread is waiting for this answer.
        m_taskDone.Post();
        showTestResults();
    }
    else if (needsWindow(request.task) && !request.window)
        logFailure(wxString::Format("request %i without a window", int(request.task)));
    else if (!(isIdleOnly(request.task) && dialog))
        execute(request, dialog);

    // The other tasks are answered only now, when their results are filled in.
    if (!answered)
        m_taskDone.Post();
    return dismissedHere;
}

// `dialog` is the one held in a spin, or null when called from idle. Tasks that look for a certain
// control class do nothing when the window is of another class.
void eTestRunner::execute(const eRequest& request, wxDialog* dialog)
{
    wxWindow* window = request.window;
    switch (request.task)
    {
    case eTestTask::customCommand:
    {
        wxCommandEvent event(wxEVT_MENU, request.int1);
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        break;
    }
    case eTestTask::getProjectTreeWindow:
    {
        eContainerPane* pane = theChildrenManager->findPaneByType(paneType::projectTree);
        // The pane is opened through its menu command when it is not there yet, and then looked
        // for again.
        if (!pane && theMainFrame)
        {
            wxCommandEvent event(wxEVT_MENU, command::projectTree);
            theMainFrame->GetEventHandler()->ProcessEvent(event);
            pane = theChildrenManager->findPaneByType(paneType::projectTree);
        }
        m_result.window = dynamic_cast<eProjectTreeWindow*>(pane);
        break;
    }
    case eTestTask::getTopDialog: m_result.window = m_hook.currentDialog; break;
    case eTestTask::holdDialog:
        // The hold takes effect when the dialog ends and the hook's `Exit` finds it on top.
        if (auto* held = dynamic_cast<wxDialog*>(window))
            m_hook.heldDialogs.push_back(held);
        break;
    case eTestTask::dismiss:
    {
        auto* target = dynamic_cast<wxDialog*>(window);
        // Served from idle, the dialog has not been caught by its hold, so it is closed here and
        // that counts as a failure.
        if (target && !dialog)
        {
            // The hold is dropped before the dialog ends, or `Exit` would spin for a second
            // dismiss.
            if (!m_hook.heldDialogs.empty() && m_hook.heldDialogs.back() == target)
                m_hook.heldDialogs.pop_back();
            logFailure("dialog-closed-by-dismiss");
            target->EndModal(request.int1);
        }
        m_result.window = window;
        m_result.flag = target && !target->IsShown() ? 1 : 0;
        break;
    }
    case eTestTask::simulateChar: m_keySimulator->Char(request.int1, request.int2); break;
    case eTestTask::clickButton:
    {
        wxCommandEvent event(wxEVT_BUTTON, window->GetId());
        event.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(event);
        break;
    }
    case eTestTask::setChoiceSelection:
        // `SetSelection` sends no event, so the program's handlers do not run.
        if (auto* choice = dynamic_cast<wxChoice*>(window))
            choice->SetSelection(request.int1);
        break;
    case eTestTask::checkHidden:
        m_result.window = window;
        // In a hold spin the flag stays 0, which `checkHidden` reports as not hidden.
        if (!dialog)
            m_result.flag = window && !window->IsShown() ? 1 : 0;
        break;
    case eTestTask::setSpinCtrlDouble:
        if (auto* spin = dynamic_cast<wxSpinCtrlDouble*>(window))
            spin->SetValue(request.real);
        break;
    case eTestTask::setSpinCtrl:
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(window))
            spin->SetValue(request.int1);
        break;
    case eTestTask::getListCtrlItem:
        if (auto* list = dynamic_cast<wxListCtrl*>(window))
            m_result.text = list->GetItemText(request.int1, request.int2);
        m_result.window = window;
        break;
    case eTestTask::setCheckBox:
        if (auto* box = dynamic_cast<wxCheckBox*>(window))
        {
            // `SetValue` sends no event for a check box, so one is sent by hand to reach the
            // program's handler.
            box->SetValue(request.int1 != 0);
            wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
            event.SetEventObject(box);
            box->GetEventHandler()->ProcessEvent(event);
        }
        break;
    case eTestTask::setText:
        if (auto* text = dynamic_cast<wxTextCtrl*>(window))
            text->SetValue(request.text);
        break;
    case eTestTask::getOpenMenu:
        // Gives one label per line without separators, and an empty text when no menu is open.
        if (const wxMenu* menu = m_menuWatch.openMenu)
            for (const wxMenuItem* item : menu->GetMenuItems())
                if (!item->IsSeparator())
                    m_result.text += item->GetItemLabelText() + "\n";
        break;
    default: break;
    }
}

void eTestRunner::endTest()
{
    debugTrace("E theTestRunner.endTest()\n");
    if (m_thread)
    {
        // Events are still handled while the thread runs out, which keeps the window alive during
        // the wait.
        while (m_thread->IsRunning())
        {
            wxTheApp->Yield(true);
            wxThread::Sleep(1);
        }
        m_thread->Wait();
        m_thread.reset();
    }
    // Removed before the report window opens, so that window is not taken for a dialog under test.
    m_hook.Unregister();
    wxEvtHandler::RemoveFilter(&m_menuWatch);
    wxTheApp->Unbind(wxEVT_IDLE, &eTestRunner::onIdle, this);
    for (eTestGroup& group : m_groups)
    {
        debugTrace("testing '%s'\n", wxString(group.name));
        for (eTestGroupEntry& entry : group.entries)
        {
            if (!entry.test)
                break;
            delete std::exchange(entry.test, nullptr);
        }
    }
    m_groups.clear();
    log(wxString::Format("\ntotalTime: %.2f seconds\n", getElapsedSeconds(m_startTime)));
    if (m_failureCount == 0)
    {
        log("");
        log("   OKAY");
        log("");
    }
    else
    {
        log("");
        log(wxString::Format("%u %s", m_failureCount, m_failureCount == 1 ? "ERROR" : "ERRORS"));
        log("");
    }
    // Cleared after the teardown; from here hold spins end and a new run may start.
    m_running = false;
    debugTrace("L theTestRunner.endTest()\n");
}

void eTestRunner::showTestResults()
{
    endTest();
    m_logLock.Wait();
    // Kept for `takeLastReport`, since the working report is emptied once the window closes.
    m_lastReport = m_report;
    m_logLock.Post();
    {
        eErrorWindow window(theMainFrame.get(), "eTestExplorer", reportSize);
        window.Centre();
        window.setText(m_lastReport);
        window.ShowModal();
    }
    m_logLock.Wait();
    m_report.clear();
    m_failureCount = 0;
    m_indent = 0;
    m_logLock.Post();
}

wxString eTestRunner::takeLastReport()
{
    // Hands the report over and leaves an empty one, so a second call gets nothing.
    return std::exchange(m_lastReport, {});
}

void eTestRunner::nop()
{
    // A bare round trip: it returns when the main thread has next taken a request.
    processPendingTask(eTestTask::nop);
}

void eTestRunner::customCommand(wxWindow* window, int commandId)
{
    processPendingTask(eTestTask::customCommand, window, commandId);
}

eProjectTreeWindow* eTestRunner::getProjectTreeWindow()
{
    return dynamic_cast<eProjectTreeWindow*>(processPendingTask(eTestTask::getProjectTreeWindow).window);
}

wxDialog* eTestRunner::getTopDialog()
{
    return dynamic_cast<wxDialog*>(processPendingTask(eTestTask::getTopDialog).window);
}

void eTestRunner::holdDialog(wxDialog* dialog)
{
    processPendingTask(eTestTask::holdDialog, dialog);
}

bool eTestRunner::dismiss(wxDialog* dialog, int returnCode)
{
    // True when the dialog had closed by itself and was held; false when the request came from
    // idle.
    return !processPendingTask(eTestTask::dismiss, dialog, returnCode).fromIdle;
}

void eTestRunner::simulateChar(int keyCode, int modifiers)
{
    processPendingTask(eTestTask::simulateChar, nullptr, keyCode, modifiers);
}

void eTestRunner::clickButton(wxWindow* button)
{
    processPendingTask(eTestTask::clickButton, button);
}

void eTestRunner::setChoiceSelection(wxWindow* choice, int index)
{
    processPendingTask(eTestTask::setChoiceSelection, choice, index);
}

bool eTestRunner::checkHidden(wxWindow* window)
{
    const bool hidden = processPendingTask(eTestTask::checkHidden, window).flag != 0;
    if (!hidden)
        logFailure("control is not hidden");
    return hidden;
}

bool eTestRunner::setSpinCtrlDouble(wxWindow* control, double value)
{
    return processPendingTask(eTestTask::setSpinCtrlDouble, control, 0, 0, value).fromIdle;
}

bool eTestRunner::setSpinCtrl(wxWindow* control, int value)
{
    return processPendingTask(eTestTask::setSpinCtrl, control, value).fromIdle;
}

wxString eTestRunner::getListCtrlItemText(wxWindow* list, int item, int column)
{
    return processPendingTask(eTestTask::getListCtrlItem, list, item, column).text;
}

int eTestRunner::getListCtrlItemInt(wxWindow* list, int item, int column)
{
    // Text without a leading number gives 0, and "12 ms" gives 12.
    return std::atoi(getListCtrlItemText(list, item, column).mb_str());
}

double eTestRunner::getListCtrlItemDouble(wxWindow* list, int item, int column)
{
    return std::atof(getListCtrlItemText(list, item, column).mb_str());
}

bool eTestRunner::setCheckBox(wxWindow* checkBox, bool value)
{
    return processPendingTask(eTestTask::setCheckBox, checkBox, value ? 1 : 0).fromIdle;
}

bool eTestRunner::setText(wxWindow* textControl, const wxString& text)
{
    return processPendingTask(eTestTask::setText, textControl, 0, 0, 0, text).fromIdle;
}

wxString eTestRunner::getOpenMenuItems()
{
    return processPendingTask(eTestTask::getOpenMenu).text;
}

void eTestRunner::log(const wxString& text)
{
    // Both threads write to the report, so the text, the indent and the failure count change under
    // this lock.
    m_logLock.Wait();
    m_report << wxString(' ', size_t(m_indent)) << text << "\n";
    m_logLock.Post();
}

void eTestRunner::logFailure(const wxString& text)
{
    m_logLock.Wait();
    m_report << wxString(' ', size_t(m_indent)) << "FAILED: " << text << "\n";
    ++m_failureCount;
    m_logLock.Post();
}

int eTestRunner::addIndent(int delta)
{
    m_logLock.Wait();
    // The indent stops at 0: from 1, a change of -3 gives 0.
    m_indent = std::max(0, m_indent + delta);
    const int indent = m_indent;
    m_logLock.Post();
    return indent;
}

// Call this right before the request that raises the box; the next request takes the expectation
// along, whatever it is.
void eTestRunner::expectMessageBox(const wxString& message, int style, int answer)
{
    m_staged.set(message, style, answer);
}

void eTestRunner::performTest(eUnitTest& test)
{
    log("performTest: " + test.name());
    // Lines logged by the test stand one space further in than its name.
    addIndent(1);
    test.run(*this);
    addIndent(-1);
}

eTestRunner& theTestRunner()
{
    // Made on first use, and made anew if asked for after `releaseTestRunner`.
    if (!runnerInstance)
        runnerInstance = std::make_unique<eTestRunner>();
    return *runnerInstance;
}

void releaseTestRunner()
{
    runnerInstance.reset();
}
