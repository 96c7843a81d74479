// What an event asks of the unit while the GUI thread awaits another exchange is refused at once, as it would wait for
// the adapter that the other holds: nothing reaches the unit, the user is told where the project holds what the unit
// does not, and the window goes on showing what the unit holds.
#include "Core/Scope/ScopeAnalysis.h"
#include "Elements/DialogUser.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/CanbusAdapters.h"
#include "Model/Elements/GroupAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Tables/TableBlocks.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Simulator/UnitCanBus.h"
#include "Simulator/UnitOutputTest.h"
#include "Support/ModelTest.h"
#include "Support/TestElements.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/CanFrames/CanCapture.h"
#include "UI/CanFrames/ReceiveFrameDialog.h"
#include "UI/Elements/ProjectTreeWindow.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Sensors/OutputTesterDialog.h"
#include "UI/Tables/FuelTrims.h"
#include "UI/Tables/SubTables.h"
#include "UI/wx/TreeListCtrl.h"

#include <atomic>

using testing::ElementsAre;

namespace
{
const std::string notSent = ": the device was busy with another request, and nothing was sent.\n"
                            "The device does not hold the values that you see.";

class AskedWhileAnotherIsAwaited : public eApplicationTest
{
protected:
    // Runs `ask` as an event would while a capture waits for the answer to its progress, and counts the items that
    // reach the unit meanwhile: the capture's own wait for the answer keeps it off the bus.
    int whileACaptureIsAwaited(const std::function<void()>& ask)
    {
        prompter.progressTitles.clear();
        prompter.progressTexts.clear();
        std::atomic<int> items = 0;
        bool asked = false;
        prompter.onProgress = [&](int, int) {
            if (!std::exchange(asked, true))
            {
                device()->onItem = [&](eItem, eByteSpan) { ++items; };
                ask();
                device()->onItem = {};
            }
            return true;
        };
        EXPECT_TRUE(eScopeAnalysis::downloadScope(eScopeMode::Single));
        prompter.onProgress = {};
        EXPECT_TRUE(asked);
        EXPECT_TRUE(theCommManager->isConnected());
        return items;
    }

    // The trims that the unit holds, and that the pane shows once read: all of them `percent`.
    void holdTrims(double percent)
    {
        for (int i = 0; i < eFuelTrims::size * eFuelTrims::size; ++i)
            storeU32(&device()->feature<eDiagnosticsMemory>().bytes[4 * i], std::lround(percent * 1e7));
        ASSERT_TRUE(theFuelTrims->readLtftData());
    }

    // The progress that the refused exchange showed, among the capture's.
    void expectProgress(const std::string& title, const std::string& text)
    {
        EXPECT_THAT(prompter.progressTitles, ElementsAre("Collecting scope...", title));
        EXPECT_THAT(prompter.progressTexts, testing::Contains(text));
    }

    float trimShown() const { return eLtftTableConfig{}.getCell(3, 1); }
};
} // namespace

TEST_F(AskedWhileAnotherIsAwaited, aNewSubtableStaysInTheProjectAndTheUserIsToldThatTheDeviceHasNotGotIt)
{
    auto& tables = theMemoryMap->tables;
    int first = 0;
    while (tables[first].storage != tables[first + 1].storage)
        ++first;
    clearTable(tables[first + 1]);
    ASSERT_TRUE(theCommManager->writeWholeTable(tables[first + 1]));
    eSubTables subTables{first, 2};
    int added = -1;
    EXPECT_EQ(whileACaptureIsAwaited([&] { added = subTables.newSubTable("wet"); }), 0);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(tables[first + 1].getDisplayName(), "wet");
    EXPECT_THAT(prompter.messages, ElementsAre("Subtables" + notSent));
    expectProgress("Subtables", "Sending the subtables to the device...");
    EXPECT_FALSE(deviceHoldsImage());
}

TEST_F(AskedWhileAnotherIsAwaited, aClosedGroupOfTheProjectTreeStaysClosedAndTheUserIsToldThatTheDeviceHasNotGotIt)
{
    ASSERT_TRUE(addGroupWithAMember());
    auto& pane = openPane<eProjectTreeWindow>(paneType::projectTree);
    wxTreeListCtrl2* tree = findWindows<wxTreeListCtrl2>(&pane).at(0);
    const wxTreeItemId group = tree->GetItemChildren(tree->GetRootItem()).at(0);
    ASSERT_TRUE(deviceHoldsImage());
    EXPECT_EQ(whileACaptureIsAwaited([&] { tree->Collapse(group); }), 0);
    EXPECT_FALSE(theAdapterRegistry->groups().isExpanded(0));
    EXPECT_THAT(prompter.messages, ElementsAre("Project tree" + notSent));
    expectProgress("Project tree", "Sending the group to the device...");
    EXPECT_FALSE(deviceHoldsImage());
}

