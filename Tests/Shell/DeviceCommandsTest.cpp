// The main frame's commands against simulated units.

#include "Application/UserFolders.h"
#include "Common/Paths.h"
#include "Model/Project/ProjectFile.h"
#include "Shell/Frame.h"
#include "Shell/ProbePane.h"
#include "UI/Panes/DeviceToolBar.h"
#include "UI/wx/Theme.h"

#include <chrono>
#include <filesystem>
#include <wx/dir.h>
#include <wx/listctrl.h>

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Drives commands and keys against simulated units, then compares the unit's memory, the client's
// values, the title, the status bar and the files on disk. A test fills `prompter` with answers,
// files, texts or choices before the command runs and reads its messages afterwards. cylindersIn()
// reads the unit's side of the one edited setting, while cylinders() and editCylinders() work on
// the client's side, so a test can tell whether a value crossed the link. TwoDevices plugs in a
// second unit before the application starts, for the tests that switch between units.
class DeviceCommands : public eApplicationTest
{
protected:
    // Reads element 0 straight from the simulated unit's memory, past the client, so it shows what
    // arrived and not what was sent.
    int cylindersIn(size_t unit) { return device(unit)->memory.variable("engine/cylindersCount")[0]; }

    // A project with six cylinders; the client and the unit are left with five.
    wxString prepareProject()
    {
        editCylinders(6);
        EXPECT_TRUE(saveProject(tempPath("engine.vellix"), eSaveMode::copy));
        // The file keeps six while both sides move on to five, so a six seen after opening can
        // only have come from the file.
        editCylinders(5);
        return tempPath("engine.vellix");
    }
};

class TwoDevices : public DeviceCommands
{
protected:
    void SetUp() override
    {
        // The units must be there before the application starts, since the check below already
        // expects a connection. The call goes to eOfflineApplicationTest directly and passes over
        // eApplicationTest, so the list given here is the one that counts.
        plugIn({{"Car", 0x20260001, 901, {}}, {"Bench", 0x20260002, 901, {}}});
        eOfflineApplicationTest::SetUp();
        ASSERT_EQ(theCommManager->getDeviceName(), "Car");
    }
};

TEST_F(DeviceCommands, AnOpenedProjectReachesTheDeviceAndTheTitle)
{
    // The file and the yes are queued before the key, because the command asks for both while it
    // runs.
    prompter.files = {prepareProject()};
    prompter.answers = {wxYES};
    pressKey("ctrl+o");

    EXPECT_EQ(cylindersIn(0), 6);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(theMainFrame->GetTitle(), "engine.vellix - Halvorn VELLIX Client. Device name: Car");
    EXPECT_EQ(statusText(eStatusField::Connection), "CONNECTED");
    // prepareProject() pushed undo steps. Opening a file has to drop them, or an undo would bring
    // a value of the earlier project into this one.
    EXPECT_FALSE(theUndoHistory->canUndo());
}

TEST_F(DeviceCommands, RestoringTheDefaultsAsksFirstAndReachesTheDevice)
{
    // Taken from the running client, so the test relies on a start with the defaults and not on a
    // fixed number.
    const int standard = cylinders();
    editCylinders(standard + 1);
    // No answer is queued for this run, and that counts as a refusal: the unit keeps standard + 1.
    runCommand(command::restoreToDefaults);
    EXPECT_EQ(cylindersIn(0), standard + 1);

    prompter.answers = {wxYES};
    runCommand(command::restoreToDefaults);
    EXPECT_EQ(cylindersIn(0), standard);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_FALSE(theUndoHistory->canUndo());
}

