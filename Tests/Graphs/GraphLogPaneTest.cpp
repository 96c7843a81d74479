/*
 * Drives the graph log pane through the running application: keys, clicks, tool bar and dialogs go
 * in, and the log store, tabs, undo history, read-outs and pixels are checked. Live tests wait for
 * ticks to arrive, while offline tests write their own samples with logSamples and then move the
 * log's end with advanceLog. A few tests build tabs, row painters or a drawer of their own, to lay
 * them out at sizes that the pane does not have. Painting and layout follow later than the call
 * that causes them, so tests pump events or wait for a paint before they read a pixel or a
 * position. The helpers look the pane and its current tab up at each call, because a restart or a
 * switch of desktops puts others in their place.
 */
#include "GraphTestLog.h"

#include "Application/UserFolders.h"
#include "Common/Numbers.h"
#include "Common/Xml.h"
#include "Model/Undo/UndoHistory.h"
#include "Platform/NativeLook.h"
#include "Support/Windows/ApplicationTest.h"
#include "Support/Windows/ScrollBars.h"
#include "UI/Graphs/AxisPropertyDialog.h"
#include "UI/Graphs/GraphContainer.h"
#include "UI/Graphs/GraphLegend.h"
#include "UI/Graphs/GraphLogDrawer.h"
#include "UI/Graphs/GraphLogWindow.h"
#include "UI/Graphs/GraphScales.h"
#include "UI/Graphs/GraphStyle.h"
#include "UI/Graphs/GraphTabs.h"
#include "UI/Graphs/ReadOut.h"
#include "UI/Graphs/RowPainter.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/ContainerPane.h"
#include "UI/Panes/CursorNote.h"
#include "UI/Panes/GridSplitterWindow.h"
#include "UI/Panes/LayoutFile.h"
#include "UI/Panes/LogObjects.h"
#include "UI/Panes/TabWindow.h"
#include "UI/wx/OwnAttributes.h"
#include "UI/wx/Theme.h"

#include <algorithm>
#include <random>
#include <set>
#include <wx/dcmemory.h>
#include <wx/filedlg.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/tooltip.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace
{
// Has to equal the id of a tool in the pane's tool bar, because useTool passes it on unchanged.
constexpr int exportCsvTool = 8275;

// Needs an open graph log, since the result of the search is dereferenced at once. Don't keep the
// reference across restartApplication or a switch of desktops.
eGraphLogWindow& pane()
{
    return *findGraphLog();
}

// Follows the drawer that is current at the time of the call, so two calls can give different tabs
// if one was added, closed or removed in between.
eGraphTab& tab()
{
    return pane().container().currentDrawer()->tab();
}

// Takes the way of a request from elsewhere in the program: the signal is emitted and the graph
// log answers it, so the tests cover that connection too.
void showChannel(const wxString& name)
{
    theGraphLogRequests->showChannelInGraphLog.emit(channelNamed(name));
}

// Calls the tool bar's own click handler instead of moving the mouse, so it works wherever the
// tool stands. The first tool bar found in the pane is taken to be the one with the tools, not the
// one with the read-outs.
void useTool(int id)
{
    findWindows<wxToolBar>(&pane()).at(0)->OnLeftClick(id, false);
}

// Reads the canvas, not the screen, so the pane must have been painted at its present size before.
// Only exact matches count: a pixel blended with its background is left out.
int countPixels(eRgb colour)
{
    const wxSize size = pane().container().GetClientSize();
    int count = 0;
    for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
            count += pane().container().canvas().pixel(x, y) == colour;
    return count;
}

// For tests that need a log which grows by itself. Nothing here writes samples: they arrive while
// events are processed.
class GraphLogLive : public eApplicationTest
{
protected:
    void SetUp() override
    {
        eApplicationTest::SetUp();
        openPane(paneType::graphLog);
    }

    // Returns once at least count more ticks are logged, possibly a few more, so callers compare
    // with values read afterwards and not with exact ends. It watches endTick, which goes on
    // growing while the view is frozen. A failed ASSERT leaves only this helper, and the test that
    // called it goes on.
    void receiveTicks(int count)
    {
        const int end = theLogStore->endTick() + count;
        ASSERT_TRUE(processEventsUntil([=] { return theLogStore->endTick() >= end; }));
    }
};

// For tests that need to know each sample: the log holds what they write with logSamples, and its
// end moves when they call advanceLog.
class GraphLogPane : public eOfflineApplicationTest
{
protected:
    void SetUp() override
    {
        eOfflineApplicationTest::SetUp();
        openPane(paneType::graphLog);
    }
};
}

TEST_F(GraphLogLive, SpaceFreezesTheViewAndAKeyChangesTheFrequency)
{
    showChannel("engine/rpm");
    // Asking again for a channel that is shown must not add a second row, as the description below
    // confirms.
    showChannel("engine/rpm");
    EXPECT_EQ(describeRows(tab()), "rpm");
    receiveTicks(100);

    pressKey("space");
    // Read after the key, so ticks that came in before the freeze took effect are already counted.
    const int frozen = theLogStore->visibleEndTick();
    receiveTicks(100);
    EXPECT_EQ(theLogStore->visibleEndTick(), frozen);
    pressKey("space");
    EXPECT_GT(theLogStore->visibleEndTick(), frozen);

    pressKey("alt+3");
    EXPECT_EQ(legendName(tab().items().at(0)), "RPM (10 Hz)");
    // The position counts the steps done, so the last one has the index one below: after a single
    // step the position is 1 and the name is that of step 0.
    EXPECT_EQ(theUndoHistory->stepName(theUndoHistory->position() - 1), "Set log frequency");
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(GraphLogLive, AKeyActsOnlyWithTheModifiersOfItsBinding)
{
    showChannel("engine/rpm");
    receiveTicks(100);
    // Each of these is a bound key, space or alt+3, with a modifier added or exchanged.
    for (const char* key : {"shift+space", "ctrl+space", "alt+shift+3", "ctrl+alt+3"})
        pressKey(key);
    const int live = theLogStore->visibleEndTick();
    receiveTicks(100);
    EXPECT_GT(theLogStore->visibleEndTick(), live) << "no key froze the view";
    EXPECT_EQ(legendName(tab().items().at(0)), "RPM (100 Hz)");

    // The plain bindings must still work here. Otherwise the keys above might have done nothing
    // merely because they did not reach the pane.
    pressKey("space");
    const int frozen = theLogStore->visibleEndTick();
    receiveTicks(100);
    EXPECT_EQ(theLogStore->visibleEndTick(), frozen);
    pressKey("alt+3");
    EXPECT_EQ(legendName(tab().items().at(0)), "RPM (10 Hz)");
}

TEST_F(GraphLogLive, IsRepaintedOnlyForNewSamplesAndNeverWhilePaused)
{
    showChannel("engine/rpm");
    std::vector<int> endsPainted;
    // The handler notes which end the view has at each paint, and Skip passes the event on to the
    // container's own handler; without it nothing would be drawn.
    pane().container().Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        endsPainted.push_back(theLogStore->visibleEndTick());
        event.Skip();
    });
    receiveTicks(ticksPerSecond);
    EXPECT_FALSE(endsPainted.empty());
    // Two equal neighbours mean a paint without news: ends of 100, 104, 104 would be reported,
    // while 100, 104, 108 pass.
    EXPECT_EQ(std::ranges::adjacent_find(endsPainted), endsPainted.end()) << "a paint showed no new samples";

    pressKey("space");
    // Lets the paint that the freeze itself causes go by before the list is emptied, so that it
    // isn't taken for one caused by new samples.
    waitForTicks(2);
    endsPainted.clear();
    receiveTicks(ticksPerSecond);
    EXPECT_THAT(endsPainted, testing::IsEmpty());

    // Moving the cursor in the paused graph must still repaint it. This also shows that the
    // handler was listening while the list stayed empty.
    pressKey("Right");
    EXPECT_TRUE(processEventsUntil([&] { return !endsPainted.empty(); }));
}

