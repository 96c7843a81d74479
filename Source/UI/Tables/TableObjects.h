// The single objects of the table views. They must outlive every table window.
#pragma once

#include "UI/Tables/FuelTrims.h"
#include "UI/Tables/GLContextSlot.h"
#include "UI/Tables/PasteBlock.h"
#include "UI/Tables/SensorWizards.h"

struct eTableObjects
{
    eSingleOwner<ePasteBlock> pasteBuffer{thePasteBuffer};
    eSingleOwner<eFuelTrims> fuelTrims{theFuelTrims};
    eSingleOwner<eSensorWizards> sensorWizards{theSensorWizards};
    eSingleOwner<eGLContextSlot> glContextSlot{theGLContextSlot};
};
