// A unit that stops answering while connected: whatever the user had asked of it, the window goes on answering while
// the transport asks again, and the user is told at the end that the unit did not answer.
#include "Common/Product.h"
#include "Common/SettingsStore.h"
#include "Core/CommThread.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Core/PacketQueue.h"
#include "Core/Scope/ScopeAnalysis.h"
#include "Core/Transport.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/ItemAddress.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Project/ProjectFile.h"
#include "Model/Tables/SensorWizards.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Tables/TableConfig.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/Clock.h"
#include "Platform/Folders.h"
#include "Protocol/Blowfish.h"
#include "Simulator/UnitLogMemory.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/CanFrames/CanCapture.h"
#include "UI/Dialogs/SetMetersDialog.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Logs/Downloads/DownloadLogDialogSTRELL.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Properties/PropertyWindow.h"
#include "UI/Sensors/Obd2ErrorList.h"
#include "UI/Sensors/OutputTesterDialog.h"
#include "UI/Sensors/PressureSensorWizard.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SettingEdit.h"
#include "UI/SmartGrid/SmartGridWindow.h"
#include "UI/Tables/SubTables.h"
#include "UI/Tables/TableWindow.h"
#include "UI/Tuners/TunerRunRollback.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/TreeListCtrl.h"

#include <semaphore>

#include <wx/listctrl.h>
#include <wx/timer.h>

#include <atomic>
#include <sstream>
#include <thread>

using testing::ElementsAre;

namespace
{
// Beats on the event loop, and keeps the longest time between two beats: how long the window would not have painted
// or answered. It counts until the link gives up on the unit, which a watch off the GUI thread notes as it happens:
// what the window does with the failure after that, such as saving the project, waits for no unit. The time that the
// test's own input held the GUI thread is the test's, and is left out of a gap that ends at a beat.
class eHeartbeat
{
public:
    static constexpr int periodMs = 10;

    // `untilTheLinkGivesUp` false: counts to the end, for commands whose waits go on after the first failure.
    explicit eHeartbeat(bool untilTheLinkGivesUp = true)
    {
        if (untilTheLinkGivesUp)
            m_watch = std::jthread{[this](const std::stop_token& stop) { watch(stop); }};
        m_timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { beat(); });
        m_timer.Start(periodMs);
    }

    // Counts the time since the last beat as well.
    double stop()
    {
        m_timer.Stop();
        beat();
        m_watch.request_stop();
        return m_longestMs;
    }

private:
    void beat()
    {
        if (m_counted)
            return;
        const uint64_t silenceEnd = m_silenceEnd;
        const uint64_t end = silenceEnd ? silenceEnd : getPerfCounter();
        m_counted = silenceEnd != 0;
        // Input after the link's end may lie in a gap cut short there: such a gap keeps all of its time.
        const double held = inputHoldingSeconds();
        const double heldMs = m_counted ? 0 : (held - m_heldBefore) * 1000;
        m_longestMs = std::max(m_longestMs, secondsBetween(m_last, end) * 1000 - heldMs);
        m_last = end;
        m_heldBefore = held;
    }

    static double secondsBetween(uint64_t start, uint64_t end)
    {
        return getElapsedSeconds(start) - getElapsedSeconds(end);
    }

    void watch(const std::stop_token& stop)
    {
        while (!stop.stop_requested() && !theCommThread->hasReceiveError())
            std::this_thread::sleep_for(std::chrono::milliseconds{1});
        if (!stop.stop_requested())
            m_silenceEnd = getPerfCounter();
    }

    wxTimer m_timer;
    uint64_t m_last = getPerfCounter();
    double m_heldBefore = inputHoldingSeconds(); // At the last beat.
    double m_longestMs = 0;
    bool m_counted = false;
    std::atomic<uint64_t> m_silenceEnd = 0;
    std::jthread m_watch;
};

// A wait for the silent unit on the GUI thread lasts its timeout, a second or more; a window that answers beats every
// few milliseconds, which the sanitizers' checks and a loaded machine stretch to about a tenth of a second.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double longestGapMs = 400;
#else
constexpr double longestGapMs = 100;
#endif

class SilentUnit : public eApplicationTest
{
protected:
    // The unit falls silent, and the user asks something of it. Returns the longest gap between two turns of the
    // event loop from then until `told` holds.
    double measure(const std::function<void()>& ask, const std::function<bool()>& told, bool untilTheLinkGivesUp = true)
    {
        device()->setPluggedIn(false);
        eHeartbeat heartbeat{untilTheLinkGivesUp};
        ask();
        EXPECT_TRUE(processEventsUntil(told)) << "the user was never told";
        return heartbeat.stop();
    }

    // What the status bar says of the connection once the link has noticed.
    wxString connectionShown()
    {
        EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
        return theCommManager->getStatus(eStatusField::Connection).text;
    }

    bool hasMessage() const { return !prompter.messages.empty(); }
};
} // namespace

