/*
 * Operates the panes that show log channels as a user would, with keys, menus, clicks and resizes,
 * while the tests set the values that the device sends. A value travels from the device through
 * theLogStore to a row of the text log, and a changed rate travels back through the working log
 * settings to the device's image. Since both take time, the tests wait for a state by processing
 * events, and wait some ticks more where they must show that nothing happens. The later tests lay
 * panes out at given widths and check which names are cut short and which columns stay in view.
 */
#include "Application/UserFolders.h"
#include "Common/Xml.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogFrequencyChange.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/NativeLook.h"
#include "Support/TestElements.h"
#include "Support/TestLog.h"
#include "Support/Windows/ApplicationTest.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Logs/LogGroupList.h"
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/Shell.h"
#include "UI/SmartGrid/SGSmartGrid.h"
#include "UI/SmartGrid/SmartGridWindow.h"
#include "UI/wx/DialogHelpers.h"
#include "UI/wx/Theme.h"
#include "UI/wx/TreeListCtrl.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <set>

using enum eLogFrequency;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::MatchesRegex;

namespace
{
// Helpers for the panes built on eLogGroupList. Rows are addressed by channel reference and not by
// position, so a test does not depend on the order of a group's channels.
class TextLog : public eApplicationTest
{
protected:
    static eLogGroupList& listOf(eContainerPane& pane) { return *findWindows<eLogGroupList>(&pane).at(0); }

    // A reference that is not listed gives the number of rows, one past the last, and not -1.
    static long rowOf(const eLogGroupList& list, uint32_t reference)
    {
        return std::ranges::find(list.rows(), reference, &eLogGroupEntry::reference) - list.rows().begin();
    }

    // Looks the row up again on each try, so it may move while events are processed. The result is
    // false if the text does not appear before the wait gives up.
    static bool comesToShow(const eLogGroupList& list, uint32_t reference, const wxString& text)
    {
        return processEventsUntil(
            [&] { return list.GetItemText(rowOf(list, reference), eLogGroupList::valueColumn) == text; });
    }

    static std::vector<std::string> names(const eLogGroupList& list)
    {
        std::vector<std::string> labels;
        for (const eLogGroupEntry& row : list.rows())
            labels.push_back(row.label.utf8_string());
        return labels;
    }

    // The Menu key goes to whatever has the focus, so a row must have been selected in the wanted
    // list first. The keys then walk the menu; Right enters a submenu.
    static void chooseFromMenu(const std::vector<std::string>& keys)
    {
        withPopupMenu([] { pressKey("Menu"); }, keys);
    }

    // The source ignores the time: the channel keeps this raw value until it is driven again.
    void drive(uint16_t channel, int32_t raw)
    {
        device()->driveChannel(channel, [raw](int64_t) { return raw; });
    }

    // Lays the pane out at that width: where the list's columns end.
    static int columnsEndAt(eContainerPane& pane, const eLogGroupList& list, int width)
    {
        pane.SetSize(width, 300);
        pane.Layout();
        // The columns are fitted while events are processed, so their widths are read after that.
        processEvents();
        int right = 0;
        for (int column = 0; column <= eLogGroupList::unitColumn; ++column)
            right += list.GetColumnWidth(column);
        return right;
    }
};

// Works on the tree of channels and their logging rates. Column 0 holds the names, columns 1 and 2
// the rate in each of the two profiles, where an empty text means that the channel is not logged.
class LoggedChannels : public eApplicationTest
{
protected:
    void SetUp() override
    {
        // The base starts the application, without which there is no pane to open.
        eApplicationTest::SetUp();
        pane = &openPane(paneType::loggedChannels);
        tree = findWindows<wxTreeListCtrl2>(pane).at(0);
    }

    // Searches direct children only. Without a match it returns an invalid item, for which IsOk()
    // is false.
    wxTreeItemId child(wxTreeItemId parent, const wxString& name) const
    {
        for (const wxTreeItemId item : tree->GetItemChildren(parent))
        {
            if (tree->GetItemText(item) == name)
                return item;
        }
        return {};
    }

    wxTreeItemId group(const wxString& name) const { return child(tree->GetRootItem(), name); }

    std::vector<wxString> selectedRates() const
    {
        return {tree->GetItemText(tree->GetSelection(), 1), tree->GetItemText(tree->GetSelection(), 2)};
    }

    eContainerPane* pane = nullptr;
    wxTreeListCtrl2* tree = nullptr;
};
}

