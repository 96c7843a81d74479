// A table's edit that does not reach the unit is named to the user with its cells, whether the unit refuses it, falls
// silent before the link notices, or has gone when the edit is made; the project keeps the new values.
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/PacketQueue.h"
#include "Model/Image/MemoryMap.h"
#include "Platform/Clock.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/PaneTypes.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/TableTab.h"
#include "UI/Tables/TableWindow.h"

#include <functional>
#include <thread>

using testing::ElementsAre;

namespace
{
// The block that the tests edit, as the window's axes show it.
constexpr const char* blockShown =
    "    The table 'Engine Volumetric efficiency Base': the cells at Engine RPM 800 to 1600 "
    "rpm, Engine Load 30.0 to 40.0 kPa";

void processEventsFor(double seconds)
{
    processEventsUntil([] { return false; }, seconds);
}

class UnsentTableEdit : public eApplicationTest
{
protected:
    void SetUp() override
    {
        eApplicationTest::SetUp();
        m_pane = &openPane<eTableWindow>(paneType::table, "engine/volumetricEff/base");
    }

    eTableEditor& editor() { return m_pane->tab().grid().editor(); }

    // Columns 2 to 4 of rows 2 and 3, from the bottom.
    void editBlock(int steps = 10)
    {
        editor().selection().moveTo({1, 1});
        editor().selection().extendTo({3, 2});
        editor().stepSelection(steps);
    }

    eTableWindow* m_pane = nullptr;
};

TEST_F(UnsentTableEdit, oneThatTheUnitRefusesIsNamedWithItsCells)
{
    device()->refuses = [](eItem item, eByteSpan) { return item == eItem::writeTables; };
    editBlock();
    ASSERT_TRUE(processEventsUntil([this] { return !prompter.messages.empty(); }));
    EXPECT_THAT(prompter.messages, ElementsAre(wxString{"The device did not confirm a change:\n"} + blockShown));
    EXPECT_FALSE(theMemoryMap->isSameAsReference());
}

// What is not sent behind a refused edit is named with it.
TEST_F(UnsentTableEdit, oneMadeAfterARefusedOneIsNamedWithIt)
{
    device()->refuses = [](eItem item, eByteSpan) { return item == eItem::writeTables; };
    editBlock();
    editor().selection().moveTo({0, 0});
    editor().stepSelection(10);
    ASSERT_TRUE(processEventsUntil([this] { return !prompter.messages.empty() && !theCommManager->isConnected(); }));
    processEventsFor(0.3);
    EXPECT_THAT(prompter.messages,
                ElementsAre(wxString{"The device did not confirm a change:\n"} + blockShown +
                            "\n1 change made after it was not sent either:\n    The table 'Engine Volumetric "
                            "efficiency Base': the cell at Engine RPM 500 rpm, Engine Load 20.0 kPa\nThe project keeps "
                            "it."));
}

// The unit stops answering; the edit is made at a moment around the link's giving up on it.
struct eMomentOfTheEdit
{
    const char* name;
    std::function<void()> wait;
    const char* told; // Before the cells' line.
    const char* after = "";
    bool queueFirst = false; // The edit's packet is taken up before the window hears of the loss.
};

void PrintTo(const eMomentOfTheEdit& moment, std::ostream* out)
{
    *out << moment.name;
}

const char* const notConfirmed = "The device did not confirm a change:\n";
const char* const ended = "The connection to the device ended before 1 change reached it:\n";
const char* const projectKeeps =
    "\nThe project keeps the change; the next connect compares the project with the device.";

// No event is handled meanwhile, so the window cannot have noticed.
void waitForTheLinkToGiveUp()
{
    const uint64_t start = getPerfCounter();
    while (!theCommThread->hasReceiveError() && getElapsedSeconds(start) < 10)
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    ASSERT_TRUE(theCommThread->hasReceiveError());
    ASSERT_TRUE(theCommManager->isConnected());
}

const eMomentOfTheEdit moments[] = {
    {"asTheUnitStops", [] {}, notConfirmed},
    {"halfASecondAfter", [] { processEventsFor(0.5); }, notConfirmed},
    // Nothing is sent once the link has given up, whichever comes first: the queue or the window.
    {"onceTheLinkHasGivenUpBeforeTheWindowKnows", waitForTheLinkToGiveUp, ended, projectKeeps},
    {"onceTheLinkHasGivenUpAndTheQueueTakesTheEditFirst", waitForTheLinkToGiveUp, ended, projectKeeps, true},
    {"asTheWindowKnows", [] { ASSERT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); })); }, ended,
     projectKeeps},
    {"aSecondAfter",
     [] {
         ASSERT_TRUE(processEventsUntil([] { return !theCommManager->isConnected(); }));
         processEventsFor(1);
     },
     ended, projectKeeps},
};

class UnsentTableEditAtTheLinksEnd : public UnsentTableEdit, public testing::WithParamInterface<eMomentOfTheEdit>
{
};

// Once told, the user knows that the unit is gone: an edit after that reaches the project alone, without a word.
TEST_P(UnsentTableEditAtTheLinksEnd, isNamedOnceWithItsCellsAndTheProjectKeepsIt)
{
    device()->setPluggedIn(false);
    GetParam().wait();
    editBlock();
    if (GetParam().queueFirst)
        thePacketQueue->waitUntilIdle();
    ASSERT_TRUE(processEventsUntil([this] { return !prompter.messages.empty() && !theCommManager->isConnected(); }));
    EXPECT_THAT(prompter.messages, ElementsAre(GetParam().told + wxString{blockShown} + GetParam().after));
    EXPECT_FALSE(theMemoryMap->isSameAsReference());

    editBlock(5);
    processEventsFor(0.3);
    EXPECT_EQ(prompter.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Moments, UnsentTableEditAtTheLinksEnd, testing::ValuesIn(moments),
                         [](const testing::TestParamInfo<eMomentOfTheEdit>& info) { return info.param.name; });
} // namespace
