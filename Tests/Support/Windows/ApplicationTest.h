// The fixtures of tests that use the real main frame, in this process. It is shown and has the keyboard when the
// test begins, with one empty desktop. Questions go to the scripted prompter.
#pragma once

#include "Application/Application.h"
#include "Application/QarnoFrame.h"
#include "Support/ConnectedTest.h"
#include "Support/Windows/WindowTest.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Tables/Views3D.h"

// With no adapter, as if started with "-offline".
class eOfflineApplicationTest : public eWindowTest
{
protected:
    // A fixture that has to prepare something first overrides this, and calls startApplication itself.
    void SetUp() override;
    void TearDown() override;

    // From the user's folder as it is: on a first start, with the default desktops.
    void startApplication(const std::vector<wxString>& commandLine = {});
    // Confirms the exit, as a user would. All single objects of the model and the link go with the frame.
    void exitApplication();
    void restartApplication();
    void storeEmptyLayout();

    // Runs at each start, before the menus are built.
    virtual void addTestFeatures() {}

    // Adds the pane to the current desktop, or activates it; returns once it is laid out and has the keyboard.
    template <class Pane = eContainerPane>
    Pane& openPane(const wxString& type, const wxString& path = {})
    {
        return dynamic_cast<Pane&>(showAndFocusPane(type, path));
    }

    // As from the menu, and handles the events that follow.
    void runCommand(int commandId);
    // Waits for refresh ticks. In three, every shown pane is refreshed.
    void waitForTicks(unsigned count = 3);

    bool offline = true;
    // Runs once the frame is built, while the first connection may still be on its way.
    std::function<void()> afterLoad;

private:
    struct eRunning
    {
        eModelObjects model;
        eCoreObjects core;
        eApplication application;
    };

    eContainerPane& showAndFocusPane(const wxString& type, const wxString& path);

    // As the client has them: they outlive its windows.
    e3DViewObjects m_views3D;
    std::optional<eRunning> m_running;
};

// Connected to the simulated unit "Car", which holds the defaults. Its engine runs, and so do the link's timer and
// receive thread.
class eApplicationTest : public eOfflineApplicationTest
{
protected:
    void SetUp() override;

    // Before startApplication.
    void plugIn(const std::vector<eUnitSettings>& units = {{}});

    // The simulator waits while the result lives, so use it within one expression.
    eSimulator::eAccess<eSimulatedUnit> device(size_t index = 0) { return simulator->unit(index); }
    // Once the edits queued so far have reached it.
    testing::AssertionResult deviceHoldsImage(size_t index = 0)
    {
        settleQueuedEdits();
        return holdsWorkingImage(*device(index));
    }

    std::optional<eTestBus> simulator;
};