TEST_F(TextLog, ShowsLiveValuesAndAQuestionMarkForAChannelThatIsNotLogged)
{
    const uint16_t pressure = channelNamed("sensors/map");
    const uint16_t voltage = channelNamed("sensors/clt/voltage");
    eLogGroupList& list = listOf(openPane(paneType::textLog, "Sensors"));
    // The raw value counts tenths: 1013 is shown as 101.3. A second value proves that the row
    // follows the channel and did not just catch its first sample.
    for (const auto& [raw, text] : {std::pair{1013, "101.3"}, {1850, "185.0"}})
    {
        drive(pressure, raw);
        EXPECT_TRUE(comesToShow(list, pressure, text));
    }
    EXPECT_EQ(list.GetItemText(rowOf(list, pressure), eLogGroupList::unitColumn), "kPa");

    // The raw 0 gives the later 0.000 a known value, and Delete stops the logging of the selected
    // channel.
    drive(voltage, 0);
    selectListItem(&list, rowOf(list, voltage), true);
    pressKey("Delete");
    EXPECT_TRUE(comesToShow(list, voltage, "  ?"));

    // Insert logs it again, and asks for its graph.
    std::vector<uint32_t> graphs;
    // The subscription has to stay in scope for as long as requests are to be collected.
    const eSubscription graphLog =
        theGraphLogRequests->showChannelInGraphLog.subscribe([&](uint32_t reference) { graphs.push_back(reference); });
    // With a modifier, Insert and the rate key must neither ask for a graph nor change a rate. The
    // list is still empty here, so the one request found later stems from the plain Insert.
    for (const char* other : {"shift+Insert", "ctrl+Insert", "ctrl+alt+8"})
        pressKey(other);
    EXPECT_THAT(graphs, IsEmpty()) << "Insert with a modifier";
    EXPECT_EQ(workingLogSettings().channelFrequencies[voltage], notLogged);
    pressKey("Insert");
    EXPECT_TRUE(comesToShow(list, voltage, "0.000"));
    EXPECT_THAT(graphs, ElementsAre(voltage));
    // One entry for each profile: Insert sets both to 25 Hz, and the rate picked from the menu
    // below changes both to 5 Hz.
    EXPECT_THAT(workingLogSettings().channelFrequencies[voltage], ElementsAre(hz25, hz25));

    chooseFromMenu({"End", "Right", "Down", "Return"});
    EXPECT_THAT(workingLogSettings().channelFrequencies[voltage], ElementsAre(hz5, hz5));
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_THAT(prompter.messages, IsEmpty());
}

// A new value repaints its own cell and no other, without measuring the texts beside it, and a value that stays the
// same repaints nothing.
TEST_F(TextLog, RepaintsOnlyTheCellOfAValueThatChanged)
{
    const uint16_t pressure = channelNamed("sensors/map");
    eLogGroupList& list = listOf(openPane(paneType::textLog, "Sensors"));
    // Each row gets a constant value. A channel that moved by itself would cause repaints that
    // this test would take for faults.
    for (const eLogGroupEntry& row : list.rows())
        drive(row.channel, 100);
    drive(pressure, 1013);
    ASSERT_TRUE(comesToShow(list, pressure, "101.3"));
    // Every value has come, however late a loaded machine brings it, and is shown.
    ASSERT_TRUE(processEventsUntil([&] {
        return std::ranges::all_of(list.rows(), [&](const eLogGroupEntry& row) {
            return theLogStore->getRawValueAtCursor(row.channel) == (row.channel == pressure ? 1013 : 100);
        });
    }));
    // The store may hold the values before the list has painted them. These ticks let the last of
    // those repaints pass before painting is recorded.
    waitForTicks(6);

    wxWindow* rows = list.GetChildren().GetFirst()->GetData();
    std::vector<wxRect> painted;
    rows->Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        painted.push_back(rows->GetUpdateRegion().GetBox());
        // Passes the event on, so that the list still paints; the handler only notes the area.
        event.Skip();
    });
    waitForTicks(6);
    for (const wxRect& area : painted)
        ADD_FAILURE() << "painted " << area.x << "," << area.y << " " << area.width << "x" << area.height
                      << " while no value changed";
    painted.clear();

    // The counts are taken before the change and compared before comesToShow() runs, since its own
    // requests for texts would raise them. A value may be drawn by the list, which asks for its
    // text, or by the pane itself, so both counts are added.
    const unsigned namesDrawn = list.textRequests(eLogGroupList::nameColumn);
    const unsigned valuesDrawn = list.textRequests(eLogGroupList::valueColumn) + list.ownValuePaints();
    drive(pressure, 1850);
    // Asking the list for a text has it fetch the whole row.
    ASSERT_TRUE(processEventsUntil([&] { return !painted.empty(); }));
    EXPECT_GT(list.textRequests(eLogGroupList::valueColumn) + list.ownValuePaints(), valuesDrawn);
    EXPECT_EQ(list.textRequests(eLogGroupList::nameColumn), namesDrawn) << "names are neither measured nor drawn";
    EXPECT_TRUE(comesToShow(list, pressure, "185.0"));
    EXPECT_EQ(list.GetItemText(rowOf(list, pressure), eLogGroupList::nameColumn), "Manifold pressure");
    wxRect cell;
    ASSERT_TRUE(list.GetSubItemRect(rowOf(list, pressure), eLogGroupList::valueColumn, cell));
    // The cell is taken in the same row window coordinates as the recorded areas, so containment
    // can be tested directly.
    for (const wxRect& area : painted)
        EXPECT_TRUE(cell.Contains(area)) << "painted " << area.x << "," << area.y << " " << area.width << "x"
                                         << area.height << " beyond the value's cell";
}