TEST_F(DeviceCommands, WhatF2MadePermanentSurvivesARebootAndIsQuickSaved)
{
    editCylinders(6);
    std::vector<wxString> shown;
    std::optional<std::chrono::system_clock::time_point> restored;
    // The callback refers to `shown` and `restored`. They are declared before the subscription, so
    // they are destroyed after it.
    const eSubscription watching =
        theCommManager->statusChanged.subscribe([&](eStatusField field, const eStatusText& status) {
            // Notes what the bar shows at that moment, which may differ from the status just
            // reported while a notice is held.
            shown.push_back(statusText(eStatusField::Connection));
            // Only the first return to "CONNECTED" is timed. The reboot further down reports it
            // again, and that later time would pass the half-second check for the wrong reason.
            if (field == eStatusField::Connection && status.text == "CONNECTED" && !restored)
                restored = std::chrono::system_clock::now();
        });
    pressKey("F2");
    EXPECT_THAT(shown, Contains("PERMANENT"));
    EXPECT_TRUE(processEventsUntil([] { return statusText(eStatusField::Connection) == "CONNECTED"; }));
    // The quick save does not become the open project: no file name leads the title.
    EXPECT_EQ(theMainFrame->GetTitle(), "Halvorn VELLIX Client. Device name: Car");

    prompter.answers = {wxOK};
    runCommand(command::rebootDevice);
    EXPECT_THAT(prompter.messages, ElementsAre("Reboot device?"));
    EXPECT_TRUE(theCommManager->isConnected());
    EXPECT_EQ(cylindersIn(0), 6);

    const wxString quickSave = wxDir::FindFirst(userPath("Car/QuickSave"), "*");
    // Only the shape of the name is checked, so the test does not depend on when it runs.
    EXPECT_THAT(quickSave.utf8_string(), testing::ContainsRegex(R"(/20[0-9]{6}_[0-9]{4}_[0-9]{2}\.vellix$)"));
    // "PERMANENT" stays for half a second once the files are written, however long that took.
    const auto written = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(quickSave.utf8_string()));
    // Stops the test here, as the next line reads the optional's value.
    ASSERT_TRUE(restored);
    // The notice lasts 500 ms; the bound of 490 leaves 10 ms for the file's time and the system
    // clock to disagree.
    EXPECT_GE(*restored - written, std::chrono::milliseconds{490});
    // Moves the client away from six first, so the six below must come out of the quick save.
    editCylinders(3);
    ASSERT_TRUE(loadProject(quickSave));
    EXPECT_EQ(cylinders(), 6);
}

TEST_F(DeviceCommands, ANewNameShowsEverywhereAndLeadsNoQuickSaveOutOfTheUsersFolder)
{
    // One text for each of the two runs of setDeviceName: the plain name first, then one that
    // would climb two folders up if it were used as a path.
    prompter.texts = {"Rally", "../../x"};
    runCommand(command::setDeviceName);
    waitForTicks();
    EXPECT_EQ(theMainFrame->deviceToolBar().tool(0).label, "#1: Rally");
    EXPECT_EQ(theMainFrame->GetTitle(), "Halvorn VELLIX Client. Device name: Rally");

    runCommand(command::setDeviceName);
    runCommand(command::makePermanent);
    // FindFirst() also looks into subfolders, so any place below the user's folder will do. A
    // quick save that followed "../../x" would lie outside and not be found.
    EXPECT_FALSE(wxDir::FindFirst(userPath(), "*.vellix").empty());
}

TEST_F(DeviceCommands, TheClockIsSetToTheLocalTime)
{
    eBytes sent;
    device()->onItem = [&](eItem item, eByteSpan payload) {
        // The payload is only a view of bytes owned elsewhere, so it is copied to be read after
        // the command.
        if (item == eItem::setClock)
            sent.assign(payload.begin(), payload.end());
    };
    // The unit's clock counts whole seconds. The bounds read the clock that the command reads: the seconds' clock
    // behind `Now` can still show the last second when the other has passed into the next.
    const wxDateTime before = wxDateTime::UNow().SetMillisecond(0);
    runCommand(command::setRealTimeClock);
    // The hook refers to the local `sent`, so it is taken off before that goes out of scope.
    device()->onItem = {};

    ASSERT_EQ(sent.size(), 8u);
    // The payload holds the year in bytes 0 and 1, then month, day, hour, minute and second. The
    // month is sent counting from 1 while wxDateTime::Month counts from 0: a 12 becomes 11, which
    // is December.
    const wxDateTime time(sent[3], wxDateTime::Month(sent[2] - 1), loadU16(sent.data()), sent[4], sent[5], sent[6]);
    EXPECT_TRUE(time.IsBetween(before, wxDateTime::UNow()));
    EXPECT_LE(sent[7], 9);
    // The user is told the time that the unit now keeps.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("The device's clock is set to " + time.Format("%Y-%m-%d %H:%M:%S") + "."));
}

