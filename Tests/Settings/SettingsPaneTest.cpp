// "All Settings" in the real frame, worked with real keys and clicks, against the simulator.

#include "Model/Channels/LogMap.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/Log/LogRequestBlock.h"
#include "Model/Undo/UndoHistory.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Panes/LogObjects.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SGTableProperty.h"
#include "UI/SmartGrid/SmartGridWindow.h"
#include "UI/Tables/TableGridCtrl.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/vlbox.h>

#include <atomic>

namespace
{
// The index counts the rows that the grid lists now, so a setting hidden by the filter or a folded
// group gives nullopt. Look it up again after the filter or the rows have changed.
std::optional<size_t> findRow(const wxSGSmartGrid& grid, const wxString& path)
{
    const auto& rows = grid.model().rows();
    const auto found = std::ranges::find(rows, theProjectStructure->findItemByPath(path),
                                         [](const wxSGRow& row) { return row.property->userData; });
    return found == rows.end() ? std::nullopt : std::optional<size_t>(found - rows.begin());
}

// The integer as stored, before the setting's scaling: an angle shown as 12.3 is 123 here. The
// cast to a reference throws if the path leads to an item that is not an ePProperty.
int32_t raw(const wxString& path)
{
    return dynamic_cast<ePProperty&>(*theProjectStructure->findItemByPath(path)).getRawValue();
}

template <class Base>
class eWithSettingsPane : public Base
{
protected:
    void SetUp() override
    {
        Base::SetUp();
        grid = &this->template openPane<eSmartGridWindow>(paneType::smartGrid).grid();
    }

    // Narrows the list, and walks down to the setting.
    void goTo(const std::string& filter, const wxString& path)
    {
        // The box must have the focus first, because the Down below goes to the window that has
        // it, and from the box it leads to the rows.
        focusWindow(grid->filterBox());
        grid->filterBox()->SetValue(filter);
        pressKey("Down");
        // Home makes row 0 current, so that the number of Downs equals the row's index: row 3
        // takes three.
        pressKey("Home");
        for (size_t row = findRow(*grid, path).value(); row > 0; --row)
            pressKey("Down");
        ASSERT_EQ(grid->model().currentRow(), findRow(*grid, path));
    }

    // The filter is set first, as it decides where the row lies. The 8 pixels below the row's top
    // put the click inside the row.
    void doubleClick(const std::string& filter, const wxString& path)
    {
        grid->filterBox()->SetValue(filter);
        clickAt(grid->rowArea(), {100, grid->model().getRowTop(findRow(*grid, path).value()) + 8}, 1, 2);
    }

    // Owned by the pane, and so gone once the application exits or restarts.
    wxSGSmartGrid* grid = nullptr;
};

class SettingsPane : public eWithSettingsPane<eApplicationTest>
{
protected:
    void SetUp() override
    {
        eWithSettingsPane::SetUp();
        // The comparison adds 1 for an image write and 0 for other items. It is hooked up after
        // the application has started, so writes made while starting do not count.
        device()->onItem = [this](eItem item, eByteSpan) { writes += item == eItem::writeImage; };
    }

    // Lists the TDC angles, which count in tenths of a degree from 0 to 720.
    void showTdcAngles()
    {
        goTo("tdc", "engine/tdcSpacing");
        pressKey("ctrl+space");
        // The step of the choice above is itself an edit that may write; the tests count from
        // after it.
        writes = 0;
    }

    std::atomic<int> writes = 0;
};

using OfflineSettingsPane = eWithSettingsPane<eOfflineApplicationTest>;
}

TEST_F(SettingsPane, ATypedNumberReachesTheDeviceAndASecondPane)
{
    wxSGSmartGrid& other = openPane<eSmartGridWindow>(paneType::smartGrid, "engine").grid();
    other.filterBox()->SetValue("tdc");
    showTdcAngles();
    goTo("tdc", "engine/tdcAngle1");
    typeText("12.3");
    EXPECT_EQ(writes, 0) << "nothing is sent while typing";
    pressKey("Return");

    EXPECT_EQ(raw("engine/tdcAngle1"), 123);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_EQ(other.model().rows().at(findRow(other, "engine/tdcAngle1").value()).property->getValueText(), "12.3");
    EXPECT_TRUE(grid->rowArea()->HasFocus());
}