// The text log draws a value that changed alone itself; the list draws the row when more of it shows.
TEST_F(TextLog, AValueRepaintedAloneLooksAsTheListDrawsIt)
{
    const uint16_t pressure = channelNamed("sensors/map");
    const uint16_t voltage = channelNamed("sensors/clt/voltage");
    // Each value is pictured twice, first as the pane painted it alone and then after
    // RefreshItem() has made the list draw the row. The order matters: after the refresh the
    // pane's own drawing is gone from the screen.
    eLogGroupList& list = listOf(openPane(paneType::textLog, "Sensors"));
    // Away from the list, which draws the focus around a row.
    const std::unique_ptr<wxTextCtrl> elsewhere{new wxTextCtrl{theShell->frame(), wxID_ANY}};
    elsewhere->SetFocus();
    // The list frames the row that had the focus: that row it draws whole itself.
    list.SetItemState(list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED), 0, wxLIST_STATE_FOCUSED);
    for (const eLogGroupEntry& row : list.rows())
        drive(row.channel, 100);
    ASSERT_TRUE(comesToShow(list, pressure, "10.0"));
    waitForTicks(6);

    const auto cellOnScreen = [&](uint16_t channel) {
        wxRect cell;
        EXPECT_TRUE(list.GetSubItemRect(rowOf(list, channel), eLogGroupList::valueColumn, cell));
        wxWindow* rows = list.GetChildren().GetFirst()->GetData();
        // Carries out the pending painting and waits for the window system, so that the picture
        // does not show the state before.
        rows->Update();
        syncWithWindowSystem();
        return screenPicture({rows->ClientToScreen(cell.GetPosition()), cell.GetSize()});
    };
    const auto sameImage = [](const wxImage& one, const wxImage& other) {
        // The sizes are compared first: std::equal reads as many bytes from the second picture as
        // the first one has, three for each pixel.
        return one.GetSize() == other.GetSize() &&
               std::equal(one.GetData(), one.GetData() + one.GetWidth() * one.GetHeight() * 3, other.GetData());
    };
    // Numbers, and a text that is no number: that of a channel no longer logged.
    for (const auto& [channel, raw, text] :
         {std::tuple{pressure, 1850, "185.0"}, std::tuple{pressure, 9876, "987.6"}, std::tuple{voltage, -1, "  ?"}})
    {
        // Read before the change, so that the wait below proves that this very value was painted
        // by the pane itself and not by the list.
        const unsigned ownPaints = list.ownValuePaints();
        // The negative value is a mark and is never sent: it selects the case in which logging is
        // turned off and the question mark appears.
        if (raw < 0)
            ASSERT_TRUE(setChannelLogFrequency(channel, off));
        else
            drive(channel, raw);
        ASSERT_TRUE(comesToShow(list, channel, text));
        ASSERT_TRUE(processEventsUntil([&] { return list.ownValuePaints() > ownPaints; })) << text;
        const wxImage drawnHere = cellOnScreen(channel);
        list.RefreshItem(rowOf(list, channel));
        const wxImage drawnByTheList = cellOnScreen(channel);
        EXPECT_TRUE(sameImage(drawnHere, drawnByTheList)) << text;
    }

    // A value too wide for its column the list cuts short itself.
    list.SetColumnWidth(eLogGroupList::valueColumn, list.GetTextExtent("99").x + 8);
    waitForTicks(3);
    const unsigned ownPaints = list.ownValuePaints();
    drive(pressure, 4321);
    ASSERT_TRUE(comesToShow(list, pressure, "432.1"));
    waitForTicks(3);
    const wxImage cutShort = cellOnScreen(pressure);
    // An unchanged count shows that the pane left this value to the list.
    EXPECT_EQ(list.ownValuePaints(), ownPaints);
    list.RefreshItem(rowOf(list, pressure));
    EXPECT_TRUE(sameImage(cutShort, cellOnScreen(pressure)));
}