// The trims were not cleared on the unit, which the window shows, and says.
TEST_F(AskedWhileAnotherIsAwaited, clearingTheFuelTrimsKeepsThoseThatTheDeviceHoldsAndTellsTheUser)
{
    holdTrims(10);
    std::optional<bool> cleared;
    EXPECT_EQ(whileACaptureIsAwaited([&] { cleared = theFuelTrims->clearLtftData(); }), 0);
    EXPECT_EQ(cleared, false);
    EXPECT_EQ(trimShown(), 10);
    EXPECT_THAT(prompter.messages, ElementsAre("Long term fuel trim table" + notSent));
    expectProgress("Long term fuel trim table", "Sending to the device...");
    ASSERT_TRUE(theFuelTrims->clearLtftData());
    EXPECT_EQ(trimShown(), 0);
    ASSERT_TRUE(theFuelTrims->readLtftData());
    EXPECT_EQ(trimShown(), 0) << "the clear reached the device once nothing else was awaited";
}

// The table holds the trims, as the undo history does, and the trims stay those of the unit.
TEST_F(AskedWhileAnotherIsAwaited, aTransferOfTheFuelTrimsStaysInTheProjectAndTheUserIsToldThatTheDeviceHasNotGotIt)
{
    eMapTable& ve = tableAt("engine/volumetricEff/base");
    const float before = ve.getCellValue(0, 0);
    holdTrims(10);
    std::optional<bool> transferred;
    EXPECT_EQ(whileACaptureIsAwaited([&] { transferred = transferLtftToVe(ve); }), 0);
    EXPECT_EQ(transferred, false);
    EXPECT_NEAR(ve.getCellValue(0, 0), before * 1.1, 0.1);
    EXPECT_EQ(trimShown(), 10);
    EXPECT_THAT(prompter.messages, ElementsAre("Long term fuel trim table" + notSent));
    EXPECT_FALSE(deviceHoldsImage());
}

// A live capture's request goes out at a later flush, once, instead of being lost.
TEST_F(AskedWhileAnotherIsAwaited, theRequestOfALiveCaptureWaitsForTheNextFlush)
{
    eCanCapture capture{*theCommManager, *theLogStore};
    capture.request(captureParameter(0x100, 0));
    std::optional<bool> streamed;
    EXPECT_EQ(whileACaptureIsAwaited([&] { streamed = capture.flush(); }), 0);
    EXPECT_EQ(streamed, false);
    EXPECT_TRUE(capture.hasWaitingRequest());
    EXPECT_THAT(prompter.progressTitles, ElementsAre("Collecting scope...")) << "nothing was asked";
    std::atomic<int> requests = 0;
    device()->onItem = [&](eItem item, eByteSpan) { requests += item == eItem::startBlobStream; };
    EXPECT_TRUE(capture.flush());
    device()->onItem = {};
    EXPECT_FALSE(capture.hasWaitingRequest());
    EXPECT_EQ(requests, 1);
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

// The frame editor asks again for the capture that could not be asked for then.
TEST_F(AskedWhileAnotherIsAwaited, theFrameEditorAsksForItsLiveCaptureOnceTheOtherExchangeIsOver)
{
    eCanbusReceiveFrameAdapter& frames = theAdapterRegistry->receiveFrames();
    eUberItems items = frames.loadItems(frames.count(), 0);
    eCanbusReceiveFrameDialog dialog{"New", items, -1, true, "rx_frame1"};
    showAndActivate(&dialog);
    const auto captured = [this] { return device()->feature<eUnitCanBus>().capturing(); };
    ASSERT_EQ(captured(), (std::pair<uint32_t, int>{0, 0}));
    dialog.capture().request(captureParameter(eUnitCanBus::rampId, 0));
    whileACaptureIsAwaited([&] { dialog.flushCapture(); });
    EXPECT_TRUE(dialog.capture().hasWaitingRequest());
    EXPECT_TRUE(processEventsUntil([&] { return !dialog.capture().hasWaitingRequest(); }));
    EXPECT_EQ(captured(), (std::pair<uint32_t, int>{eUnitCanBus::rampId, 0}));
    EXPECT_THAT(prompter.messages, testing::IsEmpty());
}

// The output test goes on on the unit, and the tester goes on showing it, until a stop reaches the unit.
TEST_F(AskedWhileAnotherIsAwaited, aStopOfAnOutputTestLeavesTheTestShownAsTheUnitGoesOnWithIt)
{
    const auto unitProgress = [this] { return device()->feature<eUnitOutputTest>().progress(); };
    withModalDialog([] { runOutputTester(nullptr); },
                    [&](wxDialog& base) {
                        auto& dialog = dynamic_cast<eTestOutputsDialog&>(base);
                        choose(dialog, "Category:", "Ignition outputs");
                        choose(dialog, "Output:", "Ignition 1");
                        click(buttonOf(dialog, "Test"));
                        ASSERT_TRUE(processEventsUntil([&] { return dialog.progressText().IsShown(); }));
                        EXPECT_EQ(whileACaptureIsAwaited([&] { choose(dialog, "Output:", "Ignition 2"); }), 0);
                        EXPECT_NE(unitProgress(), eUnitOutputTest::eProgress{}) << "the unit goes on";
                        EXPECT_TRUE(dialog.progressText().IsShown());
                        EXPECT_THAT(dialog.progressText().GetLabel().utf8_string(),
                                    testing::StartsWith("Test in progress"));
                        click(buttonOf(dialog, "Close"));
                    });
    EXPECT_EQ(unitProgress(), eUnitOutputTest::eProgress{}) << "Close stops the test";
}