TEST_F(GraphLogLive, TheScreenShowsThePictureAlsoWhereOnlyPartOfItIsRepainted)
{
    showChannel("engine/rpm");
    receiveTicks(200);
    pressKey("space");
    eGraphContainer& plot = pane().container();
    // Counts the pixels in which screen and canvas differ. Update carries out the pending paint
    // and the sync waits for the window system, because a picture taken earlier could still show
    // the old content. The area is in the plot's coordinates, and only its corner is converted for
    // the screen.
    const auto wrongPixels = [&](const wxRect& area) {
        plot.Update();
        syncWithWindowSystem();
        const wxImage screen = screenPicture({plot.ClientToScreen(area.GetPosition()), area.GetSize()});
        int wrong = 0;
        for (int y = 0; y < area.height; ++y)
            for (int x = 0; x < area.width; ++x)
                wrong += plot.canvas().pixel(area.x + x, area.y + y) !=
                         eRgb{screen.GetRed(x, y), screen.GetGreen(x, y), screen.GetBlue(x, y)};
        return wrong;
    };
    // The picture's rows are padded to a multiple of four pixels, which the screen must not show.
    const wxSize paneSize = pane().GetSize();
    const int plotWidth = plot.GetClientSize().x;
    // Four successive widths meet each remainder of a division by four: from 801 they are 801,
    // 800, 799 and 798, with the remainders 1, 0, 3 and 2. Thus one row without padding and three
    // with different padding are tested, whatever width the pane starts with.
    for (int narrow = 0; narrow < 4; ++narrow)
    {
        pane().SetSize(paneSize.x - narrow, paneSize.y);
        pane().Layout();
        // The plot gets its width from the layout, perhaps only after some events. Comparing
        // before that would test the former width again.
        ASSERT_TRUE(processEventsUntil([&] { return plot.GetClientSize().x == plotWidth - narrow; }, 5));
        plot.Refresh();
        EXPECT_EQ(wrongPixels(wxRect{plot.GetClientSize()}), 0) << "at a width of " << plot.GetClientSize().x;
    }

    // The cursor moves, and only a part of the window is drawn again.
    pane().viewport().setCursor(pane().viewport().cursorTick() - 100);
    const wxRect part{graphStyle::plotLeft + 30, 20, 300, 150};
    // Only this part is made invalid, so only this part is compared: elsewhere the screen may
    // still hold the picture from before the cursor moved.
    plot.RefreshRect(part);
    EXPECT_EQ(wrongPixels(part), 0);
}

// The zoom and the cursors' times look as the toolkit's own static texts would show them.
TEST_F(GraphLogLive, TheReadOutsLookAsStaticTexts)
{
    showChannel("engine/rpm");
    receiveTicks(100);
    pressKey("space");
    const std::vector<eReadOut*> readOuts = findWindows<eReadOut>(&pane());
    ASSERT_EQ(readOuts.size(), 3U);
    auto* bar = static_cast<wxToolBar*>(readOuts[0]->GetParent());
    // The toolkit's text gets the size of the read-out that it is compared with and must not
    // resize itself to its label, or the two pictures would have different sizes.
    auto* plain =
        new wxGenericStaticText{bar, wxID_ANY, {}, wxDefaultPosition, readOuts[1]->GetSize(), wxST_NO_AUTORESIZE};
    ownInheritedFont(*plain);
    applyThemeColours(plain, eThemeColour::panel);
    bar->AddControl(plain);
    // A control added to a tool bar is given its place by Realize, so this comes before any
    // picture is taken.
    bar->Realize();
    const auto onScreen = [](wxWindow* window) {
        window->Update();
        syncWithWindowSystem();
        return screenPicture({window->GetScreenPosition(), window->GetSize()});
    };
    std::vector<wxString> texts{readOuts[0]->GetLabel(), readOuts[1]->GetLabel(), "zoom: 0.2%", "L: 1:02:03.456s"};
    // Each digit gets its turn at the end of a time and of a distance, from "C: 0:10s" to "C:
    // 0:19s" and from "S:   1.000m" to "S:   1.009m", so that a difference in a single glyph is
    // found.
    for (char digit = '0'; digit <= '9'; ++digit)
        texts.insert(texts.end(), {wxString{"C: 0:1"} + digit + "s", wxString{"S:   1.00"} + digit + "m"});
    for (const wxString& text : texts)
    {
        ASSERT_FALSE(text.empty());
        // The same read-out shows all the texts, also those of the zoom, because the plain text
        // was made in its size.
        readOuts[1]->SetLabel(text);
        plain->SetLabel(text);
        waitUntilPainted(plain);
        const wxImage ours = onScreen(readOuts[1]);
        const wxImage theirs = onScreen(plain);
        // Must hold before the comparison below, which reads as many bytes from the second picture
        // as the first one has, at three bytes a pixel: 80 by 20 pixels are 4800 bytes.
        ASSERT_EQ(ours.GetSize(), theirs.GetSize());
        EXPECT_TRUE(
            std::equal(ours.GetData(), ours.GetData() + 3 * ours.GetWidth() * ours.GetHeight(), theirs.GetData()))
            << text;
    }
}

// The cursor's time changes at each refresh while the log runs: the read-out is drawn again alone, and still shows the
// new time whole, on the tool bar's background.
TEST_F(GraphLogLive, ANewReadOutTextRepaintsNothingAroundIt)
{
    receiveTicks(100);
    pressKey("space");
    eReadOut* readOut = findWindows<eReadOut>(&pane()).at(1);
    // Waits for a paint that may still be due, so that the count starts with the pane at rest.
    waitUntilPainted(readOut);
    int panePaints = 0;
    pane().Bind(wxEVT_PAINT, [&](wxPaintEvent& event) {
        ++panePaints;
        event.Skip();
    });
    // The order matters: the longest text comes second and the shortest last, so that remains of
    // the long one would show beyond the end of the short one.
    for (const wxString text : {"C: 0:12.345s", "C: 1:02:03.456s", "C: 0:01s"})
    {
        readOut->SetLabel(text);
        waitUntilPainted(readOut);
        readOut->Update();
        syncWithWindowSystem();
        const wxImage shown = screenPicture({readOut->GetScreenPosition(), readOut->GetSize()});
        // Nothing of a longer text before it is left beyond its end.
        int textColumns = 0;
        // The last pixel of the top row serves as the background's colour, which supposes that no
        // text reaches that corner.
        const unsigned char* background = shown.GetData() + 3 * (shown.GetWidth() - 1);
        // Goes through the columns from left to right and leaves each at its first pixel that is
        // not background. What remains is the number of columns up to the last one with ink: ink
        // in columns 2 to 57 gives 58.
        for (int x = 0; x < shown.GetWidth(); ++x)
            for (int y = 0; y < shown.GetHeight(); ++y)
                if (!std::equal(background, background + 3, shown.GetData() + 3 * (y * shown.GetWidth() + x)))
                {
                    textColumns = x + 1;
                    break;
                }
        wxCoord width = 0;
        readOut->GetTextExtent(text, &width, nullptr);
        // The extent includes the space around the glyphs, so the ink may end a little before it:
        // for an extent of 60 the last inked column has to give 57 to 61. The upper limit finds
        // remains of an older text, the lower one a text that is cut off.
        EXPECT_LE(textColumns, width + 1) << text;
        EXPECT_GE(textColumns, width - 3) << text;
    }
    EXPECT_EQ(panePaints, 0);
}

