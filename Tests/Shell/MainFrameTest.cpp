// The main frame without a device: start-up, menus, keys, project files and exit.

#include "Application/CommandLine.h"
#include "Application/MainMenus.h"
#include "Application/MainStatusBar.h"
#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Common/Paths.h"
#include "Common/ScopeExit.h"
#include "Common/Xml.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/NativeMenu.h"
#include "Shell/Frame.h"
#include "Support/Windows/MenuRoom.h"
#include "UI/Dialogs/KeysWizardDialog.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/DarkModeMenuBar.h"
#include "UI/wx/IconLibrary.h"
#include "UI/wx/SplashScreen.h"
#include "UI/wx/TreeListCtrl.h"

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/dir.h>
#include <wx/toolbar.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
using MainFrame = eOfflineApplicationTest;

// Runs the whole client inside the test's process, with a temporary home, and acts on it through
// keys and commands while `prompter` answers the dialogs. The empty SetUp() here keeps the
// application from starting, so these tests can first place files in the home and then call
// startApplication() themselves; the MainFrame tests find it already running. What one run hands
// to the next goes through files under the home, so an exit and a new start show what was really
// stored. UnwritableHome builds on this to start with folders that refuse to be written.
class FirstStart : public eOfflineApplicationTest
{
protected:
    void SetUp() override {}
};

wxString shownShortcut(int commandId)
{
    // The command has to be in the menus: findItem() gives null for one that is not, and the
    // result is dereferenced.
    return getMenuShortcutText(*theMainFrame->menus().findItem(commandId));
}

TEST_F(FirstStart, PreparesTheUsersFolderAndShowsTheDefaultDesktopsDisconnected)
{
    startApplication();

    EXPECT_TRUE(wxDirExists(userPath("DEFAULT")));
    EXPECT_TRUE(wxDirExists(userPath("FIRMWARE")));
    EXPECT_EQ(readFile(userPath("programDefault.vellixlayout")), readFile(installedLayoutPath()));
    EXPECT_EQ(readFile(userPath("userDefault.vellixlayout")), readFile(installedLayoutPath()));
    EXPECT_EQ(theMainFrame->GetTitle(), "Halvorn VELLIX Client. Disconnected");
    // Without a device no minor version is known, so an x stands in its place.
    EXPECT_EQ(statusText(eStatusField::Firmware), "FW: 90.x");
    EXPECT_TRUE(theMainFrame->IsMaximized());
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Settings");
    EXPECT_THAT(prompter.messages, ElementsAre());
}

// Nested far deeper than any stack would take, behind comments that look like closing tags.
std::string nestedPastAnyUse()
{
    std::string text;
    // Each level adds 14 characters, which makes 4.2 million in all.
    for (int level = 0; level < 300000; ++level)
        text += "<a><!--</b>-->";
    return text;
}

TEST_F(FirstStart, FilesNestedPastAnyUseAreSetAsideOnceAndWhatKilledSavesLeftIsRemoved)
{
    const std::string nested = nestedPastAnyUse();
    for (const char* name : {"config.xml", "devices.xml", "logChannels.xml", "DEFAULT/desktops.vellixlayout"})
        writeFile(wxString{"VELLIX/"} + name, nested);
    const char* const leftovers[] = {".saving-4242-0",
                                     "DEFAULT/.saving-4242-1",
                                     "Pendix/.saving-4242-2",
                                     "CANX/USER/.saving-4242-3",
                                     "MyEngine/QuickSave/.saving-4242-4",
                                     "LogAutosave/.saving-4242-5"};
    // Written as a killed save leaves them: a save would take those beside its own file.
    for (const char* name : leftovers)
    {
        // An ofstream creates no folders, so the file's own folder has to exist first.
        createFolders(wxFileName{userPath(name)}.GetPath());
        // The stream is a temporary, closed at the end of this statement, so the text is on the
        // disk before the application starts.
        std::ofstream{userPath(name).utf8_string()} << "half a file";
    }

    startApplication();
    // One message for each of the four damaged files, in whatever order the start reads them.
    EXPECT_THAT(prompter.messages, testing::UnorderedElementsAre(HasSubstr("settings in"), HasSubstr("device list in"),
                                                                 HasSubstr("channel properties and alarms in"),
                                                                 HasSubstr("Failed to load desktop template")));
    for (const char* name : {"config.xml", "devices.xml", "logChannels.xml"})
    {
        // The damaged file is kept whole under another name, so nothing of the user's is lost.
        EXPECT_EQ(readFile(userPath(wxString{name} + ".damaged")), nested) << name;
    }
    ASSERT_TRUE(theMainFrame->grid().currentDesktop());
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Settings");
    for (const char* name : leftovers)
    {
        EXPECT_FALSE(wxFileExists(userPath(name))) << name;
    }

    // Cleared so that only the second start's messages count. There are none, because the damaged
    // files no longer stand under the names that are read.
    prompter.messages.clear();
    restartApplication();
    EXPECT_THAT(prompter.messages, ElementsAre());
}

