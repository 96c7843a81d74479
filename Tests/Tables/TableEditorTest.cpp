/*
 * Drives the table editor without a window: a test shapes a table, places the selection, calls one
 * editing command and compares cells, bins, bytes sent or undo steps. The editor works on the
 * fixture's config, whose table is ve until a test sets another. Edits go to the working image and
 * to the device, and TearDown() compares the two after each test, so a test that changes the image
 * directly must also send it or put it back.
 */
#include "UI/Tables/TableEditor.h"

#include "Model/Description/StructDef.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Undo/UndoHistory.h"
#include "Tables/TableTest.h"
#include "UI/Tables/BinsRecipe.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class TableEditor : public eTableTest
{
protected:
    TableEditor() { editor.setConfig(&config); }

    // Whatever a test did, the device must hold what the screen shows.
    void TearDown() override
    {
        EXPECT_EQ(unpackTables(), "");
        EXPECT_TRUE(deviceHoldsImage());
    }

    // moveTo() drops the old selection and sets the fixed corner, so it has to come before
    // extendTo().
    void select(eCellPosition from, eCellPosition to)
    {
        editor.selection().moveTo(from);
        editor.selection().extendTo(to);
    }

    // Counts from the end of the history, not from the undo position, and needs at least one step.
    static wxString lastStep() { return theUndoHistory->stepName(theUndoHistory->count() - 1); }

    eTableEditor editor;
};
} // namespace

TEST_F(TableEditor, ATypedNumberMayBeFollowedByAnOperator)
{
    // The number comes first and the operator after it, so "-5" sets -5, which is limited to 0,
    // while "5-" subtracts. A comma serves as decimal point. Division by zero, a lone operator and
    // numbers that are not finite change nothing. The third cell lies outside the selection and
    // must stay 60.
    const std::pair<const char*, eFloats> cases[] = {
        {"12.5", {12.5, 12.5, 60}}, {"10+", {30, 50, 60}},     {"5-", {15, 35, 60}}, {"1,5*", {30, 60, 60}},
        {"2/", {10, 20, 60}},       {"0/", {20, 40, 60}},      {"+", {20, 40, 60}},  {"nan", {20, 40, 60}},
        {"inf*", {20, 40, 60}},     {"1e300", {200, 200, 60}}, {"-5", {0, 0, 60}},
    };
    for (const auto& [text, expected] : cases)
    {
        fillTable(ve, evenBins(3), {}, {20, 40, 60});
        select({0, 0}, {1, 0});
        editor.commitText(text);
        EXPECT_EQ(cellsOf(config), expected) << text;
    }
}

TEST_F(TableEditor, OneChangedCellIsOneWriteOfItsBytesAndUndoRestoresBothSides)
{
    const int before = ve.getRawCell(3, 2);
    editor.selection().moveTo({3, 2});
    editor.stepSelection(5);

    eBytes expected;
    // Cells lie row by row, 16 to a row and two bytes each, so cell (3, 2) starts 70 bytes into
    // the cell area. The step of 5 counts raw units.
    eByteWriter{expected}.u16(1023).u16(ve.cellAreaOffset() + 2 * (2 * 16 + 3)).u16(before + 5);
    EXPECT_THAT(tableWrites, ElementsAre(expected));
    EXPECT_EQ(lastStep(), "Modify table engine/volumetricEff/base");

    theUndoHistory->undo();
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
}

TEST_F(TableEditor, PackedCellsAreSentWithTheBytesTheyShare)
{
    ve.storage = eStorageType::u12;
    setTableShape(ve, 5, 3, {});
    // The device must know the new cell type and shape before it receives a write of single cells.
    theCommManager->writeWholeTable(ve);
    select({1, 2}, {3, 2});
    editor.commitText("99.9");

    eBytes expected;
    // Five 12-bit cells take 7.5 bytes and a row is filled up to 8, so row 2 starts at byte 16 and
    // its column 1 in the middle of byte 17. 99.9 is raw 999, or 3E7. The leading 0 in "03" is the
    // last half byte of the unselected cell (0, 2).
    eByteWriter{expected}.u16(1023).u16(ve.cellAreaOffset() + 17).bytes(hexBytes("03 E7 3E 73 E7"));
    EXPECT_EQ(tableWrites.back(), expected);
}

