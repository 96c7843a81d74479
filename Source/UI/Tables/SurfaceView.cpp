/*
 * Holds the one shared maker, created empty on first call.
 */
#include "UI/Tables/SurfaceView.h"

eSurfaceViewMaker& surfaceViewMaker()
{
    static eSurfaceViewMaker maker;
    return maker;
}