TEST_F(GraphLogLive, ABookmarkIsSavedWithTheLogButTwoFilesAreNot)
{
    receiveTicks(200);
    pressKey("space");
    clickAt(&pane().container(), {graphStyle::plotLeft + 111, 50});
    // The answer is laid ready before the key that asks for it, since the prompter replies in the
    // middle of the key's handling.
    prompter.texts = {"Knock"};
    pressKey("ctrl+t");
    // One pixel stands for one tick here, so the click 111 pixels into the plot is 111 ticks after
    // the first visible one: with a view from tick 40 that is tick 151. The view is frozen, so the
    // first visible tick is still the one clicked on.
    const int tick = pane().viewport().firstVisibleTick() + 111;

    const wxString path = tempPath("run.vellixlog");
    // One path each for saving, opening and opening the second file. The last attempt to save is
    // refused, so no fourth answer is prepared.
    prompter.files = {path, path, path};
    pressKey("s");
    pressKey("o");
    ASSERT_EQ(theLogStore->bookmarks().size(), 1U);
    EXPECT_EQ(theLogStore->bookmarks()[0].startTick, tick);
    EXPECT_EQ(theLogStore->bookmarks()[0].text, "Knock");
    EXPECT_THAT(pane().caption().utf8_string(), HasSubstr("Graph Log  —  run.vellixlog: FW:90.3, CL:90.3, S/N:"));

    pressKey("alt+o");
    pressKey("s");
    // The prompter hands out all messages since the start in their order, so this also shows that
    // nothing else was asked or reported on the way.
    EXPECT_THAT(prompter.takeMessages(),
                ElementsAre("Enter bookmark text:", HasSubstr("The live recording has stopped"),
                            "Not able to save multiple files."));

    // Going live again drops the opened files, and with them the file's name in the caption.
    pressKey("space");
    EXPECT_TRUE(processEventsUntil([] { return theLogStore->files().empty() && theLogStore->visibleEndTick() > 0; }));
    EXPECT_EQ(pane().caption(), "Graph Log");
}

// At 1366 x 768 or at twice the scale the pane is narrower than its tools and read-outs together: the read-outs go to
// a row below the tools, each whole inside the pane, and come back beside them when there is room.
TEST_F(GraphLogPane, EveryReadOutStaysWholeInANarrowPane)
{
    wxToolBar* tools = findWindows<wxToolBar>(&pane()).at(0);
    const std::vector<eReadOut*> readOuts = findWindows<eReadOut>(&pane());
    ASSERT_EQ(readOuts.size(), 3U);
    const int toolsWidth = tools->GetBestSize().x, readOutsWidth = readOuts[0]->GetParent()->GetBestSize().x;
    const int oneRow = toolsWidth + readOutsWidth;
    const int height = pane().GetSize().y;
    // With tools 500 wide and read-outs 300 wide, one row needs 800, and the widths tried are 840,
    // 790 and 504: room to spare, just too narrow, and barely enough for the wider of the two bars
    // alone.
    for (const int width : {oneRow + 40, oneRow - 10, std::max(toolsWidth, readOutsWidth) + 4})
    {
        pane().SetSize(width, height);
        const wxRect inside{0, 0, width, height};
        // A read-out counts as whole if it lies inside the pane and also inside its own bar,
        // because either of them would clip it. The two checks use different coordinates: the
        // pane's for the first, the bar's for the second.
        const auto whole = [&](eReadOut* readOut) {
            const wxRect place{pane().ScreenToClient(readOut->GetScreenPosition()), readOut->GetSize()};
            const wxRect bar{readOut->GetParent()->GetClientSize()};
            return readOut->IsShownOnScreen() && inside.Contains(place) &&
                   bar.Contains(wxRect{readOut->GetPosition(), readOut->GetSize()});
        };
        // The toolkit places the bars' contents once it has given the pane its size.
        processEventsUntil([&] { return std::ranges::all_of(readOuts, whole); }, 3);
        for (eReadOut* readOut : readOuts)
            EXPECT_TRUE(whole(readOut)) << width << ": " << readOut->GetLabel() << " at "
                                        << pane().ScreenToClient(readOut->GetScreenPosition()).x;
        const int toolsBottom = pane().ScreenToClient(tools->GetScreenPosition()).y + tools->GetSize().y;
        const int readOutsTop = pane().ScreenToClient(readOuts[0]->GetParent()->GetScreenPosition()).y;
        // Both sides are truth values and must be equal, so this fails if the read-outs drop below
        // the tools without need as well as if they stay beside them without room. In the example
        // above they move down at 790 and 504, but not at 840.
        EXPECT_EQ(readOutsTop >= toolsBottom, width < oneRow) << width;
    }
}

TEST_F(GraphLogPane, TabsRowsAndZoomAreBackAfterARestart)
{
    // Belongs to the pane as it is before the restart and must not be used after it.
    eTabWindow& strip = *findWindows<eTabWindow>(&pane()).at(0);
    showChannel("engine/rpm");
    // The copy becomes the current tab, so the next channel goes into it: the tabs are then "rpm"
    // and "rpm | map". Moving the second one left turns the order round, and the third tab is made
    // and closed again, which leaves Tab 1 with "rpm" at index 1 as the current one.
    strip.duplicateTab(0);
    strip.commitRenames();
    showChannel("sensors/map");
    strip.moveTabLeft(1);
    strip.newTab();
    strip.commitRenames();
    strip.closeTab(2);
    // Work on the tabs may have taken the focus from the plot, and the key below has to reach the
    // plot to change the zoom.
    focusWindow(&pane().container());
    pressKey("Down");

    restartApplication();
    ASSERT_EQ(theGraphTabs->tabs().size(), 2U);
    EXPECT_EQ(describeRows(*theGraphTabs->tabs()[0]), "rpm | map");
    // Order, content and the choice of the current tab are restored separately: the current tab is
    // the second one, although the first is the one with two rows.
    EXPECT_EQ(tab().name + ": " + describeRows(tab()), "Tab 1: rpm");
    EXPECT_EQ(pane().viewport().zoomText(), "zoom: 50%");

    // The pane follows changes that it did not make.
    theGraphTabs->removeGraphTab(tab());
    EXPECT_EQ(describeRows(tab()), "rpm | map");
}