TEST_F(SilentUnit, aCaptureLeavesTheWindowAnswering)
{
    openPane(paneType::scope);
    const double gapMs = measure([] { pressKey("space"); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to get scope from device."));
}

TEST_F(SilentUnit, aReadOfTheConfigurationLeavesTheWindowAnswering)
{
    const double gapMs =
        measure([this] { runCommand(command::readDataFromDevice); }, [] { return !theCommManager->isConnected(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

TEST_F(SilentUnit, aWriteOfTheProjectLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    const double gapMs = measure([this] { runCommand(command::restartProject); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Failed to send the project to the device.\n"
                                               "The device does not hold the values that you see."));
}

TEST_F(SilentUnit, anObd2ReadLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    auto& pane = openPane<eOBD2ErrorListWindow>(paneType::obd2ErrorList);
    const double gapMs = measure([&] { pane.onDownload(); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("The OBD2 errors could not be read from the device."));
}

// The camshaft settings that the analysis of a capture finds go to the unit, which has fallen silent since the capture.
TEST_F(SilentUnit, theCamshaftSettingsOfACaptureLeaveTheWindowAnsweringAndSayThatTheyFailed)
{
    const auto position = eScopeAnalysis::findCamshaftPosition("intakeCam0").value();
    position.structure->findField("sensorInput")->setRawValue(getValuePointer(position.location), 36);
    ASSERT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    std::vector<wxString> problems;
    wxString summary;
    const double gapMs =
        measure([&] { eScopeAnalysis{}.analyseCamshafts(problems, summary, eScopeAnalysis::allCamshafts); },
                [&] { return !problems.empty(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(problems, ElementsAre("Failed to send the camshaft settings to device."));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// A tuner's run is taken back, as its Cancel does, while the unit is silent: the run tells its tuner that the values
// did not reach the unit, and the project holds those from before the run.
TEST_F(SilentUnit, takingBackATunerRunLeavesTheWindowAnsweringAndFails)
{
    const eMapVariable& timing = variableAt("vvt/timing");
    const eBytes before{theMemoryMap->workingImage.bytes.begin() + timing.offset,
                        theMemoryMap->workingImage.bytes.begin() + timing.offset + timing.getStorageSize()};
    const std::unique_ptr<eTunerRunRollback> run = eTunerRunRollback::begin("VVT tuner", {{&timing}, {}});
    ASSERT_TRUE(run);
    theMemoryMap->workingImage.bytes[timing.offset] ^= 0xFF;
    std::optional<bool> restored;
    const double gapMs = measure([&] { restored = run->takeBack(); }, [&] { return restored.has_value(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(restored, false);
    EXPECT_TRUE(std::ranges::equal(
        before, eByteSpan{theMemoryMap->workingImage.bytes}.subspan(timing.offset, timing.getStorageSize())));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// The user starts an output test, or closes the tester, which stops the test, as the unit falls silent. A tester left
// open says that the connection is lost, and closes.
struct eOutputTesterButton
{
    const char* name;
    int id;
    std::vector<std::string> told;
};

void PrintTo(const eOutputTesterButton& button, std::ostream* out)
{
    *out << button.name;
}

class SilentUnitInTheOutputTester : public SilentUnit, public testing::WithParamInterface<eOutputTesterButton>
{
};

TEST_P(SilentUnitInTheOutputTester, leavesTheWindowAnsweringAndClosesTheTester)
{
    double gapMs = 0;
    withModalDialog([] { runOutputTester(nullptr); },
                    [&](wxDialog& dialog) {
                        device()->setPluggedIn(false);
                        eHeartbeat heartbeat;
                        click(dialog.FindWindow(GetParam().id));
                        EXPECT_TRUE(processEventsUntil([&] { return hasMessage() || !dialog.IsShown(); }));
                        gapMs = heartbeat.stop();
                    });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(prompter.messages, GetParam().told);
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

INSTANTIATE_TEST_SUITE_P(OutputTests, SilentUnitInTheOutputTester,
                         testing::Values(
                             eOutputTesterButton{
                                 "test", wxID_OK, {"Lost connection with the device. Outpt Tester will be closed."}},
                             eOutputTesterButton{"close", wxID_CANCEL, {}}),
                         [](const testing::TestParamInfo<eOutputTesterButton>& info) { return info.param.name; });

// The pane of the long term fuel trims reads them from the unit now and then, which falls silent while it is open.
TEST_F(SilentUnit, thePaneOfTheFuelTrimsLeavesTheWindowAnswering)
{
    openPane(paneType::longTermFuelTrimTable);
    const double gapMs = measure([] {}, [] { return !theCommManager->isConnected(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

// The user sets the meters as the unit falls silent.
TEST_F(SilentUnit, settingTheMetersLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    std::optional<eHeartbeat> heartbeat;
    withModalDialog([] { showSetMetersDialog(nullptr); },
                    [&](wxDialog& dialog) {
                        click(wxWindow::FindWindowByLabel("&Zero all", &dialog));
                        device()->setPluggedIn(false);
                        heartbeat.emplace();
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_TRUE(processEventsUntil([this] { return hasMessage(); }));
    ASSERT_TRUE(heartbeat);
    EXPECT_LT(heartbeat->stop(), longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("FAILED"));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// The user accepts the pressure sensor wizard as the unit falls silent: the status bar says that the connection is
// lost, as the only word of it, and the project holds the new calibration.
TEST_F(SilentUnit, thePressureSensorWizardLeavesTheWindowAnsweringAndTheProjectKeepsItsCalibration)
{
    eMapTable& manifold = tableAt("sensors/map/sensor/calibration");
    eTableConfig config;
    config.setTable(&manifold, theMemoryMap->indexOfTable(manifold));
    const std::optional<eSensorWizardInfo> sensor = config.getSensorWizard();
    ASSERT_TRUE(sensor && sensor->kind == eSensorWizardKind::Pressure);
    std::optional<eHeartbeat> heartbeat;
    bool accepted = false;
    withModalDialog([&] { accepted = runPressureWizard(nullptr, manifold, *sensor); },
                    [&](wxDialog& dialog) {
                        auto& wizard = dynamic_cast<ePropertyWindow&>(dialog);
                        const auto change = [&](const wxString& label, const wxVariant& value) {
                            wizard.grid()->ChangePropertyValue(wizard.grid()->GetPropertyByLabel(label), value);
                        };
                        change("Sensor type", 0L);
                        change("Point 1 - Pressure", 0.25);
                        change("Point 2 - Pressure", 250.0);
                        device()->setPluggedIn(false);
                        heartbeat.emplace();
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
    ASSERT_TRUE(heartbeat);
    EXPECT_LT(heartbeat->stop(), longestGapMs);
    EXPECT_TRUE(accepted);
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_EQ(manifold.width(), 2);
    EXPECT_EQ(manifold.getRawCell(1, 0), 2500);
}

// The live capture of a received frame asks the unit for the frame's stream as the unit falls silent: the status bar
// says that the connection is lost, as the only word of it.
TEST_F(SilentUnit, theStreamOfALiveCaptureLeavesTheWindowAnswering)
{
    eCanCapture capture{*theCommManager, *theLogStore};
    capture.request(captureParameter(0x100, 0));
    std::optional<bool> streamed;
    const double gapMs = measure([&] { streamed = capture.flush(); }, [&] { return streamed.has_value(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(streamed, false);
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// The user closes a group of the project tree, and opens it again, as the unit falls silent: the status bar says
// that the connection is lost, as the only word of it, and the project holds the group as the tree shows it.
TEST_F(SilentUnit, aGroupOfTheProjectTreeLeavesTheWindowAnsweringAndTheProjectKeepsIt)
{
    ASSERT_TRUE(addGroupWithAMember());
    auto& pane = openPane<eProjectTreeWindow>(paneType::projectTree);
    wxTreeListCtrl2* tree = findWindows<wxTreeListCtrl2>(&pane).at(0);
    const wxTreeItemId group = tree->GetItemChildren(tree->GetRootItem()).at(0);
    ASSERT_TRUE(theAdapterRegistry->groups().isExpanded(0));
    const double gapMs = measure([&] { tree->Collapse(group); }, [] { return !theCommManager->isConnected(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_FALSE(theAdapterRegistry->groups().isExpanded(0));
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// An operation on the subtables of a table as the unit falls silent: the status bar says that the connection is lost,
// as the only word of it, and the project holds what the operation did. No description has subtables, so three
// neighbours with the same cell type stand in for them, the first two in use.
struct eSubTableOperation
{
    const char* name;
    bool (*run)(eSubTables&);
    const char* firstNames; // The names of the subtables in use afterwards, joined.
};

void PrintTo(const eSubTableOperation& operation, std::ostream* out)
{
    *out << operation.name;
}

class SilentUnitOnSubTables : public SilentUnit, public testing::WithParamInterface<eSubTableOperation>
{
};

TEST_P(SilentUnitOnSubTables, leaveTheWindowAnsweringAndTheProjectKeepsThem)
{
    auto& tables = theMemoryMap->tables;
    int first = 0;
    while (tables[first].storage != tables[first + 1].storage || tables[first].storage != tables[first + 2].storage)
        ++first;
    for (const int unused : {first + 1, first + 2})
    {
        clearTable(tables[unused]);
        ASSERT_TRUE(theCommManager->writeWholeTable(tables[unused]));
    }
    eSubTables subTables{first, 3};
    ASSERT_EQ(tables[first].getDisplayName(), "default");
    ASSERT_EQ(subTables.newSubTable("wet"), 1);
    std::optional<bool> done;
    const double gapMs = measure([&] { done = GetParam().run(subTables); }, [&] { return done.has_value(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(done, true);
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    wxString names;
    for (int i = 0; i < subTables.countUsed(); ++i)
        names += (i ? " " : "") + tables[first + i].getDisplayName();
    EXPECT_EQ(names, GetParam().firstNames);
}

INSTANTIATE_TEST_SUITE_P(
    SubTables, SilentUnitOnSubTables,
    testing::Values(
        eSubTableOperation{"add", [](eSubTables& each) { return each.newSubTable("new") == 2; }, "default wet new"},
        eSubTableOperation{"delete", [](eSubTables& each) { return each.deleteSubTable(0); }, "wet"},
        eSubTableOperation{"move", [](eSubTables& each) { return each.moveSubTableRight(0) == 1; }, "wet default"}),
    [](const testing::TestParamInfo<eSubTableOperation>& info) { return info.param.name; });

ePProperty& setting(const wxString& path)
{
    return dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path));
}

TEST_F(SilentUnit, anEditInTheSettingsLeavesTheWindowAnsweringAndTheProjectKeepsIt)
{
    wxSGSmartGrid& grid = openPane<eSmartGridWindow>(paneType::smartGrid).grid();
    focusWindow(grid.filterBox());
    grid.filterBox()->SetValue("displacement");
    pressKey("Down");
    pressKey("Home");
    const auto& rows = grid.model().rows();
    const auto row = std::ranges::find(rows, theProjectStructure->findItemByPath("engine/displacement"),
                                       [](const wxSGRow& each) { return each.property->userData; });
    ASSERT_NE(row, rows.end());
    for (auto above = row - rows.begin(); above > 0; --above)
        pressKey("Down");
    typeText("1600");
    const double gapMs = measure([] { pressKey("Return"); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("The device did not confirm the new value of 'Displacement'."));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_EQ(setting("engine/displacement").getRawValue(), 1600);
}

// A table's cells go to the unit along the road of an edit: the connection ends, the user is told, and the project
// keeps the new values.
TEST_F(SilentUnit, aTableEditLeavesTheWindowAnsweringAndTheProjectKeepsIt)
{
    auto& pane = openPane<eTableWindow>(paneType::table, "engine/volumetricEff/base");
    focusWindow(&pane.tab().grid());
    ASSERT_TRUE(theMemoryMap->isSameAsReference());
    const double gapMs = measure([] { typeText("10+\n"); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages,
                ElementsAre(testing::StartsWith("The device did not confirm a change:\n    The table "
                                                "'Engine Volumetric efficiency Base': the cell at ")));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_FALSE(theMemoryMap->isSameAsReference());
}

// An undo sends what it puts back along the road of an edit. The connection ends, as after a table's edit, the user is
// told, and the project keeps the value put back.
TEST_F(SilentUnit, anUndoLeavesTheWindowAnsweringAndTheProjectKeepsWhatItPutBack)
{
    ePProperty& cylinders = setting("engine/cylindersCount");
    const int32_t before = cylinders.getRawValue();
    theUndoHistory->push("Cylinders");
    cylinders.item->setRawValue(getValuePointer(cylinders.base), before + 2);
    const double gapMs = measure([] { theUndoHistory->undo(); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_EQ(connectionShown(), "NO DEVICE");
    EXPECT_EQ(cylinders.getRawValue(), before);
    EXPECT_THAT(prompter.messages, ElementsAre(testing::StartsWith("The device did not confirm a change:\n    " +
                                                                   cylinders.name + ": " + std::to_string(before))));
}

// The commands that wait for one acknowledgement or two, each with what the user is told when they do not come: none
// for those that tell nothing but the status bar.
struct eOneOffCommand
{
    const char* name;
    int command;
    const char* told;
    void (*prepare)() = [] {};
};

void PrintTo(const eOneOffCommand& command, std::ostream* out)
{
    *out << command.name;
}

class SilentUnitCommands : public SilentUnit, public testing::WithParamInterface<eOneOffCommand>
{
};

TEST_P(SilentUnitCommands, leaveTheWindowAnsweringAndSayThatTheyFailed)
{
    prompter.texts.push_back("Bench");
    GetParam().prepare();
    if (!GetParam().told)
    {
        const double gapMs =
            measure([this] { runCommand(GetParam().command); }, [] { return !theCommManager->isConnected(); }, false);
        EXPECT_LT(gapMs, longestGapMs);
        EXPECT_THAT(prompter.messages, testing::IsEmpty());
        EXPECT_EQ(connectionShown(), "NO DEVICE");
        return;
    }
    const std::string told = GetParam().told;
    const double gapMs = measure([this] { runCommand(GetParam().command); },
                                 [&] { return hasMessage() && prompter.messages.back() == told; });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, testing::Contains(told).Times(1));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// A package key, as the settings hold it.
void holdPackageKey()
{
    theSettingsStore->write("encriptionKey", "0123456789abcdefFEDCBA98765432100f1e2d3c4b5a69788796a5b4");
    theBlowfishContext->initFromSettings();
    ASSERT_TRUE(theBlowfishContext->blowfish_isEncrypted);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, SilentUnitCommands,
    testing::Values(eOneOffCommand{"makePermanent", command::makePermanent,
                                   "The device did not confirm the command. Nothing was made permanent."},
                    eOneOffCommand{"setName", command::setDeviceName, "Failed to send the name to the device."},
                    eOneOffCommand{"setClock", command::setRealTimeClock, "Failed to set the clock of the device."},
                    eOneOffCommand{"writeWebAddress", command::writeTestPageUrl, nullptr},
                    eOneOffCommand{"programPackageKey", command::programEncryptionKey,
                                   "Failed to program the encryption key.", holdPackageKey}),
    [](const testing::TestParamInfo<eOneOffCommand>& info) { return info.param.name; });

// The reboot waits for the unit to come back, which it does not: the whole wait leaves the window answering.
TEST_F(SilentUnit, aRebootLeavesTheWindowAnsweringAndSaysThatTheConnectionIsLost)
{
    prompter.answers.push_back(wxOK);
    const double gapMs =
        measure([this] { runCommand(command::rebootDevice); },
                [this] { return hasMessage() && prompter.messages.back() == "Connection lost"; }, false);
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Reboot device?", "Connection lost"));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// The unit answers the connect, and falls silent as the open configuration, which the user chose to keep, is sent.
TEST_F(SilentUnit, aConnectThatSendsTheProjectLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    ePProperty& displacement = setting("engine/displacement");
    theCommManager->setConnected(false);
    const int32_t ours = displacement.getRawValue() + 100;
    displacement.item->setRawValue(getValuePointer(displacement.base), ours);
    {
        auto unit = device();
        unit->onItem = [&unit = *unit](eItem item, eByteSpan) {
            if (item == eItem::beginUpload)
                unit.setPluggedIn(false);
        };
    }
    prompter.choices.push_back(1);
    eHeartbeat heartbeat;
    EXPECT_FALSE(theCommManager->connectDevice(false));
    EXPECT_TRUE(processEventsUntil([this] { return hasMessage(); }));
    EXPECT_LT(heartbeat.stop(), longestGapMs);
    EXPECT_THAT(prompter.messages, testing::Contains("Failed to send the configuration to the device."));
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
    EXPECT_EQ(displacement.getRawValue(), ours);
}

// A unit with a password falls silent as the connect gives it the password: the one that the user typed, or the one
// that the open project holds. The user hears that the unit stopped answering, and is asked for no other password.
struct eUnlockPassword
{
    const char* name;
    bool inTheProject;
};

void PrintTo(const eUnlockPassword& password, std::ostream* out)
{
    *out << password.name;
}

class SilentUnitAtTheUnlock : public SilentUnit, public testing::WithParamInterface<eUnlockPassword>
{
};

TEST_P(SilentUnitAtTheUnlock, leavesTheWindowAnsweringAndSaysWhyItDidNotConnect)
{
    const std::string secret = "opensesame";
    theCommManager->setConnected(false);
    {
        auto unit = device();
        std::ranges::copy(secret, unit->memory.variable("ecu/passwordStr").begin());
        std::ranges::fill(unit->memory.variable("ecu/passwordEnabled"), 1);
        unit->onItem = [&unit = *unit](eItem item, eByteSpan) {
            if (item == eItem::checkPassword)
                unit.setPluggedIn(false);
        };
    }
    ASSERT_TRUE(theCommManager->deviceList().selectDevice(theCommManager->getCurrentDeviceIndex(), 200));
    const std::string prompt = "Device \"Car\" is protected by a password.\nPassword:";
    const std::string told = "Device \"Car\" stopped answering while it was being unlocked, and is not connected.\n"
                             "The connection is tried again once it answers.";
    std::vector<std::string> expected{prompt, told};
    if (GetParam().inTheProject)
    {
        uint8_t* const image = theMemoryMap->workingImage.data();
        variableAt("ecu/passwordStr").setStringValue(image, secret);
        variableAt("ecu/passwordEnabled").setBool(image, true);
        expected = {told};
    }
    else
        prompter.texts.push_back(secret);
    eHeartbeat heartbeat;
    EXPECT_FALSE(theCommManager->connectDevice(false));
    EXPECT_LT(heartbeat.stop(), longestGapMs);
    EXPECT_EQ(prompter.messages, expected);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
}

INSTANTIATE_TEST_SUITE_P(Unlock, SilentUnitAtTheUnlock,
                         testing::Values(eUnlockPassword{"typed", false}, eUnlockPassword{"fromTheProject", true}),
                         [](const testing::TestParamInfo<eUnlockPassword>& info) { return info.param.name; });

// The link has lost the unit and looks for it on the bus. The unit announces itself and falls silent at the select that
// reads its identity, or at the one that follows once its identity was read: the window answers all through the search,
// and the status bar says that no unit is connected.
struct eSilentInTheSearch
{
    const char* name;
    int silentAtSelect;
};

void PrintTo(const eSilentInTheSearch& when, std::ostream* out)
{
    *out << when.name;
}

class SilentUnitInTheSearch : public SilentUnit, public testing::WithParamInterface<eSilentInTheSearch>
{
};

TEST_P(SilentUnitInTheSearch, leavesTheWindowAnsweringAndNoUnitConnected)
{
    std::atomic<int> selects = 0;
    std::atomic<bool> silent = false;
    {
        auto unit = device();
        unit->onSelectFrame = [&unit = *unit, &selects, &silent, at = GetParam().silentAtSelect] {
            if (++selects == at)
            {
                unit.setPluggedIn(false);
                silent = true;
            }
        };
    }
    eHeartbeat heartbeat{false};
    theCommManager->setConnected(false);
    // Once the silent unit has been asked, the next search finds none.
    EXPECT_TRUE(processEventsUntil([&] { return silent && theCommManager->getDevices().empty(); }));
    EXPECT_LT(heartbeat.stop(), longestGapMs);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
    EXPECT_FALSE(theCommManager->isConnected());
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Search, SilentUnitInTheSearch,
                         testing::Values(eSilentInTheSearch{"atTheIdentityRead", 1},
                                         eSilentInTheSearch{"atTheSelect", 2}),
                         [](const testing::TestParamInfo<eSilentInTheSearch>& info) { return info.param.name; });

// A unit in its bootloader sends no log, so the link selects it now and then to see that it is still there. It falls
// silent: the window answers all through the selects that go unanswered, and the status bar says that it is gone.
class SilentBootloader : public SilentUnit
{
protected:
    void SetUp() override
    {
        plugIn({{.firmwareVersion = 0}});
        eOfflineApplicationTest::SetUp();
    }
};

TEST_F(SilentBootloader, leavesTheWindowAnsweringAndNoUnitConnected)
{
    ASSERT_TRUE(processEventsUntil([] { return theCommManager->isConnected(); }));
    ASSERT_TRUE(theCommManager->isInBootloader());
    ASSERT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "BOOTLOADER");
    const size_t toldBefore = prompter.messages.size();
    eHeartbeat heartbeat{false};
    device()->setPluggedIn(false);
    EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
    EXPECT_LT(heartbeat.stop(), longestGapMs);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
    EXPECT_EQ(prompter.messages.size(), toldBefore);
}

// The user switches to another unit on the bus, which has fallen silent: the window answers while it is selected in
// vain, and the status bar says that no unit is connected.
class SilentUnitSwitchedTo : public SilentUnit
{
protected:
    void SetUp() override
    {
        plugIn({{"Car", 0x20260001, clientVersion, {}}, {"Bench", 0x20260002, clientVersion, {}}});
        eOfflineApplicationTest::SetUp();
        ASSERT_EQ(theCommManager->getDeviceName(), "Car");
        ASSERT_EQ(theCommManager->getDevices().size(), 2u);
    }
};

TEST_F(SilentUnitSwitchedTo, leavesTheWindowAnsweringAndNoUnitConnected)
{
    device(1)->setPluggedIn(false);
    eHeartbeat heartbeat{false};
    runCommand(command::setDevice1 + 1);
    EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
    EXPECT_LT(heartbeat.stop(), longestGapMs);
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

// A unit with a log memory falls silent as the user opens its list of logs, or as one of them is downloaded.
class SilentUnitWithALogMemory : public SilentUnit
{
protected:
    void SetUp() override
    {
        theProductFlags->internalLogDownload = true;
        plugIn({{.internalLogMemory = true}});
        eOfflineApplicationTest::SetUp();
        ASSERT_TRUE(theCommManager->isConnected());
    }
};

TEST_F(SilentUnitWithALogMemory, theListOfLogsLeavesTheWindowAnsweringAndSaysThatItFailed)
{
    const double gapMs = measure([this] { runCommand(command::browseFlashDrive); }, [this] { return hasMessage(); });
    EXPECT_LT(gapMs, longestGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre("Unable to enter Receive Log Mode.\n"
                                               "Make sure you are connected to device with Internal Memory."));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

// What the user asks of the list of logs while the unit falls silent, and what the user is told.
struct eLogMemoryExchange
{
    const char* name;
    int button;
    std::vector<std::string> told;
    std::vector<int> answers = {};
};

void PrintTo(const eLogMemoryExchange& exchange, std::ostream* out)
{
    *out << exchange.name;
}

class SilentUnitWithALogMemoryList : public SilentUnitWithALogMemory,
                                     public testing::WithParamInterface<eLogMemoryExchange>
{
};

TEST_P(SilentUnitWithALogMemoryList, leavesTheWindowAnsweringAndSaysThatItFailed)
{
    constexpr std::tm started{.tm_min = 30, .tm_hour = 14, .tm_mday = 5, .tm_mon = 0, .tm_year = 123};
    device()->feature<eUnitLogMemory>().addLog(0, hexBytes("E8 00"), started, 75);
    const std::vector<std::string>& told = GetParam().told;
    double gapMs = 0;
    withModalDialog([this] { runCommand(command::browseFlashDrive); },
                    [&](wxDialog& dialog) {
                        selectListItem(findWindows<wxListCtrl>(&dialog).at(0), 0, true);
                        prompter.answers.assign(GetParam().answers.begin(), GetParam().answers.end());
                        device()->setPluggedIn(false);
                        eHeartbeat heartbeat;
                        click(dialog.FindWindow(GetParam().button));
                        EXPECT_TRUE(processEventsUntil([&] { return prompter.messages.size() >= told.size(); }));
                        gapMs = heartbeat.stop();
                    });
    EXPECT_LT(gapMs, longestGapMs);
    ASSERT_EQ(prompter.messages.size(), told.size());
    for (size_t message = 0; message < told.size(); ++message)
        EXPECT_THAT(prompter.messages[message], testing::StartsWith(told[message]));
    EXPECT_EQ(connectionShown(), "NO DEVICE");
}

INSTANTIATE_TEST_SUITE_P(
    Logs, SilentUnitWithALogMemoryList,
    testing::Values(eLogMemoryExchange{"download", eDownloadLogDialogSTRELL::downloadId, {"Device disconnected."}},
                    eLogMemoryExchange{"eraseAll",
                                       wxID_CLEAR,
                                       {"All logs stored in Internal Memory of your Device will be lost.",
                                        "The device did not finish erasing its logs.",
                                        "Unable to enter Receive Log Mode."},
                                       {wxOK}}),
    [](const testing::TestParamInfo<eLogMemoryExchange>& info) { return info.param.name; });

// The unit falls silent at a step of a firmware upgrade: before it is selected, once it has taken the command that
// sends it to its bootloader, in the middle of the program, or once it has taken the end of the upgrade.
struct eSilentInTheUpgrade
{
    const char* name;
    std::optional<eItem> after; // The unit takes this item and falls silent; none: before the upgrade starts.
    int skip;                   // After so many of those.
    const char* told;
};

void PrintTo(const eSilentInTheUpgrade& silence, std::ostream* out)
{
    *out << silence.name;
}

class SilentUnitInTheUpgrade : public SilentUnit, public testing::WithParamInterface<eSilentInTheUpgrade>
{
protected:
    void SetUp() override
    {
        setenv("VELLIX_DATA", (getProgramFolder() + "/../share/simulated").utf8_str(), 1);
        SilentUnit::SetUp();
    }
};

// The upgrade's own work on the GUI thread (keeping the panes and putting them back) lies inside its heartbeat, which
// a loaded machine stretches past the other rows' limit and the sanitizers most; its shortest wait for the silent unit
// on the GUI thread, the select, lasted over a second.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double longestUpgradeGapMs = 800;
#else
constexpr double longestUpgradeGapMs = 300;
#endif

TEST_P(SilentUnitInTheUpgrade, leavesTheWindowAnsweringAndSaysWhereItFailed)
{
    const eSilentInTheUpgrade silence = GetParam();
    {
        auto unit = device();
        unit->onItem = [&unit = *unit, silence, seen = 0](eItem item, eByteSpan) mutable {
            if (item == silence.after && seen++ == silence.skip)
                unit.setPluggedIn(false);
        };
        if (!silence.after)
            unit->setPluggedIn(false);
    }
    prompter.files = {firmwareFilePath(clientVersionMajor, clientVersionMinor)};
    // From the start of the upgrade to the failure: what comes before and after, reading the file, keeping the panes
    // and putting them back, waits for no unit.
    std::optional<eHeartbeat> heartbeat;
    std::optional<double> gapMs;
    const eSubscription starting = theCommManager->firmwareUpgradeStarting.subscribe([&] { heartbeat.emplace(false); });
    prompter.onMessage = [&](const eMessage&) {
        if (heartbeat && !gapMs)
            gapMs = heartbeat->stop();
    };
    runCommand(command::upgradeFirmware);
    EXPECT_TRUE(processEventsUntil([this] { return hasMessage(); }));
    ASSERT_TRUE(gapMs) << "no exchange began";
    EXPECT_LT(*gapMs, longestUpgradeGapMs);
    EXPECT_THAT(prompter.messages, ElementsAre(testing::StartsWith(silence.told)));
    EXPECT_FALSE(theCommManager->isConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Upgrade, SilentUnitInTheUpgrade,
    testing::Values(eSilentInTheUpgrade{"beforeTheSelect", std::nullopt, 0, "Device disconnected."},
                    eSilentInTheUpgrade{"enteringTheBootloader", eItem::enterBootloader, 0,
                                        "Not connected to the Bootloader."},
                    eSilentInTheUpgrade{"inTheProgram", eItem::programFlashPage, 40,
                                        "Failed to upgrade the device.\n(Connection lost)"},
                    eSilentInTheUpgrade{"atTheEnd", eItem::endUpgrade, 0,
                                        "Failed to upgrade the device.\n(The device did not answer after the "
                                        "upgrade.)"}),
    [](const testing::TestParamInfo<eSilentInTheUpgrade>& info) { return info.param.name; });

using LongExchanges = eApplicationTest;

// A read that an event asks for while a capture waits for its progress to be answered would wait for the adapter, which
// the capture holds.
TEST_F(LongExchanges, oneAskedForWhileAnotherIsAwaitedIsRefusedAtOnce)
{
    std::optional<bool> read;
    prompter.onProgress = [&](int, int) {
        if (!read)
            read = theCommManager->readConfiguration();
        return true;
    };
    EXPECT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
    EXPECT_EQ(read, false);
    EXPECT_EQ(theCommManager->scopeData().samples().size(), 512u);
    EXPECT_TRUE(theCommManager->isConnected());
}

// The user's edits go to the unit in the order that they were made, while the window goes on.
class QueuedEdits : public eApplicationTest
{
protected:
    // Holds the adapter as an exchange of the unit's would, so that the edits made meanwhile wait in the queue.
    void whileTheAdapterIsHeld(const std::function<void()>& edits)
    {
        std::binary_semaphore held{0};
        std::binary_semaphore release{0};
        std::jthread holder{[&] {
            theCommThread->lockAdapter();
            held.release();
            release.acquire();
            theCommThread->unlockAdapter();
        }};
        held.acquire();
        edits();
        release.release();
    }

    // What the settings' window tells the user when an edit fails.
    eSendFailure tell(const wxString& name)
    {
        return [this, name](int unsent) {
            told.push_back(wxString::Format("'%s' not confirmed", name) + describeUnsent(unsent));
        };
    }

    bool queueIdle() { return thePacketQueue->isIdle(); }

    std::vector<wxString> told;
};

TEST_F(QueuedEdits, fastEditsAllArriveInOrderAndTheUnitHoldsTheImage)
{
    std::vector<eItem> items;
    device()->onItem = [&](eItem item, eByteSpan) { items.push_back(item); };
    ePProperty& displacement = setting("engine/displacement");
    whileTheAdapterIsHeld([&] {
        for (int32_t value = 1000; value <= 1600; value += 50)
            ASSERT_TRUE(applyEdit(displacement, value, tell("Displacement")));
        ASSERT_TRUE(applyEdit(setting("knock/enable"), 0, tell("Enable")));
        EXPECT_FALSE(queueIdle()) << "the edits waited for nothing";
    });
    ASSERT_TRUE(processEventsUntil([this] { return queueIdle(); }));
    EXPECT_EQ(std::ranges::count(items, eItem::writeImage), 14);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(theCommManager->isConnected());
}

TEST_F(QueuedEdits, oneRefusedInTheMiddleStopsThoseBehindItAndTheUserIsTold)
{
    std::atomic<int> writes = 0;
    device()->refuses = [&](eItem item, eByteSpan) { return item == eItem::writeImage && ++writes == 3; };
    const std::vector<std::pair<const char*, int32_t>> edits{{"engine/displacement", 1600},
                                                             {"knock/enable", 0},
                                                             {"engine/cylindersCount", 6},
                                                             {"engine/displacement", 1700},
                                                             {"knock/enable", 1}};
    whileTheAdapterIsHeld([&] {
        for (const auto& [path, value] : edits)
            ASSERT_TRUE(applyEdit(setting(path), value, tell(path)));
    });
    ASSERT_TRUE(processEventsUntil([this] { return !told.empty(); }));
    EXPECT_THAT(told, ElementsAre("'engine/cylindersCount' not confirmed\n2 changes made after it were not sent "
                                  "either. The project keeps them."));
    EXPECT_EQ(writes, 3) << "nothing is sent after the refusal";
    EXPECT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
    EXPECT_EQ(theCommManager->getStatus(eStatusField::Connection).text, "NO DEVICE");
    EXPECT_EQ(setting("engine/displacement").getRawValue(), 1700);
    EXPECT_EQ(setting("knock/enable").getRawValue(), 1);
}

// The edits still queued when the connection ends stay in the project, as edits made offline do, reach no unit, and the
// user is told.
TEST_F(QueuedEdits, thoseQueuedWhenTheConnectionEndsStayInTheProjectAreNotSentAndTheUserIsTold)
{
    std::atomic<int> writes = 0;
    device()->onItem = [&](eItem item, eByteSpan) { writes += item == eItem::writeImage; };
    const int32_t before = setting("engine/displacement").getRawValue();
    whileTheAdapterIsHeld([&] {
        ASSERT_TRUE(applyEdit(setting("engine/displacement"), before + 100, tell("Displacement")));
        // What ending the connection does first, which the rest of it waits for the adapter to do.
        theTransport->setSessionOpen(false);
    });
    theCommManager->setConnected(false);
    ASSERT_TRUE(processEventsUntil([this] { return queueIdle() && !prompter.messages.empty(); }));
    waitForTicks(2);
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(setting("engine/displacement").getRawValue(), before + 100);
    EXPECT_FALSE(deviceHoldsImage());
    EXPECT_TRUE(told.empty());
    EXPECT_THAT(
        prompter.messages,
        ElementsAre("The connection to the device ended before 1 change reached it:\n    Displacement: " +
                    std::to_string(before + 100) +
                    " cm\u00B3\nThe project keeps the change; the next connect compares the project with the device."));
}

// However the main window closes while the edit made just before waits for a unit that has fallen silent, the close
// waits until the link gives up (with the window answering where it still can), names the setting that the unit did
// not get, and saves the project with the user's value.
enum class eClose
{
    confirmed, // The user answers Yes to the exit question.
    forced,    // The system closes it without asking.
    destroyed, // It goes without a close event, as at the program's end.
};

void PrintTo(eClose close, std::ostream* out)
{
    *out << (close == eClose::confirmed ? "confirmed" : close == eClose::forced ? "forced" : "destroyed");
}

class QueuedEditsAtClose : public QueuedEdits, public testing::WithParamInterface<eClose>
{
protected:
    void close()
    {
        switch (GetParam())
        {
        case eClose::confirmed:
            prompter.answers.push_back(wxYES);
            theMainFrame->Close();
            break;
        case eClose::forced: theMainFrame->Close(true); break;
        case eClose::destroyed: delete theMainFrame.get(); break;
        }
        ASSERT_TRUE(processEventsUntil([] { return !theMainFrame; }));
    }
};

TEST_P(QueuedEditsAtClose, oneWaitingForASilentUnitIsNamedAndKeptInASavedProject)
{
    ePProperty& displacement = setting("engine/displacement");
    const eMapItem& item = *displacement.item;
    const int32_t ours = displacement.getRawValue() + 100;
    device()->setPluggedIn(false);
    eHeartbeat heartbeat;
    ASSERT_TRUE(applyEdit(displacement, ours, tell("Displacement")));
    close();
    const double gapMs = heartbeat.stop();
    if (GetParam() != eClose::destroyed)
    {
        EXPECT_LT(gapMs, longestGapMs);
    }
    EXPECT_TRUE(told.empty()) << "the window that made the edit is gone";
    std::erase(prompter.messages, "Are you sure to exit the application?");

    ASSERT_THAT(prompter.messages, ElementsAre(testing::StartsWith("The device did not receive your last changes:\n"
                                                                   "    Displacement: ")));
    const wxString message = wxString::FromUTF8(prompter.messages.back());
    EXPECT_THAT(prompter.messages.back(), testing::HasSubstr("Displacement: " + std::to_string(ours)));
    EXPECT_THAT(prompter.messages.back(), testing::HasSubstr("The device keeps the values that it had before them."));
    const wxString savedAs = message.AfterLast('\n');
    ASSERT_TRUE(savedAs.EndsWith(".vellix")) << message;

    theMemoryMap->workingImage = theMemoryMap->referenceImage;
    ASSERT_NE(item.getRawValueAt(), ours);
    ASSERT_TRUE(loadProject(savedAs, eConversionReport::quiet));
    EXPECT_EQ(item.getRawValueAt(), ours);
}

// A table's cells that wait for the unit when the system closes the window are named as the table's.
TEST_F(QueuedEdits, aTableEditWaitingForASilentUnitAtAForcedCloseIsNamedAndKept)
{
    auto& pane = openPane<eTableWindow>(paneType::table, "engine/volumetricEff/base");
    focusWindow(&pane.tab().grid());
    device()->setPluggedIn(false);
    typeText("10+\n");
    theMainFrame->Close(true);
    ASSERT_TRUE(processEventsUntil([] { return !theMainFrame; }));
    ASSERT_EQ(prompter.messages.size(), 1u);
    const wxString message = wxString::FromUTF8(prompter.messages.back());
    EXPECT_TRUE(message.StartsWith("The device did not receive your last changes:\n    The table ")) << message;

    theMemoryMap->workingImage = theMemoryMap->referenceImage;
    ASSERT_TRUE(theMemoryMap->isSameAsReference());
    ASSERT_TRUE(loadProject(message.AfterLast('\n'), eConversionReport::quiet));
    EXPECT_FALSE(theMemoryMap->isSameAsReference());
}

INSTANTIATE_TEST_SUITE_P(Closes, QueuedEditsAtClose,
                         testing::Values(eClose::confirmed, eClose::forced, eClose::destroyed),
                         [](const testing::TestParamInfo<eClose>& info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });
