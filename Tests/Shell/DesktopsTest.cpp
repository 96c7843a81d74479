// Panes and desktops in the real frame, worked with real keys and clicks.

#include "Application/UserFolders.h"
#include "Common/Files.h"
#include "Shell/ProbePane.h"
#include "UI/Panes/TimerUpdatable.h"

#include <wx/treectrl.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace
{
using Desktops = eWithProbes<eOfflineApplicationTest>;

// A point inside a pane's caption bar, relative to that bar. Dragging from here moves the pane,
// and a click here with button 3 opens its menu.
const wxPoint captionGrip{60, 8};

// Runs inside an open chooser: the typed words filter the list, and Return takes the match, which
// ends the dialog.
void chooseGraphLog(wxDialog&)
{
    typeText("graph log");
    pressKey("Return");
}

// The second round picks a pane that is already on the desktop, so it must be activated where it
// stands and not added again.
TEST_F(Desktops, TheChooserFiltersAsOneTypesAndAddsAPaneOnlyOnce)
{
    // Each string describes one desktop. Letters are probe panes set side by side, y(...) stacks
    // its members and x(...) sets them in a row, so "ay(bc)" is a beside a column with b above c.
    loadDesktops({"a"});
    for (int round = 0; round < 2; ++round)
    {
        withModalDialog([] { pressKey("F9"); },
                        [](wxDialog& dialog) {
                            // The words are in the opposite order to the caption "Graph Log", so
                            // the filter has to match them separately. The pattern leaves the
                            // total open because it depends on how many panels exist.
                            typeText("log graph");
                            EXPECT_THAT(dialog.GetTitle().utf8_string(),
                                        testing::MatchesRegex(R"(Select panel \[showing 2 of [0-9]+\])"));
                            const wxTreeCtrl& tree = *findWindows<wxTreeCtrl>(&dialog).at(0);
                            EXPECT_EQ(tree.GetItemText(tree.GetItemParent(tree.GetSelection())), "Windows");

                            // Up moves from the match to its folder. Return on a folder folds or
                            // unfolds it and must not end the dialog, hence the check that it is
                            // still modal. The second Return unfolds the folder again, so that
                            // Next can reach the pane.
                            pressKey("Up");
                            pressKey("Return"); // Folds the folder.
                            EXPECT_TRUE(dialog.IsModal());
                            pressKey("Return");
                            pressKey("Next");
                            pressKey("Return");
                        });
        showAndActivate(theMainFrame.get());
        EXPECT_EQ(tiles(), "aGraphLog");
        EXPECT_EQ(activeCaption(), "Graph Log");
        // Takes the activation away from Graph Log. Otherwise the caption check of the second
        // round would pass even if choosing the pane again did nothing.
        theChildrenManager->activatePane(probe("a"));
    }
}

TEST_F(Desktops, ReplacingAPaneKeepsItsPlaceAndCancellingChangesNothing)
{
    loadDesktops({"ay(bc)"});
    // shift+F9 replaces the active pane, so b has to be made active first.
    click(probe("b")->field);
    // A weak reference turns null when its window is destroyed, which shows that the replaced pane
    // is really gone and not just hidden.
    const wxWeakRef<wxWindow> replaced = probe("b");

    withModalDialog([] { pressKey("shift+F9"); }, [](wxDialog&) { pressKey("Escape"); });
    showAndActivate(theMainFrame.get());
    EXPECT_EQ(tiles(), "ay(bc)");

    withModalDialog([] { pressKey("shift+F9"); }, chooseGraphLog);
    EXPECT_EQ(tiles(), "ay(GraphLogc)");
    // The old pane is not required to be gone as soon as the dialog ends, so events are processed
    // until it is.
    EXPECT_TRUE(processEventsUntil([&] { return !replaced; }));
}

TEST_F(Desktops, ALayoutReloadedUnderTheChooserIsTheOneThatGetsThePane)
{
    loadDesktops({"ab"});
    withModalDialog([] { theMainFrame->chooseAndAddNewPane3(PLACE_BELOW); },
                    [this](wxDialog& dialog) {
                        // The chooser was opened over "ab", but by the time a pane is chosen the
                        // desktop holds "cd". The place must be worked out from the present
                        // layout: Graph Log lands below c, and not beside the a that was active at
                        // the start.
                        loadDesktops({"cd"});
                        chooseGraphLog(dialog);
                    });
    EXPECT_EQ(tiles(), "y(cGraphLog)d");
}

TEST_F(Desktops, KeysStillWorkAfterALayoutWasLoadedUnderAProgressDialog)
{
    {
        // Disables the application's windows for the length of this block, as a modal progress
        // dialog does. The layout is thus loaded while its panes cannot take the focus, and typing
        // afterwards shows that a still gets it.
        const wxWindowDisabler asByTheDialog;
        loadDesktops({"a", "b"});
    }
    waitForTicks();
    typeText("12");
    EXPECT_EQ(probe("a")->field->GetValue(), "12");
    pressKey("ctrl+2");
    EXPECT_EQ(activeCaption(), "b");
}

TEST_F(Desktops, APaneThatCannotBeBuiltChangesNothing)
{
    loadDesktops({"a"});
    // An unknown path, a type that differs in case alone, and a type with a path it cannot show:
    // each must yield null and leave the layout as it was.
    for (const ePaneId& id : {ePaneId{"Probe", "missing"}, {"probe", "b"}, {paneType::gauge, "engine/rpm"}})
        EXPECT_EQ(theShell->showPane(id.type, id.path), nullptr);
    // Graph Log ignores a path that means nothing to it, so both calls must return the same pane.
    // Whichever is evaluated first adds it, and the other finds it there.
    EXPECT_EQ(theShell->showPane(paneType::graphLog, "means nothing"), theShell->showPane(paneType::graphLog));
    EXPECT_EQ(tiles(), "aGraphLog");
}

TEST_F(Desktops, ASplitterFollowsTheMouseAndStopsAtTwentyPixels)
{
    loadDesktops({"ab"});
    // Computed anew for each drag because the splitter has moved. Pane a starts at x = 0, so its
    // width plus 1 lies just inside the splitter.
    const auto splitter = [] { return wxPoint{probe("a")->GetSize().x + 1, 300}; };

    // The grip is 1 pixel into the splitter and stays so during the drag: letting go at x = 301
    // makes a 300 wide. The change in y has no effect.
    dragMouse(&grid(), splitter(), &grid(), {301, 310});
    EXPECT_EQ(probe("a")->GetSize().x, 300);
    // Aims past the limit at the right edge and then, below, at the left one. In both cases the
    // squeezed pane stops at 20 pixels.
    dragMouse(&grid(), splitter(), &grid(), {grid().GetSize().x - 2, 300});
    EXPECT_EQ(probe("b")->GetSize().x, 20);
    dragMouse(&grid(), splitter(), &grid(), {1, 300});
    EXPECT_EQ(probe("a")->GetSize().x, 20);
}

// However fast the mouse moves, the panes follow it in the idle time between its moves, before the button is let go.
TEST_F(Desktops, ThePanesFollowASplitterWhileItIsDragged)
{
    loadDesktops({"ab"});
    // Hands mouse events straight to the grid, so that the test decides what is processed between
    // them. The left button counts as held for each event but the release.
    const auto send = [](wxEventType type, wxPoint position) {
        wxMouseEvent event{type};
        event.SetPosition(position);
        event.m_leftDown = type != wxEVT_LEFT_UP;
        event.SetEventObject(&grid());
        grid().GetEventHandler()->ProcessEvent(event);
    };
    send(wxEVT_LEFT_DOWN, {probe("a")->GetSize().x + 1, 300});
    send(wxEVT_MOTION, {301, 300});
    // Gives the grid its idle time while the button is still down. The width is checked before the
    // release, which would otherwise hide a layout that is updated too late.
    processEvents();
    EXPECT_EQ(probe("a")->GetSize().x, 300);
    // Ends the drag, so that the grid is not left in the middle of one when the test finishes.
    send(wxEVT_LEFT_UP, {301, 300});
}

// Beside a pane that needs more width than there is, one that states no least width keeps what a splitter would leave
// it, and gets its share back when the desktop widens.
TEST_F(Desktops, APaneWithoutALeastWidthNeverDisappearsBesideOneThatNeedsMore)
{
    loadDesktops({"abc"});
    probe("a")->least = 500;
    // The bounds leave room for two splitters: at 1000, a takes its 500 and b and c at least 246
    // each, 992 in all. At 400 the 500 cannot be met, so a gives way. The narrow case comes first
    // to show that the squeeze is not kept when the same grid widens.
    const struct
    {
        int width;
        int leastOfBAndC;
        int leastOfA;
    } cases[] = {{400, 14, 360}, {1000, 246, 500}};
    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.width);
        grid().SetSize(each.width, 300);
        grid().relayout();
        EXPECT_GE(probe("b")->GetSize().x, each.leastOfBAndC);
        EXPECT_GE(probe("c")->GetSize().x, each.leastOfBAndC);
        EXPECT_GE(probe("a")->GetSize().x, each.leastOfA);
    }
}

