// Upgrading the firmware, and packages.

#include "Application/FrameCommands.h"
#include "Core/Communication.h"
#include "Core/Firmware/VersionPrompts.h"
#include "Protocol/Blowfish.h"
#include "UI/Panes/Commands.h"

void addFirmwareCommands(eCommandTable& commands)
{
    commands.add({.id = command::upgradeFirmware,
                  .label = "&Upgrade firmware...",
                  .action = eKey{77},
                  .keyId = "eKEY_GLOBAL_UPGRADE_FIRMWARE",
                  .title = "File->Upgrade firmware"},
                 [] { theCommManager->upgradeFirmwareFromFile({}); });
    commands.add(command::offerFirmwareUpgrade, [] { theVersionPrompts->offerFirmwareUpgradeOnConnect(); });
    commands.add(command::programEncryptionKey, [] { theCommManager->programEncryptionKey(); });
    // Tested once, while the commands are registered, so theBlowfishContext must exist by then and
    // a later change of the flag has no effect. Without encryption the table does not know the
    // command, and the File menu leaves its entry out.
    if (theBlowfishContext->blowfish_isEncrypted)
        commands.add({.id = command::buildPackage, .label = "&Build package..."},
                     [] { theCommManager->buildPackageCommand(); });
}
