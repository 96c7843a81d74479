/*
 * Switches the firmware description and restores the defaults with no window involved.
 */
#include "Core/ConnectionHost.h"

#include "Core/DeviceCommands.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/Upload.h"
#include "Platform/Folders.h"

bool eConnectionHost::selectFirmwareVersion(uint16_t major, uint8_t /*minor*/)
{
    // False means that nothing was loaded; the minor version plays no part in the choice.
    if (major == theMemoryMap->configurationVersion)
        return false;
    loadFirmwareConfiguration({getDataFolder()}, major);
    return true;
}

bool eConnectionHost::restoreDefaultsAndSend(eDeviceCommands& commands)
{
    loadDefaults();
    return commands.writeConfiguration();
}