TEST_F(Desktops, ACaptionDraggedToTheTopHalfOfAPaneLandsAboveIt)
{
    loadDesktops({"abc"});
    // Dropping a pane on itself must leave the layout alone.
    dragMouse(probe("c")->captionBar(), captionGrip, probe("c"), {200, 400});
    EXPECT_EQ(tiles(), "abc");

    // A drop near the top of a, halfway across, puts c above it. The two form a column in a's
    // place, b stays to the right, and the moved pane becomes active.
    dragMouse(probe("c")->captionBar(), captionGrip, probe("a"), {probe("a")->GetSize().x / 2, 100});
    EXPECT_EQ(tiles(), "y(ca)b");
    EXPECT_EQ(probe("c")->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(activeCaption(), "c");
}

TEST_F(Desktops, TabCyclesAndWithAnArrowMoves)
{
    loadDesktops({"y(ax(bc))d"});
    // The cycle runs a, b, c, d and wraps at both ends: shift+Tab leads from a back to d, and Tab
    // from d to a. Tab held with an arrow goes to the neighbour on that side, as from c up to a.
    // These steps build on each other, starting with a active.
    const std::pair<const char*, const char*> steps[] = {
        {"Tab", "b"}, {"Tab+Right", "c"}, {"Tab+Up", "a"},   {"shift+Tab", "d"},
        {"Tab", "a"}, {"Tab+Down", "b"},  {"Tab+Left", "c"}, // No move at the edge, so the release cycles.
    };
    for (const auto& [keys, active] : steps)
    {
        pressKey(keys);
        EXPECT_EQ(activeCaption(), active) << keys;
    }

    // The keyboard focus must have followed the activation, and the Tab chords must leave no text
    // in the field.
    typeText("12");
    EXPECT_EQ(probe("c")->field->GetValue(), "12");

    // With shift added, the arrow opens the chooser and the new pane goes on that side of the
    // active one, here below c, in a column of their own inside the row.
    withModalDialog([] { pressKey("Tab+shift+Down"); }, chooseGraphLog);
    EXPECT_EQ(tiles(), "y(ax(by(cGraphLog)))d");
}

TEST_F(Desktops, PanesCloseByKeyByMenuAndByThemselvesAndKeysStillWorkOnAnEmptyDesktop)
{
    loadDesktops({"abc", "d"});
    const wxWeakRef<wxWindow> first = probe("a");
    pressKey("ctrl+F4");
    EXPECT_EQ(tiles(), "bc");
    EXPECT_EQ(activeCaption(), "b");
    EXPECT_TRUE(processEventsUntil([&] { return !first; }));

    // End goes to the last entry of the caption menu, which closes the pane.
    withPopupMenu([] { clickAt(probe("c")->captionBar(), captionGrip, 3); }, {"End", "Return"});
    EXPECT_EQ(tiles(), "b");

    probe("b")->Close(true);
    processEvents();
    EXPECT_EQ(tiles(), "");
    EXPECT_EQ(activeCaption(), "none");

    // With no pane left there is nothing to close and no pane to hold the focus. The first key
    // must do no harm, and the second must still switch desktops.
    pressKey("ctrl+F4");
    pressKey("ctrl+2");
    EXPECT_EQ(activeCaption(), "d");
}

TEST_F(Desktops, TabsAreAddedRenamedDuplicatedAndDeletedThroughTheirMenu)
{
    // Opens the menu of a tab and walks down to an entry: 1 step adds a desktop, 2 duplicate the
    // clicked one and 3 delete it.
    const auto useTabMenu = [](int index, int stepsDown) {
        std::vector<std::string> keys(stepsDown, "Down");
        keys.push_back("Return");
        withPopupMenu([&] { clickAt(&tabs(), tabs().tabRect(index).GetPosition() + wxPoint{9, 9}, 3); }, keys);
    };
    loadDesktops({"ab"});
    const wxWeakRef<wxWindow> shared = probe("a");

    // A new desktop starts empty with its name open for editing, and Escape keeps the suggested
    // name. Pane a belongs to the other desktop, so it is hidden and not destroyed.
    useTabMenu(0, 1);
    EXPECT_TRUE(tabs().isEditing());
    pressKey("Escape");
    EXPECT_EQ(grid().currentDesktop()->name, "Desktop2");
    EXPECT_EQ(tiles(), "");
    EXPECT_FALSE(shared->IsShown());

    // The copy is placed right after its source, giving the original, Dyno, Desktop2. After the
    // name is entered, the focus must return to the pane.
    useTabMenu(0, 2);
    typeText("Dyno");
    pressKey("Return");
    EXPECT_EQ(grid().currentDesktop()->name, "Dyno");
    EXPECT_EQ(tiles(), "ab");
    EXPECT_TRUE(probe("a")->field->HasFocus());

    // Deletes the original. Dyno shows the same window for a, so that window has to survive and
    // stay visible.
    useTabMenu(0, 3);
    EXPECT_EQ(tabs().tabs().count(), 2);
    EXPECT_TRUE(shared && shared->IsShown());

    // Dyno is now the first tab. With it goes the last desktop that holds a, so this time the
    // window is destroyed.
    useTabMenu(0, 3);
    EXPECT_EQ(grid().currentDesktop()->name, "Desktop2");
    EXPECT_TRUE(processEventsUntil([&] { return !shared; }));
}

TEST_F(Desktops, KeysSwitchDesktopsAndASharedPaneHasItsOwnStateOnEach)
{
    loadDesktops({"ab", "ca", "d"});
    typeText("first");

    // There is no ninth desktop, so ctrl+9 stays at index 2. Next and Tab go forward and wrap from
    // 2 to 0, while Prior and shift+Tab go back and wrap from 0 to 2.
    const std::pair<const char*, int> steps[] = {
        {"ctrl+3", 2},    {"ctrl+9", 2},     {"ctrl+Tab", 0}, {"ctrl+shift+Tab", 2},
        {"ctrl+Next", 0}, {"ctrl+Prior", 2}, {"ctrl+2", 1},
    };
    for (const auto& [keys, index] : steps)
    {
        pressKey(keys);
        EXPECT_EQ(tabs().getSelectedIndex(), index) << keys;
    }
    EXPECT_EQ(activeCaption(), "c");
    EXPECT_FALSE(probe("a")->isActive());
    EXPECT_EQ(probe("a")->field->GetValue(), "");

    // Closes a on the second desktop. On the first one it must remain, with the text typed there.
    probe("a")->Close();
    pressKey("ctrl+1");
    EXPECT_EQ(probe("a")->field->GetValue(), "first");
}

TEST_F(Desktops, ARestartRestoresDesktopsSizesTheActiveDesktopAndViewState)
{
    loadDesktops({"a", "by(cd)"});
    typeText("one");
    pressKey("ctrl+2");
    typeText("two");
    // Moves the splitter so that b is 400 wide, a size that must come back after the restart.
    dragMouse(&grid(), {probe("b")->GetSize().x + 1, 300}, &grid(), {401, 300});

    restartApplication();
    EXPECT_EQ(tiles(), "by(cd)");
    EXPECT_EQ(probe("b")->GetSize().x, 400);
    EXPECT_EQ(probe("b")->field->GetValue(), "two");
    pressKey("ctrl+1");
    EXPECT_EQ(probe("a")->field->GetValue(), "one");
}

TEST_F(Desktops, ABrokenTemplateIsReportedAndChangesNothing)
{
    loadDesktops({"ab"});
    const wxWeakRef<wxWindow> pane = probe("a");
    // An empty file, XML that breaks off, and well-formed XML without desktops. All must fail
    // before the present panes are touched, so the weak reference still has to hold the same
    // window.
    for (const char* content : {"", "<layout><desktops>", "<layout><graphLog/></layout>"})
    {
        const wxString path = writeFile("broken.vellixlayout", content);
        prompter.files = {path};
        runCommand(command::openDesktopsTemplate);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Failed to load desktop template '" + path.utf8_string() +
                                                         "'. The desktops stay as they were."));
        EXPECT_TRUE(prompter.boxes.back().style & wxICON_WARNING);
        EXPECT_EQ(tiles(), "ab");
        EXPECT_TRUE(pane);
    }
}

