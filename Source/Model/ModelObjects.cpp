/*
 * Holds the model's single objects as members of one private struct, so that the order of
 * declaration is the order of construction, and destruction runs backwards through it. Moving a
 * line in the struct therefore changes the start-up and shutdown of the model.
 */
#include "Model/ModelObjects.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/ConfigTreeStructure.h"
#include "Model/Description/ProjectStructure.h"
#include "Model/DeviceLink.h"
#include "Model/Elements/AdapterRegistry.h"
#include "Model/Help/HelpDatabase.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogStore.h"
#include "Model/ModelEvents.h"
#include "Model/Undo/UndoHistory.h"

struct eModelObjects::eOwners
{
    eSingleOwner<eModelEvents> events{theModelEvents};
    eSingleOwner<eDeviceLinkSlot> deviceLinkSlot{theDeviceLinkSlot};
    eSingleOwner<eMemoryMap> memoryMap{theMemoryMap};
    // Its argument comes from the member `memoryMap`, which must stay declared above it.
    eSingleOwner<eUberBuffer> uberBuffer{theUberBuffer, memoryMap->workingImage.uberBuffer()};
    eSingleOwner<eUnitRegistry> unitRegistry{theUnitRegistry};
    eSingleOwner<eLogMap> logMap{theLogMap};
    eSingleOwner<eLogStore> logStore{theLogStore};
    eSingleOwner<eConfigTreeStructure> configTree{theConfigTree};
    eSingleOwner<eProjectStructure> projectStructure{theProjectStructure};
    eSingleOwner<eHelpDatabase> helpDatabase{theHelpDatabase};
    eSingleOwner<eAdapterRegistry> adapterRegistry{theAdapterRegistry};
    eSingleOwner<eUndoHistory> undoHistory{theUndoHistory};
};

eModelObjects::eModelObjects() : m_owners{std::make_unique<eOwners>()} {}

// Defaulted here and not in the header, because std::unique_ptr can delete eOwners only where the
// struct is complete.
eModelObjects::~eModelObjects() = default;