TEST_F(TextLog, ShowsTheValuesAtTheCursorAsSoonAsTheGraphLogIsPaused)
{
    const uint16_t pressure = channelNamed("sensors/map");
    eLogGroupList& list = listOf(openPane(paneType::textLog, "Sensors"));
    auto& graphLog = openPane<eGraphLogWindow>(paneType::graphLog);
    drive(pressure, 1013);
    ASSERT_TRUE(comesToShow(list, pressure, "101.3"));

    graphLog.toggleLogging();
    drive(pressure, 1850);
    // The store goes on receiving while the graph log is paused. Only once 1850 has arrived, and
    // the pane has had ticks to react, does an unchanged 101.3 mean that the cursor's value is
    // shown.
    ASSERT_TRUE(processEventsUntil([&] { return theLogStore->getLatestRawValue(pressure) == 1850; }));
    waitForTicks(6);
    EXPECT_EQ(list.GetItemText(rowOf(list, pressure), eLogGroupList::valueColumn), "101.3");

    graphLog.toggleLogging();
    EXPECT_TRUE(comesToShow(list, pressure, "185.0"));
}

TEST_F(TextLog, WhileTheGraphLogIsPausedTheTuneDisplayShowsTheCursorsValuesToo)
{
    const uint16_t pressure = channelNamed("sensors/map");
    eLogGroupList& list = listOf(openPane(paneType::textLog, "Sensors"));
    auto& graphLog = openPane<eGraphLogWindow>(paneType::graphLog);
    // The cell is used without a window: read() gives the text that would be displayed, from the
    // same cursor as the text log.
    eTuneDisplayCell cell;
    cell.selection.setChannel(pressure);
    drive(pressure, 1013);
    ASSERT_TRUE(comesToShow(list, pressure, "101.3"));
    ASSERT_TRUE(processEventsUntil([&] { return cell.read().value == "101.3"; }));

    graphLog.toggleLogging();
    drive(pressure, 1850);
    ASSERT_TRUE(processEventsUntil([&] { return theLogStore->getLatestRawValue(pressure) == 1850; }));
    waitForTicks(6);
    EXPECT_EQ(cell.read().value, "101.3");
    EXPECT_EQ(list.GetItemText(rowOf(list, pressure), eLogGroupList::valueColumn), "101.3");

    graphLog.toggleLogging();
    EXPECT_TRUE(processEventsUntil([&] { return cell.read().value == "185.0"; }));
}

TEST_F(TextLog, NamesEnumeratedValuesAndGivesEachBitARow)
{
    const uint16_t errors = theLogMap->can2ErrorsId;
    // 0x02 has bit 1 set and bit 0 clear. The channel's own row shows the whole number, and each
    // bit has a row under a reference of its own.
    drive(errors, 0x02);
    drive(theLogMap->engineStateId, 1);
    const eLogGroupList& communication = listOf(openPane(paneType::textLog, "Communication"));
    EXPECT_TRUE(comesToShow(communication, errors, "0x02"));
    EXPECT_TRUE(comesToShow(communication, channelRef::makeBit(errors, 0), "0"));
    EXPECT_TRUE(comesToShow(communication, channelRef::makeBit(errors, 1), "1"));
    EXPECT_TRUE(comesToShow(listOf(openPane(paneType::textLog, "Engine")), theLogMap->engineStateId, "Cranking (1)"));

    // There is no such custom list, and asking for it must give null and not an empty pane.
    EXPECT_EQ(theShell->showPane(paneType::textLog, "Custom 4"), nullptr);
}

TEST_F(TextLog, ACustomListIsPutTogetherByTheUserAndSurvivesARestart)
{
    const eLogGroupList& custom = listOf(openPane(paneType::textLog, "Custom 2"));
    eLogGroupList& sensors = listOf(openPane(paneType::textLog, "Sensors"));
    for (const char* name : {"sensors/map", "sensors/clt", "sensors/iat"})
    {
        selectListItem(&sensors, rowOf(sensors, channelNamed(name)), true);
        // The keys lead to the second entry of the submenu, which is Custom 2. The channels are
        // appended in the order in which they are added.
        chooseFromMenu({"Home", "Right", "Down", "Return"});
    }
    EXPECT_THAT(names(custom), ElementsAre("Manifold pressure", "Coolant temperature", "Intake air temperature"));

    eLogGroupList& list = listOf(openPane(paneType::textLog, "Custom 2"));
    selectListItem(&list, 2, true);
    // The third row needs two moves to reach the top; the third press must do nothing. The order
    // is then intake, manifold, coolant, so Down selects the manifold pressure, and the menu
    // removes that one.
    for (int i = 0; i < 3; ++i)
        pressKey("alt+Up");
    pressKey("Down");
    chooseFromMenu({"Home", "Down", "Return"});
    EXPECT_THAT(names(list), ElementsAre("Intake air temperature", "Coolant temperature"));

    // A click on no row opens no menu.
    clickAt(&list, {20, list.GetClientSize().y - 20}, 3);
    findWindows<eDarkModeHeader>(list.GetParent()).at(0)->setColumnWidth(eLogGroupList::nameColumn, 333);
    restartApplication();
    // The pane is opened anew: the lists found before the restart belong to the application that
    // was closed.
    const eLogGroupList& restored = listOf(openPane(paneType::textLog, "Custom 2"));
    EXPECT_THAT(names(restored), ElementsAre("Intake air temperature", "Coolant temperature"));
    EXPECT_EQ(restored.GetColumnWidth(eLogGroupList::nameColumn), 333);
}

