/*
 * Renders the grid's table with OpenGL whenever the window is painted, and turns the view as the
 * left mouse button drags. The mouse handler only changes the angles and asks for a repaint; the
 * paint handler then calls render(), which reads the table and selection afresh from the grid's
 * editor. Within a frame the order matters: the lit scene comes first, the grid lines and points
 * go on top of it, and the axes and the cursor's marker follow. The texts of those last two share
 * m_textAreas, the list of the places already taken.
 */
#include "UI/Tables/TableGraph3D.h"

#include "UI/Tables/GLContextSlot.h"
#include "UI/Tables/TableGridCtrl.h"
#include "UI/Tables/TableMesh.h"
#include "UI/wx/Theme.h"

#include <wx/dcclient.h>

#include <numbers>

namespace
{
constexpr int minPitch = -30;
constexpr int maxPitch = 80;
constexpr int fullTurn = 360;

constexpr float half = 0.5F;
constexpr float undersideBrightness = 0.35F;
// The box reaches 0.5 from its centre, so the axes run 0.04 outside its walls and the titles stand
// another 0.02 further out.
constexpr float arrowDistance = 0.54F;
constexpr float titleDistance = 0.56F;
constexpr float markerLength = 0.4F;
constexpr float maxMarkerHeight = 0.6F;
constexpr int markerPointSize = 5;

// The foot and the top of the line that marks the cursor's value, where the cursor is on a cell.
std::optional<std::pair<eVector3, eVector3>> markerEnds(const eTableMesh& mesh, eCellPosition cursor)
{
    if (!cursor.isCell())
        return std::nullopt;
    const eVector3 foot = mesh.positionOf(cursor);
    // A foot at height 0 gets the full 0.4; one at 0.5 would reach 0.9, is cut to 0.6 and leaves a
    // line of 0.1, so the marker does not rise far above the box.
    return std::pair{foot, eVector3{foot.x, std::min(foot.y + markerLength, maxMarkerHeight), foot.z}};
}

constexpr eVector3 alongX{1, 0, 0};
constexpr eVector3 upwards{0, 1, 0};
constexpr eVector3 alongZ{0, 0, 1};

wxColour labelColour()
{
    return drawnColour(eDrawnColour::surfaceText);
}

// Culling removes the walls between the viewer and the surface, which so stands in an open room.
void drawBackdrop()
{
    // Floor and ceiling keep clear of a surface that lies at the end of its range.
    constexpr float halfHeight = 0.501F;
    // The first two directions are repeated at the end so that wall + 1 and wall + 2 give the
    // other two axes without wrapping round.
    constexpr eVector3 directions[] = {alongX, upwards, alongZ, alongX, upwards};

    // The walls leave no depth behind, so nothing that is drawn later can be hidden by them.
    glDepthMask(GL_FALSE);
    glColor3ub(128, 128, 128);
    glBegin(GL_QUADS);
    for (int wall = 0; wall < 3; ++wall)
        for (const float side : {-1.0F, 1.0F})
        {
            const eVector3 outwards = directions[wall] * side;
            glNormal3f(-outwards.x, -outwards.y, -outwards.z);
            for (const auto& [u, v] : {std::pair{-1.0F, -1.0F}, {1, -1}, {1, 1}, {-1, 1}})
            {
                // Multiplying u by side reverses the corner order on the opposite wall, so all six
                // walls wind the same way seen from outside. The culling in drawLitScene() depends
                // on that.
                const eVector3 corner = outwards + directions[wall + 1] * (u * side) + directions[wall + 2] * v;
                emitVertex({corner.x * half, corner.y * halfHeight, corner.z * half});
            }
        }
    glEnd();
    glDepthMask(GL_TRUE);
}

void drawArrow(const eVector3& middle, const eVector3& direction, const eVector3& sideways)
{
    constexpr int headLines = 16;
    constexpr float headLength = 0.03F;
    constexpr float headRadius = 0.01F;

    // The shaft is one unit long, like an edge of the box. The head is a cone of 16 lines from the
    // tip to a circle 0.03 behind it, for which sideways must be at right angles to both direction
    // and upwards.
    const eVector3 tip = middle + direction * half;
    glBegin(GL_LINES);
    emitVertex(middle - direction * half);
    emitVertex(tip);
    for (int k = 0; k < headLines; ++k)
    {
        const float angle = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / headLines;
        emitVertex(tip);
        emitVertex(tip - direction * headLength +
                   (upwards * std::cos(angle) + sideways * std::sin(angle)) * headRadius);
    }
    glEnd();
}
} // namespace

