/*
 * Registers the maker of the tables' 3D surface view and clears it again; the maker gives null
 * without an OpenGL context.
 */
#include "UI/Tables/Views3D.h"

#include "UI/Tables/SurfaceView.h"
#include "UI/Tables/TableGraph3D.h"

e3DViewObjects::e3DViewObjects()
{
    surfaceViewMaker() = [](wxWindow* parent, eTableGridCtrl& grid) -> wxWindow* {
        return theGLContextSlot->isAvailable() ? new eTableGraph3D{parent, grid} : nullptr;
    };
}

e3DViewObjects::~e3DViewObjects()
{
    surfaceViewMaker() = nullptr;
}