TEST_F(TextLog, ListsFollowTheUsersElements)
{
    const eLogGroupList& inspector = listOf(openPane(paneType::channelsInspector));
    const eLogGroupList& custom = listOf(openPane(paneType::textLog, "Custom 3"));
    // Each addition is an undo step of its own, so the single undo below takes away n_second and
    // leaves n_first.
    ASSERT_TRUE(addNumber("n_first") && addNumber("n_second"));
    theChildrenManager->rebuildAllPanes();
    EXPECT_THAT(names(inspector), ElementsAre("n_first", "n_second"));
    theCustomLogGroups->add(3, channelNamed("n_second"));

    theUndoHistory->undo();
    EXPECT_THAT(names(inspector), ElementsAre("n_first"));
    // The custom list keeps the row of a channel that is gone, marked as deleted and with its
    // name, and has the channel back after the redo.
    EXPECT_THAT(custom.rows(), ElementsAre(eLogGroupEntry{channelRef::deleted, {}, "n_second"}));
    theUndoHistory->redo();
    EXPECT_EQ(custom.rows().at(0).channel, channelNamed("n_second"));
}

TEST_F(LoggedChannels, KeysSetBothProfilesOrOneAndTheStreamFollows)
{
    const uint16_t id = channelNamed("sensors/iat");
    const wxString usage = findWindows<wxStaticText>(pane).at(0)->GetLabel();
    tree->Expand(group("Sensors"));
    tree->SelectItem(child(group("Sensors"), "Intake air temperature"));

    const auto ratesBefore = selectedRates();
    // None of these may act: the rate keys work with Alt alone, Delete and Insert without Shift.
    for (const char* other : {"ctrl+alt+6", "alt+shift+6", "shift+Delete", "shift+Insert"})
        pressKey(other);
    EXPECT_EQ(selectedRates(), ratesBefore) << "a rate key with a modifier";
    pressKey("alt+6");
    EXPECT_THAT(selectedRates(), ElementsAre("100", "100"));
    // The channel may not be in the store yet, so it is checked before its buffers are used. The
    // last buffer has the new rate once the device streams at it.
    EXPECT_TRUE(processEventsUntil(
        [&] { return theLogStore->channel(id) && theLogStore->channel(id)->buffers().back().frequency() == hz100; }));
    EXPECT_NE(findWindows<wxStaticText>(pane).at(0)->GetLabel(), usage);

    // With a profile's column current, the rate key and the menu change that profile only; before,
    // with no column chosen, the key set both.
    tree->SetCurrentColumn(2);
    pressKey("alt+1");
    EXPECT_THAT(selectedRates(), ElementsAre("100", "1"));
    withPopupMenu([] { pressKey("Menu"); }, {"End", "Return"});
    EXPECT_THAT(selectedRates(), ElementsAre("100", ""));

    // Return switches: a channel logged in either profile is turned off in both, and one that is
    // off gets 10 Hz in both.
    pressKey("Return");
    EXPECT_THAT(selectedRates(), ElementsAre("", ""));
    EXPECT_FALSE(tree->IsBold(tree->GetSelection()));
    pressKey("Return");
    EXPECT_THAT(selectedRates(), ElementsAre("10", "10"));

    runCommand(wxID_UNDO);
    // One undo takes back the last Return alone. The item is looked up by its name again, in
    // whatever state the undo left the tree.
    EXPECT_EQ(tree->GetItemText(child(group("Sensors"), "Intake air temperature"), 1), "");
    EXPECT_TRUE(deviceHoldsImage());
    EXPECT_TRUE(processEventsUntil([&] { return tree->GetColumnText(1) == "[Base profile]"; }));
    EXPECT_THAT(prompter.messages, IsEmpty());
}

