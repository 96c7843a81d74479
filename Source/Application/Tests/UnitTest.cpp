#include "Application/Tests/UnitTest.h"

#include "Application/QarnoFrame.h"
#include "UI/Elements/ProjectTreeWindow.h"

#include <wx/thread.h>

#include <cmath>

namespace
{
constexpr int sectionIndent = 8;

// The project tree, where elements are added, can be shown.
class eUTTestAddMenu : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        eUnitTest::run(testRunner);
        expectEqual(getProjectTreeWindow() != nullptr, 1, "project tree window");
    }
    wxString name() const override { return "UTTestAddMenu"; }
};

// The main frame takes commands while a test runs: the tree window, asked for twice, is the same one.
class eUTNumberEditorDialog : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        eUnitTest::run(testRunner);
        eProjectTreeWindow* first = getProjectTreeWindow();
        waitIdle(2);
        expectEqual(first != nullptr && first == getProjectTreeWindow(), 1, "the same project tree window");
    }
    wxString name() const override { return "UTNumberEditorDialog"; }
};

// No dialog is left open by the tests before it.
class eUTFunctionEditorDialog : public eUnitTest
{
public:
    void run(eTestRunner& testRunner) override
    {
        eUnitTest::run(testRunner);
        expectEqual(runner().getTopDialog() == nullptr, 1, "no dialog open");
    }
    wxString name() const override { return "UTFunctionEditorDialog"; }
};
} // namespace

void eUnitTest::beginSection(const wxString& title)
{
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
    m_runner->nop();
    wxThread::Sleep(static_cast<unsigned long>(milliseconds));
}

void eUnitTest::expectInRange(double observed, double minimum, double maximum, const wxString& description)
{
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
    if (theTestRunner().isRunning())
        return;
    const std::vector<eTestGroup> groups = builtInTestGroups();
    theTestRunner().startTest(groups.data(), groups.size());
}