TEST_F(GraphLogPane, ExportTakesTheSelectedRangeAndReportsAFailure)
{
    showChannel("engine/rpm");
    // A tick is 2 ms, so samples at 10 Hz are 50 ticks apart: the values lie at ticks 0, 50, 100,
    // 150 and 200.
    logSamples("engine/rpm", eLogFrequency::hz10, {1000, 1100, 1200, 1300, 1400});
    advanceLog(250);
    pressKey("space");
    // The second drag ends to the left of the first, so the range is given backwards. Between
    // ticks 60 and 160 lie only the samples at 100 and 150, that is 1200 at 0.200 s and 1300 at
    // 0.300 s, as the file must show.
    pane().viewport().updateCursorFromMouse(ePointerAction::drag, 160, true);
    pane().viewport().updateCursorFromMouse(ePointerAction::drag, 60, true);

    // The second path names a folder that does not exist, which makes the second export fail when
    // it writes.
    prompter.files = {tempPath("range.csv"), tempPath("no/such/folder.csv")};
    useTool(exportCsvTool);
    EXPECT_EQ(readFile(tempPath("range.csv")), "TIME;engine/rpm\r\n0.200;1200\r\n0.300;1300\r\n");
    useTool(exportCsvTool);
    EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("Failed to write")));
}

TEST_F(GraphLogPane, TheMouseWorksOnRows)
{
    showChannel("engine/rpm");
    showChannel("sensors/map");
    waitForTicks();
    wxWindow* plot = &pane().container();
    // Read only after the wait, because the rows get their bottoms when the pane is laid out and
    // painted.
    const int boundary = tab().rows[0].bottomY;
    dragMouse(plot, {300, boundary}, plot, {300, boundary - 80});
    EXPECT_EQ(tab().rows[0].bottomY, boundary - 80);

    // "Remove graph"
    withPopupMenu([&] { clickAt(plot, {300, boundary}, 3); }, {"Down", "Down", "Down", "Down", "Return"});
    // The boundary has moved up by 80 pixels, so the right click at its old place fell into the
    // second row. That is the row removed, and "rpm" remains.
    EXPECT_TRUE(processEventsUntil([] { return describeRows(tab()) == "rpm"; }));
}

TEST_F(GraphLogPane, TheAxisFollowsItsDialogAndIsPutBackWithoutOk)
{
    showChannel("sensors/tps1");
    // A reference into the tab's own row, so it shows what the dialog does to the axis while the
    // dialog is still open.
    eGraphAxis& axis = tab().rows[0].axes[0];
    // Enters the maximum before the minimum, so that with 10 and 5 it is the minimum that is
    // refused. The mode comes first, because it takes the axis out of autoscale. The spaces at the
    // start of two labels belong to them, and the search would fail without them.
    const auto enterRange = [](wxDialog& dialog, double min, double max) {
        ePropertyGrid& grid = *dynamic_cast<ePropertyWindow&>(dialog).grid();
        grid.ChangePropertyValue(grid.GetPropertyByLabel("Range mode"), 1L);
        grid.ChangePropertyValue(grid.GetPropertyByLabel(" Max value"), max);
        grid.ChangePropertyValue(grid.GetPropertyByLabel(" Min value"), min);
    };
    withModalDialog([] { pressKey("shift+Return"); },
                    [&](wxDialog& dialog) {
                        enterRange(dialog, 10, 5);
                        click(dialog.FindWindow(wxID_OK));
                        EXPECT_THAT(prompter.takeMessages(), ElementsAre(HasSubstr("has to be lower than maximum!")));
                        // Changes act on the axis at once, before OK: autoscale is off and the
                        // maximum is 5, while the refused minimum of 10 has left the old 0.
                        EXPECT_EQ(std::tuple(axis.autoscale, axis.min, axis.max), std::tuple(false, 0.0, 5.0));
                        dialog.Close();
                    });
    // Closing without a valid OK puts back all three values, including those that the axis had
    // already taken over.
    EXPECT_EQ(std::tuple(axis.autoscale, axis.min, axis.max), std::tuple(true, 0.0, 100.0));

    withModalDialog([] { tab().editAxisProperties(); },
                    [&](wxDialog& dialog) {
                        enterRange(dialog, 10, 20);
                        click(dialog.FindWindow(wxID_OK));
                    });
    EXPECT_EQ(std::tuple(axis.autoscale, axis.min, axis.max), std::tuple(false, 10.0, 20.0));
}

TEST_F(GraphLogPane, ComparedLapsAreDrawnInRedAndBlueEvenWithoutADistance)
{
    showChannel("engine/rpm");
    // There are no laps yet, so this request must leave the zoom at one pixel per tick instead of
    // computing one from nothing.
    zoomGraphLogToLaps(4, 1);
    waitForTicks();
    EXPECT_EQ(pane().viewport().pxPerTick(), 1);

    // At speed 0 no distance is covered in any lap, and comparing and zooming must get through
    // without dividing the view by it. The pixels are measured after the loop, on the log with
    // real distances.
    for (const int speed : {0, 900})
    {
        theLogStore->clear();
        for (int lap = 0; lap < 4; ++lap)
        {
            // A hundred samples at 25 Hz, 20 ticks apart, fill exactly the 2000 ticks by which the
            // log is then advanced. The speed grows with the lap number, so neighbouring laps have
            // different distances: 900 and 1800 in laps 1 and 2 make one half of the other.
            logSamples("sport/lapNumber", eLogFrequency::hz25, std::vector(100, lap));
            // Constant within a lap, so each lap's curve is a flat line whose number of pixels
            // tells its length.
            logSamples("engine/rpm", eLogFrequency::hz25, std::vector(100, 2000 * lap));
            logSamples("sensors/vehicleSpeed", eLogFrequency::hz25, std::vector(100, speed * lap));
            advanceLog(2000);
        }
        theLogStore->detectLaps(0, theLogStore->endTick());
        ASSERT_TRUE(theLogStore->compareLaps({0, 1}));
        theCommManager->liveLog().liveLogging = false;
        pane().viewport().setCursorAtStart();
        zoomGraphLogToLaps(0, 1);
        waitForTicks();
    }

    // The view is as long as the second lap, and that is shrunk to the first one's half as great distance.
    const double expected = pane().viewport().width() * 0.95 / 2;
    constexpr eRgb lapA{255, 0, 0};
    constexpr eRgb lapB{64, 160, 255};
    // In a view 800 pixels wide, 380 pixels of each colour are expected, with a tolerance of 19.
    EXPECT_NEAR(countPixels(lapA), expected, expected / 20);
    EXPECT_NEAR(countPixels(lapB), expected, expected / 20);
    for (const eRgb lap : {lapA, lapB})
        EXPECT_GE(contrastRatio(lap, graphStyle::background), 3);
    // The cursor is given in metres, since compared laps are laid out over distance and not over
    // time.
    EXPECT_EQ(pane().viewport().cursorTexts()[0], "C:   0.000m");
}

