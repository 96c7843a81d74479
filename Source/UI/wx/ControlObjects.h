// The single objects of the controls. They need the toolkit running and the common objects.
#pragma once

#include "UI/wx/IconLibrary.h"
#include "UI/wx/KeyBindings.h"

struct eControlObjects
{
    eSingleOwner<eIconLibrary> iconLibrary{theIconLibrary};
    eSingleOwner<eKeyBindings> keyBindings{theKeyBindings};
};
