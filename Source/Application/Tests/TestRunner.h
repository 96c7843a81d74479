// Drives the program's own windows from a thread of its own, as a user would, and collects a report. The test thread
// posts one request at a time; the GUI thread carries it out from idle processing, or from the spin that holds a
// dialog while it ends, and answers.
#pragma once

#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/string.h>
#include <wx/thread.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

class eProjectTreeWindow;
class eTestRunner;
class eUnitTest;
class wxDialog;
class wxIdleEvent;
class wxMenu;
class wxUIActionSimulator;
class wxWindow;

struct eMessageBoxExpectation
{
    bool active = false;
    wxString message;
    int style = 0;
    int answer = 0;

    void set(const wxString& text, int boxStyle, int boxAnswer);
    void clear();
};

struct eTaskResult
{
    wxWindow* window = nullptr;
    int flag = 0;
    wxString text;
    bool fromIdle = false;

    void clear();
};

struct eTestGroupEntry
{
    bool only = false;
    eUnitTest* test = nullptr;
};

struct eTestGroup
{
    static constexpr size_t capacity = 32;
    std::string name;
    std::array<eTestGroupEntry, capacity> entries{};
};

enum class eTestTask
{
    none = 0,
    nop = 1,
    exit = 2,
    customCommand = 3,
    getProjectTreeWindow = 4,
    getTopDialog = 5,
    holdDialog = 6,
    dismiss = 7,
    simulateChar = 8,
    clickButton = 9,
    setChoiceSelection = 10,
    checkHidden = 11,
    setSpinCtrlDouble = 12,
    setSpinCtrl = 13,
    getListCtrlItem = 14,
    setCheckBox = 15,
    setText = 16,
    getOpenMenu = 17
};

// Answers the message boxes that a test expects, and holds the dialogs that a test wants to see end.
class eTestRunnerModalHook : public wxModalDialogHook
{
public:
    explicit eTestRunnerModalHook(eTestRunner& runner) : m_runner(runner) {}

    eMessageBoxExpectation expectation;
    wxDialog* currentDialog = nullptr;
    std::vector<wxDialog*> heldDialogs;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    eTestRunner& m_runner;
};

// Knows the pop-up menu that is open, for the tests that look at one: a menu runs no dialog for the hook to see.
class eTestRunnerMenuWatch : public wxEventFilter
{
public:
    int FilterEvent(wxEvent& event) override;

    wxMenu* openMenu = nullptr;
};

class eTestRunnerThreadProxy : public wxThread
{
public:
    explicit eTestRunnerThreadProxy(eTestRunner& runner) : wxThread(wxTHREAD_JOINABLE), m_runner(runner) {}

protected:
    ExitCode Entry() override;

private:
    eTestRunner& m_runner;
};

class eTestRunner
{
public:
    eTestRunner();
    ~eTestRunner();
    eTestRunner(const eTestRunner&) = delete;
    eTestRunner& operator=(const eTestRunner&) = delete;

    // GUI thread. The runner owns the groups' tests from here on. Nothing happens while a run is under way.
    void startTest(const eTestGroup* groups, size_t count);
    bool isRunning() const { return m_running; }
    // Takes and carries out the pending request. True only for a DISMISS taken by a hold spin.
    bool dispatchFromMainThread(wxDialog* dialog);

    // Test thread: each returns when the GUI thread has taken the request.
    void nop();
    void customCommand(wxWindow* window, int commandId);
    eProjectTreeWindow* getProjectTreeWindow();
    wxDialog* getTopDialog();
    void holdDialog(wxDialog* dialog);
    bool dismiss(wxDialog* dialog, int returnCode);
    void simulateChar(int keyCode, int modifiers);
    void clickButton(wxWindow* button);
    void setChoiceSelection(wxWindow* choice, int index);
    bool checkHidden(wxWindow* window);
    bool setSpinCtrlDouble(wxWindow* control, double value);
    bool setSpinCtrl(wxWindow* control, int value);
    wxString getListCtrlItemText(wxWindow* list, int item, int column);
    int getListCtrlItemInt(wxWindow* list, int item, int column);
    double getListCtrlItemDouble(wxWindow* list, int item, int column);
    bool setCheckBox(wxWindow* checkBox, bool value);
    bool setText(wxWindow* textControl, const wxString& text);
    // The items of the pop-up menu open now, without their mnemonics, one a line; empty when none is open.
    wxString getOpenMenuItems();

    // Either thread.
    void log(const wxString& text);
    void logFailure(const wxString& text);
    int addIndent(int delta);
    // For the next request only.
    void expectMessageBox(const wxString& message, int style, int answer);
    void performTest(eUnitTest& test);
    bool hasOnlyEntries() const;

    // The body of the test thread.
    int runTests();

    // What the report window shows at the end; a test may look at it instead.
    wxString takeLastReport();

private:
    friend class eTestRunnerModalHook;

    struct eRequest
    {
        eTestTask task = eTestTask::none;
        wxWindow* window = nullptr;
        int int1 = 0;
        int int2 = 0;
        double real = 0;
        wxString text;
        eMessageBoxExpectation expectation;
    };

    const eTaskResult& processPendingTask(eTestTask task, wxWindow* window = nullptr, int int1 = 0, int int2 = 0,
                                          double real = 0, const wxString& text = {});
    void execute(const eRequest& request, wxDialog* dialog);
    void endTest();
    void showTestResults();
    void onIdle(wxIdleEvent& event);

    bool m_running = false;
    unsigned m_failureCount = 0;
    wxSemaphore m_taskLock{1, 1};
    eRequest m_pending;
    wxSemaphore m_taskDone{0, 1};
    eTaskResult m_result;
    wxSemaphore m_logLock{1, 1};
    wxString m_report;
    wxString m_lastReport;
    int m_indent = 0;
    uint64_t m_startTime = 0;
    eMessageBoxExpectation m_staged;
    std::unique_ptr<wxUIActionSimulator> m_keySimulator;
    eTestRunnerModalHook m_hook{*this};
    eTestRunnerMenuWatch m_menuWatch;
    std::unique_ptr<eTestRunnerThreadProxy> m_thread;
    std::vector<eTestGroup> m_groups;
};

// Built on first use: the key simulator needs a display. Destroyed by releaseTestRunner().
eTestRunner& theTestRunner();
void releaseTestRunner();
