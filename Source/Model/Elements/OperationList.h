#pragma once

#include "Model/Elements/ProgramOperation.h"

#include <wx/string.h>

// The operations of a number or logical function as the rows of the editor's list, and the edits made on those rows.
// Each edit answers with the row to select afterwards.
class eOperationList
{
public:
    static constexpr int noRow = -1;

    enum class eRowKind
    {
        group,     // "value =", "or", "+": adds at the head of the group below.
        insertion, // "...": adds behind the operation above.
        operation,
    };

    struct eRow
    {
        wxString text;
        eRowKind kind;
        size_t index; // Of the operation.
    };

    // `type` is blockType::number or blockType::logical.
    eOperationList(int type, eProgramOperations operations);

    const eProgramOperations& operations() const { return m_operations; }
    const std::vector<eRow>& rows() const { return m_rows; }

    // No row counts as the first.
    bool isOperation(int row) const { return at(row).kind == eRowKind::operation; }
    const eProgramOperation& operationAt(int row) const { return m_operations.at(at(row).index); }
    bool canMoveUp(int row) const;
    bool canMoveDown(int row) const;

    int add(int row, eProgramOperation operation);
    int replace(int row, const eProgramOperation& operation);
    int remove(int row);
    int removeAll();
    int moveUp(int row);
    int moveDown(int row);

private:
    const eRow& at(int row) const { return m_rows.at(row == noRow ? 0 : row); }
    void swapWithNext(size_t index);
    int refresh(size_t selectedOperation, int rowOffset = 0);

    bool m_isNumber;
    eProgramOperations m_operations;
    std::vector<eRow> m_rows;
};