TEST_F(TableEditor, InterpolationGoesByTheValuesOfTheBins)
{
    const auto reset = [&] { fillTable(ve, {1000, 1500, 3000}, {20, 80, 100}, {10, 0, 50, 0, 0, 0, 90, 0, 130}); };
    reset();
    editor.selection().selectAll();
    editor.interpolate(eAxis::x);
    // 1500 lies a quarter of the way from 1000 to 3000: 10 + 40 / 4 = 20.
    EXPECT_THAT(cellsOf(config), ElementsAre(10, 20, 50, 0, 0, 0, 90, 100, 130));
    reset();
    editor.interpolate(eAxis::y);
    // 80 lies three quarters of the way from 20 to 100: 10 + 80 * 3 / 4 = 70.
    EXPECT_THAT(cellsOf(config), ElementsAre(10, 0, 50, 70, 0, 110, 90, 0, 130));
    reset();
    editor.interpolateDiagonally();
    // The four corners stay, and the centre combines both axes: 70 + (110 - 70) / 4 = 80.
    EXPECT_THAT(cellsOf(config), ElementsAre(10, 20, 50, 70, 80, 110, 90, 100, 130));

    // Equal bins leave no distance to divide by, so the cells keep their values.
    fillTable(ve, {1000, 1000, 1000}, {}, {10, 7, 50});
    editor.interpolate(eAxis::x);
    EXPECT_THAT(cellsOf(config), ElementsAre(10, 7, 50));
}

TEST_F(TableEditor, EqualizeDefaultAndCopyToANeighbour)
{
    fillTable(ve, evenBins(2), evenBins(2), {60, 0, 0, 0});
    select({0, 0}, {1, 0});
    editor.equalizeSelection();
    // This smooths rather than averages: a plain mean would give 30 twice. The unselected row
    // stays as it was.
    EXPECT_THAT(cellsOf(config), ElementsAre(30, 10, 0, 0));

    // The cursor is in the last column, so there is no neighbour to its right. Upwards, the
    // cursor's 10 alone is copied, not the whole selection.
    EXPECT_FALSE(editor.copyValueTo(eAxis::x, +1));
    EXPECT_TRUE(editor.copyValueTo(eAxis::y, +1));
    EXPECT_THAT(cellsOf(config), ElementsAre(30, 10, 0, 10));

    // The copy took the cursor along to (1, 1), so that cell alone gets the default: raw 555 is
    // 55.5.
    ve.defaultRaw = 555;
    editor.setDefaultValues();
    EXPECT_THAT(cellsOf(config), ElementsAre(30, 10, 0, 55.5));
}

TEST_F(TableEditor, ASelectionThatReachesBeyondTheCellsWritesOnlyCells)
{
    fillTable(ve, evenBins(3), {}, {1, 2, 3});
    // The table that follows in the list. A write past the end of ve's cells could spill into it,
    // so its bytes are kept for comparison.
    const eMapTable& next = theMemoryMap->tables[theMemoryMap->indexOfTable(ve) + 1];
    const eBytes nextBefore{next.block(), next.block() + next.blockLength};

    editor.selection().follow(0.5F, 0.5F);
    editor.commitText("10");
    editor.selection().follow(2.3F, 0.3F);
    editor.commitText("30");
    // This block takes in the bin above the cell, but the number must go to the cell alone.
    select({1, headerIndex}, {1, 0});
    editor.commitText("20");

    EXPECT_THAT(cellsOf(config), ElementsAre(10, 20, 30));
    EXPECT_EQ(binsOf(config, eAxis::x), evenBins(3));
    EXPECT_EQ(eBytes(next.block(), next.block() + next.blockLength), nextBefore);
}

TEST_F(TableEditor, ArrowsReachTheHeadersOnlyThroughTheCorner)
{
    eTableSelection& selection = editor.selection();
    const auto after = [&](eAxis axis, int direction, bool extend = false) {
        selection.step(axis, direction, extend);
        return std::pair{selection.cursor().column, selection.cursor().row};
    };
    EXPECT_EQ(after(eAxis::x, -1), std::pair(0, 0));
    EXPECT_EQ(after(eAxis::y, -1), std::pair(0, 0));
    // From here the cursor is in the header row, -1. Extending stops short of the corner, a plain
    // step enters it, and extending out of the corner starts a new block without it.
    selection.toggleAxisMode();
    EXPECT_EQ(after(eAxis::x, -1, true), std::pair(0, -1));
    EXPECT_EQ(after(eAxis::x, -1), std::pair(-1, -1));
    EXPECT_EQ(after(eAxis::y, +1, true), std::pair(-1, 0));
    EXPECT_EQ(selection.block().size(eAxis::y), 1);

    selection.follow(3.5F, 15.5F);
    EXPECT_EQ(selection.block(), (eCellBlock{{2, 14}, {3, 15}}));
    EXPECT_EQ(after(eAxis::y, +1), std::pair(3, 15));
}