TEST_F(DeviceCommands, ReadingBackTakesWhatTheDeviceHoldsAndRestartingSendsOurs)
{
    // Changed behind the client's back, so the client can learn of the 8 only by reading.
    device()->memory.variable("engine/cylindersCount")[0] = 8;
    runCommand(command::readDataFromDevice);
    EXPECT_EQ(cylinders(), 8);

    // Now the two sides differ the other way round: the client holds 8 and the unit 2. The 8 found
    // in the unit after F5 shows that a restart sends and does not read.
    device()->memory.variable("engine/cylindersCount")[0] = 2;
    pressKey("F5");
    EXPECT_EQ(cylindersIn(0), 8);
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("The project is restarted in the VELLIX: the device holds the values that you see."));
    theCommManager->setConnected(false);
    runCommand(command::restartProject);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Not connected"));
}

TEST_F(DeviceCommands, ACommandThatTheDeviceMissesSaysSo)
{
    const wxString project = prepareProject();
    // Each command is run against a unit that was unplugged just before, and must end with a
    // message of failure and not in silence.
    for (const int commandId : {command::restartProject, command::setRealTimeClock, command::makePermanent,
                                command::restoreToDefaults, command::openProject})
    {
        // Assigned anew in each round, so nothing that one command left unused is taken by the
        // next.
        prompter.files = {project};
        prompter.answers = {wxYES};
        device()->setPluggedIn(false);
        theCommands->run(commandId);
        // back() on an empty vector is undefined, so the test stops here if nothing was said. Only
        // the last message is compared, since a command may ask something first.
        ASSERT_FALSE(prompter.messages.empty()) << commandId;
        EXPECT_THAT(prompter.takeMessages().back(), testing::AnyOf(HasSubstr("Failed"), HasSubstr("did not confirm")));

        // The unit comes back and the link is restored before the next round; otherwise the next
        // command would meet a client that is already disconnected.
        device()->setPluggedIn(true);
        prompter.choices = {1}; // Send ours.
        runCommand(command::reconnect);
        ASSERT_TRUE(theCommManager->isConnected());
    }
}

TEST_F(TwoDevices, TheSelectorListsBothAndADoubleClickSwitches)
{
    editCylinders(6);
    withModalDialog([this] { runCommand(command::deviceSelector); },
                    [](wxDialog& dialog) {
                        wxListCtrl& list = *findWindows<wxListCtrl>(&dialog).at(0);
                        ASSERT_EQ(list.GetItemCount(), 2);
                        // Both units were plugged in with 901, which the list shows as 90.1.
                        EXPECT_EQ(list.GetItemText(0, 3), "90.1");
                        EXPECT_EQ(list.GetItemText(1, 3), "90.1");
                        EXPECT_EQ(list.GetItemText(1, 2), "Bench");
                        wxRect row;
                        list.GetItemRect(1, row);
                        // The middle of the second row: with rows 20 pixels high, y is 20 * 3 / 2
                        // = 30, halfway between 20 and 40.
                        clickAt(list.GetTargetWindow(), {100, row.height * 3 / 2}, 1, 2);
                    });
    eDeviceToolBar& buttons = theMainFrame->deviceToolBar();
    EXPECT_EQ(buttons.selectedDevice(), 1);
    EXPECT_EQ(theMainFrame->GetTitle(), "Halvorn VELLIX Client. Device name: Bench");
    // The six was edited for Car and must not travel to Bench with the switch.
    EXPECT_NE(cylinders(), 6);
    EXPECT_TRUE(deviceHoldsImage(1));

    // The commands for units follow each other from setDevice1, so + 3 means a fourth unit. With
    // two plugged in there is none, and the selection stays at index 1.
    runCommand(command::setDevice1 + 3);
    EXPECT_EQ(buttons.selectedDevice(), 1);

    showAndActivate(theMainFrame.get());
    clickAt(&buttons, buttons.toolRect(0).GetPosition() + wxPoint{20, 10});
    // Being connected is not enough to wait for, as the link to Bench may still be up. The six is
    // Car's own value and shows that its data has been read.
    EXPECT_TRUE(processEventsUntil([] { return theCommManager->isConnected() && cylinders() == 6; }));
    EXPECT_EQ(buttons.selectedDevice(), 0);
}

