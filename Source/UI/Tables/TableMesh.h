// A table as a surface inside the box -0.5 .. 0.5: the X bins along x, the Y bins along z, the values upwards.
#pragma once

#include "UI/Tables/GLContext.h"
#include "UI/Tables/TableSelection.h"

class eTableConfig;

class eTableMesh
{
public:
    explicit eTableMesh(const eTableConfig& config);

    // The cell's place, raised so that what is drawn there does not sink into the surface.
    eVector3 positionOf(eCellPosition cell, float raise = 0) const;

    void drawSurface(float colourFactor) const;
    void drawSurfaceGrid(const eCellBlock& selection) const;
    void drawSelectionPoints(const eCellBlock& selection, eCellPosition cursor) const;

private:
    struct eVertex
    {
        eVector3 position;
        eVector3 normal;
        eVector3 colour;
    };

    const eVertex& at(eCellPosition cell) const;
    void computeNormals();
    // Each line between two neighbouring cells for which the filter holds.
    void drawSegments(const std::function<bool(eCellPosition, eCellPosition)>& filter) const;

    eCellBlock m_cells;
    std::vector<eVertex> m_vertices;
};