// Root may write anywhere, so the user whose home it is not is played by another.
class UnwritableHome : public FirstStart
{
protected:
    void TearDown() override
    {
        FirstStart::TearDown();
        // Needed when startApplication() leaves by an exception, before the call that normally
        // gives root back. For an ordinary user the call fails and changes nothing.
        seteuid(0);
    }

    void startAsAnotherUser(const wxString& readOnly)
    {
        constexpr uid_t nobody = 65534;
        // The other user must be able to enter the home at all. When the home itself is the
        // read-only folder, the next line then takes the right to write from it too.
        ASSERT_EQ(chmod(home.path().utf8_str(), 0755), 0);
        ASSERT_EQ(chmod(readOnly.utf8_str(), 0555), 0);
        // Only root can take on another identity, and only root needs to: the missing write
        // permission already binds an ordinary user.
        if (geteuid() == 0)
        {
            ASSERT_EQ(seteuid(nobody), 0);
        }
        startApplication();
        // Possible because seteuid() changed the effective user only. The test needs root again to
        // clean up files that the other user may not touch.
        seteuid(0);
    }
};

TEST_F(UnwritableHome, IsNamedOnceAndTheFactoryDesktopsShow)
{
    startAsAnotherUser(home.path());
    EXPECT_THAT(prompter.messages, ElementsAre("The folder '" + home.path().utf8_string() +
                                               "' is not writable. Settings, desktops and the list of devices will "
                                               "not be kept."));
    ASSERT_TRUE(theMainFrame->grid().currentDesktop());
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Settings");
}

TEST_F(UnwritableHome, WithItsOwnFolderReadOnlyThatFolderIsNamed)
{
    // The folder has to exist beforehand. Otherwise creating it would be what fails, and the
    // message would concern the home instead.
    ASSERT_TRUE(createFolders(userPath()));
    startAsAnotherUser(userPath());
    EXPECT_THAT(prompter.messages,
                ElementsAre(HasSubstr("The folder '" + userPath().utf8_string() + "' is not writable.")));
    ASSERT_TRUE(theMainFrame->grid().currentDesktop());
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Settings");
}

TEST_F(FirstStart, EveryPaneOfTheDefaultLayoutCanBeBuilt)
{
    startApplication();
    const auto document = loadXmlFile(installedLayoutPath());
    // Each desktop is brought to the front once, so that its panes have been built before they are
    // collected.
    for (int index = 0; index < theMainFrame->desktopTabs().tabs().count(); ++index)
        theMainFrame->desktopTabs().selectTab(index, false);
    const std::vector<eContainerPane*> built = theChildrenManager->collectAllPanes();
    for (const auto& desktop : loadDesktopList(*findXmlChild(document->GetRoot(), "desktops")).desktops)
    {
        for (const eGridTile* leaf : desktop->root.leaves())
            EXPECT_TRUE(findPane(built, leaf->paneId) || !thePaneFactory->knows(leaf->paneId.type))
                << leaf->paneId.path;
    }
}