TEST_F(TwoDevices, SwitchingToASilentDeviceLeavesNothingToUndo)
{
    editCylinders(6);
    device(1)->setPluggedIn(false);
    theCommands->run(command::setDevice1 + 1);
    EXPECT_FALSE(theCommManager->isConnected());
    // The step was pushed for Car. It must go even though the switch ended without a connection,
    // while Car itself keeps the six.
    EXPECT_FALSE(theUndoHistory->canUndo());
    EXPECT_EQ(cylindersIn(0), 6);
}
}

// As at 1920 x 1080 at twice the scale, and at 1366 x 768.
TEST_F(DeviceCommands, TheStatusBarShowsEveryTextWholeAtTheWindowsWidth)
{
    eMainStatusBar& bar = theMainFrame->statusBar();
    ASSERT_TRUE(processEventsUntil([] { return statusText(eStatusField::Connection) == "CONNECTED"; }));
    for (const int width : {960, 1366})
    {
        // As the frame's sizer gives it that width.
        bar.SetSize(width, bar.GetSize().y);
        processEvents();
        int right = 0;
        // usedResourcesField is itself the last field to check, hence the `<=`.
        for (int index = 0; index <= eMainStatusBar::usedResourcesField; ++index)
        {
            const eStatusBarField& field = bar.field(index);
            if (!field.visible)
                continue;
            const wxString text = field.prefix + field.text;
            const wxRect place = bar.fieldRect(index);
            EXPECT_GE(place.width, bar.GetTextExtent(text).x) << width << " px: \"" << text << "\"";
            // After the loop this is the right edge of the last visible field, which must lie
            // inside the bar.
            right = place.GetRight();
        }
        EXPECT_LT(right, bar.GetClientSize().x) << width << " px";
        // The bar may shrink its font to fit the texts, but not below 0.6 of the normal size: with
        // a normal font of 10 points, 6 is the least.
        EXPECT_GE(bar.GetFont().GetFractionalPointSize(), wxNORMAL_FONT->GetFractionalPointSize() * 0.6)
            << width << " px: the texts still read";
    }
}

// The link updates the connection's field whenever it likes; what F2 shows stays on the screen all the same, for half
// a second once the files are written.
TEST_F(DeviceCommands, PermanentStaysInViewForHalfASecondWhateverTheLinkSays)
{
    // A reference and not a copy, so each later look at `field.text` sees what the bar holds then.
    const eStatusBarField& field = theMainFrame->statusBar().field(static_cast<int>(eStatusField::Connection));
    pressKey("F2");
    ASSERT_EQ(field.text, "PERMANENT");
    std::optional<std::chrono::system_clock::time_point> replaced;
    // Gives up after three seconds. Each turn sends an update, lets events run and then sleeps 10
    // ms, so the moment of the change is known to about that much.
    for (const auto start = std::chrono::steady_clock::now();
         !replaced && std::chrono::steady_clock::now() - start < std::chrono::seconds{3}; wxMilliSleep(10))
    {
        theCommManager->updateConnectionField();
        processEvents();
        if (field.text != "PERMANENT")
            replaced = std::chrono::system_clock::now();
    }
    ASSERT_TRUE(replaced);
    EXPECT_EQ(field.text, "CONNECTED");
    const wxString quickSave = wxDir::FindFirst(userPath("Car/QuickSave"), "*");
    const auto written = std::chrono::file_clock::to_sys(std::filesystem::last_write_time(quickSave.utf8_string()));
    EXPECT_GE(*replaced - written, std::chrono::milliseconds{490});
}

