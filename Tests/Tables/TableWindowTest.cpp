/*
 * Drives a real table window with mouse clicks and keys and compares what results in the window's
 * configuration, the undo list, the simulated unit's memory and the pixels on screen. A test
 * normally calls open() first, which sets the pane and grid pointers that the click and
 * configuration helpers use. Input then goes through the event loop, so checks on drawing or on
 * live channels first let events run until a condition holds or a time has passed. Later tests
 * cover a gauge, a client without OpenGL, the dialog that creates a table element, and the placing
 * of axis labels, which needs no window.
 */
#include "UI/Tables/TableWindow.h"

#include "Model/Description/StructDef.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Elements/ProgramAdapter.h"
#include "Model/Image/UberItem.h"
#include "Model/Undo/UndoHistory.h"
#include "Simulator/DiagnosticsMemory.h"
#include "Support/ChildProcess.h"
#include "Support/Windows/ApplicationTest.h"
#include "Tables/TableTest.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Panes/Commands.h"
#include "UI/Tables/AxisChannelWindow.h"
#include "UI/Tables/GLContext.h"
#include "UI/Tables/Gauge.h"
#include "UI/Tables/TableDialog.h"
#include "UI/Tables/TableGraph2D.h"
#include "UI/Tables/TableGraph3D.h"
#include "UI/wx/Theme.h"

#include <wx/clipbrd.h>
#include <wx/listctrl.h>
#include <wx/spinctrl.h>
#include <wx/toolbar.h>

using testing::Each;
using testing::ElementsAre;