TEST_F(Desktops, ATemplateLosesOnlyWhatCannotBeShown)
{
    // The two paths answer the open and the save prompt in turn. An unknown type, a second copy of
    // a and a path that cannot be built are dropped without a message, which leaves a alone. The
    // channel with an empty value is dropped too, but an element the program does not know is
    // written back on saving.
    prompter.files = {writeFile("in.vellixlayout", R"(<layout><desktops><desktop>
        <y-list><window type="Probe" path="a"/><window type="Unheard"/><window type="Probe" path="a"/></y-list>
        <x-list><window type="Probe" path="missing"/></x-list></desktop></desktops>
        <channelSimulator><channel id="rpm" value="900"/><channel id="empty" value=""/></channelSimulator>
        <laterFeature size="3"/></layout>)"),
                      tempPath("out.vellixlayout")};
    runCommand(command::openDesktopsTemplate);
    runCommand(command::saveDesktopsTemplate);

    EXPECT_EQ(tiles(), "a");
    EXPECT_THAT(prompter.messages, ElementsAre());
    EXPECT_THAT(readFile(tempPath("out.vellixlayout")),
                testing::AllOf(HasSubstr(R"(<channel id="rpm" value="900"/>)"), Not(HasSubstr(R"("empty")")),
                               HasSubstr(R"(<laterFeature size="3"/>)")));
}