// What the screen shows: "PERMANENT" fills the field in the warning's colour, held by the bar's own one-shot timer of
// half a second through the link's updates, and the connection's state comes back when that timer ends.
TEST_F(DeviceCommands, PermanentIsOnTheScreenUntilTheBarsHalfSecondTimerEnds)
{
    eMainStatusBar& bar = theMainFrame->statusBar();
    showAndActivate(theMainFrame.get());
    ASSERT_TRUE(processEventsUntil([] { return statusText(eStatusField::Connection) == "CONNECTED"; }));
    const int connection = static_cast<int>(eStatusField::Connection);
    // The field's fill, beside its text.
    const auto shownFill = [&] {
        // Carries out a pending paint at once; without it the picture could still show the colour
        // from before.
        bar.Update();
        const wxRect place = bar.fieldRect(connection);
        const wxImage picture = screenPicture({bar.ClientToScreen(place.GetPosition()), place.GetSize()});
        const wxPoint spot{2, place.height / 2};
        return wxColour{picture.GetRed(spot.x, spot.y), picture.GetGreen(spot.x, spot.y),
                        picture.GetBlue(spot.x, spot.y)}
            .GetAsString(wxC2S_HTML_SYNTAX)
            .utf8_string();
    };
    const auto colourOf = [](eThemeColour colour) {
        return themeColour(colour).GetAsString(wxC2S_HTML_SYNTAX).utf8_string();
    };
    ASSERT_EQ(shownFill(), colourOf(eThemeColour::good));

    pressKey("F2");
    EXPECT_EQ(bar.field(connection).text, "PERMANENT");
    EXPECT_EQ(shownFill(), colourOf(eThemeColour::warning));
    const wxTimer& timer = bar.noticeTimer();
    ASSERT_TRUE(timer.IsRunning());
    EXPECT_TRUE(timer.IsOneShot());
    EXPECT_EQ(timer.GetInterval(), 500);
    theCommManager->updateConnectionField();
    processEvents();
    EXPECT_EQ(bar.field(connection).text, "PERMANENT") << "the link's update waits for the timer";
    EXPECT_EQ(shownFill(), colourOf(eThemeColour::warning));

    // The timer's end, as the toolkit delivers it.
    const_cast<wxTimer&>(timer).Stop();
    // The event is made from the bar's own timer and so carries its id. The timer was stopped
    // first, so that it cannot end a second time by itself.
    wxTimerEvent expiry{const_cast<wxTimer&>(timer)};
    bar.GetEventHandler()->ProcessEvent(expiry);
    processEvents();
    EXPECT_EQ(bar.field(connection).text, "CONNECTED");
    EXPECT_EQ(shownFill(), colourOf(eThemeColour::good));
}

// A tuner who exits and switches the unit off loses what was not made permanent: the exit question counts it, and
// offers to make it permanent first. Without such changes it is the plain question.
TEST_F(DeviceCommands, TheExitQuestionOffersToMakeTheUnitsChangesPermanent)
{
    constexpr const char* question = "Are you sure to exit the application?";
    const auto flashCylinders = [this] {
        auto unit = device(0);
        // The flash is loaded over a copy of the unit's memory. The unit goes on with its own
        // values, and the test sees what was made permanent.
        eUnitMemory memory = unit->memory;
        unit->flash.load(memory);
        return memory.variable("engine/cylindersCount")[0];
    };
    prompter.answers = {wxNO};
    pressKey("alt+x");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(question));

    const int permanent = flashCylinders();
    // Every change counts, even of the same variable: permanent + 1, + 2 and the queued + 3 make
    // the three that the question names.
    editCylinders(permanent + 1);
    editCylinders(permanent + 2);
    // As the settings grid sends: behind the queue, counted once the unit has acknowledged it.
    ePacketBuilder queued;
    variableAt("engine/cylindersCount").setRawValueAt(permanent + 3, 0, queued);
    ASSERT_TRUE(deviceLink().queuePacket(queued));
    // Without this wait the question could come before the third change is acknowledged, and would
    // count one less.
    settleQueuedEdits();
    prompter.answers = {wxCANCEL};
    pressKey("alt+x");
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(AllOf(testing::StartsWith(std::string{question} + "\n\n"),
                                  HasSubstr("The unit holds 3 changes that were not made permanent"))));
    // Cancel keeps the program running and leaves the flash as it was.
    ASSERT_TRUE(theMainFrame);
    EXPECT_EQ(flashCylinders(), permanent);

    // "Make permanent and exit"
    prompter.answers = {wxNO};
    // In the longer question wxNO stands for this button; in the plain one above it declined the
    // exit.
    exitApplication();
    EXPECT_EQ(flashCylinders(), permanent + 3);
    EXPECT_FALSE(wxDir::FindFirst(userPath("Car/QuickSave"), "*").empty()) << "as F2, it saves a copy";
}

// F2 and a restart leave nothing that the exit would count.
TEST_F(DeviceCommands, AfterF2TheExitQuestionIsThePlainOne)
{
    editCylinders(6);
    pressKey("F2");
    // The answer only keeps the program open. The exact match below is the check: a count of
    // changes would make the text longer.
    prompter.answers = {wxNO};
    pressKey("alt+x");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Are you sure to exit the application?"));
}