TEST_F(FirstStart, TheUsersDefaultLayoutIsKeptAndADamagedLayoutFallsBackToTheFactorys)
{
    writeFile("VELLIX/userDefault.vellixlayout", "<layout><desktops><desktop name='Mine'/></desktops></layout>");
    // Only the user's own default may decide what is shown: this file is not even XML, and the
    // start goes by the other one.
    writeFile("VELLIX/programDefault.vellixlayout", "old");
    startApplication();
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Mine");

    exitApplication();
    // Cut off inside its first tag, so it cannot be read as XML.
    writeFile("VELLIX/DEFAULT/desktops.vellixlayout", "<layout");
    startApplication();
    // A warning that names the damaged file and what is shown in its place.
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to load desktop template '" + workingLayoutPath().utf8_string() +
                                               "'. The factory desktops are shown instead."));
    EXPECT_TRUE(prompter.boxes.back().style & wxICON_WARNING);
    // The fallback goes to the factory's desktops, although the user's default with the desktop
    // "Mine" is still there.
    EXPECT_EQ(theMainFrame->grid().currentDesktop()->name, "Settings");
}

TEST_F(FirstStart, AProjectOnTheCommandLineIsOpenedAndDeveloperModeAddsItsMenu)
{
    startApplication();
    EXPECT_FALSE(theMainFrame->menus().findItem(command::captureSelectedChild));
    editCylinders(6);
    ASSERT_TRUE(saveProject(tempPath("engine.vellix")));
    exitApplication();

    // Given relative to the current folder, so the check of the project's path also shows that the
    // client makes it absolute.
    wxFileName relative{tempPath("engine.vellix")};
    relative.MakeRelativeTo();
    // The unknown switch must neither stop the start nor be taken for a file.
    startApplication({"-dev", "-unknown", relative.GetFullPath()});
    EXPECT_EQ(cylinders(), 6);
    EXPECT_EQ(theMemoryMap->getProjectPath(), tempPath("engine.vellix"));

    EXPECT_TRUE(theMainFrame->menus().findItem(command::captureSelectedChild));
}

TEST_F(MainFrame, ExitAsksAndOnlyYesStoresLayoutAndSettings)
{
    const std::string layoutBefore = readFile(workingLayoutPath());
    prompter.answers = {wxNO};
    pressKey("alt+x");
    EXPECT_THAT(prompter.takeMessages(), ElementsAre("Are you sure to exit the application?"));
    // Gives an exit that was wrongly begun the time to write its files before they are checked.
    waitForTicks();
    EXPECT_EQ(readFile(workingLayoutPath()), layoutBefore);
    EXPECT_FALSE(wxFileExists(userPath("config.xml")));

    exitApplication();
    EXPECT_THAT(readFile(workingLayoutPath()), HasSubstr("Desktop 1"));
    EXPECT_TRUE(wxFileExists(userPath("config.xml")));
}

