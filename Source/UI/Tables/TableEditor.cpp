/*
 * Carries out the edits of one table, from typed values to inserted columns. Operations on cells
 * check that they apply, then go through rewriteCells(), which works out the new values, pushes an
 * undo step, stores them and sends only the bytes that span the block. Operations that change the
 * shape check the room first, push their step, change the table and end in
 * finishStructuralChange(), which sends the whole table and tells the listeners. Changing a single
 * bin lies between the two: it keeps the shape, but resamples the cells and sends the whole table.
 * With deviceBacked off, the table still changes, but nothing is recorded, sent or announced.
 */
#include "UI/Tables/TableEditor.h"

#include "Common/Numbers.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Model/ModelEvents.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Tables/TableMemory.h"
#include "Model/Undo/UndoHistory.h"
#include "UI/Tables/BinsRecipe.h"
#include "UI/Tables/PasteBlock.h"
#include "UI/Tables/TableResampler.h"

namespace
{
// Deleting stops at this many lines, and swapping the axes needs at least this many on both.
constexpr int minLines = 2;

// What differs between the columns and the rows.
struct eLineOperations
{
    bool (*insert)(eMapTable&, int);
    bool (*remove)(eMapTable&, int);
    // Shown by the check for free memory. The three step names below end in a space because
    // pushUndoStep() appends the table's id to them.
    const char* insertName;
    const char* insertBeforeStep;
    const char* insertAfterStep;
    const char* deleteStep;
};

constexpr eLineOperations columnOperations{insertTableColumn,
                                           deleteTableColumn,
                                           "Insert Column",
                                           "Insert Column Before in table ",
                                           "Insert Column After in table ",
                                           "Delete Column in table "};
constexpr eLineOperations rowOperations{
    insertTableRow,        deleteTableRow, "Insert Row", "Insert Row Bellow in table ", "Insert Row Above in table ",
    "Delete Row in table "};

const eLineOperations& operationsOf(eAxis axis)
{
    return axis == eAxis::x ? columnOperations : rowOperations;
}

// Dividing by zero leaves the cell as it was. The default case is a plain set.
float combine(float cell, float value, eValueOperator operation)
{
    switch (operation)
    {
    case eValueOperator::multiply: return cell * value;
    case eValueOperator::subtract: return cell - value;
    case eValueOperator::add: return cell + value;
    case eValueOperator::divide: return value == 0 ? cell : cell / value;
    default: return value;
    }
}

// Whether a new bin has a raw value to itself at this index.
bool hasRoomForBin(const eMapTableAxis& axis, int index)
{
    // At either end the new bin needs a raw value between the axis limit and the outermost bin.
    // Between two bins it needs a gap: raw 10 and 12 leave 11 free, while 10 and 11 leave nothing.
    const eBinRange limits = rawBinLimits(axis.channelId());
    if (index == 0)
        return limits.low < axis.getRawBin(0);
    if (index == axis.bins())
        return axis.getRawBin(index - 1) < limits.high;
    return axis.getRawBin(index) - axis.getRawBin(index - 1) > 1;
}
} // namespace

// Only the last character counts as an operator, so "-5" sets minus five while "5-" subtracts
// five. For "10+" the sign is found at position 2, and 2 + 1 is eValueOperator::add, so the search
// string and the enumeration must keep the same order.
std::optional<eTypedValue> eTypedValue::parse(const wxString& text)
{
    // In the order of eValueOperator.
    const size_t sign = text.empty() ? wxString::npos : wxString{"*-+/"}.find(text.Last());
    const bool hasOperator = sign != wxString::npos;
    double number = 0;
    if (!tryParseDouble(text.Left(text.length() - hasOperator), number))
        return std::nullopt;

    // Clamped before the cast, since a double beyond the range of float has no defined conversion.
    constexpr double largest = std::numeric_limits<float>::max();
    return eTypedValue{static_cast<float>(std::clamp(number, -largest, largest)),
                       hasOperator ? static_cast<eValueOperator>(sign + 1) : eValueOperator::set};
}

void eTableEditor::setConfig(eTableConfig* config)
{
    m_config = config;
    if (config)
        config->updateValueRange();
}

eTableSelection& eTableEditor::selection()
{
    if (m_config)
        m_selection.fitTo(m_config->getColumns(), m_config->getRows());
    return m_selection;
}

// hasCells() comes first, as it also rules out a null table. A cursor on a header fails here,
// which is why setBin() and pasteCells() make their own checks.
bool eTableEditor::canEditCells()
{
    return hasCells() && !readOnly && selection().cursor().isCell();
}

