// The cursor and the selection of a table grid. Columns run left to right and rows bottom to top. Column -1 is the
// header with the Y bins, row -1 the header with the X bins, and (-1, -1) the corner where they meet.
#pragma once

#include "Model/Tables/MapTable.h"

#include <algorithm>

constexpr int headerIndex = -1;

struct eCellPosition
{
    int& along(eAxis axis) { return axis == eAxis::x ? column : row; }
    int along(eAxis axis) const { return axis == eAxis::x ? column : row; }
    bool isCell() const { return column >= 0 && row >= 0; }
    bool isCorner() const { return column < 0 && row < 0; }
    bool operator==(const eCellPosition&) const = default;

    int column = 0;
    int row = 0;
};

// Both corners belong to it.
struct eCellBlock
{
    static eCellBlock spanning(eCellPosition a, eCellPosition b)
    {
        return {{std::min(a.column, b.column), std::min(a.row, b.row)},
                {std::max(a.column, b.column), std::max(a.row, b.row)}};
    }

    int size(eAxis axis) const { return last.along(axis) - first.along(axis) + 1; }
    bool contains(eAxis axis, int index) const { return index >= first.along(axis) && index <= last.along(axis); }
    bool contains(eCellPosition cell) const { return contains(eAxis::x, cell.column) && contains(eAxis::y, cell.row); }
    bool operator==(const eCellBlock&) const = default;

    // Row by row from the bottom.
    template <typename Visit>
    void forEach(Visit visit) const
    {
        for (int row = first.row; row <= last.row; ++row)
            for (int column = first.column; column <= last.column; ++column)
                visit(eCellPosition{column, row});
    }

    eCellPosition first; // Bottom left.
    eCellPosition last;  // Top right.
};

class eTableSelection
{
public:
    // Keeps everything within a table of that size.
    void fitTo(int columns, int rows);

    eCellPosition cursor() const { return m_cursor; }
    // As shown: it may include headers.
    const eCellBlock& block() const { return m_block; }
    // The part of it that lies on cells, or the nearest cells. Values are read and written through this alone.
    eCellBlock cells() const;
    eCellBlock allCells() const { return {{0, 0}, {m_size.column - 1, m_size.row - 1}}; }

    // The selection collapses onto the cursor, or spans from where it last did.
    void moveTo(eCellPosition position);
    void extendTo(eCellPosition position);
    void collapse() { moveTo(m_cursor); }
    // For a right click: a selection that holds the position stays.
    void pointAt(eCellPosition position);
    // A drag that began on a header stays on it.
    void dragTo(eCellPosition position);
    // The cursor stays.
    void select(const eCellBlock& block);
    void selectAll();

    // One step of an arrow key. The headers are reached from the cells only by toggleAxisMode().
    void step(eAxis axis, int direction, bool extend);
    void toggleAxisMode();
    void swapAxes();

    // Puts the cursor on the live operating point, given in cell units, and selects the cells around it.
    void follow(float x, float y);

private:
    eCellPosition clamped(eCellPosition position, int lowest) const;

    eCellPosition m_size{1, 1};
    eCellPosition m_cursor;
    eCellPosition m_anchor;
    eCellBlock m_block;
};

// Whether the live operating point is so near a cell's centre or edge, both ways, that it is that cell's alone.
bool isNearCellCentre(float x, float y);
