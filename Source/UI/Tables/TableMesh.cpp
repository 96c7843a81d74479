/*
 * Builds a table's surface once and draws it with immediate-mode OpenGL. The constructor copies
 * place and colour of each cell into a vertex and then derives the normals, which need the places
 * of all neighbours first. The config is not kept, so a changed table needs a new mesh. The draw
 * methods only read the vertices, and they leave their last colour, line width and point size set
 * in the GL context.
 */
#include "UI/Tables/TableMesh.h"

#include "Common/ClientSettings.h"
#include "Model/Tables/TableConfig.h"

namespace
{
constexpr float half = 0.5F;
// Lines lie just above the surface and points just above the lines, so that they do not fight over
// the same depth.
constexpr float lineRaise = 0.001F;
constexpr float pointRaise = 0.002F;

bool isOnBorder(const eCellBlock& block, eCellPosition cell, eAxis axis)
{
    return cell.along(axis) == block.first.along(axis) || cell.along(axis) == block.last.along(axis);
}
} // namespace

eTableMesh::eTableMesh(const eTableConfig& config) : m_cells{{0, 0}, {config.getColumns() - 1, config.getRows() - 1}}
{
    m_cells.forEach([&](eCellPosition cell) {
        const eVector3 fractions{config.getBinFraction(eAxis::x, cell.column),
                                 config.getHeightFraction(cell.column, cell.row),
                                 config.getBinFraction(eAxis::y, cell.row)};
        const eRgb colour = eClientSettings::getGradientColour(config.getCellFraction(cell.column, cell.row), 1, 1);
        // Fractions of 0 to 1 become -0.5 to 0.5, which centres the surface on the origin.
        m_vertices.push_back({.position = fractions - eVector3{half, half, half},
                              .colour = {colour.red / 255.0F, colour.green / 255.0F, colour.blue / 255.0F}});
    });
    computeNormals();
}

// Beyond the edge it is the cell on the edge.
const eTableMesh::eVertex& eTableMesh::at(eCellPosition cell) const
{
    // Relies on forEach having filled the vertices row after row: with 4 columns, cell {1, 2} is
    // vertex 2 * 4 + 1 = 9.
    return m_vertices[std::clamp(cell.row, 0, m_cells.last.row) * m_cells.size(eAxis::x) +
                      std::clamp(cell.column, 0, m_cells.last.column)];
}

eVector3 eTableMesh::positionOf(eCellPosition cell, float raise) const
{
    return at(cell).position + eVector3{0, raise, 0};
}

void eTableMesh::computeNormals()
{
    auto vertex = m_vertices.begin();
    m_cells.forEach([&](eCellPosition cell) {
        // At an edge the missing neighbour is the cell itself, so the slope spans one step there
        // instead of two.
        const eVector3 tx = positionOf({cell.column + 1, cell.row}) - positionOf({cell.column - 1, cell.row});
        const eVector3 ty = positionOf({cell.column, cell.row + 1}) - positionOf({cell.column, cell.row - 1});
        // The cross product of tx and ty. Its other terms drop out, as tx has no z part and ty no
        // x part.
        vertex++->normal = eVector3{tx.y * ty.z, -tx.x * ty.z, tx.x * ty.y}.normalized();
    });
}

// Four triangles round the centre of each square, so that no diagonal is favoured.
void eTableMesh::drawSurface(float colourFactor) const
{
    const auto emit = [&](const eVertex& vertex) {
        const eVector3 colour = vertex.colour * colourFactor;
        glColor3f(colour.x, colour.y, colour.z);
        glNormal3f(vertex.normal.x, vertex.normal.y, vertex.normal.z);
        emitVertex(vertex.position);
    };

    glBegin(GL_TRIANGLES);
    // The squares, one fewer than the cells in each direction: each cell stands for the square
    // towards the next column and row.
    eCellBlock{{0, 0}, {m_cells.last.column - 1, m_cells.last.row - 1}}.forEach([&](eCellPosition cell) {
        const eVertex corners[] = {at(cell), at({cell.column + 1, cell.row}), at({cell.column + 1, cell.row + 1}),
                                   at({cell.column, cell.row + 1})};
        const auto mean = [&](eVector3 eVertex::*part) {
            return (corners[0].*part + corners[1].*part + corners[2].*part + corners[3].*part) * 0.25F;
        };
        const eVertex centre{mean(&eVertex::position), mean(&eVertex::normal).normalized(), mean(&eVertex::colour)};
        for (size_t i = 0; i < std::size(corners); ++i)
        {
            emit(corners[i]);
            // The modulo closes the ring: after corner 3 comes corner 0.
            emit(corners[(i + 1) % std::size(corners)]);
            emit(centre);
        }
    });
    glEnd();
}

void eTableMesh::drawSegments(const std::function<bool(eCellPosition, eCellPosition)>& filter) const
{
    glBegin(GL_LINES);
    m_cells.forEach([&](eCellPosition from) {
        // Looking only to the next column and the next row gives each line once. Without the
        // contains test, a neighbour past the edge would be clamped to a line of no length.
        for (const eCellPosition to : {eCellPosition{from.column + 1, from.row}, {from.column, from.row + 1}})
            if (m_cells.contains(to) && filter(from, to))
            {
                emitVertex(positionOf(from, lineRaise));
                emitVertex(positionOf(to, lineRaise));
            }
    });
    glEnd();
}

void eTableMesh::drawSurfaceGrid(const eCellBlock& selection) const
{
    const auto isInside = [&](eCellPosition a, eCellPosition b) {
        return selection.contains(a) && selection.contains(b);
    };
    glLineWidth(1);
    glEnable(GL_BLEND);
    glColor4f(0.1F, 0.1F, 0.1F, 0.25F);
    drawSegments(isInside);
    glDisable(GL_BLEND);
    glColor3f(0.1F, 0.1F, 0.1F);
    drawSegments(std::not_fn(isInside));

    glLineWidth(2);
    glColor3f(0, 0, 1);
    drawSegments([&](eCellPosition a, eCellPosition b) {
        // A line along a row is on the border if that row is the first or last selected; a line
        // along a column goes by its column. With rows 1 to 3 selected, lines along row 2 are left
        // out.
        return isInside(a, b) && isOnBorder(selection, a, a.row == b.row ? eAxis::y : eAxis::x);
    });
}

void eTableMesh::drawSelectionPoints(const eCellBlock& selection, eCellPosition cursor) const
{
    glPointSize(5);
    glColor3f(0, 0, 1);
    glBegin(GL_POINTS);
    selection.forEach([&](eCellPosition cell) {
        if (isOnBorder(selection, cell, eAxis::x) || isOnBorder(selection, cell, eAxis::y))
            emitVertex(positionOf(cell, pointRaise));
    });
    glEnd();

    // The cursor stays in view behind a ridge too.
    glDepthFunc(GL_ALWAYS);
    glPointSize(10);
    glColor3f(1, 1, 1);
    glBegin(GL_POINTS);
    emitVertex(positionOf(cursor, 2 * pointRaise));
    glEnd();
    // Under GL_LEQUAL a later line at the same height as an earlier one still shows, as the blue
    // border over the grid.
    glDepthFunc(GL_LEQUAL);
}