// Callers push the step before they touch the table, and new operations should keep to that order.
void eTableEditor::pushUndoStep(const wxString& operation) const
{
    if (deviceBacked)
        theUndoHistory->push(operation + m_config->table().id);
}

// From the first cell of the lowest row to the last of the highest, in whole bytes.
void eTableEditor::sendChangedCells(const eCellBlock& block) const
{
    // The range is refreshed even for a table that is not sent, because the display depends on it
    // too.
    m_config->updateValueRange();
    if (!deviceBacked)
        return;

    const eMapTable& table = m_config->table();
    const int cellBits = eMapTable::cellBits(table.storage);
    // Each row starts on a whole byte. With five 12-bit cells, a row takes (60 + 7) / 8 = 8 bytes.
    // For columns 1 to 3 of rows 2 and 3, the start is 2 * 8 + 12 / 8 = 17 and the end is 3 * 8 +
    // (48 + 7) / 8 = 30, so 13 bytes go out. The start rounds down and the end rounds up, so a
    // cell that shares a byte with its neighbour is sent whole, and cells between the block's rows
    // go along.
    const int rowBytes = (table.width() * cellBits + 7) / 8;
    const int start = block.first.row * rowBytes + block.first.column * cellBits / 8;
    const int end = block.last.row * rowBytes + ((block.last.column + 1) * cellBits + 7) / 8;
    theCommManager->writeTables(table.cellAreaOffset() + start, end - start);
}

void eTableEditor::sendWholeTable() const
{
    m_config->updateValueRange();
    if (deviceBacked)
        theCommManager->writeWholeTable(m_config->table());
}

void eTableEditor::rewriteCells(const wxString& stepName, const eCellBlock& block,
                                const std::function<float(eCellPosition)>& newValue)
{
    // All new values are worked out before the first is stored. Otherwise smoothing would read
    // neighbours that it had already changed, and interpolation could lose its end values. The
    // second pass hands the values out in the order of the first, so both must walk the same
    // block.
    std::vector<float> values;
    block.forEach([&](eCellPosition position) { values.push_back(newValue(position)); });

    pushUndoStep(stepName);
    auto value = values.begin();
    block.forEach([&](eCellPosition position) { m_config->setCell(position.column, position.row, *value++); });
    sendChangedCells(block);
}

void eTableEditor::setValues(float value, eValueOperator operation)
{
    if (canEditCells())
        rewriteCells("Set value(s) in table ", selection().cells(),
                     [&](eCellPosition position) { return combine(cell(position), value, operation); });
}

void eTableEditor::stepSelection(int rawSteps)
{
    if (!canEditCells())
        return;
    // A raw step is the smallest change the cell can store: with a cell unit of 0.5, three steps
    // add 1.5.
    const float change = static_cast<float>(rawSteps) * m_config->getCellUnit();
    rewriteCells("Modify table ", selection().cells(), [&](eCellPosition position) { return cell(position) + change; });
}

void eTableEditor::setDefaultValues()
{
    if (!canEditCells())
        return;
    const float value = static_cast<float>(m_config->table().defaultRaw) * m_config->getCellUnit();
    rewriteCells("Set default value in table ", selection().cells(), [&](eCellPosition) { return value; });
}

void eTableEditor::equalizeSelection()
{
    if (!canEditCells())
        return;

    // Neighbours are taken from the whole table, not just the selection, so a smoothed block
    // blends into its surroundings. A cell moves halfway to the mean of its up to eight
    // neighbours: 10 among cells that average 20 becomes 15. A corner has three neighbours, and a
    // table of one cell keeps its value.
    const eCellBlock table = selection().allCells();
    const auto smoothed = [&](eCellPosition centre) {
        float sum = 0;
        int neighbours = 0;
        eCellBlock{{centre.column - 1, centre.row - 1}, {centre.column + 1, centre.row + 1}}.forEach(
            [&](eCellPosition position) {
                if (position == centre || !table.contains(position))
                    return;
                sum += cell(position);
                ++neighbours;
            });
        return neighbours == 0 ? cell(centre) : (sum / static_cast<float>(neighbours) + cell(centre)) / 2;
    };
    rewriteCells("Equalize ", selection().cells(), smoothed);
}

bool eTableEditor::canInterpolate(eAxis axis)
{
    // With two lines or fewer there is nothing between the ends to fill in.
    return canEditCells() && selection().cells().size(axis) > 2;
}