TEST_F(TableEditor, AMovedBinKeepsTheShapeOfTheTable)
{
    fillTable(ve, {1000, 2000, 3000}, {}, {10, 20, 200});
    editor.selection().moveTo({1, headerIndex});
    editor.commitText("1500+");
    // For a bin the operator is ignored: adding would have made 3500. The cell is resampled at its
    // new place, halfway between 10 and 20.
    EXPECT_THAT(binsOf(config, eAxis::x), ElementsAre(1000, 1500, 3000));
    EXPECT_THAT(cellsOf(config), ElementsAre(10, 15, 200));
}

TEST_F(TableEditor, LinesAreInsertedAndDeletedWithTheLaterTablesIntact)
{
    editor.selection().moveTo({15, 0});
    editor.insertLine(eAxis::x, eSide::after);
    editor.insertLine(eAxis::y, eSide::before);
    EXPECT_EQ(lastStep(), "Insert Row Bellow in table engine/volumetricEff/base");
    // The cursor goes along to each new line, which is why the two deletions below remove just the
    // inserted ones.
    EXPECT_EQ(editor.selection().cursor(), (eCellPosition{16, 0}));
    EXPECT_EQ(std::pair(config.getXBin(16), config.getYBin(0)), std::pair(8000.0F, 10.0F));
    EXPECT_TRUE(deviceHoldsImage());

    editor.swapAxes();
    EXPECT_EQ(config.getYBin(16), 8000);
    editor.swapAxes();
    editor.deleteLine(eAxis::x);
    editor.deleteLine(eAxis::y);
    EXPECT_EQ(editor.selection().cursor(), (eCellPosition{15, 0}));
    // Two swaps and the deletions must give back the original bytes, including those of the tables
    // that had to shift.
    EXPECT_TRUE(theMemoryMap->isSameAsReference());

    // Bins this close leave no place between them, a single row has no Y axis to extend, and two
    // columns are the fewest allowed.
    fillTable(ve, {1000, 1001}, {}, {1});
    editor.selection().moveTo({0, 0});
    EXPECT_FALSE(editor.canInsertLine(eAxis::x, eSide::after) || editor.canInsertLine(eAxis::y, eSide::after) ||
                 editor.canDeleteLine(eAxis::x));
}

TEST_F(TableEditor, WithoutRoomAnInsertIsRefusedAndLeavesNoStep)
{
    // One bin and 16 cells, two bytes each: 34 bytes. Free space is cut to exactly that, so the
    // first insert fits and the second does not.
    constexpr int columnBytes = 2 + 16 * 2;
    theMemoryMap->initialTablesSize -= getFreeTableSpace() - columnBytes;
    editor.insertLine(eAxis::x, eSide::after);
    EXPECT_THAT(prompter.messages, IsEmpty());

    editor.insertLine(eAxis::x, eSide::after);
    EXPECT_THAT(prompter.messages, ElementsAre("Not enough free table memory for Insert Column."));
    EXPECT_EQ(std::pair(ve.width(), theUndoHistory->count()), std::pair(17, 1));
}

TEST_F(TableEditor, GeneratedBinsResampleTheCells)
{
    ve.xAxis().setChannel(theLogMap->findChannel("sensors/tps1"));
    fillTable(ve, {0, 100}, {50, 100}, {0, 100, 100, 200});
    eBinsRecipe recipe = eBinsRecipe::of(ve.xAxis());
    recipe.count = 5;
    recipe.spacing = eBinSpacing::exponential1;
    editor.generateBins(eAxis::x, recipe);
    EXPECT_THAT(binsOf(config, eAxis::x), ElementsAre(0, 14.4F, 37.9F, 66.8F, 100));
    // The cells rose linearly from 0 to 100 over the same range as the bins, so the resampled
    // first row equals the bins, and the second lies 100 higher.
    EXPECT_THAT(cellsOf(config), ElementsAre(0, 14.4F, 37.9F, 66.8F, 100, 100, 114.4F, 137.9F, 166.8F, 200));

    // An empty recipe removes the axis: its height becomes 0 and the first row of cells remains.
    editor.generateBins(eAxis::y, {});
    EXPECT_EQ(ve.height(), 0);
    EXPECT_THAT(cellsOf(config), ElementsAre(0, 14.4F, 37.9F, 66.8F, 100));

    // Bins that are equal as raw values, and bins beyond 16 bits.
    for (const double max : {0.2, 7000.0})
    {
        recipe.max = max;
        editor.generateBins(eAxis::x, recipe);
        EXPECT_THAT(prompter.takeMessages(), ElementsAre("Invalid parameters entered! No bins were generated.\n"));
    }
    EXPECT_EQ(theUndoHistory->count(), 2);
    // Both ends count: 0.8 / 0.05 is 16 steps and so 17 values. In floating point 0.6 / 0.1 falls
    // just short of 6, so cutting off the fraction would lose a value.
    EXPECT_EQ(std::pair(countSteps(0, 0.8, 0.05), countSteps(0, 0.6, 0.1)), std::pair(17, 7));
}

