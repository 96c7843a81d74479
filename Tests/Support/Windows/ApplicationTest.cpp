/*
 * Drives the whole application inside the test's process: it writes a layout, builds the model,
 * core and application objects together, handles events until the first connection attempt has
 * come back, and shows the frame. The pane, tick and exit helpers handle events until their effect
 * shows or a time limit passes. The connected fixture puts a simulator in place first and then
 * takes the same path.
 */
#include "Support/Windows/ApplicationTest.h"

#include "Application/CommandLine.h"
#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Common/Text.h"

void eOfflineApplicationTest::SetUp()
{
    storeEmptyLayout();
    startApplication();
}

void eOfflineApplicationTest::TearDown()
{
    m_running.reset();
}

void eOfflineApplicationTest::storeEmptyLayout()
{
    createUserFolders();
    ASSERT_TRUE(tryWriteFile(workingLayoutPath(), toUtf8("<layout><desktops/></layout>")));
}

void eOfflineApplicationTest::startApplication(const std::vector<wxString>& commandLine)
{
    theProductFlags->offline = offline;
    const eCommandLine parsed = parseCommandLine(commandLine, *theProductFlags);
    eApplication& application = m_running.emplace().application;
    addTestFeatures();
    // The first connection may come back after the load, as the search for units runs while the frame is built.
    const auto connected = std::make_shared<bool>(false);
    // The flag is shared with the callback, so a connection that comes back after the wait has
    // timed out still writes to live memory.
    application.load([connected] { *connected = true; });
    if (afterLoad)
        afterLoad();
    EXPECT_TRUE(processEventsUntil([connected] { return *connected; }));
    application.show(parsed);
    showAndActivate(theMainFrame.get());
}

void eOfflineApplicationTest::exitApplication()
{
    // Queued before the command, as its question is answered from this list.
    prompter.answers.push_back(wxYES);
    runCommand(command::exit);
    // A failed assertion returns here, so the reset below runs only after the frame has gone.
    ASSERT_TRUE(processEventsUntil([] { return !theMainFrame; }));
    // With the changes that the unit holds, when there are.
    std::erase_if(prompter.messages, [](const std::string& message) {
        return message.starts_with("Are you sure to exit the application?");
    });
    m_running.reset();
    *theSettings = {};
}

void eOfflineApplicationTest::restartApplication()
{
    exitApplication();
    startApplication();
}

eContainerPane& eOfflineApplicationTest::showAndFocusPane(const wxString& type, const wxString& path)
{
    eContainerPane* pane = theMainFrame->showPane(type, path);
    if (!pane)
        throw std::runtime_error(("There is no pane " + type + " " + path).utf8_string());
    EXPECT_TRUE(processEventsUntil([pane] { return pane->IsDescendant(wxWindow::FindFocus()); }));
    waitForTicks(2);
    return *pane;
}

void eOfflineApplicationTest::runCommand(int commandId)
{
    EXPECT_TRUE(theCommands->run(commandId)) << "there is no command " << commandId;
    processEvents();
}

void eOfflineApplicationTest::waitForTicks(unsigned count)
{
    // Counted from now: at tick 40, a count of 3 waits for tick 43.
    const unsigned last = theChildrenManager->tickCount() + count;
    EXPECT_TRUE(processEventsUntil([last] { return theChildrenManager->tickCount() >= last; }));
}

void eApplicationTest::SetUp()
{
    // Comes before the base's start, which copies `offline` into the product flags.
    plugIn();
    eOfflineApplicationTest::SetUp();
    ASSERT_TRUE(theCommManager->isConnected());
}

void eApplicationTest::plugIn(const std::vector<eUnitSettings>& units)
{
    // The units are made from a description, and the application has not loaded its own yet.
    const eModelObjects model;
    loadShippedDescription();
    simulator.emplace(units);
    offline = false;
}