// By the bins' values, not by their number. Over equal bins it is not finite, and such a cell is left alone.
float eTableEditor::fractionBetweenEnds(eAxis axis, int index, const eCellBlock& block) const
{
    // Bins of 1000, 2000 and 5000 put the middle one at (2000 - 1000) / 4000 = 0.25, so between
    // end cells of 10 and 50 it gets 20, not 30.
    const float first = m_config->getBin(axis, block.first.along(axis));
    const float span = m_config->getBin(axis, block.last.along(axis)) - first;
    return span == 0 ? std::numeric_limits<float>::quiet_NaN() : (m_config->getBin(axis, index) - first) / span;
}

void eTableEditor::interpolate(eAxis axis)
{
    if (!canInterpolate(axis))
        return;

    // Each line along the axis is interpolated on its own, between its cells at the two edges of
    // the block.
    const eCellBlock block = selection().cells();
    const auto between = [&](eCellPosition position) {
        eCellPosition low = position;
        eCellPosition high = position;
        low.along(axis) = block.first.along(axis);
        high.along(axis) = block.last.along(axis);
        return cell(low) + (cell(high) - cell(low)) * fractionBetweenEnds(axis, position.along(axis), block);
    };
    rewriteCells("Interpolate table ", block, between);
}

void eTableEditor::interpolateDiagonally()
{
    if (!canInterpolate(eAxis::x) || !canInterpolate(eAxis::y))
        return;

    // Only the four corners count, and the cells on the edges are replaced too. With 0 and 10 in
    // the lowest row, 20 and 30 in the highest, and both fractions at 0.5, the rows give 5 and 25,
    // and the cell becomes 15.
    const eCellBlock block = selection().cells();
    const auto bilinear = [&](eCellPosition position) {
        const float tx = fractionBetweenEnds(eAxis::x, position.column, block);
        const float ty = fractionBetweenEnds(eAxis::y, position.row, block);
        const auto inRow = [&](int row) {
            return (1 - tx) * cell({block.first.column, row}) + tx * cell({block.last.column, row});
        };
        return (1 - ty) * inRow(block.first.row) + ty * inRow(block.last.row);
    };
    rewriteCells("Interpolate table ", block, bilinear);
}

// The direction is added to the index, so -1 goes left or down. The table is tested before
// allCells() is asked, and the cursor moves only after the copy, so repeated calls carry the value
// along.
bool eTableEditor::copyValueTo(eAxis axis, int direction)
{
    const eCellPosition source = selection().cursor();
    eCellPosition target = source;
    target.along(axis) += direction;
    if (!canEditCells() || !selection().allCells().contains(target))
        return false;

    rewriteCells("Copy value in table ", {target, target}, [&](eCellPosition) { return cell(source); });
    selection().moveTo(target);
    return true;
}

void eTableEditor::pasteCells(const ePasteBlock& block)
{
    if (!hasCells() || readOnly || block.empty())
        return;

    // A narrow selection pastes at the cursor, and a wider one at its top left corner.
    const eCellBlock selected = selection().cells();
    // A cursor on a header has a negative index, which is raised to the first line. Rows are
    // numbered upwards but a pasted block is read downwards, so its row 0 lands in the top row:
    // three rows and two columns pasted at column 4, row 5 cover columns 4 to 5 and rows 3 to 5.
    const eCellPosition cursor = selection().cursor();
    const int left = selected.size(eAxis::x) <= 2 ? std::max(cursor.column, 0) : selected.first.column;
    const int top = selected.size(eAxis::y) <= 2 ? std::max(cursor.row, 0) : selected.last.row;
    selection().select({{left, top - block.rows() + 1}, {left + block.columns() - 1, top}});
    rewriteCells("Paste cells ", selection().cells(),
                 [&](eCellPosition position) { return block.value(position.column - left, top - position.row); });
}

void eTableEditor::commitText(const wxString& text)
{
    const std::optional<eTypedValue> typed = eTypedValue::parse(text);
    if (!typed)
        return;

    // A negative row means the cursor is on the header of the columns, so the number goes to an X
    // bin. An operator typed after a bin's number is ignored.
    if (const eCellPosition cursor = selection().cursor(); cursor.isCell())
        setValues(typed->value, typed->operation);
    else
        setBin(cursor.row < 0 ? eAxis::x : eAxis::y, typed->value);
}

void eTableEditor::setBin(eAxis axis, float value)
{
    const int index = selection().cursor().along(axis);
    if (!hasCells() || !canReshape() || index < 0)
        return;

    pushUndoStep("Modify table's breakpoint ");
    // The resampler has to capture the table while it still has its old bins; only then can the
    // cells be worked out anew for the changed axis.
    eTableResampler resampler;
    resampler.capture(*m_config);
    m_config->setBin(axis, index, value);
    resampler.resampleToBins(*m_config);
    sendWholeTable();
}