namespace
{
// What the screen shows of the window once its pending paints are done. The toolkit's own screen reading can return
// an earlier picture.
wxImage pictureOf(wxWindow& window)
{
    // The condition is never true, so events are handled for the full 0.2 s and pending paints get
    // done before the screen is read.
    processEventsUntil([] { return false; }, 0.2);
    return screenPicture({window.ClientToScreen(wxPoint{}), window.GetClientSize()});
}

// The sizes are compared first because the second picture is read for as many bytes as the first
// one has, three for each pixel. An alpha channel would not be compared.
bool operator==(const wxImage& a, const wxImage& b)
{
    return a.GetSize() == b.GetSize() &&
           std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

// Of what was rendered last.
int countPixels(const wxWindow& canvas, const std::function<bool(eRgb)>& matches)
{
    // Reads from whichever OpenGL context is current, so the canvas must have been rendered just
    // before the call.
    const wxSize size = canvas.GetClientSize();
    std::vector<eRgb> pixels(size.x * size.y);
    // By default OpenGL pads each row to a multiple of four bytes. A canvas 101 pixels wide has
    // rows of 303 bytes, which would be written as 304, shifting the pixels and running past the
    // end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    return static_cast<int>(std::ranges::count_if(pixels, matches));
}

eRgb pixelAt(const wxImage& picture, wxPoint point)
{
    return {picture.GetRed(point.x, point.y), picture.GetGreen(point.x, point.y), picture.GetBlue(point.x, point.y)};
}

// Finds the tool by its label in the pane's first toolbar and triggers it without moving the
// mouse. A label that no tool has does nothing, so the checks after the call have to notice it.
void runTool(wxWindow& pane, const wxString& label)
{
    wxToolBar* bar = findWindows<wxToolBar>(&pane).front();
    for (size_t i = 0; i < bar->GetToolsCount(); ++i)
        if (bar->GetToolByPos(static_cast<int>(i))->GetLabel() == label)
            bar->OnLeftClick(bar->GetToolByPos(static_cast<int>(i))->GetId(), true);
}

// The pane's 3D view; null until it is first shown, and without OpenGL.
eTableGraph3D* graph3DOf(const eTableWindow& pane)
{
    return dynamic_cast<eTableGraph3D*>(pane.tab().graph3D());
}

// The pointers are null until open() has run, and the helpers follow them unchecked. They point at
// windows that the application owns, so a test that restarts the application must call open()
// again before using them.
class TablePane : public eApplicationTest
{
protected:
    void open(const wxString& path = vePath)
    {
        pane = &openPane<eTableWindow>(paneType::table, path);
        grid = &pane->tab().grid();
    }

    // Aims at the middle of the cell, clear of its borders. Button 3 brings up the cell's menu,
    // and a count of 2 is a double click, which opens the cell editor.
    void clickCell(eCellPosition cell, int button = 1, int count = 1)
    {
        const wxRect rect = grid->cellRect(cell);
        clickAt(grid, rect.GetPosition() + rect.GetSize() / 2, button, count);
    }

    eTableConfig& config() const { return pane->tab().config(); }

    eTableWindow* pane = nullptr;
    eTableGridCtrl* grid = nullptr;
};
} // namespace

TEST_F(TablePane, ATypedChangeReachesTheDeviceAndTheUndoListAndIsUndone)
{
    wxListCtrl* undoList = findWindows<wxListCtrl>(&openPane(paneType::undoList)).front();
    open();
    eFloats expected = cellsOf(config());
    // Cells are listed row by row from the bottom, 16 to a row, so the index is row * 16 + column:
    // 0 and 1 are the first two cells of the bottom row, 16 and 17 those above them.
    for (const int cell : {0, 1, 16, 17})
        expected[cell] += 10;

    // The click and the two shifted arrows select a block of 2 x 2 cells, and "10+" adds ten to
    // each of them. The whole block is one undo step, so a single ctrl+z takes it back.
    clickCell({0, 0});
    pressKey("shift+Right");
    pressKey("shift+Up");
    typeText("10+\n");
    EXPECT_THAT(cellsOf(config()), testing::Pointwise(testing::FloatEq(), expected));
    EXPECT_TRUE(deviceHoldsImage());
    ASSERT_EQ(undoList->GetItemCount(), 1);
    EXPECT_EQ(undoList->GetItemText(0), "Set value(s) in table engine/volumetricEff/base");

    pressKey("ctrl+z");
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(TablePane, TheValueKeysAndTheCellEditorActOnce)
{
    open();
    eMapTable& ve = config().table();
    const int before = ve.getRawCell(0, 0);
    for (const char* key : {"equal", "shift+equal", "bracketright", "minus", "bracketleft", "bracketleft"})
        pressKey(key);
    // The equal and minus steps cancel out, and so do one right and one left bracket. What remains
    // is the coarse step of shift+equal less the single count of the second left bracket. A key
    // that was handled twice would give another sum.
    EXPECT_EQ(ve.getRawCell(0, 0), before + ve.stepCoarse - 1);

    // Emptied so that the count below covers just the two cell edits that follow: the one given up
    // with Escape must add no step, and the one ended by clicking another cell must add exactly
    // one.
    theUndoHistory->clear();
    typeText("77");
    pressKey("Escape");
    clickCell({2, 1}, 1, 2);
    typeText("12.5");
    clickCell({4, 4});
    EXPECT_EQ(config().getCell(2, 1), 12.5F);
    EXPECT_EQ(theUndoHistory->count(), 1);
    EXPECT_EQ(grid->editor().selection().cursor(), (eCellPosition{4, 4}));

    typeText("9\t");
    EXPECT_EQ(config().getCell(4, 4), 9);
    EXPECT_TRUE(deviceHoldsImage());
}

// A key acts only with the modifiers of its binding, and a key that the user has bound elsewhere no longer acts.
TEST_F(TablePane, AKeyActsOnlyWithTheModifiersOfItsBinding)
{
    open();
    clickCell({2, 2});
    const eFloats cells = cellsOf(config());
    const int steps = theUndoHistory->count();
    // Each of these keys does something with other modifiers or none, so a lookup that ignored
    // modifiers would change a cell, the cursor or the undo list.
    for (const char* key : {"shift+bracketright", "ctrl+equal", "alt+minus", "shift+Home", "ctrl+End", "shift+e",
                            "ctrl+shift+a", "alt+Delete"})
        pressKey(key);
    EXPECT_EQ(cellsOf(config()), cells);
    EXPECT_EQ(grid->editor().selection().cursor(), (eCellPosition{2, 2}));
    EXPECT_EQ(theUndoHistory->count(), steps);

    eKeyBinding& increase = theKeyBindings->binding(theKeyBindings->find("eKEY_TABLE_INCREASE_VALUE"));
    increase.assign({.key = 'K', .ctrl = true});
    pressKey("equal");
    EXPECT_EQ(cellsOf(config()), cells);
    pressKey("ctrl+k");
    EXPECT_NE(cellsOf(config()), cells);
    EXPECT_EQ(theUndoHistory->count(), steps + 1);
    // The bindings are shared by the whole application, so the default goes back for whatever runs
    // afterwards.
    increase.assign(increase.defaultKey);
}

TEST_F(TablePane, WhatIsRepaintedInPartsLooksAsIfPaintedWhole)
{
    device()->driveChannel(theLogMap->findChannel("engine/rpm"), [](int64_t) { return 3250; });
    device()->driveChannel(theLogMap->findChannel("engine/efficiencyLoad"), [](int64_t) { return 700; });
    open();
    pressKey("t");
    // The live position must have arrived before the keys, so that the moves and edits repaint
    // cells while a cross-hair is already drawn across the grid.
    ASSERT_TRUE(processEventsUntil([&] { return config().getXCursor() == 7 && config().getYCursor() == 5.5F; }));
    for (const char* key :
         {"Up", "Right", "shift+Right", "shift+Up", "equal", "x", "Left", "x", "End", "minus", "Home"})
        pressKey(key);
    // Moves the cross-hair from column position 7 to 10.5, so its old line has to be erased and
    // the new one drawn over cells that the keys have just changed.
    device()->driveChannel(theLogMap->findChannel("engine/rpm"), [](int64_t) { return 5000; });
    ASSERT_TRUE(processEventsUntil([&] { return config().getXCursor() == 10.5F; }));
    waitForTicks();

    const wxImage inParts = pictureOf(*grid);
    const wxRect live = grid->cellRect({10, 5});
    // Position 10.5 lies in the middle of the cell in column 10, so the vertical line is looked
    // for at half the cell's width, one pixel below its top and clear of the text.
    EXPECT_EQ(inParts.GetRed(live.x + live.width / 2, live.y + 1), 255) << "the cross-hair";
    // Taking the configuration away and giving it back makes the grid paint itself afresh. That
    // picture is the measure for the one pieced together from partial repaints, and the two must
    // agree in each byte.
    grid->setConfig(nullptr);
    grid->setConfig(&config());
    EXPECT_TRUE(inParts == pictureOf(*grid));

    // The key takes the cell cursor to the live position: 10.5 and 5.5 fall in column 10 and row
    // 5.
    pressKey("f");
    EXPECT_EQ(grid->editor().selection().cursor(), (eCellPosition{10, 5}));
}

TEST_F(TablePane, TheCrossHairStandsOutOnCellsOfEveryColour)
{
    device()->driveChannel(theLogMap->findChannel("engine/rpm"), [](int64_t) { return 5000; });
    device()->driveChannel(theLogMap->findChannel("engine/efficiencyLoad"), [](int64_t) { return 700; });
    open();
    ASSERT_TRUE(processEventsUntil([&] { return config().getXCursor() == 10.5F && config().getYCursor() == 5.5F; }));
    waitForTicks();
    const wxImage picture = pictureOf(*grid);

    // Along a line through a cell, clear of its text and its border, from where the cell has its own colour.
    const auto bestContrast = [&](eCellPosition cell, bool across) {
        const wxRect rect = grid->cellRect(cell).Deflate(2);
        const wxPoint start = rect.GetTopLeft();
        const eRgb fill = pixelAt(picture, start);
        // A contrast ratio of 1 is that of a colour with itself, the least there can be, so a cell
        // that the line does not visibly cross keeps this value and fails.
        double best = 1;
        // Walks pixel by pixel along the inner top edge to cross the vertical line, or down the
        // inner left edge to cross the horizontal one.
        for (wxPoint point = start; rect.Contains(point); point += across ? wxPoint{1, 0} : wxPoint{0, 1})
            best = std::max(best, contrastRatio(fill, pixelAt(picture, point)));
        return best;
    };
    constexpr double standsOut = 3;
    // The vertical line runs through reds at the top and yellows at the bottom, the horizontal one from green to red.
    for (int row = 1; row < config().getRows(); ++row)
        EXPECT_GE(bestContrast({10, row}, true), standsOut) << "row " << row;
    for (int column = 1; column < config().getColumns(); ++column)
        EXPECT_GE(bestContrast({column, 5}, false), standsOut) << "column " << column;
}

TEST_F(TablePane, CellsTravelThroughTheSystemClipboard)
{
    open();
    // The cells fill from the bottom, so 1 and 2 form the lower row and 3 and 4.5 the upper. The
    // clipboard text runs from the top, which is why 3.0 and 4.5 come first there, with a tab
    // after each cell.
    fillTable(config().table(), evenBins(2), evenBins(2), {1, 2, 3, 4.5});
    pressKey("ctrl+a");
    pressKey("ctrl+c");
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->Open() && wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_THAT(text.GetText().utf8_string(), testing::MatchesRegex("3.0\t4.5\t\r?\n1.0\t2.0\t\r?\n"));

    *thePasteBuffer = {}; // As in another running instance.
    // From here pane and grid point at the second table. With the application's own paste buffer
    // empty, the cells can come from nowhere but the system clipboard.
    open("ignition/angle/base1");
    // Puts the cursor on row 1. The pasted block reaches down from there over rows 1 and 0, so its
    // lower left cell, 1, lands in (0, 0) and its upper right one, 4.5, in (1, 1).
    pressKey("Up");
    pressKey("ctrl+v");
    EXPECT_EQ(std::pair(config().getCell(0, 0), config().getCell(1, 1)), std::pair(1.0F, 4.5F));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(TablePane, TheViewKeysSplitThePaneAndTheSplitSurvivesARestart)
{
    open();
    // Gives the grid's visibility first, then the surface's. The members are read at each call, so
    // it still works after the restart, when open() has replaced both windows.
    const auto shown = [&] { return std::pair{grid->IsShown(), graph3DOf(*pane)->IsShown()}; };
    pressKey("g");
    EXPECT_EQ(shown(), std::pair(false, true));
    pressKey("t");
    EXPECT_EQ(shown(), std::pair(true, false));
    pressKey("v");
    EXPECT_EQ(pane->tab().GetSplitMode(), wxSPLIT_VERTICAL);
    pressKey("h");
    // In a horizontal split the sash position is a height, so the sash is gripped 50 pixels from
    // the left at that height and pulled to 200. The tolerance below allows for where within its
    // thickness it was held.
    const wxPoint sash{50, pane->tab().GetSashPosition()};
    dragMouse(&pane->tab(), sash, &pane->tab(), {50, 200});

    restartApplication();
    open();
    EXPECT_EQ(shown(), std::pair(true, true));
    EXPECT_EQ(pane->tab().GetSplitMode(), wxSPLIT_HORIZONTAL);
    EXPECT_NEAR(pane->tab().GetSashPosition(), 200, 5);
}

TEST_F(TablePane, TheSurfaceIsColouredAndTurnsWithTheMouse)
{
    open();
    eTableGraph3D& graph = *graph3DOf(*pane);
    // Pixels are read back from the last rendering, so the surface has to be drawn before they are
    // counted.
    ASSERT_TRUE(graph.render());
    EXPECT_TRUE(theGLContextSlot->getGLContext(graph)->shaders().hasPrograms());
    EXPECT_GT(countPixels(graph, [](eRgb c) { return c.red > 150 && c.green < 80 && c.blue < 60; }), 2000);
    EXPECT_GT(countPixels(graph, [](eRgb c) { return c.red < 130 && c.green > 130 && c.blue < 60; }), 500);

    dragMouse(&graph, {100, 100}, &graph, {130, 300});
    // One pixel of dragging is one degree. From the 22 and 39 that the double click below
    // restores, 30 pixels to the right give a yaw of 52. 200 pixels down would give a pitch of
    // 239, which is held at its limit of 80.
    EXPECT_EQ(std::pair(graph.yaw(), graph.pitch()), std::pair(52, 80));
    pressKey("s");
    EXPECT_EQ(graph.pitch(), 79);
    clickAt(&graph, {200, 200}, 1, 2);
    EXPECT_EQ(std::pair(graph.yaw(), graph.pitch()), std::pair(22, 39));
}

// The keys come faster than the software draws the surface: the grid shows each at once, and the surface, once they
// pause, the table as the last left it.
TEST_F(TablePane, TheSurfaceShowsTheTablesValuesOnceTheKeysPause)
{
    open();
    eTableGraph3D& graph = *graph3DOf(*pane);
    clickCell({3, 3});
    // The surface first has to catch up with the table, or a drawing still due from opening and
    // clicking would be counted among those for the burst.
    ASSERT_TRUE(processEventsUntil([&] { return graph.drawnCells() == cellsOf(config()); }));
    const eFloats before = cellsOf(config());
    const int renderings = graph.renderings();
    constexpr int keys = 12;
    std::vector<std::string> burst = {"xdotool", "key", "--delay", "0"};
    // Eight steps up and four down leave the cell higher than before. With equal numbers the table
    // would end as it began, and the check that it changed would tell nothing.
    for (int key = 0; key < keys; ++key)
        burst.emplace_back(key % 3 == 2 ? "minus" : "equal");
    // All are on their way before the client takes the first.
    ASSERT_EQ(eChildProcess{burst}.wait(), 0);
    // Runs for the full 0.3 s, long enough after the last key for the delayed drawing to take
    // place.
    processEventsUntil([] { return false; }, 0.3);
    EXPECT_NE(cellsOf(config()), before);
    EXPECT_EQ(graph.drawnCells(), cellsOf(config()));
    // Twelve keys must lead to fewer than six drawings but at least one, so neither a drawing for
    // each key nor none at all passes.
    EXPECT_LT(graph.renderings() - renderings, keys / 2) << graph.renderings() - renderings;
    EXPECT_GT(graph.renderings(), renderings);
}

// The sash is drawn where it is, and only a repaint that touches it draws it again.
TEST_F(TablePane, TheSashIsDrawnWhereItIsMoved)
{
    open();
    eTableTab& tab = pane->tab();
    ASSERT_EQ(tab.GetSplitMode(), wxSPLIT_VERTICAL);
    // In a vertical split the sash is a strip as wide as the sash and as high as the pane,
    // starting at the given x.
    const auto sashPicture = [&](int x) {
        processEventsUntil([] { return false; }, 0.2);
        return screenPicture({tab.ClientToScreen(wxPoint{x, 0}), wxSize{tab.GetSashSize(), tab.GetClientSize().y}});
    };
    const int first = tab.GetSashPosition();
    const wxImage sash = sashPicture(first);
    grid->Refresh();
    EXPECT_TRUE(sash == sashPicture(first));
    // The sash must look the same at its new place, and its old place must no longer show it,
    // which proves that the vacated strip was painted over.
    tab.SetSashPosition(first - 60);
    EXPECT_TRUE(sash == sashPicture(first - 60));
    EXPECT_FALSE(sash == sashPicture(first));
}

TEST_F(TablePane, TheSurfaceKeepsItsTextsApartWhereverTheCursorIsAndTheViewTurns)
{
    open();
    pressKey("g");
    eTableGraph3D& graph = *graph3DOf(*pane);
    graph.SetSize(320, 200); // As in a small pane, where the texts fill much of the view.
    int overlaps = 0;
    for (const int yaw : {0, 90, 180, 270})
    {
        // The view turns by a difference, so subtracting the present yaw brings it to the wanted
        // angle whatever it was before. The pitch stays as it is.
        graph.rotate(yaw - graph.yaw(), 0);
        for (int column = 0; column < config().getColumns(); ++column)
            for (int row = 0; row < config().getRows(); ++row)
            {
                grid->editor().selection().moveTo({column, row});
                ASSERT_TRUE(graph.render());
                // The areas belong to the latest rendering, so they are fetched again after each
                // one.
                const std::vector<wxRect>& texts = graph.textAreas();
                ASSERT_EQ(texts.size(), 3U) << "two axis titles and the value";
                for (size_t i = 0; i < texts.size(); ++i)
                    for (size_t j = i + 1; j < texts.size(); ++j)
                        overlaps += texts[i].Intersects(texts[j]);
            }
    }
    EXPECT_EQ(overlaps, 0);
}

// As in a narrow pane at 1366 x 768: the titles and the value keep a gap between them, and none lies under the marker.
TEST_F(TablePane, TheSurfacesTextsKeepAGapAndClearOfTheMarker)
{
    open();
    pressKey("g");
    eTableGraph3D& graph = *graph3DOf(*pane);
    graph.SetSize(260, 200);
    int touching = 0, covered = 0, marked = 0;
    for (const int yaw : {0, 45, 90, 180, 270})
    {
        graph.rotate(yaw - graph.yaw(), 0);
        for (int column = 0; column < config().getColumns(); ++column)
            for (int row = 0; row < config().getRows(); ++row)
            {
                grid->editor().selection().moveTo({column, row});
                ASSERT_TRUE(graph.render());
                const std::vector<wxRect>& texts = graph.textAreas();
                marked += !graph.markerArea().IsEmpty(); // None where its point lies outside the view.
                for (size_t i = 0; i < texts.size(); ++i)
                {
                    covered += texts[i].Intersects(graph.markerArea());
                    // The first text is grown by a pixel on each side, so two that merely stand
                    // edge to edge count as touching. The growing is done on a copy, as the listed
                    // areas must stay as drawn.
                    for (size_t j = i + 1; j < texts.size(); ++j)
                        touching += wxRect{texts[i]}.Inflate(1).Intersects(texts[j]);
                }
            }
    }
    EXPECT_EQ(touching, 0);
    EXPECT_EQ(covered, 0);
    // Guards the check before it: an empty marker area overlaps nothing, so if the marker were
    // rarely drawn, no text could ever be found under it. Five angles over 256 cells make 1280
    // views.
    EXPECT_GT(marked, 100);
}

TEST_F(TablePane, FlatAndSingleBinTablesAreDrawnWithoutFailing)
{
    open();
    // The values now span a range of zero, which a height or colour scaled by that range would
    // divide by.
    config().table().max = config().table().min;
    // Columns and rows: a single bin without a y axis, single bins along either axis, no bins at
    // all, and the full 32 x 32. The surface is expected just where there is more than one row.
    for (const auto& [columns, rows] : {std::pair{1, 0}, {1, 3}, {3, 1}, {0, 0}, {32, 32}})
    {
        setTableShape(config().table(), columns, rows, {});
        // The shape was changed directly in the table, so the window has to be told to read it
        // again before it takes keys.
        pane->refreshValues();
        pressKey("End");
        pressKey("equal");
        EXPECT_EQ(graph3DOf(*pane)->IsShown(), rows > 1);
    }
    // OpenGL keeps an error until it is asked for, so one question at the end covers all the
    // shapes drawn in the loop.
    EXPECT_EQ(glGetError(), GLenum{GL_NO_ERROR});
}

TEST_F(TablePane, TheWizardInTheAxisMenuChecksItsInputAndCanRemoveTheYAxis)
{
    open();
    const auto change = [](wxDialog& dialog, const wxString& label, const wxVariant& value) {
        ePropertyGrid* rows = dynamic_cast<eAxisChannelWindow&>(dialog).grid();
        rows->ChangePropertyValue(rows->GetPropertyByLabel(label), value);
    };
    const auto accept = [](wxDialog& dialog) { click(dialog.FindWindow(wxID_OK)); };

    withModalDialog([&] { grid->runBinsWizard(eAxis::x); },
                    [&](wxDialog& dialog) {
                        // The axis runs from 500 to 7500, so a step of 100 needs 71 bins and is
                        // refused with the dialog left open. A step of 1750 divides the same range
                        // into four, which gives five bins.
                        change(dialog, "X step", 100.0);
                        accept(dialog);
                        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Too many bins (max 32)."));
                        change(dialog, "X step", 1750.0);
                        accept(dialog);
                    });
    EXPECT_THAT(binsOf(config(), eAxis::x), ElementsAre(500, 2250, 4000, 5750, 7500));

    withModalDialog([&] { grid->runBinsWizard(eAxis::y); },
                    [&](wxDialog& dialog) {
                        change(dialog, "Table type", 0L);
                        accept(dialog);
                    });
    EXPECT_EQ(config().table().height(), 0);
    EXPECT_FALSE(graph3DOf(*pane)->IsShown());
    EXPECT_TRUE(deviceHoldsImage());

    // The undo brings the y axis back, and with the next ticks the window shows its surface again.
    runCommand(command::undo);
    waitForTicks();
    EXPECT_TRUE(graph3DOf(*pane)->IsShown());
}

TEST_F(TablePane, TheCellMenuInsertsAColumnAndOffersARegisteredSensorWizard)
{
    theSensorWizards->add(
        eSensorWizardKind::Temperature,
        {[] { return 3; }, [](wxWindow*, eMapTable& table, const auto&) { return setTableShape(table, 3, 0, {}); }});
    open("sensors/clt/calibration");
    // The wizard sets three columns, and the column inserted from the second menu makes four. The
    // order matters: a wizard run last would put the count back to three.
    withPopupMenu([&] { clickCell({1, 0}, 3); }, {"t"});
    withPopupMenu([&] { pressKey("Menu"); }, {"m", "Return"});
    EXPECT_EQ(config().getColumns(), 4);
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(TablePane, TheTrimPaneRereadsTheTrimsAndCannotBeTypedIn)
{
    // Opened without open(), so just the pane is set here; grid stays null, and helpers that need
    // it cannot be used.
    pane = &openPane<eTableWindow>(paneType::longTermFuelTrimTable);
    // The unit counts the trim in ten-millionths of a percent, so 25,000,000 is shown as 2.5.
    storeU32(device()->feature<eDiagnosticsMemory>().bytes.data(), 25'000'000);
    ASSERT_TRUE(processEventsUntil([&] { return config().getCell(0, 0) == 2.5F; }));
    typeText("5\n=");
    EXPECT_TRUE(theMemoryMap->isSameAsReference());

    // The pane shows the trims, but its table is the one they apply to. A trim of 2.5 percent
    // multiplies the raw cell by 1.025, so 400 would become 410, after which the trims read zero.
    const int before = config().table().getRawCell(0, 0);
    runTool(*pane, "Transfer ALL to VE");
    EXPECT_EQ(config().table().getRawCell(0, 0), std::lround(before * 1.025));
    EXPECT_THAT(cellsOf(config()), Each(0));
    EXPECT_TRUE(deviceHoldsImage());
}

TEST_F(TablePane, AGaugeShowsTheLiveValueAndItsAlarm)
{
    const uint16_t rpm = theLogMap->findChannel("engine/rpm");
    device()->driveChannel(rpm, [](int64_t) { return 7000; });
    auto* frame = new wxFrame{theMainFrame.get(), wxID_ANY, "Gauge"};
    auto* gauge = new eGaugeChild{frame, rpm};
    gauge->Show();
    showAndActivate(frame);
    const auto redPixels = [&] {
        // The live value is fetched again on each pass, as the driven channel takes a few frames
        // to arrive.
        EXPECT_TRUE(
            processEventsUntil([&] { return gauge->refreshLiveValues(), gauge->gauge().values().value == 7000; }));
        EXPECT_TRUE(gauge->gauge().render());
        return countPixels(gauge->gauge(), [](eRgb c) { return c.red > c.blue + 40; });
    };
    const int needleOnly = redPixels();
    EXPECT_GT(needleOnly, 50);

    theLogMap->getChannelDef(rpm).alarmEnabled = true;
    theLogMap->getChannelDef(rpm).alarmValue = 6500;
    // The value of 7000 is over the alarm at 6500. The needle alone gives the first count, so ten
    // times as many red pixels can only come from a much larger area turning red.
    EXPECT_GT(redPixels(), 10 * needleOnly);
    // The gauge is a child of the frame and is destroyed with it.
    delete frame;
}

// The display offers pixel formats, but there is no driver behind them.
class TablePaneWithoutOpenGL : public TablePane
{
public:
    static void SetUpTestSuite()
    {
        // The order matters: processes started for the display do not inherit the variable set
        // next, while the application set up after it finds no driver.
        startDisplay();
        wxSetEnv("LIBGL_DRIVERS_PATH", "/nonexistent");
        TablePane::SetUpTestSuite();
    }
};

TEST_F(TablePaneWithoutOpenGL, StillEditsItsGrid)
{
    open();
    EXPECT_EQ(graph3DOf(*pane), nullptr);
    // Neither key has a surface to bring up, so the grid must stay in place and go on taking what
    // is typed.
    pressKey("g");
    pressKey("v");
    typeText("33\n");
    EXPECT_EQ(config().getCell(0, 0), 33);
}

using TableElement = eApplicationTest;

TEST_F(TableElement, IsCreatedFilledAndOpensAgainWithTheSameCells)
{
    eProgramAdapter& program = theAdapterRegistry->program();
    const auto cellsIn = [](wxDialog& dialog) {
        return cellsOf(dynamic_cast<eTableDialog&>(dialog).grid().editor().config());
    };
    eFloats filled;
    withModalDialog([&] { EXPECT_EQ(program.onNew(blockType::table), 0); },
                    [&](wxDialog& dialog) {
                        pressKey("Return");
                        processEventsUntil([&] { return !prompter.messages.empty(); });
                        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Please specify channel name."));
                        typeText("sensors/tps1\t");
                        wxSpinCtrlDouble* step = findWindows<wxSpinCtrlDouble>(&dialog).at(2);
                        // At a step of 10 the axis has 11 columns and spans 100, so a step of 5
                        // would need 21 and is refused.
                        step->SetValue(5);
                        click(wxWindow::FindWindowByLabel("Create", &dialog));
                        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Too many columns."));
                        step->SetValue(10);
                        click(wxWindow::FindWindowByLabel("Create", &dialog));

                        typeText("7\n");
                        pressKey("End");
                        typeText("107\n");
                        pressKey("ctrl+a");
                        // Fills the selection evenly between its first and last cell: from 7 to
                        // 107 over ten intervals is 10 a column. The cells are copied out while
                        // the dialog still exists.
                        pressKey("ctrl+h");
                        filled = cellsIn(dialog);
                        EXPECT_FALSE(theUndoHistory->canUndo());
                        click(dialog.FindWindow(wxID_OK));
                    });
    ASSERT_THAT(filled, ElementsAre(7, 17, 27, 37, 47, 57, 67, 77, 87, 97, 107));
    EXPECT_TRUE(deviceHoldsImage());
    withModalDialog([&] { program.onEdit(0); }, [&](wxDialog& dialog) { EXPECT_EQ(cellsIn(dialog), filled); });

    // A width that the record has no bytes for.
    eUberItems items(1);
    theUberBuffer->loadItem(items[0], theUberBuffer->findUberArray("Program"), 0, 1);
    items[0].data()[uber::recordHeaderSize + 1] = 30;
    eElementEdit edit{program, 0, items, "Table", blockType::table, false, program.name(0)};
    // The dialog is never shown. Building it is enough to find the damage, report it and leave the
    // grid without cells.
    eTableDialog damaged{nullptr, edit};
    EXPECT_TRUE(cellsIn(damaged).empty());
    EXPECT_THAT(prompter.messages, ElementsAre(testing::HasSubstr("damaged")));
}

TEST(TableCurveLabels, KeepADigitsWidthApartAndEndWithinThePane)
{
    // Bins 40 apart with labels 36 wide: two apart is too close, so every other label goes.
    const std::vector<eAxisLabel> crowded{{50, 36}, {90, 36}, {130, 36}, {170, 36}, {210, 36}};
    // A label is given by its centre and width, and the result is its left edge. The first runs
    // from 32 to 68 and the second would start at 72, a gap of 4 where 8 is asked, so it is
    // dropped. The third starts at 112 and fits.
    EXPECT_THAT(placeAxisLabels(crowded, 400, 8), ElementsAre(32, std::nullopt, 112, std::nullopt, 192));
    // The last label ends at the right edge, and one that would begin before the pane is left out.
    EXPECT_THAT(placeAxisLabels({{10, 30}, {60, 30}, {200, 30}}, 210, 8), ElementsAre(std::nullopt, 45, 180));
}