TEST_F(Desktops, TheStoredLayoutSurvivesAFullDiskAndClosedPanesAndRevertBringsItBack)
{
    loadDesktops({"ab"});
    runCommand(command::storeDesktops);
    const std::string stored = readFile(workingLayoutPath());

    loadDesktops({"c"});
    {
        // Writes fail while this object lives. The block ends it before the later store, which
        // must not be stopped by a full disk.
        const eFullDisk fullDisk{100};
        runCommand(command::storeDesktops);
    }
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("Failed to write")));
    // Storing with all panes closed must not replace the stored layout with an empty one. The file
    // is compared with the first store, so this also shows that the failed write left it whole.
    theChildrenManager->closeAllPanes();
    runCommand(command::storeDesktops);
    EXPECT_EQ(readFile(workingLayoutPath()), stored);

    // Answers the question that reverting asks.
    prompter.answers = {wxOK};
    runCommand(command::revertDesktops);
    EXPECT_EQ(tiles(), "ab");
}

TEST_F(Desktops, TheTickRefreshesShownPanesByTheirPaceAndRebuildsAllPanesOnce)
{
    struct eLeaver final : eITimerUpdatable
    {
        void onTimerUpdate() override
        {
            ++ticks;
            // Unregisters itself from within its own call, so the tick must cope with its list
            // changing while it goes through it. This also takes the local object off the list
            // before it goes out of scope.
            theChildrenManager->removeTimerUpdatable(this);
        }
        int ticks = 0;
    } leaver;

    loadDesktops({"ab", "c"});
    // Panes are built when their desktop is first shown. The visit creates c, and going back
    // leaves it existing but hidden.
    pressKey("ctrl+2");
    pressKey("ctrl+1");
    probe("a")->fast = true;
    // Loading and switching may have refreshed the panes already, so counting starts from zero
    // here.
    probe("a")->liveRefreshes = probe("b")->liveRefreshes = probe("c")->liveRefreshes = 0;
    theChildrenManager->addTimerUpdatable(&leaver);
    // In six ticks the fast pane refreshes 6 times, an ordinary one on every third tick, so 2
    // times, and the hidden c not at all.
    for (int tick = 0; tick < 6; ++tick)
        theChildrenManager->onRefreshTick();
    EXPECT_EQ(probe("a")->liveRefreshes, 6);
    EXPECT_EQ(probe("b")->liveRefreshes, 2);
    EXPECT_EQ(probe("c")->liveRefreshes, 0);
    EXPECT_EQ(leaver.ticks, 1);

    theChildrenManager->setRefreshEnabled(false);
    // Two marks in a row must lead to one rebuild. It reaches the hidden c as well and happens
    // although live refreshing is off.
    theChildrenManager->markDataChanged();
    theChildrenManager->markDataChanged();
    ASSERT_TRUE(processEventsUntil([] { return probe("c")->rebuilds > 0; }));
    theChildrenManager->onRefreshTick();
    EXPECT_EQ(probe("a")->liveRefreshes, 6);

    // Gives c a type that a lacks. The rebuild by type then raises c to 2, while a stays at the 1
    // left by the marks above.
    probe("c")->setWindowType(WT_RTLOG);
    theChildrenManager->rebuildPanesOfType(WT_RTLOG);
    EXPECT_EQ(probe("a")->rebuilds, 1);
    EXPECT_EQ(probe("c")->rebuilds, 2);
}
}