eTableGraph3D::eTableGraph3D(wxWindow* parent, eTableGridCtrl& grid)
    : wxGLCanvas{parent,        eGLContextSlot::pixelFormat(),           wxID_ANY, wxDefaultPosition,
                 wxDefaultSize, wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS},
      m_grid{grid}
{
    Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        // A paint handler has to create the paint DC even if it draws nothing with it, or the
        // window may stay marked as needing a paint.
        const wxPaintDC dc{this};
        if (render())
            SwapBuffers();
    });
    for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_MOTION})
        Bind(type, &eTableGraph3D::OnMouse, this);
}

void eTableGraph3D::rotate(int deltaYaw, int deltaPitch)
{
    // The remainder keeps its sign: 350 + 20 becomes 10, while -10 stays -10. The pitch stops at
    // its limits instead, so 39 + 50 gives 80.
    m_yaw = (m_yaw + deltaYaw) % fullTurn;
    m_pitch = std::clamp(m_pitch + deltaPitch, minPitch, maxPitch);
    if (deltaYaw != 0 || deltaPitch != 0)
        Refresh(false);
}

void eTableGraph3D::OnMouse(wxMouseEvent& event)
{
    // The position is taken over on every event, with or without a button down, so a drag starts
    // from the place of the press and does not jump.
    const wxPoint moved = event.GetPosition() - std::exchange(m_lastMouse, event.GetPosition());
    // Only a press in this window starts a drag. Button releases are not bound, so the drag ends
    // at the first later event that finds the button up.
    m_dragging = event.LeftDown() || (m_dragging && event.LeftIsDown());
    if (event.LeftDown())
        (m_grid.IsShown() ? static_cast<wxWindow&>(m_grid) : *this).SetFocus();
    else if (event.LeftDClick())
        rotate(initialYaw - m_yaw, initialPitch - m_pitch);
    else if (m_dragging)
        rotate(moved.x, moved.y);
}

bool eTableGraph3D::render()
{
    const eGLContext* context = theGLContextSlot->getGLContext(*this);
    if (!context)
        return false;

    eGLContext::setProjection(GetClientSize().x, GetClientSize().y);
    eGLContext::clear(eTableScene::backgroundColour());
    m_textAreas.clear();
    eTableEditor& editor = m_grid.editor();
    // The cleared background still counts as a picture: with true the paint handler swaps it in,
    // and the last table does not stay on the screen.
    if (!editor.hasCells() || !editor.config().hasYAxis())
        return true;

    eGLContext::setModelView();
    // OpenGL applies these to a vertex from the last to the first: mirrored, turned by the yaw,
    // then tilted. The tilt is therefore about the same axis whatever the yaw.
    glRotatef(static_cast<float>(m_pitch), 1, 0, 0);
    glRotatef(static_cast<float>(m_yaw + fullTurn / 2), 0, 1, 0);
    glScalef(-1, 1, 1);

    eTableConfig& config = editor.config();
    config.updateValueRange();
    const eTableMesh mesh{config};
    ++m_renderings;
    m_drawnCells.clear();
    // The cell at a column and row ends up at row * columns + column: with 4 columns, column 1 of
    // row 2 is at index 9.
    for (int row = 0; row < config.getRows(); ++row)
        for (int column = 0; column < config.getColumns(); ++column)
            m_drawnCells.push_back(config.getCell(column, row));
    glEnable(GL_DEPTH_TEST);
    drawLitScene(*context, mesh);
    mesh.drawSurfaceGrid(editor.selection().cells());
    mesh.drawSelectionPoints(editor.selection().cells(), editor.selection().cursor());
    // The texts keep clear of the marker, which is drawn after them.
    m_markerArea = {};
    if (const auto ends = markerEnds(mesh, editor.selection().cursor()))
    {
        // Both ends must project for there to be an area. The rectangle includes both corner
        // points, so even an upright line has a width of 1, and it is then widened by the marker's
        // point size on each side.
        const std::optional<wxPoint> foot = eGLContext::projectPoint(ends->first);
        const std::optional<wxPoint> top = eGLContext::projectPoint(ends->second);
        if (foot && top)
            m_markerArea = wxRect{wxPoint{std::min(foot->x, top->x), std::min(foot->y, top->y)},
                                  wxPoint{std::max(foot->x, top->x), std::max(foot->y, top->y)}}
                               .Inflate(FromDIP(markerPointSize));
    }
    // It goes in first after the clear above, and the erase below counts on finding it there, so
    // that textAreas() reports texts alone.
    if (!m_markerArea.IsEmpty())
        m_textAreas.push_back(m_markerArea);
    drawAxes();
    drawValueMarker(mesh);
    if (!m_markerArea.IsEmpty())
        m_textAreas.erase(m_textAreas.begin());
    glDisable(GL_DEPTH_TEST);
    return true;
}