// The rows' own keys: Ctrl+Space and Ctrl+Shift+Space step a choice forwards and back, in the unit too, Ctrl+\\ folds
// every group, and Escape goes to the filter with its text selected.
TEST_F(SettingsPane, TheRowsKeysStepAChoiceBothWaysCollapseEveryGroupAndGoToTheFilter)
{
    // Three choices, so that the two directions differ.
    goTo("load source", "engine/loadSource");
    // From a, one step forward gives b, one back gives a again, and one more back gives c, the
    // choice not seen yet. Three steps are three writes.
    const int32_t first = raw("engine/loadSource");
    pressKey("ctrl+space");
    const int32_t next = raw("engine/loadSource");
    EXPECT_NE(next, first);
    pressKey("ctrl+shift+space");
    EXPECT_EQ(raw("engine/loadSource"), first);
    pressKey("ctrl+shift+space");
    EXPECT_THAT(raw("engine/loadSource"), testing::AllOf(testing::Ne(first), testing::Ne(next)));
    EXPECT_EQ(writes, 3);
    EXPECT_TRUE(deviceHoldsImage());

    const size_t shown = grid->model().rows().size();
    pressKey("ctrl+backslash");
    EXPECT_LT(grid->model().rows().size(), shown);
    EXPECT_TRUE(grid->rowArea()->HasFocus());

    pressKey("Escape");
    EXPECT_TRUE(grid->filterBox()->HasFocus());
    long from = 0;
    long to = 0;
    grid->filterBox()->GetSelection(&from, &to);
    EXPECT_EQ(to - from, 11) << "the filter's text is selected";

    // The filter box's keys act alone: with Shift, Down and Return are the text's.
    for (const char* other : {"shift+Down", "ctrl+Return"})
    {
        pressKey(other);
        EXPECT_TRUE(grid->filterBox()->HasFocus()) << other;
    }
    pressKey("Down");
    EXPECT_TRUE(grid->rowArea()->HasFocus());
}

TEST_F(SettingsPane, WhatIsNoNumberOrOutOfRangeIsNeverSent)
{
    goTo("displacement", "engine/displacement");
    // A trailing letter, a number too large, a lone sign, one too small, and a fraction that a
    // setting stored in whole units cannot hold.
    for (const char* text : {"1x", "99999", "-", "49", "100.5"})
    {
        typeText(text);
        pressKey("Return");
    }
    pressKey("Escape");
    // 1600 is a valid value, so here it is Escape alone that drops it. The 7 is out of range and
    // is left by moving the focus away, which must not send it either.
    typeText("1600");
    pressKey("Escape");
    typeText("7");
    focusWindow(grid->filterBox());
    waitForTicks();
    EXPECT_EQ(writes, 0);
    EXPECT_EQ(raw("engine/displacement"), 1998);
}