TEST_F(GraphLogPane, APictureDrawnInStripsIsTheOneDrawnWhole)
{
    // Noise with a spike one sample wide, a slow ramp, and a bit field whose lanes cross many strips.
    constexpr int ticks = 60'000;
    // Without a seed of its own the generator starts from its fixed default, so each run draws the
    // same picture and a failure can be repeated.
    std::minstd_rand random;
    std::vector<int32_t> noise(ticks);
    std::ranges::generate(noise, [&] { return static_cast<int32_t>(random() % 6000); });
    // Stands above the noise, which stays below 6000. When many samples share a pixel column, this
    // one must not get lost, in whatever strip its column falls.
    noise[ticks / 2 + 3] = 9000;
    // A twentieth of the ticks is the number of samples at 25 Hz, so these 3000 samples cover the
    // same 60000 ticks as the noise at 500 Hz.
    std::vector<int32_t> ramp(ticks / 20);
    std::iota(ramp.begin(), ramp.end(), 0);
    const uint32_t errors = channelNamed("communication/can2/errors");
    std::vector<int32_t> bits(ticks / 20);
    std::ranges::generate(bits, [&] { return static_cast<int32_t>(random() % 16); });
    logSamples("engine/rpm", eLogFrequency::hz500, noise);
    logSamples("sensors/map", eLogFrequency::hz25, ramp);
    logSamples("communication/can2/errors", eLogFrequency::hz25, bits);
    advanceLog(ticks);
    // Reaches from tick 29960 to 30090, around the spike at 30003 and the cursor, so that they are
    // in view together even at high zoom.
    theLogStore->addBookmark(ticks / 2 - 40, ticks / 2 + 90, "Knock");

    eGraphLogDrawer drawer{std::make_shared<eGraphTab>("Strips")};
    const std::vector<uint32_t> rpmAndMap{channelNamed("engine/rpm"), channelNamed("sensors/map")};
    // Puts both channels in one row, so that two curves and two scales overlap there; the calls
    // below add a row each.
    drawer.tab().insertChannelsAsRow(rpmAndMap, false);
    drawer.tab().appendChannelRow(errors);
    drawer.tab().appendChannelRow(channelNamed("engine/rpm"));

    // A width that is no multiple of a strip's, and strips narrower than a letter.
    const wxSize size{1003, 500};
    wxBitmap bitmap{size};
    wxMemoryDC dc{bitmap};
    eGraphViewport viewport;
    viewport.setWidth(size.x - graphStyle::plotLeft);
    std::vector<eGraphSurface> surfaces;
    // The first width is greater than the picture's 1003 pixels, so that surface is drawn in one
    // piece and serves as the model: it must stay first. At 8 pixels there are 125 full strips and
    // one of 3, and a letter is spread over several of them.
    for (const int stripWidth : {2048, eGraphCanvas::defaultStripWidth, 8})
        surfaces.push_back({eGraphResources{*wxNORMAL_FONT}, eGraphCanvas{stripWidth}});

    // Goes from many samples in a pixel to many pixels for a sample, since curves cross the edges
    // of strips differently in each case.
    for (const double zoom : {eGraphViewport::minZoom, 1.0 / 64, 0.3, 1.0, 7.0, eGraphViewport::maxZoom})
    {
        viewport.setZoom(zoom);
        viewport.setCursor(ticks / 2);
        viewport.moveCursor(-5, false, true);
        for (eGraphSurface& surface : surfaces)
            drawer.paint(dc, size, surface, viewport, true);

        const eGraphCanvas& whole = surfaces[0].canvas;
        // Guards against pictures that agree only because they are empty: more than 50150 of the
        // 501500 pixels must differ from the background.
        int inked = 0;
        for (int x = 0; x < size.x; ++x)
        {
            for (int y = 0; y < size.y; ++y)
            {
                inked += whole.pixel(x, y) != graphStyle::background;
                for (const eGraphSurface& strips : surfaces)
                    ASSERT_EQ(strips.canvas.pixel(x, y), whole.pixel(x, y)) << zoom << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(inked, size.x * size.y / 10) << zoom;
    }
}

// As on the Analysis desktop at twice the scale: strips stay high enough for their legends, and the pane scrolls them.
TEST_F(GraphLogPane, InALowPaneTheStripsKeepTheirHeightAndScroll)
{
    for (const char* name : {"engine/rpm", "sensors/map", "sensors/tps1", "sensors/lambda1", "sensors/clt"})
        showChannel(name);
    pane().SetSize(pane().GetSize().x, 260);
    pane().Layout();
    ASSERT_TRUE(processEventsUntil(
        [] {
            return pane().container().GetSize().y > pane().strips().GetClientSize().y &&
                   showsScrollBar(&pane().strips(), wxVERTICAL, "");
        },
        5));
    const int legendLine = pane().container().GetCharHeight();
    // The rows lie on top of each other without gaps, so each height is the distance to the bottom
    // of the row before, and the first starts at 0.
    for (int index = 0, top = 0; index < tab().rowCount(); ++index)
    {
        const eGraphRow& row = tab().rows[index];
        EXPECT_GE(row.bottomY - top, std::max(50, row.itemCount() * legendLine)) << "strip " << index;
        top = row.bottomY;
    }
    EXPECT_TRUE(showsScrollBar(&pane().strips(), wxVERTICAL, "the strips"));
}

// In a pane as narrow as the Fuel desktop's at twice the scale, the legend's values and units stay whole in the row,
// and the labels of the right-hand scale that the legend would cover give way to it, and no others.
TEST_F(GraphLogPane, InANarrowRowTheLegendStaysWholeAndTheLabelsOnTheRightGiveWay)
{
    // Not one of the pane's tabs: the rows are laid out by a painter alone, at widths that the
    // window need not take on.
    eGraphTab narrow{"Test"};
    const std::vector<uint32_t> channels{channelNamed("sensors/map"), channelNamed("engine/rpm")};
    narrow.insertChannelsAsRow(channels, false);
    ASSERT_EQ(narrow.rows.at(0).axes.size(), 2u);
    eGraphResources resources{pane().container().GetFont()};
    const int height = 200;
    const auto labelsAt = [&](int width) {
        return eRowPainter{narrow, 0, {0, 0, width, height}, resources}.scaleLabels(1, false);
    };
    // At this width the legend is far from the right edge and hides no label, so this is the full
    // set that the narrow rows are compared with.
    const std::vector<eRowPainter::eScaleLabel> all = labelsAt(2000);
    ASSERT_GE(all.size(), 3u);
    for (const int width : {230, 300, 380, 460, 600, 900})
    {
        SCOPED_TRACE(width);
        const eRowPainter row{narrow, 0, {0, 0, width, height}, resources};
        const wxRect& backdrop = row.legend().backdrop();
        // GetRight gives the last column inside the rectangle, so a row 230 wide allows at most
        // 229.
        EXPECT_LE(backdrop.GetRight(), width - 1) << "the legend runs past the row";
        const std::vector<eRowPainter::eScaleLabel> right = row.scaleLabels(1, false);
        for (const eRowPainter::eScaleLabel& label : right)
            EXPECT_FALSE(label.box.Intersects(backdrop)) << label.text << " lies under the legend";
        // A missing label is excused only if it starts no lower than the backdrop's bottom: with
        // that at 48, the label at 60 must be there. Labels are matched by text because their x
        // changes with the width; their y can be taken from the wide row, since the height is the
        // same.
        for (const eRowPainter::eScaleLabel& label : all)
        {
            const bool shown = std::ranges::find(right, label.text, &eRowPainter::eScaleLabel::text) != right.end();
            EXPECT_TRUE(shown || label.box.GetTop() <= backdrop.GetBottom()) << label.text << " is gone";
        }
    }
}

// Where the live end lies under the labels on the right, as on the Engine tab at 1366 x 768, the cursor's value marks
// and those labels stand apart: a label that a mark would touch gives way, and the others stay.
TEST_F(GraphLogPane, TheCursorsValueMarksAndTheLabelsOnTheRightStandApart)
{
    logSamples("sensors/map", eLogFrequency::hz25, std::vector<int32_t>(100, 1000));
    logSamples("sensors/tps1", eLogFrequency::hz25, std::vector<int32_t>(100, 1000));
    advanceLog(2000);
    eGraphTab tab{"Engine"};
    const std::vector<uint32_t> channels{channelNamed("sensors/map"), channelNamed("sensors/tps1")};
    tab.insertChannelsAsRow(channels, false);
    ASSERT_EQ(tab.rows.at(0).axes.size(), 2u);
    eGraphResources resources{pane().container().GetFont()};
    const wxRect rect{0, 0, 800, 200};
    // Not const as in the other tests, because drawCurves changes it.
    eRowPainter row{tab, 0, rect, resources};
    eGraphCanvas canvas;
    canvas.reset(rect.GetSize(), graphStyle::background);
    const eTraceView views[] = {{0, 2000, 1999, 0.5}};
    eColumnLayouts layouts;
    // Has to come before valueMarks, which is given nothing but a column: the views, and so the
    // values at that column, reach the row here.
    row.drawCurves(canvas, views, false, layouts);

    const std::vector<eRowPainter::eScaleLabel> all = row.scaleLabels(1, false);
    ASSERT_GE(all.size(), 3u);
    int gaveWay = 0;
    // Tries each of the last 60 columns, 740 to 799, so that the marks pass over the labels at the
    // right edge.
    for (int cursorX = rect.width - 60; cursorX < rect.width; ++cursorX)
    {
        const std::vector<wxRect> marks = row.valueMarks(cursorX);
        ASSERT_EQ(marks.size(), 2u);
        const std::vector<eRowPainter::eScaleLabel> shown = row.scaleLabels(1, false, cursorX);
        for (const eRowPainter::eScaleLabel& label : shown)
            for (const wxRect& mark : marks)
                EXPECT_FALSE(label.box.Intersects(mark)) << label.text << " under a mark at " << cursorX;
        gaveWay = std::max(gaveWay, static_cast<int>(all.size() - shown.size()));
        // Two marks may drive away at most two labels at once: of six, four must stay.
        EXPECT_GE(shown.size(), all.size() - 2) << "more labels went than the marks cover, at " << cursorX;
    }
    // Without this the test would also pass if the marks met no label at all.
    EXPECT_GT(gaveWay, 0);
}

// The factory desktops put the graph log on Logs and on Analysis, at other widths. Where a click put the cursor, it
// stays across the switches, and its label, its line and the log store's cursor, which the other panes show, agree.
TEST_F(GraphLogPane, TheCursorStaysWhereItWasPutAcrossDesktops)
{
    const auto layout = loadXmlFile(installedLayoutPath());
    ASSERT_TRUE(layout);
    const wxXmlNode* desktops = layout->GetRoot()->GetChildren();
    // The desktops are one of several children of the root. If there is no such child, the loop
    // ends with null, which the assertion catches.
    while (desktops && desktops->GetName() != "desktops")
        desktops = desktops->GetNext();
    ASSERT_TRUE(desktops);
    eDesktopList list = loadDesktopList(*desktops);
    // The loaded desktops are expected after those already there, so the old number is the index
    // of the first new one.
    const int first = static_cast<int>(theMainFrame->grid().desktops().size());
    list.activeIndex = first;
    theMainFrame->showDesktops(std::move(list));
    eGridSplitterWindow& grid = theMainFrame->grid();
    // Gives the first match, or -1. The comparison with first therefore fails for a missing
    // desktop and also if an older desktop of the same name was found instead.
    const auto indexOf = [&](const wxString& name) {
        for (int i = 0; i < static_cast<int>(grid.desktops().size()); ++i)
            if (grid.desktops()[i]->name == name)
                return i;
        return -1;
    };
    const int logs = indexOf("Logs"), analysis = indexOf("Analysis");
    ASSERT_GE(logs, first);
    ASSERT_GE(analysis, first);

    std::vector<int32_t> rpm(400);
    for (size_t i = 0; i < rpm.size(); ++i)
        rpm[i] = static_cast<int32_t>(1000 + 10 * i);
    // 400 samples at 10 Hz, 50 ticks apart, fill the 20000 ticks.
    logSamples("engine/rpm", eLogFrequency::hz10, rpm);
    advanceLog(20000); // 40 s
    grid.switchDesktop(logs);
    processEvents();
    // Fetched after the switch, because the graph log that is found depends on the desktop shown.
    wxWindow* plot = &findGraphLog()->container();
    waitUntilPainted(plot);
    focusWindow(plot);
    pressKey("space");
    ASSERT_FALSE(theCommManager->liveLog().liveLogging);
    clickAt(plot, {graphStyle::plotLeft + plot->GetClientSize().x / 3, 100});
    processEvents();
    const int clicked = theLogStore->cursorTick();
    // A click that set nothing would leave the cursor at the start, and the comparisons below
    // would then prove little.
    ASSERT_GT(clicked, 0);

    // Finds the graph log anew on each desktop and lets it paint first, because a window that has
    // just come up takes its size, and with it its view, only then.
    const auto expectAgreement = [&](const char* where) {
        SCOPED_TRACE(where);
        eGraphLogWindow& shown = *findGraphLog();
        waitUntilPainted(&shown.container());
        processEvents();
        EXPECT_EQ(theLogStore->cursorTick(), clicked);
        // The view's cursor can lie between ticks, and the store has whole ones, so it is rounded
        // before the comparison.
        EXPECT_EQ(roundTo(shown.viewport().cursorTick()), clicked);
        // Tick 500 is 1000 ms. The product is formed in 64 bits, so a late tick cannot overflow an
        // int.
        const wxString label = "C: " + formatTime(int64_t{clicked} * millisecondsPerTick, true) + "s";
        EXPECT_EQ(findWindows<eReadOut>(&shown).at(1)->GetLabel(), label);
        // On a desktop with a narrower graph the same tick could fall outside the view, so its
        // place is checked as well as its value.
        const double pixel = shown.viewport().pixelOf(shown.viewport().cursorTick());
        EXPECT_GE(pixel, 0) << "the cursor is in view";
        EXPECT_LE(pixel, shown.viewport().width());
    };
    expectAgreement("Logs");
    grid.switchDesktop(analysis);
    expectAgreement("Analysis");
    grid.switchDesktop(logs);
    expectAgreement("Logs again");
}

// While the graph is paused, the panes that show the values at its cursor say so in their captions, with the time of
// the cursor that the graph shows; they say nothing once it runs again.
TEST_F(GraphLogLive, PanesThatShowThePastSaySoInTheirCaptions)
{
    showChannel("engine/rpm");
    openPane(paneType::tuneDisplayPanel);
    openPane(paneType::smartGrid);
    std::vector<eContainerPane*> panes{theChildrenManager->findPaneByType(paneType::tuneDisplayPanel),
                                       theChildrenManager->findPaneByType(paneType::smartGrid)};
    openPane(paneType::graphLog);
    receiveTicks(200);
    const auto notes = [&] {
        std::vector<wxString> shown;
        for (const eContainerPane* each : panes)
            shown.push_back(each->captionNote());
        return shown;
    };
    // Looks at the screen for the exact colour. One pixel is enough, since the edges of letters
    // may be blended but their inside has the pure colour.
    const auto hasWarningColour = [](wxWindow* window) {
        window->Update();
        syncWithWindowSystem();
        const wxImage picture = screenPicture({window->GetScreenPosition(), window->GetSize()});
        const wxColour warning = themeColour(eThemeColour::warning);
        for (int x = 0; x < picture.GetWidth(); ++x)
            for (int y = 0; y < picture.GetHeight(); ++y)
                if (picture.GetRed(x, y) == warning.Red() && picture.GetGreen(x, y) == warning.Green() &&
                    picture.GetBlue(x, y) == warning.Blue())
                    return true;
        return false;
    };
    EXPECT_THAT(notes(), testing::Each(wxString{}));
    EXPECT_FALSE(hasWarningColour(panes[0]->captionBar()));

    focusWindow(&pane().container());
    pressKey("space");
    // Taken once the graph is paused, so the time stands still while the other panes take it over.
    const wxString cursor = findWindows<eReadOut>(&pane()).at(1)->GetLabel();
    ASSERT_TRUE(cursor.StartsWith("C: ")) << cursor;
    // Removes the "C: " in front and the "s" at the end: "C: 0:12.345s" becomes "At cursor
    // 0:12.345".
    const wxString expected = "At cursor " + cursor.Mid(3).BeforeLast('s');
    EXPECT_TRUE(processEventsUntil([&] { return notes() == std::vector{expected, expected}; })) << expected;
    for (eContainerPane* each : panes)
        EXPECT_TRUE(hasWarningColour(each->captionBar())) << each->caption();

    pressKey("space");
    // The vector holds two empty strings, one for each pane, so both notes must have gone.
    EXPECT_TRUE(processEventsUntil([&] { return notes() == std::vector<wxString>(2); }));
    EXPECT_FALSE(hasWarningColour(panes[1]->captionBar()));
}

// Behind a modal file dialog the live graph goes on drawing what comes, up to its live end, and no sample is lost.
TEST_F(GraphLogLive, BehindAModalFileDialogTheGraphDrawsWhatComes)
{
    showChannel("engine/rpm");
    receiveTicks(200);
    eGraphContainer& plot = pane().container();
    const uint16_t rpm = channelNamed("engine/rpm");
    // Of the hundred columns before the live end, those that show a curve in the first row.
    constexpr int columns = 100;
    int paintedEnd = 0; // Where the live end was at the last paint.
    // Notes the column of the live end just as the paint begins. The log goes on growing between
    // paints, so a column computed later would lie beyond what has been drawn.
    const auto noteEnd = [&](wxPaintEvent& event) {
        paintedEnd = graphStyle::plotLeft + roundTo(pane().viewport().pixelOf(theLogStore->visibleEndTick()));
        event.Skip();
    };
    plot.Bind(wxEVT_PAINT, noteEnd);
    const auto drawnAtTheEnd = [&] {
        const int end = paintedEnd;
        const int bottom = tab().rows.at(0).bottomY - 2;
        int drawn = 0;
        // With the live end at column 700 these are the columns 596 to 695. The last four before
        // the end are left out. Each column counts once, at its first pixel that isn't background,
        // so a steep curve counts no more than a flat one.
        for (int x = end - columns - 4; x < end - 4; ++x)
        {
            for (int y = 1; y < bottom; ++y)
                if (plot.canvas().pixel(x, y) != graphStyle::background)
                {
                    ++drawn;
                    break;
                }
        }
        return drawn;
    };
    receiveTicks(ticksPerSecond);
    plot.Update();
    // The graph must draw up to its end before the dialog opens, so that a failure later can be
    // put down to the dialog.
    ASSERT_EQ(drawnAtTheEnd(), columns);
    const int start = theLogStore->endTick();
    int endInDialog = 0;
    int drawn = 0;
    int paints = 0;
    // Kept in a variable because Unbind finds a function object by the very object that was bound.
    const auto counting = [&](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    // The toolkit's own dialog, with its own loop: a timer looks at the graph while it is up, and then closes it.
    wxFileDialog dialog{theMainFrame.get(), "Open data log file", tempPath(""), {}, "*.vellixlog"};
    wxTimer watch;
    // Works in stages, one for each time it fires: it waits until three seconds of ticks have come
    // in, then starts counting paints, and closes the dialog when enough were seen. The checks
    // come after ShowModal, from values stored here.
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (theLogStore->endTick() < start + 3 * ticksPerSecond)
            return;
        if (paints == 0)
        {
            // Starts at 1 to mark that the counter is bound, so the limit of 3 below is reached
            // after two real paints.
            paints = 1;
            plot.Bind(wxEVT_PAINT, counting);
            return;
        }
        // A paint of the graph's own since the dialog came up.
        if (paints < 3)
            return;
        // Stopped before the dialog is closed, so that the timer does not fire again on its way
        // out.
        watch.Stop();
        plot.Unbind(wxEVT_PAINT, counting);
        endInDialog = theLogStore->visibleEndTick();
        drawn = drawnAtTheEnd();
        dialog.EndModal(wxID_CANCEL);
    });
    watch.Start(50);
    dialog.ShowModal();
    EXPECT_EQ(drawn, columns) << "the newest samples are drawn";
    plot.Unbind(wxEVT_PAINT, noteEnd);
    // If no ticks had come in while the dialog was up, the loop below would check nothing and
    // pass.
    ASSERT_GT(endInDialog, start);
    for (int tick = start; tick < endInDialog; tick += 2)
        ASSERT_TRUE(loggedValueAt(rpm, tick)) << "no rpm at tick " << tick;
    EXPECT_EQ(theCommManager->getDamagedLogFrames(), 0U);
}

// An empty log paused: the cursor stands at its start, as the graph's read-out says.
TEST_F(GraphLogPane, TheNoteOfAnEmptyLogGivesItsStart)
{
    focusWindow(&pane().container());
    pressKey("space");
    ASSERT_FALSE(theCommManager->liveLog().liveLogging);
    // The read-out ends with the unit, the note does not; otherwise both must give the same time.
    EXPECT_EQ(findWindows<eReadOut>(&pane()).at(1)->GetLabel(), "C: 0:00.000s");
    EXPECT_EQ(cursorNoteText(), "At cursor 0:00.000");
}

// As on the Fuel and Logs desktops at twice the scale: the strip is too narrow for the tabs as they are drawn with room
// to spare. Their margins give way first; then the longest names are shortened alike, still telling the tabs apart,
// and whole in the tool tip. No tab lies beyond the strip.
TEST_F(GraphLogPane, EveryTabIsInViewAndTellsItselfApart)
{
    const std::vector<wxString> names{"Engine",  "Fuel",         "Ignition",   "Boost",
                                      "Vehicle", "Temperatures", "Cylinder 1", "Cylinder 12"};
    // The pane already has one tab, which takes the first name, so the loop adds only the others
    // and the order is that of the list.
    theGraphTabs->renameGraphTab(*theGraphTabs->tabs().at(0), names[0]);
    for (const wxString& name : std::span{names}.subspan(1))
        theGraphTabs->addGraphTab(eGraphTab{name});
    eTabWindow& strip = *findWindows<eTabWindow>(&pane()).at(0);
    ASSERT_EQ(strip.tabs().count(), std::ssize(names));
    int allNames = 0;
    for (const wxString& name : names)
        allNames += strip.GetTextExtent(name).x;

    // Gives the strip the wanted width by way of the pane, which is wider by a fixed amount: with
    // a pane of 500 and a strip of 480, a strip of 400 needs a pane of 420. The result tells
    // whether all shown names differ, since the set keeps equal ones only once.
    const auto layOut = [&](int stripWidth) {
        pane().SetSize(stripWidth + pane().GetSize().x - strip.GetSize().x, 400);
        pane().Layout();
        processEvents();
        // The tabs stand in a row, so if the last one ends inside the strip, the others do too.
        EXPECT_LE(strip.tabRect(strip.tabs().count() - 1).GetRight(), strip.GetClientSize().x - 1)
            << stripWidth << " px: the last tab lies beyond the strip";
        std::set<wxString> shown;
        for (int index = 0; index < strip.tabs().count(); ++index)
        {
            shown.insert(strip.shownName(index));
            EXPECT_GE(strip.tabRect(index).width, strip.GetTextExtent(strip.shownName(index)).x) << stripWidth;
        }
        return shown.size() == names.size();
    };
    // With little margin, every name whole.
    EXPECT_TRUE(layOut(allNames + std::ssize(names) * 12));
    for (int index = 0; index < strip.tabs().count(); ++index)
        EXPECT_EQ(strip.shownName(index), names[index]);

    // Too narrow for that; and for more than an ellipsis, where the tabs can still be clicked.
    layOut(allNames / 2);
    // For names 400 wide in all, this strip is 380: too narrow to show them whole, but wide enough
    // to tell them apart. At half the width, before this, the result is not looked at, because
    // names cut to an ellipsis may be alike.
    EXPECT_TRUE(layOut(allNames * 3 / 4 + std::ssize(names) * 10)) << "two tabs show the same";
    const int cut = strip.tabs().count() - 1;
    EXPECT_NE(strip.shownName(cut), names[cut]);
    // The last two names differ only in their final digit, so cutting off the end would make them
    // equal.
    EXPECT_TRUE(strip.shownName(cut).EndsWith("12")) << strip.shownName(cut);
    EXPECT_EQ(strip.shownName(1), "Fuel") << "a short name is whole";
    wxMouseEvent motion{wxEVT_MOTION};
    motion.SetPosition(strip.tabRect(cut).GetPosition() + wxPoint{3, 3});
    motion.SetEventObject(&strip);
    // Handled before the call returns, so the tool tip can be read directly afterwards, without a
    // real mouse.
    strip.ProcessWindowEvent(motion);
    ASSERT_TRUE(strip.GetToolTip());
    EXPECT_EQ(strip.GetToolTip()->GetTip(), names[cut]);
    // Moving on to a name shown in full must take the tool tip away again, not just leave the old
    // text.
    motion.SetPosition(strip.tabRect(1).GetPosition() + wxPoint{3, 3});
    strip.ProcessWindowEvent(motion);
    EXPECT_FALSE(strip.GetToolTip()) << "over a whole name";

    // The field of a rename keeps its width, and the other tabs make room for it.
    strip.startRename(cut, false);
    EXPECT_GE(strip.tabRect(cut).width, dpiScaleX(120));
    EXPECT_LE(strip.tabRect(cut).GetRight(), strip.GetClientSize().x - 1);
    strip.commitRenames();
    // Ending the rename without typing must keep the full name, not the shortened one that the tab
    // showed.
    EXPECT_EQ(strip.tabs()[cut].name, names[cut]);
}

// As on the Settings desktop at twice the scale: in a narrowed legend the units keep only the room that they need, and
// a name that must still be shortened keeps what tells it apart from the tab's others, and how fast it is logged.
TEST_F(GraphLogPane, ANarrowLegendsNamesKeepWhatTellsThemApart)
{
    eGraphTab throttles{"Test"};
    const std::vector<uint32_t> references{channelNamed("sensors/tps1"), channelNamed("sensors/tps2")};
    throttles.insertChannelsAsRow(references, false);
    eGraphResources resources{pane().container().GetFont()};
    const std::vector<eChannelSelection> items = throttles.items();
    ASSERT_EQ(items.size(), 2u);
    // The part in which the two names differ, in the order of the items, so that each is checked
    // for its own number.
    const wxString numbers[] = {"1 sensor", "2 sensor"};
    for (const int width : {270, 300, 330, 420, 600, 900})
    {
        SCOPED_TRACE(width);
        const eRowPainter row{throttles, 0, {0, 0, width, 200}, resources};
        // Equal names would leave the two curves without a way to tell them apart.
        EXPECT_NE(row.legend().shownName(0), row.legend().shownName(1));
        for (int item = 0; item < 2; ++item)
        {
            const wxString shown = row.legend().shownName(item);
            EXPECT_TRUE(shown.EndsWith(" (50 Hz)") && shown.Contains(numbers[item])) << shown;
            // A legend wider than the least has room for the whole name beside the units.
            EXPECT_TRUE(width < 420 || shown == legendName(items[item])) << shown;
        }
    }

    // In the pane, the mouse over a shortened name shows it whole, and elsewhere no tool tip.
    showChannel("sensors/tps1");
    showChannel("sensors/tps2");
    eGraphContainer& plot = pane().container();
    pane().SetSize(280, 400);
    pane().Layout();
    plot.Refresh();
    plot.Update();
    processEvents();
    // Sends the motion straight to the plot and gives an empty string if there is no tool tip, so
    // that both cases can be compared as text.
    const auto toolTipAt = [&](wxPoint point) {
        wxMouseEvent motion{wxEVT_MOTION};
        motion.SetPosition(point);
        motion.SetEventObject(&plot);
        plot.ProcessWindowEvent(motion);
        return plot.GetToolTip() ? plot.GetToolTip()->GetTip() : wxString{};
    };
    // The resources were made with the plot's own font, so this is also the line height in the
    // pane, and half of it hits the middle of the legend's first line.
    const int line = resources.legendLineHeight;
    EXPECT_EQ(toolTipAt({graphStyle::plotLeft + 40, line / 2}), legendName(tab().items().at(0)));
    // Three pixels above the row's bottom the mouse is below the legend, where the tool tip from
    // the call before must be gone.
    EXPECT_EQ(toolTipAt({graphStyle::plotLeft + 40, tab().rows.at(0).bottomY - 3}), wxString{});
}
