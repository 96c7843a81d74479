// Edits one table, without a window: the pane, the creation dialog and the settings grid's inline table all work
// through it. Each operation records an undo step, changes the table and sends what changed. One that does not apply
// (the cursor is on a header, there is no room for a bin, the table is read-only) does nothing and says nothing.
#pragma once

#include "Common/Signal.h"
#include "Model/Tables/TableConfig.h"
#include "UI/Tables/TableSelection.h"

#include <functional>

class ePasteBlock;
struct eBinsRecipe;

enum class eValueOperator
{
    set,
    multiply,
    subtract,
    add,
    divide
};

// What the user types into a cell: a number, which an operator may follow ("10+").
struct eTypedValue
{
    static std::optional<eTypedValue> parse(const wxString& text);

    float value;
    eValueOperator operation;
};

// Lower or higher on the axis: left or right of a column, below or above a row.
enum class eSide
{
    before,
    after
};

class eTableEditor
{
public:
    // Not owned; null for none.
    void setConfig(eTableConfig* config);
    eTableConfig& config() const { return *m_config; }
    // False without a table, and for one that is empty or damaged.
    bool hasCells() const { return m_config && m_config->getColumns() > 0; }

    // Fitted to the table first, which an undo or another view may have reshaped.
    eTableSelection& selection();

    // The cell operations act on the selection.
    void setValues(float value, eValueOperator operation);
    void stepSelection(int rawSteps);
    void equalizeSelection();
    void setDefaultValues();
    bool canInterpolate(eAxis axis);
    void interpolate(eAxis axis);
    void interpolateDiagonally();
    // Copies the cursor's cell to its neighbour, and moves there. False when there is none.
    bool copyValueTo(eAxis axis, int direction);
    void pasteCells(const ePasteBlock& block);

    // Applies typed text to the selected cells, or to the bin under the cursor.
    void commitText(const wxString& text);
    // The cells are resampled onto the changed bins.
    void setBin(eAxis axis, float value);
    void generateBins(eAxis axis, const eBinsRecipe& recipe);

    // A line is a column of the X axis or a row of the Y axis; these act at the cursor.
    bool canInsertLine(eAxis axis, eSide side);
    void insertLine(eAxis axis, eSide side);
    bool canDeleteLine(eAxis axis);
    void deleteLine(eAxis axis);
    void swapAxes();

    bool canReshape() const { return m_config && !readOnly && m_config->isResizable(); }
    int maxLines(eAxis axis) const { return axis == eAxis::x ? maxColumns : maxRows; }
    // After the table was rewritten by other means, such as a sensor wizard, which may have sent it already.
    void finishStructuralChange(bool sendTable = true);

    bool deviceBacked = true; // Otherwise no undo steps are recorded and nothing is sent or announced.
    bool readOnly = false;
    int maxColumns = maxTableBins;
    int maxRows = maxTableBins;

    // Columns, rows or axes changed.
    eSignal<> resized;

private:
    bool canEditCells();
    float cell(eCellPosition position) const { return m_config->getCell(position.column, position.row); }
    float fractionBetweenEnds(eAxis axis, int index, const eCellBlock& block) const;
    // Gives each cell of the block a value that is worked out from the table as it was.
    void rewriteCells(const wxString& stepName, const eCellBlock& block,
                      const std::function<float(eCellPosition)>& newValue);
    void pushUndoStep(const wxString& operation) const;
    void sendChangedCells(const eCellBlock& block) const;
    void sendWholeTable() const;
    bool checkRoomFor(int columns, int rows, const wxString& displayName) const;

    eTableConfig* m_config = nullptr;
    eTableSelection m_selection;
};