TEST_F(SettingsPane, EveryKindOfRowIsEditedByKeyboard)
{
    goTo("displacement", "engine/displacement");
    // Return opens the editor, and the arrows step the value by one: from 1998 to 1999 and 2000,
    // then back to 1999, which the last Return keeps.
    for (const char* key : {"Return", "Up", "Up", "Down", "Return"})
        pressKey(key);
    EXPECT_EQ(raw("engine/displacement"), 1999);

    goTo("knock enable", "knock/enable");
    // Space switches the box and takes effect at once, so the Escape that follows only closes the
    // editor.
    for (const char* key : {"Return", "space", "Escape"})
        pressKey(key);
    EXPECT_EQ(raw("knock/enable"), 0) << "Escape undoes nothing";

    goTo("tachometer", "outputs/tacho/output");
    for (const char* key : {"Return", "Down", "Down", "Return"})
        pressKey(key);
    EXPECT_EQ(raw("outputs/tacho/output"), 2);
    EXPECT_TRUE(findRow(*grid, "outputs/tacho/ratio")) << "its rule has shown it";

    goTo("marker", "logger/userMarkerChannel");
    // Return on this row opens a modal dialog, so the choice has to be made by the second
    // function, which runs while the dialog is up.
    withModalDialog([] { pressKey("Return"); },
                    [](wxDialog&) {
                        typeText("engine check light");
                        pressKey("Return");
                    });
    EXPECT_EQ(raw("logger/userMarkerChannel"), theLogMap->findChannel("engine/checkLight"));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(SettingsPane, EveryKindOfRowIsEditedByMouse)
{
    doubleClick("displacement", "engine/displacement");
    // The editor's rectangle is asked for once it is open. Five pixels in from the right and three
    // down is where a click steps the value up, so 1998 becomes 1999.
    const wxRect cell = grid->getEditorRect();
    clickAt(grid->rowArea(), {cell.GetRight() - 5, cell.y + 3});
    EXPECT_EQ(raw("engine/displacement"), 1999);

    doubleClick("knock enable", "knock/enable");
    click(findWindows<wxCheckBox>(grid).at(0));
    EXPECT_EQ(raw("knock/enable"), 0);

    doubleClick("tachometer", "outputs/tacho/output");
    // Entries count from 0, so three row heights down, and 8 pixels into the entry, is entry 3.
    clickAt(findWindows<wxVListBox>(grid).at(0), {20, 3 * grid->model().rowHeight() + 8});
    EXPECT_EQ(raw("outputs/tacho/output"), 3);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(SettingsPane, ScrollingOrClosingEndsTheEditOnItsOwnRow)
{
    goTo("e", "engine/displacement");
    typeText("1600");
    // Button 5 is a turn of the wheel. The edit has to end with 1600 in the displacement, not in
    // the row that comes to lie at its place.
    clickAt(grid->rowArea(), {100, 200}, 5);
    EXPECT_EQ(raw("engine/displacement"), 1600);
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(grid->rowArea()->HasFocus());

    goTo("displacement", "engine/displacement");
    typeText("1700");
    // Closing drops the open edit: the count stays at the one write from the scrolling above.
    exitApplication();
    processEvents();
    EXPECT_EQ(writes, 1);
}

TEST_F(SettingsPane, CylinderRowsFollowTheCount)
{
    showTdcAngles();
    goTo("cylinders,tdc", "engine/cylindersCount");
    // The angles count from 0, so four cylinders end at tdcAngle3 and five at tdcAngle4.
    EXPECT_FALSE(findRow(*grid, "engine/tdcAngle4"));
    pressKey("Return");
    pressKey("Up");
    waitForTicks(2);
    EXPECT_TRUE(findRow(*grid, "engine/tdcAngle4"));
    EXPECT_FALSE(findRow(*grid, "engine/tdcAngle5"));
    pressKey("Up");
    EXPECT_EQ(raw("engine/cylindersCount"), 6) << "the editor has outlived the rebuild";
}

TEST_F(SettingsPane, ALiveRowFollowsItsChannelAndSetsItsRate)
{
    const uint16_t channel = theLogMap->findChannel("engine/runningTime");
    // The channel counts in tenths: 1234 reads as 123.4.
    device()->driveChannel(channel, [](int64_t) { return 1234; });
    goTo("running time", "engine/runningTime");
    EXPECT_TRUE(processEventsUntil([&] { return grid->getCurrentProperty()->getValueText() == "123.4"; }));

    // The keys act with exactly the modifiers that their rows name.
    const eLogFrequencyPair before = workingLogSettings().channelFrequencies[channel];
    for (const char* other : {"ctrl+alt+8", "alt+shift+8", "ctrl+8"})
        pressKey(other);
    EXPECT_EQ(workingLogSettings().channelFrequencies[channel], before);
    EXPECT_EQ(theUndoHistory->count(), 0);
    pressKey("alt+8");
    EXPECT_EQ(getLogFrequencyText(workingLogSettings().channelFrequencies[channel][0]), "500");
    EXPECT_EQ(theUndoHistory->count(), 1);
    EXPECT_TRUE(deviceHoldsImage());
    pressKey("alt+grave");
    EXPECT_EQ(workingLogSettings().channelFrequencies[channel], notLogged);

    uint32_t graphed = channelRef::none;
    const eSubscription graph =
        theGraphLogRequests->showChannelInGraphLog.subscribe([&](uint32_t id) { graphed = id; });
    for (const char* other : {"shift+Insert", "ctrl+Insert", "alt+Insert"})
        pressKey(other);
    EXPECT_EQ(graphed, channelRef::none) << "Insert with a modifier";
    pressKey("Insert");
    EXPECT_EQ(graphed, channel);
}

TEST_F(OfflineSettingsPane, ALiveRowWithoutDataShowsAQuestionMark)
{
    goTo("running time", "engine/runningTime");
    waitForTicks();
    EXPECT_EQ(grid->getCurrentProperty()->getValueText(), "?");
}

TEST_F(SettingsPane, ATableIsEditedInItsRow)
{
    goTo("volumetric base", "engine/volumetricEff/base");
    pressKey("alt+8");
    EXPECT_EQ(theUndoHistory->count(), 0) << "this table has no channel";

    auto& table =
        dynamic_cast<eTableGridCtrl&>(dynamic_cast<eSGTableProperty&>(*grid->getCurrentProperty()).tableGrid());
    waitForTicks();
    const wxRect cell = table.cellRect({2, 3});
    clickAt(grid->rowArea(), cell.GetPosition() + cell.GetSize() / 2);
    typeText("77.7");
    pressKey("Return");
    EXPECT_EQ(tableAt("engine/volumetricEff/base").getRawCell(2, 3), 777);

    pressKey("Escape");
    // The table remembers cell {2, 3}: Return goes back into it, Right moves to {3, 3}, and the
    // typed 5 is stored in tenths as 50.
    for (const char* key : {"Return", "Right", "5", "Return"})
        pressKey(key);
    EXPECT_EQ(tableAt("engine/volumetricEff/base").getRawCell(3, 3), 50);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(OfflineSettingsPane, TheExpansionSurvivesARestart)
{
    pressKey("Down");
    pressKey("Right");
    ASSERT_TRUE(findRow(*grid, "engine/displacement"));
    restartApplication();
    // The restart has destroyed the pane that grid pointed into, so the row is looked up in a
    // newly opened one.
    EXPECT_TRUE(findRow(openPane<eSmartGridWindow>(paneType::smartGrid).grid(), "engine/displacement"));
}