TEST_F(MainFrame, AReboundKeyIsShownWorksAloneAndSurvivesARestart)
{
    // Opens the wizard, picks the row of the save command, presses Return to begin the entry and
    // then the new keys, and closes with the given button. The row is found by its text, so its
    // place in the list does not matter.
    const auto rebindSave = [this](const char* keys, int button) {
        withModalDialog([this] { runCommand(command::customizeKeys); },
                        [&](wxDialog& wizard) {
                            auto* list = findWindows<wxTreeListCtrl2>(&wizard).at(0);
                            const std::vector<wxTreeItemId> rows = list->GetItemChildren(list->GetRootItem());
                            const auto save =
                                std::ranges::find(rows, wxString{"File->Save project"},
                                                  [list](wxTreeItemId row) { return list->GetItemText(row); });
                            ASSERT_NE(save, rows.end());
                            list->SelectItem(*save);
                            for (const char* key : {"Return", keys})
                                pressKey(key);
                            click(wizard.FindWindow(button));
                        });
        // The keys that follow are meant for the main frame, so it has to be active again once the
        // dialog is gone.
        showAndActivate(theMainFrame.get());
    };
    // A save asks for a file, so the number of file requests tells whether the key ran the
    // command: 1 if it did, 0 if not.
    const auto savesOn = [this](const char* keys) {
        prompter.fileRequests.clear();
        pressKey(keys);
        return prompter.fileRequests.size();
    };
    EXPECT_EQ(savesOn("ctrl+s"), 1u);

    // Two attempts that must change nothing: a valid key that is cancelled, and a lone "5" that is
    // confirmed but refused.
    rebindSave("ctrl+j", wxID_CANCEL);
    rebindSave("5", wxID_OK);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("You cannot assign one-key shortcuts")));
    EXPECT_EQ(shownShortcut(command::saveProject), "Ctrl+S");

    rebindSave("ctrl+j", wxID_OK);
    EXPECT_EQ(shownShortcut(command::saveProject), "Ctrl+J");
    // The old key must let go of the command, not just be joined by the new one.
    EXPECT_EQ(savesOn("ctrl+s"), 0u);

    restartApplication();
    EXPECT_EQ(shownShortcut(command::saveProject), "Ctrl+J");
    EXPECT_EQ(savesOn("ctrl+j"), 1u);
}

TEST_F(MainFrame, TheToolBarShowsItsButtonsInOrderWithTheirLabelsTipsAndIcons)
{
    struct eShownTool
    {
        int id; // wxID_SEPARATOR for a separator.
        wxString label;
        wxString tooltip;
        wxString icon;
    };
    const eShownTool expected[] = {
        {command::makePermanent, "Make permanent", "Make permanent", "mkPerm"},
        {command::openProject, "Open", "Open project", "open"},
        {command::saveProject, "Save", "Save project", "save"},
        {wxID_SEPARATOR},
        {command::revertDesktops, "Restore desktops", "Restore desktops", "openDesktops"},
        {command::storeDesktops, "Store desktops", "Store desktops", "saveDesktops"},
        {wxID_SEPARATOR},
        {command::addNewPanel, "Add panel", "Add panel", "addPane"},
        {wxID_SEPARATOR},
        {command::exportVariables, "Export variables", "Export variables to firmware build", "build"},
        {wxID_SEPARATOR},
        {command::options, "Options", "Configuration", "configuration"},
        {wxID_SEPARATOR},
        {command::viewHelp, "About", "Help", "help"},
    };
    const std::vector<wxToolBar*> bars = findWindows<wxToolBar>(theMainFrame.get());
    // The frame may hold several tool bars, so the right one is known by its Open button.
    const auto bar = std::ranges::find_if(bars, [](wxToolBar* each) { return each->FindById(command::openProject); });
    ASSERT_NE(bar, bars.end());
    ASSERT_EQ((*bar)->GetToolsCount(), std::size(expected));
    const auto pixels = [](const wxBitmap& bitmap) {
        const wxImage image = bitmap.ConvertToImage();
        // wxImage keeps three bytes of colour for each pixel, so 24 x 24 pixels give 1728 bytes.
        // Transparency is stored apart and is not compared.
        return std::string(reinterpret_cast<const char*>(image.GetData()), image.GetWidth() * image.GetHeight() * 3);
    };
    for (size_t at = 0; at < std::size(expected); ++at)
    {
        const eShownTool& want = expected[at];
        const wxToolBarToolBase* tool = (*bar)->GetToolByPos(static_cast<int>(at));
        // Adds the label to any failure in this round, which would otherwise not say which button
        // it concerns.
        SCOPED_TRACE(want.label.utf8_string());
        EXPECT_EQ(tool->IsSeparator(), want.id == wxID_SEPARATOR);
        if (tool->IsSeparator())
            continue;
        EXPECT_EQ(tool->GetId(), want.id);
        EXPECT_EQ(tool->GetLabel(), want.label);
        EXPECT_EQ(tool->GetShortHelp(), want.tooltip);
        const wxBitmap shown = tool->GetNormalBitmap();
        // The icon is drawn at the size that the button shows, so the comparison holds at any
        // scale of the display.
        EXPECT_EQ(pixels(shown), pixels(theIconLibrary->getBundle(want.icon).GetBitmap(shown.GetSize())));
    }
}

