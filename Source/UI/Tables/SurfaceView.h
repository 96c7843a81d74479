// A table's 3D view, which needs OpenGL. It is made by a maker that only a program which shows 3D views registers
// (`e3DViewObjects`), so that no other program links or loads OpenGL; without a maker, or without OpenGL, the table
// shows its notice in its place.
#pragma once

#include <functional>

class eTableGridCtrl;
class wxWindow;

class eISurfaceView
{
public:
    virtual ~eISurfaceView() = default;
    // In degrees.
    virtual void rotate(int deltaYaw, int deltaPitch) = 0;
};

// Null where there is no OpenGL.
using eSurfaceViewMaker = std::function<wxWindow*(wxWindow* parent, eTableGridCtrl& grid)>;

// Set by the owner of the 3D views while it lives.
eSurfaceViewMaker& surfaceViewMaker();