TEST_F(LoggedChannels, AChangeOverTheLimitIsRefusedWhole)
{
    // A copy, so that it can be compared with the settings after the refusal.
    const eLogRequestBlock before = workingLogSettings();
    // A rate key on a group applies to its channels together. That is too much for one frame, and
    // not even the channels that would have fitted may change: no undo step, no new image.
    tree->SelectItem(group("Sensors"));
    pressKey("alt+8");

    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre(MatchesRegex(R"(Too much data per log frame \([0-9]+ bytes, max 1000 bytes\)\.)")));
    EXPECT_TRUE(workingLogSettings() == before);
    EXPECT_EQ(theUndoHistory->count(), 0);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(LoggedChannels, ListsAnElementsChannelForAsLongAsItExists)
{
    EXPECT_THAT(tree->GetItemChildren(group("Custom")), IsEmpty());
    ASSERT_TRUE(addNumber("n_boost"));
    EXPECT_TRUE(child(group("Custom"), "n_boost").IsOk());
    runCommand(wxID_UNDO);
    EXPECT_THAT(tree->GetItemChildren(group("Custom")), IsEmpty());
}

// A narrow pane, as at twice the scale: the names give up room, and the values and their units stay in view.
TEST_F(TextLog, InANarrowPaneTheUnitsStayInView)
{
    eContainerPane& pane = openPane(paneType::textLog, "Sensors");
    eLogGroupList& list = listOf(pane);
    for (const int width : {300, 240})
    {
        const int right = columnsEndAt(pane, list, width);
        EXPECT_LE(right, list.GetClientSize().x) << width << " px";
        // Checking the right end alone would also pass for a unit column squeezed to nothing, so
        // it must still hold its heading.
        EXPECT_GE(list.GetColumnWidth(eLogGroupList::unitColumn), list.GetTextExtent("Unit").x) << width << " px";
    }
}

// A value that stands still is formatted again when its channel's scale changes.
TEST_F(TextLog, AUsersChannelShowsItsNewScaleThoughItsValueStandsStill)
{
    ASSERT_TRUE(addNumber("n_boost"));
    const uint16_t number = channelNamed("n_boost");
    eLogGroupList& list = listOf(openPane(paneType::channelsInspector));
    ASSERT_TRUE(comesToShow(list, number, "0"));
    waitForTicks(6);

    // The raw value stays 0, and 0 * 0.01 + 1 gives 1.00. The record is copied to the start of the
    // region, where the only number of this test has its entry.
    const auto record = eUnifiedChannel{.isSigned = true, .multiplier = 0.01f, .offset = 1}.encode();
    std::ranges::copy(record, theUberBuffer->regionBytes(N_UnifiedChannels16Bit).begin());
    EXPECT_TRUE(comesToShow(list, number, "1.00")) << list.GetItemText(rowOf(list, number), eLogGroupList::valueColumn);
}

// Rows that share a beginning, cut short in a narrow pane, still tell themselves apart, and the whole name is in the
// row's tool tip.
TEST_F(TextLog, InANarrowPaneRowsThatShareABeginningKeepTheirNumbers)
{
    eContainerPane& pane = openPane(paneType::textLog, "Ignition");
    eLogGroupList& list = listOf(pane);
    pane.SetSize(260, 600);
    pane.Layout();
    processEvents();
    std::vector<long> cylinders;
    for (long row = 0; row < std::ssize(list.rows()); ++row)
    {
        if (list.rows()[row].label.StartsWith("Angle Cylinder "))
            cylinders.push_back(row);
    }
    ASSERT_GE(cylinders.size(), 4u);
    const int room = list.GetColumnWidth(eLogGroupList::nameColumn);
    // Without this the test would prove nothing: in a column with room for each name, no text is
    // cut.
    ASSERT_LT(room, list.widestName()) << "the pane is wide enough for every name";
    std::set<wxString> shown;
    for (const long row : cylinders)
    {
        const wxString& name = list.rows()[row].label;
        const wxString text = list.GetItemText(row, eLogGroupList::nameColumn);
        // The number after the last space is what tells the cylinders apart, so the cut must fall
        // before it. The set then finds any two rows that came out alike.
        EXPECT_TRUE(text.EndsWith(name.AfterLast(' '))) << text << " for " << name;
        EXPECT_TRUE(shown.insert(text).second) << text << " is shown for two rows";
    }

    // The mouse over a cut name.
    const long cut = cylinders.back();
    ASSERT_NE(list.GetItemText(cut, eLogGroupList::nameColumn), list.rows()[cut].label);
    wxRect rect;
    ASSERT_TRUE(list.GetItemRect(cut, rect));
    wxWindow* rows = list.GetChildren().GetLast()->GetData();
    // The event is handed to the row window directly, so the test does not depend on where the
    // real pointer is.
    wxMouseEvent motion{wxEVT_MOTION};
    motion.SetPosition(rect.GetPosition() + wxPoint{10, rect.height / 2});
    motion.SetEventObject(rows);
    rows->ProcessWindowEvent(motion);
    ASSERT_TRUE(rows->GetToolTip());
    EXPECT_EQ(rows->GetToolTip()->GetTip(), list.rows()[cut].label);
}