TEST_F(MainFrame, TheMenusAreReachedByALoneAltAndByMnemonics)
{
    const auto& menuBar = dynamic_cast<eDarkModeMenuBar&>(*theMainFrame->GetMenuBar());
    pressKey("alt");
    EXPECT_TRUE(menuBar.hasFocus());
    pressKey("Escape");
    EXPECT_FALSE(menuBar.hasFocus());

    // No menu has this letter, so the key must not leave the focus in the menu bar.
    pressKey("alt+j");
    EXPECT_FALSE(menuBar.hasFocus());

    pressKey("alt+f");
    pressKey("o");
    // The menu's command may run after the key has been handled, so the request is waited for.
    ASSERT_TRUE(processEventsUntil([this] { return !prompter.fileRequests.empty(); }));
    EXPECT_EQ(prompter.fileRequests.at(0).title, "Open Project");
}

TEST_F(MainFrame, AMenuIsWideEnoughForItsLabelsBesideTheirShortcuts)
{
    int checked = 0;
    const bool opened = withPopupMenu([] { pressKey("alt+f"); },
                                      [&](wxMenu& menu) {
                                          for (const wxMenuItem* item : menu.GetMenuItems())
                                              if (!item->IsSeparator() && !getMenuShortcutText(*item).empty())
                                              {
                                                  // A negative result means that there is room to
                                                  // spare between the label and its shortcut.
                                                  EXPECT_LT(missingShortcutRoom(*item), 0) << item->GetItemLabelText();
                                                  ++checked;
                                              }
                                          // The keys to press once the menu has been looked at:
                                          // Escape closes it.
                                          return std::vector<std::string>{"Escape"};
                                      });
    EXPECT_TRUE(opened);
    // Guards the loop above, which would pass without a single check if no item had a shortcut.
    EXPECT_GT(checked, 3);
}

TEST_F(MainFrame, TheAboutWindowClosesWithEscape)
{
    const auto aboutWindows = [] {
        return std::ranges::count_if(wxTopLevelWindows, [](wxWindow* window) {
            // A closed window can stay in the list until it is really deleted, so one on its way
            // out is not counted.
            return dynamic_cast<TextSplashScreen*>(window) && !window->IsBeingDeleted();
        });
    };
    pressKey("alt+h");
    pressKey("a");
    ASSERT_TRUE(processEventsUntil([&] { return aboutWindows() == 1; }));
    pressKey("Escape");
    EXPECT_TRUE(processEventsUntil([&] { return aboutWindows() == 0; }, 5));
}

TEST_F(MainFrame, TheChangeLogSaysSoWhenNoBrowserStarts)
{
    // The desktop's opener is replaced by one that fails at once, as it does where no browser is installed, and by one
    // that keeps running, as a browser does.
    const wxString folder = wxFileName{tempPath("opener/xdg-open")}.GetPath();
    const wxString path = wxGetenv("PATH");
    // The path belongs to the whole process, so it is put back however the test ends.
    const eScopeExit restore{[&] { wxSetEnv("PATH", path); }};
    // Put in front of the others, so that this opener is found before the system's own.
    wxSetEnv("PATH", folder + ":" + path);
    for (const auto& [opener, complaint] : {std::pair{"exit 3", true}, std::pair{"sleep 5", false}})
    {
        ::chmod(writeFile("opener/xdg-open", std::string{"#!/bin/sh\n"} + opener + "\n").utf8_str(), 0700);
        runCommand(command::onlineChangeLog);
        const std::vector<std::string> messages = prompter.takeMessages();
        EXPECT_EQ(messages.size(), complaint ? 1u : 0u) << opener;
        // Each() accepts an empty list, so it holds in the second round too; the line before it
        // checks the number.
        EXPECT_THAT(messages, testing::Each(HasSubstr("in a browser")));
    }
}