void eTableGraph3D::drawLitScene(const eGLContext& context, const eTableMesh& mesh) const
{
    // Restores the culling, lighting and offset switches only. The front face and culled side keep
    // their last values, which is harmless while culling is off, as each call sets them again.
    glPushAttrib(GL_ENABLE_BIT);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    // The mirroring in render() reverses the winding on the screen, so faces that are
    // anticlockwise from outside count as front when clockwise.
    glFrontFace(GL_CW);
    eGLContext::setLighting(true);
    drawBackdrop();

    // The surface gives way to the lines that lie on it, on steep slopes too.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1, 1);
    context.shaders().useHeightProgram();
    mesh.drawSurface(1);
    context.shaders().useNoProgram();

    eGLContext::setLighting(false);
    // Swapping the front face makes the second pass draw the side of the surface that the first
    // one culled, without light and at 0.35 instead of 1.
    glFrontFace(GL_CCW);
    mesh.drawSurface(undersideBrightness);
    glPopAttrib();
}

// Along the two edges of the floor that are nearer to the viewer.
void eTableGraph3D::drawAxes()
{
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    // These entries say how far the model's Z and X axes point towards the viewer. The X axis runs
    // along a Z edge of the floor, so xSide is the sign of a Z coordinate, and ySide that of an X
    // coordinate.
    const float xSide = view[10] > 0 ? 1 : -1;
    const float ySide = view[2] > 0 ? 1 : -1;

    glLineWidth(2);
    glColor3f(1, 0, 0);
    drawArrow({0, -half, arrowDistance * xSide}, alongX, alongZ);
    glColor3f(0, 1, 0);
    drawArrow({arrowDistance * ySide, -half, 0}, alongZ, alongX);
    glLineWidth(1);

    const eTableConfig& config = m_grid.editor().config();
    const auto rightIf = [](bool right) { return right ? eTextAlignment::right : eTextAlignment::left; };
    eGLContext::drawText3D(*this, {half, -half, titleDistance * xSide}, config.getAxisInfo(eAxis::x).title,
                           rightIf(xSide != ySide), labelColour(), m_textAreas);
    eGLContext::drawText3D(*this, {titleDistance * ySide, -half, half}, config.getAxisInfo(eAxis::y).title,
                           rightIf(xSide == ySide), labelColour(), m_textAreas);
}

void eTableGraph3D::drawValueMarker(const eTableMesh& mesh)
{
    const eCellPosition cursor = m_grid.editor().selection().cursor();
    // The same mesh and cursor gave render() the marker's area, so the line lies inside the space
    // that the texts avoid.
    const auto ends = markerEnds(mesh, cursor);
    if (!ends)
        return;
    const auto& [foot, top] = *ends;
    glColor3f(1, 1, 0);
    glBegin(GL_LINES);
    emitVertex(foot);
    emitVertex(top);
    glEnd();
    glPointSize(markerPointSize);
    glBegin(GL_POINTS);
    emitVertex(top);
    glEnd();

    const eTableConfig& config = m_grid.editor().config();
    eGLContext::drawText3D(*this, top, "Value: " + config.formatCellValue(config.getCell(cursor.column, cursor.row)),
                           eTextAlignment::left, labelColour(), m_textAreas);
}
