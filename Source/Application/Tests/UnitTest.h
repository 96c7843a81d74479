// A test that the test runner runs on its thread: its steps are requests to the GUI thread and checks that go into
// the runner's report.
#pragma once

#include "Application/Tests/TestRunner.h"

class eUnitTest
{
public:
    virtual ~eUnitTest() = default;

    // The base keeps the runner; a test adds its steps.
    virtual void run(eTestRunner& runner) { m_runner = &runner; }
    virtual wxString name() const { return "???"; }

protected:
    eTestRunner& runner() const { return *m_runner; }

    void clickButton(wxWindow* button) { m_runner->clickButton(button); }
    void customCommand(wxWindow* window, int commandId) { m_runner->customCommand(window, commandId); }
    bool dismiss(wxDialog* dialog, int returnCode) { return m_runner->dismiss(dialog, returnCode); }
    bool checkHidden(wxWindow* window) { return m_runner->checkHidden(window); }
    double getListCtrlItemDouble(wxWindow* list, int item, int column)
    {
        return m_runner->getListCtrlItemDouble(list, item, column);
    }
    int getListCtrlItemInt(wxWindow* list, int item, int column)
    {
        return m_runner->getListCtrlItemInt(list, item, column);
    }
    wxString getListCtrlItemText(wxWindow* list, int item, int column)
    {
        return m_runner->getListCtrlItemText(list, item, column);
    }
    eProjectTreeWindow* getProjectTreeWindow() { return m_runner->getProjectTreeWindow(); }
    bool setCheckBox(wxWindow* checkBox, bool value) { return m_runner->setCheckBox(checkBox, value); }
    void setChoiceSelection(wxWindow* choice, int index) { m_runner->setChoiceSelection(choice, index); }
    bool setSpinCtrl(wxWindow* control, int value) { return m_runner->setSpinCtrl(control, value); }
    bool setSpinCtrlDouble(wxWindow* control, double value) { return m_runner->setSpinCtrlDouble(control, value); }
    bool setText(wxWindow* control, const wxString& text) { return m_runner->setText(control, text); }
    void simulateChar(int keyCode, int modifiers) { m_runner->simulateChar(keyCode, modifiers); }
    void log(const wxString& text) { m_runner->log(text); }
    void logFailure(const wxString& text) { m_runner->logFailure(text); }
    void expectMessageBox(const wxString& message, int style, int answer)
    {
        m_runner->expectMessageBox(message, style, answer);
    }

    void beginSection(const wxString& title);
    void endSection();
    // Each NOP returns once the GUI thread has finished what the requests before it started.
    void waitIdle(int count);
    void sleep(int milliseconds);

    // A value that is not a number is outside every range.
    void expectInRange(double observed, double minimum, double maximum, const wxString& description);
    void expectEqual(int observed, int expected, const wxString& description);
    void expectEqual(const wxString& observed, const wxString& expected, const wxString& description);

private:
    eTestRunner* m_runner = nullptr;
};

// The groups of the built-in tests, and the command "Run Unit Tests..." that runs them; nothing while a run is on.
std::vector<eTestGroup> builtInTestGroups();
void runUnitTests();
