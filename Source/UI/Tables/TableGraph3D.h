// Shows a table of several rows as a lit, coloured surface in a grey box, with the grid's selection and cursor on it.
// The left mouse button turns the view and a double click resets it. It needs OpenGL: ask eGLContextSlot first.
#pragma once

#include "UI/Tables/SurfaceView.h"

#include <wx/glcanvas.h>

class eGLContext;
class eTableGridCtrl;
class eTableMesh;

class eTableGraph3D : public wxGLCanvas, public eISurfaceView
{
public:
    eTableGraph3D(wxWindow* parent, eTableGridCtrl& grid);

    void rotate(int deltaYaw, int deltaPitch) override;
    int yaw() const { return m_yaw; }
    int pitch() const { return m_pitch; }

    // Draws into the back buffer; false when there is nothing to draw, or no context.
    bool render();
    // Where the last rendering put its texts, in pixels from the bottom left.
    const std::vector<wxRect>& textAreas() const { return m_textAreas; }
    // Where it drew the line and point that mark the cursor's value, which the texts keep clear of; empty for none.
    wxRect markerArea() const { return m_markerArea; }
    // The values of the cells, row by row, that the last rendering drew the surface of, and how many renderings there
    // have been.
    const std::vector<float>& drawnCells() const { return m_drawnCells; }
    int renderings() const { return m_renderings; }

private:
    static constexpr int initialYaw = 22;
    static constexpr int initialPitch = 39;

    void OnMouse(wxMouseEvent& event);
    void drawLitScene(const eGLContext& context, const eTableMesh& mesh) const;
    void drawAxes();
    void drawValueMarker(const eTableMesh& mesh);

    eTableGridCtrl& m_grid;
    int m_yaw = initialYaw;
    int m_pitch = initialPitch;
    std::vector<wxRect> m_textAreas;
    wxRect m_markerArea;
    std::vector<float> m_drawnCells;
    int m_renderings = 0;
    wxPoint m_lastMouse;
    bool m_dragging = false;
};
