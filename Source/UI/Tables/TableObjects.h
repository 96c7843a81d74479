// The single objects of the table views. They must outlive every table window.
#pragma once

#include "Model/Tables/SensorWizards.h"
#include "UI/Tables/FuelTrims.h"
#include "UI/Tables/PasteBlock.h"
#include "UI/Tables/TableGridCtrl.h"

struct eTableObjects
{
    eSingleOwner<ePasteBlock> pasteBuffer{thePasteBuffer};
    eSingleOwner<eFuelTrims> fuelTrims{theFuelTrims};
    eSingleOwner<eSensorWizards> sensorWizards{theSensorWizards};
    eSingleOwner<eEmbeddedTableMaker> embeddedTables{
        theEmbeddedTableMaker, [](wxWindow* host, eTableConfig* config) -> std::unique_ptr<eIEmbeddedTable> {
            return std::make_unique<eTableGridCtrl>(host, config, true);
        }};
};