TEST_F(TableEditor, CopiedCellsPasteIntoAnotherTableAsTheSameValues)
{
    eTableConfig whole;
    // Whole numbers here against one decimal in ve: a paste that copied raw values would come out
    // ten times too small.
    whole.setTable(&*std::ranges::find_if(theMemoryMap->tables,
                                          [](const eMapTable& table) {
                                              return table.divider == 1 && table.height() > 1 && table.max > 9;
                                          }),
                   -1);
    fillTable(whole.table(), {1, 2}, {1, 2}, {1, 2, 3, 4});
    const eCellBlock all{{0, 0}, {1, 1}};
    // Text runs from the top row down, as on the screen, so row 1 comes first.
    EXPECT_EQ(formatCellsAsText(whole, all), "3\t4\t\r\n1\t2\t\r\n");

    fillTable(ve, evenBins(3), evenBins(2), {9});
    editor.selection().moveTo({1, 1});
    editor.pasteCells(*ePasteBlock::decode(ePasteBlock{whole, all}.encode()));
    // The cursor takes the block's top left cell, and the rest goes right and down. From (2, 0)
    // just the 3 fits, and what reaches beyond the table is dropped.
    EXPECT_THAT(cellsOf(config), ElementsAre(9, 1, 2, 9, 3, 4));
    editor.selection().moveTo({2, 0});
    editor.pasteCells({whole, all});
    EXPECT_THAT(cellsOf(config), ElementsAre(9, 1, 3, 9, 3, 4));

    eMapTable& lambda = tableAt("fuel/lambdaTarget/base1");
    config.setTable(&lambda, -1);
    fillTable(lambda, evenBins(32), {}, {0.995F, 1});
    // 32 columns are accepted, while the next test has a count of 33 refused. Raw values are
    // compared because 0.995 must survive the round trip without a rounding step.
    const ePasteBlock fullRow = *ePasteBlock::decode(ePasteBlock{config, {{0, 0}, {31, 0}}}.encode());
    editor.selection().moveTo({1, 0});
    editor.pasteCells(fullRow);
    EXPECT_EQ(lambda.getRawCell(1, 0), lambda.getRawCell(0, 0));
}

TEST_F(TableEditor, AForeignClipboardBlockIsRefused)
{
    const eBytes good = ePasteBlock{config, {{0, 0}, {1, 1}}}.encode();
    EXPECT_EQ(eBytes(good.begin(), good.begin() + 12), hexBytes("66 88 12 FF 02 00 00 00 02 00 00 00"));
    // In turn: a wrong first byte, a count of 33, a count of 0, and a count whose top bit is set,
    // which is negative when read as signed.
    for (const auto& [offset, value] : {std::pair{0, 0}, {4, 33}, {4, 0}, {11, 0x80}})
    {
        eBytes bad = good;
        bad[offset] = static_cast<uint8_t>(value);
        EXPECT_FALSE(ePasteBlock::decode(bad)) << offset;
    }
    EXPECT_FALSE(ePasteBlock::decode(eByteSpan{good}.first(good.size() - 1)));
}

TEST_F(TableEditor, AReadOnlyOrDamagedTableIsNotEdited)
{
    const auto tryEverything = [&] {
        editor.selection().selectAll();
        editor.commitText("1");
        editor.stepSelection(1);
        editor.equalizeSelection();
        editor.interpolateDiagonally();
        editor.copyValueTo(eAxis::x, +1);
        editor.insertLine(eAxis::x, eSide::after);
        editor.deleteLine(eAxis::y);
        editor.swapAxes();
        editor.setBin(eAxis::x, 1);
        editor.generateBins(eAxis::y, {});
        EXPECT_FALSE(theUndoHistory->canUndo());
    };
    // Spoils a byte of the table's header in the image alone. It is put back to 16 before the
    // comparison with the reference and TearDown().
    ve.block()[1] = 255;
    tryEverything();
    ve.block()[1] = 16;
    editor.readOnly = true;
    tryEverything();
    EXPECT_TRUE(theMemoryMap->isSameAsReference());
}

TEST_F(TableEditor, ASensorsTableKnowsItsSensor)
{
    EXPECT_FALSE(config.hasSensorWizard());
    eMapTable& calibration = tableAt("sensors/clt/calibration");
    config.setTable(&calibration, theMemoryMap->indexOfTable(calibration));
    ASSERT_TRUE(config.hasSensorWizard());
    EXPECT_EQ(config.getSensorWizard()->kind, eSensorWizardKind::Temperature);
    // The wizard's location is the offset of the sensor's settings, not that of the calibration
    // table.
    EXPECT_EQ(config.getSensorWizard()->location, variableAt("sensors/clt").offset);
}