TEST_F(Desktops, AHiddenDesktopGetsItsPanesWhenFirstShownAndKeysAndMenusWorkOnThem)
{
    loadDesktops({"a", "y(bc)d"});
    // Loading does not build the panes of a desktop that is not shown.
    EXPECT_EQ(probe("b"), nullptr);

    pressKey("ctrl+2");
    EXPECT_EQ(tiles(), "y(bc)d");
    for (const char* path : {"b", "c", "d"})
    {
        ASSERT_TRUE(probe(path)) << path;
        EXPECT_TRUE(probe(path)->IsShownOnScreen()) << path;
    }
    // Side by side, the two columns fill the desktop.
    EXPECT_EQ(probe("b")->GetSize().x + splitterThickness + probe("d")->GetSize().x, grid().GetClientSize().x);
    EXPECT_EQ(probe("b")->GetSize().y + splitterThickness + probe("c")->GetSize().y, grid().GetClientSize().y);
    EXPECT_EQ(activeCaption(), "b");

    typeText("12");
    EXPECT_EQ(probe("b")->field->GetValue(), "12");
    pressKey("Tab");
    EXPECT_EQ(activeCaption(), "c");
    withModalDialog([] { pressKey("Tab+shift+Down"); }, chooseGraphLog);
    EXPECT_EQ(tiles(), "y(bcGraphLog)d");
    withPopupMenu([] { clickAt(probe("d")->captionBar(), captionGrip, 3); }, {"End", "Return"});
    EXPECT_EQ(tiles(), "y(bcGraphLog)");
    pressKey("ctrl+F4");
    EXPECT_EQ(tiles(), "y(bc)");

    // Leaving and returning must keep the text in a pane that was built late.
    pressKey("ctrl+1");
    pressKey("ctrl+2");
    EXPECT_EQ(probe("b")->field->GetValue(), "12");
}