void eTableEditor::generateBins(eAxis axis, const eBinsRecipe& recipe)
{
    eTableContent content;
    if (!canReshape() || !content.loadFromTable(m_config->table()))
        return;

    const eTableContentAxis bins = recipe.generate();
    if (!bins.isStorable() || recipe.count > maxLines(axis))
    {
        showMessageBox("Invalid parameters entered! No bins were generated.\n", wxOK | wxICON_ERROR, "Error");
        return;
    }
    // The other axis keeps its size. A recipe without bins still leaves one line of cells.
    eCellPosition size{content.columns(), content.rows()};
    size.along(axis) = std::max(recipe.count, 1);
    if (!checkRoomFor(size.column, size.row, "Bins wizard"))
        return;

    pushUndoStep("Modify table's breakpoint by wizard in table ");
    eTableResampler resampler;
    resampler.capture(*m_config);
    // The content is resized first and then given its new bins, so that the cells and the axis
    // agree in number when they are stored. Resampling follows only if storing worked.
    content.resize(size.column, size.row);
    content.axis(axis) = bins;
    if (content.storeToTable(m_config->table()))
        resampler.resampleToBins(*m_config);
    finishStructuralChange();
}

bool eTableEditor::checkRoomFor(int columns, int rows, const wxString& displayName) const
{
    const eMapTable& table = m_config->table();
    // A single row is passed as none, because such a table is a curve without a Y axis.
    return checkFreeTableMemory(table, columns, rows > 1 ? rows : 0, table.getUserName(), displayName);
}

bool eTableEditor::canInsertLine(eAxis axis, eSide side)
{
    const int index = selection().cursor().along(axis);
    if (!hasCells() || !canReshape() || index < 0)
        return false;

    // An axis without bins, such as the Y axis of a curve, cannot grow here. Inserting after the
    // cursor asks for room at the next index.
    const eMapTableAxis bins = m_config->table().axis(axis);
    return bins.bins() > 0 && bins.bins() < maxLines(axis) && hasRoomForBin(bins, index + (side == eSide::after));
}

void eTableEditor::insertLine(eAxis axis, eSide side)
{
    if (!canInsertLine(axis, side))
        return;

    const eLineOperations& operations = operationsOf(axis);
    eCellPosition size{m_config->getColumns(), m_config->getRows()};
    ++size.along(axis);
    if (!checkRoomFor(size.column, size.row, operations.insertName))
        return;

    pushUndoStep(side == eSide::before ? operations.insertBeforeStep : operations.insertAfterStep);
    // With the cursor on column 4, "before" inserts at 4 and "after" at 5. The cursor goes to the
    // new line, but only if it was inserted.
    eCellPosition cursor = selection().cursor();
    cursor.along(axis) += side == eSide::after;
    if (operations.insert(m_config->table(), cursor.along(axis)))
        selection().moveTo(cursor);
    finishStructuralChange();
}

bool eTableEditor::canDeleteLine(eAxis axis)
{
    return hasCells() && canReshape() && m_config->getCount(axis) > minLines && selection().cursor().along(axis) >= 0;
}

void eTableEditor::deleteLine(eAxis axis)
{
    if (!canDeleteLine(axis))
        return;

    pushUndoStep(operationsOf(axis).deleteStep);
    operationsOf(axis).remove(m_config->table(), selection().cursor().along(axis));
    finishStructuralChange();
}

void eTableEditor::swapAxes()
{
    // Rows of 12-bit cells are padded, so the swapped table can be the larger one.
    eTableContent content;
    // canReshape() must come first, as it rules out a null table. As an example of the padding,
    // 12-bit cells in 4 columns and 3 rows take 3 * 6 = 18 bytes, but 3 columns and 4 rows take 4
    // * 5 = 20.
    if (!canReshape() || !content.loadFromTable(m_config->table()) ||
        std::min(content.columns(), content.rows()) < minLines ||
        !checkRoomFor(content.rows(), content.columns(), "Swap axes"))
        return;

    pushUndoStep("Swap axes ");
    selection().swapAxes();
    content.swapAxes();
    content.storeToTable(m_config->table());
    finishStructuralChange();
}

void eTableEditor::finishStructuralChange(bool sendTable)
{
    // The value range is refreshed on both paths, as sendWholeTable() does it itself. The
    // selection collapses before the signals go out, so listeners do not meet one made for the old
    // shape.
    if (sendTable)
        sendWholeTable();
    else
        m_config->updateValueRange();
    selection().collapse();
    resized.emit();
    if (deviceBacked)
        theModelEvents->dataChanged.emit();
}
