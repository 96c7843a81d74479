/*
 * Keeps the operations of a block together with the list rows made from them. An edit finds its
 * operation through the index in the selected row, changes the operations, and has refresh() build
 * all the rows anew, so row numbers from before an edit no longer hold. A group begins at the
 * first operation and wherever groupStart is set; nothing else records the groups, so each edit
 * has to leave that flag on the right operations.
 */
#include "Model/Elements/OperationList.h"

#include "Model/Elements/BlockHandler.h"
#include "Model/Elements/FormulaText.h"

#include <algorithm>

eOperationList::eOperationList(int type, eProgramOperations operations)
    : m_isNumber{type == blockType::number}, m_operations{std::move(operations)}
{
    // Needed even without operations: at() takes noRow as row 0, which must exist.
    refresh(0);
}

int eOperationList::refresh(size_t selectedOperation, int rowOffset)
{
    const wxString indent = "    ";
    const auto separator = [&](const eProgramOperation& operation) {
        return m_isNumber ? indent + numberOperationJoiner(operation).Trim(false) : indent + "and ";
    };

    int selected = 1;
    // A logical block with a group of two and a group of one gives nine rows: "value =", two
    // operations, "...", "or", one operation, "...", "or", "...". The last two carry the index 3,
    // one past the last operation.
    m_rows = {{"value =", eRowKind::group, 0}};
    for (size_t index = 0; index < m_operations.size(); ++index)
    {
        const eProgramOperation& operation = m_operations[index];
        if (index == selectedOperation)
            selected = static_cast<int>(m_rows.size()) + rowOffset;
        const bool isHead = index == 0 || operation.groupStart;
        m_rows.push_back({(isHead ? indent + numberOperationPrefix(operation) : separator(operation)) +
                              (m_isNumber ? numberOperationText : logicalOperationText)(operation),
                          eRowKind::operation, index});

        if (index + 1 == m_operations.size() || m_operations[index + 1].groupStart)
        {
            m_rows.push_back({separator({}) + "...", eRowKind::insertion, index});
            m_rows.push_back({m_isNumber ? "+" : "or", eRowKind::group, index + 1});
        }
    }
    m_rows.push_back({indent + "...", eRowKind::insertion, m_operations.size()});
    return m_operations.empty() ? noRow : selected;
}

bool eOperationList::canMoveUp(int row) const
{
    return isOperation(row) && at(row).index > 0;
}

bool eOperationList::canMoveDown(int row) const
{
    // The last operation can still go down unless it heads its group, because moveDown() then
    // splits it off into a group of its own.
    return isOperation(row) && (at(row).index + 1 < m_operations.size() || !operationAt(row).groupStart);
}

int eOperationList::add(int row, eProgramOperation operation)
{
    const size_t index = at(row).index;
    const bool behind = at(row).kind == eRowKind::insertion;
    // The two closing rows have this index, and adding there opens a new group.
    if (index == m_operations.size())
    {
        operation.groupStart = true;
        m_operations.push_back(operation);
    }
    else
    {
        // An operation added at a group row goes before the head, takes over its flag and becomes
        // the new head. One added behind another leaves the groups as they are.
        operation.groupStart = !behind && std::exchange(m_operations[index].groupStart, false);
        m_operations.insert(m_operations.begin() + index + behind, operation);
    }
    return refresh(index, behind);
}

int eOperationList::replace(int row, const eProgramOperation& operation)
{
    const size_t index = at(row).index;
    // groupStart is replaced too, so the caller must pass it on, as storeOperation() does.
    m_operations.at(index) = operation;
    return refresh(index);
}

int eOperationList::remove(int row)
{
    if (!isOperation(row))
        return row;
    const size_t index = at(row).index;
    // When the head of a group goes, the next operation inherits its flag. If that one is a head
    // already, the removed operation was alone and its group vanishes.
    if (index + 1 < m_operations.size())
        m_operations[index + 1].groupStart |= m_operations[index].groupStart;
    m_operations.erase(m_operations.begin() + index);
    return refresh(index == 0 ? 0 : index - 1);
}

int eOperationList::removeAll()
{
    m_operations.clear();
    return refresh(0);
}

// The groups stay where they are.
void eOperationList::swapWithNext(size_t index)
{
    // This swap takes the flags along, so the next one returns them to their places.
    std::swap(m_operations[index], m_operations[index + 1]);
    std::swap(m_operations[index].groupStart, m_operations[index + 1].groupStart);
}

int eOperationList::moveUp(int row)
{
    if (!canMoveUp(row))
        return row;
    const size_t index = at(row).index;
    if (!m_operations[index].groupStart)
    {
        swapWithNext(index - 1);
        return refresh(index - 1);
    }
    // The head of a group joins the group above.
    m_operations[index].groupStart = false;
    // The next operation has to become the head, or the rest of the group would move up as well.
    // The operation keeps its index; only the border of the group moves.
    if (index + 1 < m_operations.size())
        m_operations[index + 1].groupStart = true;
    return refresh(index);
}

int eOperationList::moveDown(int row)
{
    if (!canMoveDown(row))
        return row;
    const size_t index = at(row).index;
    const bool isLast = index + 1 == m_operations.size();
    if (!isLast && !m_operations[index + 1].groupStart)
    {
        swapWithNext(index);
        return refresh(index + 1);
    }
    // The end of a group becomes the head of the next.
    m_operations[index].groupStart = true;
    // The former head now follows the moved operation and must lose its flag, or the moved one
    // would stand in a group alone.
    if (!isLast)
        m_operations[index + 1].groupStart = false;
    return refresh(index);
}