TEST_F(Desktops, ALayoutStoredWithoutOpeningItsDesktopsIsTheOneLoaded)
{
    loadDesktops({"a", "by(cd)", "ex(fg)"});
    typeText("one");
    pressKey("ctrl+2");
    typeText("two");
    dragMouse(&grid(), {probe("b")->GetSize().x + 1, 300}, &grid(), {301, 300});
    pressKey("ctrl+3");
    // Moves from e to f, so that "three" is typed into the second pane of this desktop.
    pressKey("Tab");
    typeText("three");
    // Makes the first desktop the active one when the application restarts, so the other two come
    // back unopened.
    pressKey("ctrl+1");
    runCommand(command::storeDesktops);
    const std::string stored = readFile(workingLayoutPath());
    ASSERT_THAT(stored, testing::AllOf(HasSubstr("two"), HasSubstr("three")));

    restartApplication();
    EXPECT_EQ(probe("b"), nullptr);
    // Stores while b and the other hidden panes do not exist. Their sizes and texts have to be
    // carried over from the loaded layout, and the file must come out identical.
    runCommand(command::storeDesktops);
    EXPECT_EQ(readFile(workingLayoutPath()), stored);

    pressKey("ctrl+3");
    EXPECT_EQ(probe("f")->field->GetValue(), "three");
    pressKey("ctrl+2");
    EXPECT_EQ(probe("b")->GetSize().x, 300);
    EXPECT_EQ(probe("b")->field->GetValue(), "two");
}