TEST_F(LoggedChannels, AsksForTheRoomOfItsNamesBesideTheProfiles)
{
    const int profiles = tree->GetColumnWidth(1) + tree->GetColumnWidth(2);
    // The names ask for their best width, but for no more than 400 scaled pixels, so one very long
    // name cannot claim the whole window.
    EXPECT_GE(pane->leastReadableWidth(), std::min(tree->GetColumnBestWidth(0), dpiScaleX(400)) + profiles);
}

// As at twice the scale: the value column, wider than its values need, gives its room to the names before any is cut
// short; where they must still be, they keep what tells them apart, and the values what they need.
TEST_F(TextLog, TheInspectorsValuesGiveWayBeforeAnyNameIsShortened)
{
    const std::vector<wxString> elements{"n_Global_PATS_Cntrl_Indicator_Request", "n_Global_PATS_Key_Position_State"};
    for (const wxString& name : elements)
        ASSERT_TRUE(addNumber(name));
    eContainerPane& pane = openPane(paneType::channelsInspector);
    eLogGroupList& list = listOf(pane);
    ASSERT_TRUE(comesToShow(list, channelNamed(elements[1]), "0"));
    pane.SetSize(1000, 300);
    pane.Layout();
    processEvents();
    const int setValueWidth = list.GetColumnWidth(eLogGroupList::valueColumn);
    const int unitWidth = list.GetColumnWidth(eLogGroupList::unitColumn);
    // The part of the pane's width that the list cannot use. Added to the wanted column widths, it
    // gives the pane width that leaves exactly that room.
    const int frame = pane.GetSize().x - list.GetClientSize().x;
    const int valuesNeed = std::max(list.GetTextExtent("0").x, list.GetTextExtent("Value").x) + 12;
    // The value column must be able to give up the 30 px of the first step and still hold what its
    // values need.
    ASSERT_LT(valuesNeed + 30, setValueWidth);

    const auto layOut = [&](int width) {
        const int right = columnsEndAt(pane, list, width);
        EXPECT_LE(right, list.GetClientSize().x) << width << " px: the units are out of view";
        EXPECT_GE(list.GetColumnWidth(eLogGroupList::valueColumn), valuesNeed) << width << " px";
    };
    // 30 px short of the names whole beside the value column as it was set.
    layOut(frame + list.widestName() + setValueWidth + unitWidth - 30);
    for (long row = 0; row < std::ssize(list.rows()); ++row)
        EXPECT_EQ(list.GetItemText(row, eLogGroupList::nameColumn), list.rows()[row].label);

    // Too narrow for them whole beside the values' least.
    layOut(frame + list.widestName() + unitWidth);
    EXPECT_LT(list.GetColumnWidth(eLogGroupList::valueColumn), valuesNeed + 10) << "the values kept room";
    const wxString first = list.GetItemText(0, eLogGroupList::nameColumn);
    const wxString second = list.GetItemText(1, eLogGroupList::nameColumn);
    EXPECT_NE(first, list.rows()[0].label);
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.StartsWith("n_Gl") && second.StartsWith("n_Gl")) << first << ", " << second;

    // A value wider than those before takes back its room.
    drive(channelNamed(elements[0]), -12345);
    ASSERT_TRUE(comesToShow(list, channelNamed(elements[0]), "-12345"))
        << list.GetItemText(0, eLogGroupList::valueColumn);
    EXPECT_TRUE(processEventsUntil([&] {
        return list.GetColumnWidth(eLogGroupList::valueColumn) >= list.GetTextExtent("-12345").x + 8;
    })) << list.GetColumnWidth(eLogGroupList::valueColumn);

    // The width set is kept, and taken again where there is room.
    ePaneSettings settings;
    pane.saveSettings(settings);
    // The setting holds the width that was set, not the one the narrow pane forced, and without
    // the display's scaling, which is why it is scaled before the comparison.
    EXPECT_EQ(dpiScaleX(settings.getInt("cw.value", 0)), setValueWidth);
    layOut(1000);
    EXPECT_EQ(list.GetColumnWidth(eLogGroupList::valueColumn), setValueWidth);
}

