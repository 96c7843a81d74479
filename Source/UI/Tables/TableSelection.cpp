/*
 * Keeps a grid's cursor, anchor and selected block consistent while keys, the mouse or the live
 * point move them. Most moves end in extendTo(), which spans the block from the anchor to the
 * cursor; moveTo() sets the anchor first, so the block collapses. Positions are clamped to m_size,
 * which starts as one cell, so fitTo() must be given the table's size first.
 */
#include "UI/Tables/TableSelection.h"

#include <cmath>

namespace
{
// The part of a cell at each side in which the live point counts as being on the edge.
constexpr float edgeZone = 0.15F;
constexpr float centre = 0.5F;
} // namespace

eCellPosition eTableSelection::clamped(eCellPosition position, int lowest) const
{
    // A table of one row has no header column.
    return {std::clamp(position.column, m_size.row > 1 ? lowest : 0, m_size.column - 1),
            std::clamp(position.row, lowest, m_size.row - 1)};
}

void eTableSelection::fitTo(int columns, int rows)
{
    m_size = {std::max(columns, 1), std::max(rows, 1)};
    m_cursor = clamped(m_cursor, headerIndex);
    m_anchor = clamped(m_anchor, headerIndex);
    m_block = {clamped(m_block.first, headerIndex), clamped(m_block.last, headerIndex)};
}

eCellBlock eTableSelection::cells() const
{
    return {clamped(m_block.first, 0), clamped(m_block.last, 0)};
}

void eTableSelection::moveTo(eCellPosition position)
{
    m_anchor = clamped(position, headerIndex);
    extendTo(position);
}

void eTableSelection::extendTo(eCellPosition position)
{
    m_cursor = clamped(position, headerIndex);
    m_block = eCellBlock::spanning(m_anchor, m_cursor);
}

void eTableSelection::pointAt(eCellPosition position)
{
    if (m_block.contains(position))
        m_cursor = position;
    else
        moveTo(position);
}

void eTableSelection::dragTo(eCellPosition position)
{
    // Forced onto a cell first, so a drag begun on a cell cannot enter a header; the cursor's own
    // header is then put back.
    position = clamped(position, 0);
    if (m_cursor.column < 0)
        position.column = headerIndex;
    else if (m_cursor.row < 0)
        position.row = headerIndex;
    extendTo(position);
}

void eTableSelection::select(const eCellBlock& block)
{
    m_block = {clamped(block.first, 0), clamped(block.last, 0)};
}

void eTableSelection::selectAll()
{
    moveTo({0, 0});
    m_block = allCells();
}

void eTableSelection::step(eAxis axis, int direction, bool extend)
{
    eCellPosition next = m_cursor;
    next.along(axis) += direction;
    // From (-1, 0) a plain step down reaches the corner, but from (0, 0) a step left would give
    // (-1, 0), a header, and is refused.
    const bool ontoCorner = !extend && next.isCorner() && m_size.row > 1;
    if (next.along(axis) >= m_size.along(axis) || (next.along(axis) < 0 && !ontoCorner))
        return;

    if (extend && !m_cursor.isCorner())
        extendTo(next);
    else
        moveTo(next);
}

void eTableSelection::toggleAxisMode()
{
    eCellPosition next = clamped(m_cursor, 0);
    // The nearer header wins: cell (2, 5) goes to (-1, 5) and cell (5, 2) to (5, -1); a tie goes
    // to the X bins.
    if (m_cursor.isCell())
        next.along(m_cursor.column < m_cursor.row ? eAxis::x : eAxis::y) = headerIndex;
    moveTo(next);
}

void eTableSelection::swapAxes()
{
    for (eCellPosition* position : {&m_size, &m_cursor, &m_anchor, &m_block.first, &m_block.last})
        std::swap(position->column, position->row);
}

void eTableSelection::follow(float x, float y)
{
    moveTo({static_cast<int>(x), static_cast<int>(y)});
    eCellBlock around = m_block;
    for (const auto& [axis, position] : {std::pair{eAxis::x, x}, std::pair{eAxis::y, y}})
    {
        const float fraction = std::fmod(position, 1.0F);
        if (fraction >= centre && fraction <= 1 - edgeZone)
            --around.first.along(axis);
        else if (fraction >= edgeZone && fraction < centre)
            ++around.last.along(axis);
    }
    // Cuts off neighbours beyond the table and leaves the cursor on the point's own cell.
    select(around);
}

bool isNearCellCentre(float x, float y)
{
    const auto isNear = [](float position) {
        // Repeats every half cell: 2.6 gives 0.1 and is near, 2.3 gives 0.3 and is not.
        const float offset = std::fmod(position, centre);
        return offset < edgeZone || offset > centre - edgeZone;
    };
    return isNear(x) && isNear(y);
}