TEST_F(Desktops, AHiddenDesktopCanBeDuplicatedAndGiveAPaneThatOnlyItHolds)
{
    const wxString path = writeFile("test.vellixlayout", "<layout><desktops>"
                                                         "<desktop name='D1'>" +
                                                             tileXml("a") +
                                                             "</desktop>"
                                                             "<desktop name='D2'><window type='GraphLog'/>" +
                                                             tileXml("b") + "</desktop></desktops></layout>");
    ASSERT_TRUE(theChildrenManager->loadDesktops(path));
    processEvents();

    // The pane belongs to the desktop that is not shown. Asking for it must provide it, but
    // neither make it visible nor switch desktops.
    eContainerPane* graphLog = theChildrenManager->findAnyPaneByType(paneType::graphLog);
    ASSERT_TRUE(graphLog);
    EXPECT_FALSE(graphLog->IsShown());
    EXPECT_EQ(tiles(), "a");

    // Duplicates the hidden second desktop. The copy becomes the third tab and is shown at once,
    // with the very Graph Log window obtained above. The Return that follows accepts the suggested
    // name.
    withPopupMenu(
        [] {
            clickAt(&tabs(), tabs().tabRect(1).GetPosition() + wxPoint{9, 9}, 3);
        },
        {"Down", "Down", "Return"});
    pressKey("Return");
    EXPECT_EQ(tabs().getSelectedIndex(), 2);
    EXPECT_EQ(tiles(), "GraphLogb");
    EXPECT_TRUE(graphLog->IsShownOnScreen());
    EXPECT_TRUE(probe("b")->IsShownOnScreen());
    pressKey("ctrl+2");
    EXPECT_EQ(tiles(), "GraphLogb");
    EXPECT_EQ(theChildrenManager->findPaneByType(paneType::graphLog), graphLog);
}
