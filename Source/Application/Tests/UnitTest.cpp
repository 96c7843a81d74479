/*
 * Runs three GUI tests from the runner's thread and supplies the section, waiting and checking
 * helpers that tests share. runUnitTests builds new groups and hands them to the runner, which
 * takes over their tests. Each test keeps its runner first, sends a command to the project tree,
 * then polls until the menu or dialog shows up, since a request returns once it is taken and not
 * when its window is open. What a test opens it closes with Escape, so that the next one starts
 * without it.
 */
#include "Application/Tests/UnitTest.h"

#include "Application/QarnoFrame.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/ProgramAdapter.h"
#include "UI/Elements/OperationsEditorDialog.h"
#include "UI/Elements/ProjectTreeWindow.h"

#include <wx/control.h>
#include <wx/thread.h>

#include <cmath>

namespace
{
constexpr int sectionIndent = 8;

constexpr int patience = 200; // Requests, each one pass of the GUI thread.

// Opens the project tree's add menu, sees the block types that the other tests make among its entries, and closes
// it with Escape.
class eUTTestAddMenu : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        // Comes first: the helpers called below reach the runner through the pointer that the base
        // stores here.
        eUnitTest::run(testRunner);
        eProjectTreeWindow* tree = getProjectTreeWindow();
        if (!tree)
            return logFailure("no project tree window");
        customCommand(tree, eProjectTreeWindow::addMenuId);
        wxString items;
        for (int i = 0; i < patience && items.empty(); ++i)
            items = testRunner.getOpenMenuItems();
        if (items.empty())
            return logFailure("the add menu did not open");
        // The list ends each entry with a line break, so the last one is cut before splitting:
        // "A\nB\n" gives "A" and "B", with no empty third entry. The escape character 0 keeps
        // backslashes in labels as they are.
        const wxArrayString entries = wxSplit(items.BeforeLast('\n'), '\n', 0);
        for (const int type : {blockType::number, blockType::logical})
        {
            const wxString label =
                wxControl::RemoveMnemonics(theAdapterRegistry->program().handler(type)->info().menuLabel);
            // A missing entry does not end the test, because the open menu must still get its
            // Escape.
            if (entries.Index(label) == wxNOT_FOUND)
                logFailure("the add menu has no entry '" + label + "'");
        }
        simulateChar(WXK_ESCAPE, wxMOD_NONE);
        // Starts with the items found above, so it asks at least once and stops at the first empty
        // answer.
        for (int i = 0; i < patience && !items.empty(); ++i)
            items = testRunner.getOpenMenuItems();
        if (!items.empty())
            logFailure("the add menu did not close on Escape");
    }
    wxString name() const override { return "UTTestAddMenu"; }
};

// Opens the editor of a new program block from the project tree, sees that it is the editor of that kind, and
// cancels it: the tree's new-element commands reach the block types' editors.
template <class Editor>
void checkNewBlockEditor(eTestRunner& runner, int type, const wxString& what)
{
    eProjectTreeWindow* tree = runner.getProjectTreeWindow();
    if (!tree)
        return runner.logFailure("no project tree window");
    // The ids of the block types follow those of the registry's kinds: with 5 kinds, type 2 is
    // sent as firstNewElementId + 7.
    runner.customCommand(tree, eProjectTreeWindow::firstNewElementId + theAdapterRegistry->kindCount() + type);
    wxDialog* dialog = nullptr;
    for (int i = 0; i < patience && !dialog; ++i)
        dialog = runner.getTopDialog();
    if (!dialog)
        return runner.logFailure("no editor opened for a new " + what);
    if (!dynamic_cast<Editor*>(dialog))
        runner.logFailure("the editor of a new " + what + " is '" + dialog->GetTitle() + "'");
    // Held before the Escape, so that the pointer can still be compared and dismissed after the
    // dialog has begun to end.
    runner.holdDialog(dialog);
    runner.simulateChar(WXK_ESCAPE, wxMOD_NONE);
    for (int i = 0; i < patience && runner.getTopDialog() == dialog; ++i)
        runner.nop();
    // Asked even when the loop above ran out of patience; a false answer is what reports the
    // failure.
    if (!runner.dismiss(dialog, wxID_CANCEL))
        runner.logFailure("the editor of a new " + what + " did not close on Escape");
}

class eUTNumberEditorDialog : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        eUnitTest::run(testRunner);
        checkNewBlockEditor<eNumberEditorDialog>(testRunner, blockType::number, "number");
    }
    wxString name() const override { return "UTNumberEditorDialog"; }
};

class eUTFunctionEditorDialog : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        eUnitTest::run(testRunner);
        checkNewBlockEditor<eFunctionEditorDialog>(testRunner, blockType::logical, "logical function");
        // The comparison becomes 1 or 0, so a dialog still open is reported as observed 0.
        expectEqual(runner().getTopDialog() == nullptr, 1, "no dialog left open");
    }
    wxString name() const override { return "UTFunctionEditorDialog"; }
};
} // namespace

void eUnitTest::beginSection(const wxString& title)
{
    // The title is logged before the indent grows, so it stands 8 further left than the lines of
    // its section. Each call needs its endSection(), or later lines stay indented.
    log("");
    log(title);
    m_runner->addIndent(sectionIndent);
}

void eUnitTest::endSection()
{
    m_runner->addIndent(-sectionIndent);
    log("");
    log("");
}

void eUnitTest::waitIdle(int count)
{
    for (int i = 0; i < count; ++i)
        m_runner->nop();
}

void eUnitTest::sleep(int milliseconds)
{
    // The request lets the GUI thread catch up before the time starts; then only the test thread
    // sleeps. The time must not be negative, as it is cast to an unsigned type.
    m_runner->nop();
    wxThread::Sleep(static_cast<unsigned long>(milliseconds));
}

void eUnitTest::expectInRange(double observed, double minimum, double maximum, const wxString& description)
{
    // Both bounds belong to the range. The test is negated as a whole because comparisons with NaN
    // are false: asking for "below or above" would let NaN pass.
    if (!(observed >= minimum && observed <= maximum))
        logFailure(
            wxString::Format("%s (observed: %.3f, expected: [%.3f..%.3f].", description, observed, minimum, maximum));
}

void eUnitTest::expectEqual(int observed, int expected, const wxString& description)
{
    if (observed != expected)
        logFailure(wxString::Format("%s (observed: %i, expected: %i.", description, observed, expected));
}

void eUnitTest::expectEqual(const wxString& observed, const wxString& expected, const wxString& description)
{
    if (observed != expected)
        logFailure(wxString::Format("%s (observed: '%s', expected: '%s'.", description, observed, expected));
}

std::vector<eTestGroup> builtInTestGroups()
{
    // Entries beyond the first keep a null test. The tests are plain allocations that belong to
    // the caller until startTest() takes them.
    std::vector<eTestGroup> groups(3);
    groups[0].name = "outputs";
    groups[0].entries[0].test = new eUTTestAddMenu;
    groups[1].name = "numbers";
    groups[1].entries[0].test = new eUTNumberEditorDialog;
    groups[2].name = "functions";
    groups[2].entries[0].test = new eUTFunctionEditorDialog;
    return groups;
}

void runUnitTests()
{
    // Asked before the groups are built: startTest() does nothing during a run, and the new tests
    // would then have no owner.
    if (theTestRunner().isRunning())
        return;
    const std::vector<eTestGroup> groups = builtInTestGroups();
    theTestRunner().startTest(groups.data(), groups.size());
}