namespace
{
// Shows the desktops that the program comes with, that one current, after the test's own.
eGridSplitterWindow& showFactoryDesktop(const wxString& name)
{
    const auto layout = loadXmlFile(installedLayoutPath());
    const wxXmlNode* desktops = layout ? layout->GetRoot()->GetChildren() : nullptr;
    while (desktops && desktops->GetName() != "desktops")
        desktops = desktops->GetNext();
    eGridSplitterWindow& grid = theMainFrame->grid();
    if (!desktops)
        return grid;
    eDesktopList list = loadDesktopList(*desktops);
    const auto found = std::ranges::find(list.desktops, name, [](const auto& desktop) { return desktop->name; });
    // The loaded desktops are placed behind those already in the grid, so the index counts these
    // first: with one present, the second loaded desktop has index 2. For an unknown name the
    // index points past the end; the tests therefore check the current desktop's name.
    list.activeIndex = static_cast<int>(grid.desktops().size() + (found - list.desktops.begin()));
    theMainFrame->showDesktops(std::move(list));
    processEvents();
    return grid;
}

// No name cut short, and the units in view.
void expectNamesWhole(const eLogGroupList& list)
{
    for (long row = 0; row < std::ssize(list.rows()); ++row)
        EXPECT_EQ(list.GetItemText(row, eLogGroupList::nameColumn), list.rows()[row].label);
    int columns = 0;
    for (int column = 0; column <= eLogGroupList::unitColumn; ++column)
        columns += list.GetColumnWidth(column);
    EXPECT_LE(columns, list.GetClientSize().x) << "the units are out of view";
}

// The desktop laid out at each width across that it meets: at twice the scale, and at the usual ones.
void atEachWidth(eGridSplitterWindow& desktop, const std::function<void(int width)>& check)
{
    // SetSize() alone is not enough: relayout() divides the new width among the panes, and the
    // events let the lists fit their columns to it.
    for (const int width : {960, 1366, 1920})
    {
        SCOPED_TRACE(width);
        desktop.SetSize(width, 540);
        desktop.relayout();
        processEvents();
        check(width);
    }
}
}

// Beside the scope, which fills any width, the trigger's text log and settings show every name whole.
TEST_F(TextLog, TheTriggerDesktopShowsEveryNameWholeBesideTheScope)
{
    eGridSplitterWindow& desktop = showFactoryDesktop("Trigger");
    ASSERT_EQ(desktop.currentDesktop()->name, "Trigger");
    const eLogGroupList& names = listOf(*theChildrenManager->findPaneByType(paneType::textLog));
    auto& settings = dynamic_cast<eSmartGridWindow&>(*theChildrenManager->findPaneByType(paneType::smartGrid));
    const eContainerPane& scope = *theChildrenManager->findPaneByType(paneType::scope);
    // With short names alone the check would pass at any width and prove nothing.
    ASSERT_GT(names.widestName(), 200) << "no name that a narrow pane cuts";

    atEachWidth(desktop, [&](int width) {
        expectNamesWhole(names);
        const wxSGSmartGrid& grid = settings.grid();
        for (size_t row = 0; row < grid.model().getEndOfView(); ++row)
        {
            const wxSGRow& shown = grid.model().rows()[row];
            // Only rows with a plain value are checked: in these the label ends at the value's
            // cell, and a longer one would be cut there.
            if (!shown.property->hasValue() || shown.property->isExpandable())
                continue;
            const int labelEnd =
                wxSGRowModel::getLabelLeft(shown) + grid.rowArea()->GetTextExtent(shown.property->label).x;
            EXPECT_LT(labelEnd, grid.getValueCell(row).x) << shown.property->label << " is cut";
        }
        // At a width of 960 the scope must have at least 480, so the names may not get their room
        // at the cost of the scope.
        EXPECT_GE(scope.GetSize().x, width / 2) << "the scope keeps most of the desktop";
    });
}

// The project tree, whose columns hold less than they are given, leaves the inspector room for long names.
TEST_F(TextLog, TheElementsDesktopShowsTheInspectorsNamesWhole)
{
    for (const char* name : {"n_Global_PATS_Cntrl_Indicator_Request", "n_Ambient_Air_Temperature_Filtered"})
        ASSERT_TRUE(addNumber(name));
    eGridSplitterWindow& desktop = showFactoryDesktop("Elements");
    ASSERT_EQ(desktop.currentDesktop()->name, "Elements");
    const eLogGroupList& names = listOf(*theChildrenManager->findPaneByType(paneType::channelsInspector));
    // An empty inspector would pass expectNamesWhole() without a single comparison, so both rows
    // must be there.
    ASSERT_EQ(names.rows().size(), 2u);
    atEachWidth(desktop, [&](int) { expectNamesWhole(names); });
}