TEST_F(MainFrame, UndoAndRedoFollowTheHistory)
{
    const auto enabled = [] {
        return std::pair{theMainFrame->menus().findItem(command::undo)->IsEnabled(),
                         theMainFrame->menus().findItem(command::redo)->IsEnabled()};
    };
    const int original = cylinders();
    EXPECT_EQ(enabled(), std::pair(false, false));
    editCylinders(5);
    EXPECT_EQ(enabled(), std::pair(true, false));

    // The step moves from undo to redo: (true, false) becomes (false, true).
    pressKey("ctrl+z");
    EXPECT_EQ(cylinders(), original);
    EXPECT_EQ(enabled(), std::pair(false, true));
    pressKey("ctrl+y");
    EXPECT_EQ(cylinders(), 5);
}

TEST_F(MainFrame, SaveAsksUnlessToldNotToAndOnlyASuccessEndsTheUndoHistory)
{
    // Without a path there is still a question, as the first save needs a name. The setting then
    // spares the second save its dialog, which is why one request is counted after both.
    theSettings->setSettingValue(eSetting::skipProjectSaveDialog, 1);
    editCylinders(5);
    prompter.files = {tempPath("engine.vellix")};
    runCommand(command::saveProject);
    EXPECT_EQ(theMainFrame->GetTitle(), "engine.vellix - Halvorn VELLIX Client. Disconnected");
    EXPECT_FALSE(theUndoHistory->canUndo());

    editCylinders(6);
    {
        // The limit holds only inside this block, so the last save finds room again.
        const eFullDisk fullDisk{100};
        runCommand(command::saveProject);
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("Failed to write")));
    // The edit is in no file, so the way back must stay open.
    EXPECT_TRUE(theUndoHistory->canUndo());
    EXPECT_EQ(prompter.fileRequests.size(), 1u);

    theSettings->setSettingValue(eSetting::skipProjectSaveDialog, 0);
    runCommand(command::saveProject);
    // With the dialog wanted again, it offers the name and folder of the open project.
    EXPECT_EQ(prompter.fileRequests.at(1).name, "engine.vellix");
    EXPECT_EQ(prompter.fileRequests.at(1).folder, home.path());
}

TEST_F(MainFrame, ADamagedProjectChangesNothing)
{
    editCylinders(5);
    const wxString connection = statusText(eStatusField::Connection);
    // Two bytes are no complete project, so the loading has to fail before anything of the present
    // one is replaced.
    prompter.files = {writeFile("broken.vellix", "PK")};
    runCommand(command::openProject);
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(cylinders(), 5);
    EXPECT_TRUE(theUndoHistory->canUndo());
    EXPECT_EQ(statusText(eStatusField::Connection), connection);
}

TEST_F(MainFrame, DeviceCommandsSayThatNoDeviceIsConnectedAndF2StillWritesItsQuickSave)
{
    for (const int commandId :
         {command::setDeviceName, command::rebootDevice, command::setRealTimeClock, command::makePermanent})
    {
        runCommand(commandId);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre(testing::StartsWith("Not connected"))) << commandId;
    }
    // Making permanent saves its copy even without a device. The search covers the subfolders, so
    // the exact place does not matter.
    EXPECT_FALSE(wxDir::FindFirst(home.path(), "*.vellix").empty());
}

TEST(CommandLine, SwitchesSetTheFlagsAndOtherWordsAreFiles)
{
    eProductFlags flags;
    // The results go two ways: some switches set fields in `flags`, others in the value returned.
    const eCommandLine parsed = parseCommandLine({"-offline", "-t", "-savebinary", "-comparelaps", "a.vellix"}, flags);
    EXPECT_TRUE(flags.offline && flags.dumpImages && parsed.compareLaps);
    EXPECT_FALSE(flags.developerMode || flags.helpAuthoring || parsed.codecSelfTest);
    // A file name is completed with the current folder at once, so a later change of folder cannot
    // make it point elsewhere.
    EXPECT_THAT(parsed.files, ElementsAre(joinPath(wxGetCwd(), "a.vellix")));
}
}
