// The system asks the real program to end while the edit just made waits for a unit that has fallen silent: the program
// closes as a close that cannot be refused does, keeps the user's value in a copy of the project, and exits as it
// should.

#include "Common/Bytes.h"
#include "Common/Paths.h"
#include "Journeys/Journey.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Project/ProjectFile.h"

#include <wx/dir.h>

#include <atomic>
#include <csignal>

namespace
{
constexpr int ours = 2400; // The displacement that the user types, which the unit never gets.

class EndRequest : public eJourney, public testing::WithParamInterface<int>
{
protected:
    int unitDisplacement()
    {
        const auto unit = bus.unit();
        return eByteReader{unit->memory.variable("engine/displacement")}.u16();
    }

    // The unit stops answering as the next packet arrives, which it neither applies nor acknowledges: the user's edit.
    // Until then it answers.
    std::atomic<bool>& fallSilentAtTheNextPacket()
    {
        auto unit = bus.unit();
        unit->onPacketArrived = [this, &unit = *unit] {
            unit.setPluggedIn(false);
            m_silent = true;
        };
        return m_silent;
    }

    // The copies of the project that a close saved because the unit did not get the user's last changes.
    static wxArrayString unsentCopies()
    {
        wxArrayString found;
        const wxString folder = userPath("Car") + wxFileName::GetPathSeparator() + "Unsent";
        if (wxDirExists(folder))
            wxDir::GetAllFiles(folder, &found, "*.vellix", wxDIR_FILES);
        return found;
    }

private:
    std::atomic<bool> m_silent = false;
};

using EndRequestTwice = EndRequest;

TEST_P(EndRequest, keepsTheEditThatASilentUnitDidNotGetAndEndsTheProgramWithSuccess)
{
    start();
    const int before = unitDisplacement();
    ASSERT_NE(before, ours);
    type("displacement\n");
    press({"Down"});
    const std::atomic<bool>& silent = fallSilentAtTheNextPacket();
    type(wxString::Format("%d\n", ours));
    waitFor("the edit on its way", [&] { return silent.load(); });

    program->sendSignal(GetParam());
    // The close waits for the queue's tries, saves the copy, and then says where it is.
    waitFor("the copy of the project", [] { return !unsentCopies().empty(); });
    repeatUntil(
        "the end of the program", [] { press({"Return"}); }, [this] { return program->wait(0).has_value(); });
    EXPECT_EQ(program->wait(), 0);
    EXPECT_EQ(unitDisplacement(), before);

    const wxArrayString copies = unsentCopies();
    ASSERT_EQ(copies.size(), 1u);
    ASSERT_TRUE(loadProject(copies[0], eConversionReport::quiet));
    EXPECT_EQ(variableAt("engine/displacement").getRawValueAt(), ours);
}

// The user insists while the close waits for the unit: the second request ends the program at once, as the first would
// have ended it.
TEST_F(EndRequestTwice, endsTheProgramAtOnce)
{
    start();
    type("displacement\n");
    press({"Down"});
    const std::atomic<bool>& silent = fallSilentAtTheNextPacket();
    type(wxString::Format("%d\n", ours));
    waitFor("the edit on its way", [&] { return silent.load(); });
    program->sendSignal(SIGTERM);
    waitForWindow("^Closing\\.\\.\\.$");
    program->sendSignal(SIGTERM);
    EXPECT_EQ(program->wait(), 128 + SIGTERM);
}

// The request comes while a dialog runs a loop of its own: the dialog ends as with Cancel, and the program then closes,
// rather than the main window going from under the dialog, which crashed the program when the dialog returned.
struct eOpenDialog
{
    const char* name;
    const char* key;
    const char* title;
};

class EndRequestInADialog : public eJourney, public testing::WithParamInterface<eOpenDialog>
{
};

TEST_P(EndRequestInADialog, endsTheDialogAndThenTheProgramWithSuccess)
{
    start();
    repeatUntil(
        "the dialog", [] { press({GetParam().key}); }, [this] { return isActiveWindow(GetParam().title); });
    program->sendSignal(SIGTERM);
    EXPECT_EQ(program->wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequestInADialog,
                         testing::Values(eOpenDialog{"fileChooser", "ctrl+o", "^Open Project$"},
                                         eOpenDialog{"exitQuestion", "alt+x", "^Halvorn VELLIX Client$"}),
                         [](const testing::TestParamInfo<eOpenDialog>& info) { return std::string{info.param.name}; });

// The small devices' program holds nothing on its way to a device: it closes its window as Cancel does, and ends with
// success.
using DevicesEndRequest = eProgramTest;

TEST_F(DevicesEndRequest, closesItsWindowAndEndsTheProgramWithSuccess)
{
    eChildProcess devices{{builtProgram("vellix-devices")}, tempPath("output").utf8_string()};
    waitForWindow("^Halvorn VELLIX Client v2\\.0 ");
    devices.sendSignal(SIGTERM);
    EXPECT_EQ(devices.wait(), 0);
    EXPECT_EQ(readFile(tempPath("output")), "");
}

INSTANTIATE_TEST_SUITE_P(Signals, EndRequest, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& info) { return std::string{sigabbrev_np(info.param)}; });
} // namespace
