// The owner of the 3D views and of the OpenGL context that they share. While it lives, tables show their surface in
// 3D; a program that builds none links no OpenGL. It must outlive every table window.
#pragma once

#include "Common/Single.h"
#include "UI/Tables/GLContextSlot.h"

struct e3DViewObjects
{
    e3DViewObjects();
    ~e3DViewObjects();

    eSingleOwner<eGLContextSlot> glContextSlot{theGLContextSlot};
};
