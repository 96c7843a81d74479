#include "Core/Firmware/VersionPrompts.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Core/Communication.h"
#include "Core/DeviceManager.h"
#include "Core/Firmware/BuildVersion.h"
#include "Core/Firmware/FirmwareUpgraderBase.h"
#include "Model/Description/DescriptionLoader.h"
#include "Model/DeviceLink.h"
#include "Model/Image/MemoryMap.h"
#include "Platform/Desktop.h"

namespace
{
wxString upgradeLabel()
{
    if (theBuildVersion->kind == eBuildVersion::eKind::Final)
        return wxString::Format("Upgrade to the latest official firmware %i.%i", clientVersionMajor,
                                clientVersionMinor);
    return wxString::Format("Upgrade to the latest %s firmware %i.%i",
                            theBuildVersion->kind == eBuildVersion::eKind::Beta ? "beta" : "experimental",
                            clientVersionMajor, clientVersionMinor);
}

bool waitForDevice()
{
    while (!theCommManager->pollConnectionNow())
        if (thePrompter->showMessage({.text = "To continue the upgrade process please connect the device again...",
                                      .style = wxOK | wxCANCEL | wxICON_INFORMATION,
                                      .labels = {"Retry", "Cancel"}}) != wxOK)
            return false;
    return true;
}
}

void eVersionPrompts::offerFirmwareUpgradeOnConnect()
{
    if (deviceLink().isConnected() && theCommManager->firmwareVersion() < clientVersion &&
        theDeviceManager->isUpgradePromptDue())
        showFirmwareUpgradeOffer({.heading = "Firmware upgrade is available",
                                  .message = "Firmware upgrade is available for your device:",
                                  .preferUpgrade = theMemoryMap->isSameAsReference(),
                                  .beforeLoading = false});
}

bool eVersionPrompts::showFirmwareUpgradeOffer(const eOffer& offer)
{
    constexpr int upgrade = 0;
    constexpr int stay = 1;
    const int version = theCommManager->firmwareVersion();
    const auto choice = thePrompter->choose({
        .text = offer.message,
        .options = {{.label = upgradeLabel()},
                    {.label =
                         wxString::Format("Thanks, stay at the current firmware %i.%i", version / 10, version % 10),
                     .okLabel = offer.beforeLoading ? "Load" : "Continue"}},
        .selected = offer.preferUpgrade ? upgrade : stay,
        .okLabel = offer.beforeLoading ? "Upgrade and load" : "Upgrade",
        .cancelLabel = offer.beforeLoading ? "" : "Later",
        .heading = offer.heading,
    });
    if (!choice || (*choice == upgrade && !waitForDevice()))
        return false;
    if (*choice == upgrade &&
        !theCommManager->upgradeFirmwareFromFile(firmwareFilePath(clientVersionMajor, clientVersionMinor)))
    {
        showMessageBox("Firmware upgrade failed.");
        return false;
    }
    theDeviceManager->markUpgradePromptShown();
    return true;
}

bool eVersionPrompts::confirmProjectFirmwareOnOpen(int projectVersion)
{
    if (projectVersion > newestFirmwareConfiguration && !confirmNewerProject(projectVersion))
        return false;

    const int inUse = theMemoryMap->configurationVersion;
    if (theCommManager->state().isOnline())
    {
        if (projectVersion > inUse && inUse < newestFirmwareConfiguration)
            return showFirmwareUpgradeOffer(
                {.heading = "Firmware upgrade is recommended",
                 .message = wxString::Format("Project was created with firmware configuration %i.x\nWe are "
                                             "recommending to upgrade the device before loading this project:",
                                             projectVersion),
                 .preferUpgrade = true,
                 .beforeLoading = true});
        // A project that is newer than the client is written to the device like any other, so it is asked about too.
        return !deviceLink().isConnected() ||
               showMessageBox(wxString::Format("The opened project will be written to connected %s device! Proceed?",
                                               theProductName),
                              wxYES_NO | wxICON_QUESTION) == wxYES;
    }

    // An earlier project may have left an older description loaded.
    const auto version = projectVersion >= newestFirmwareConfiguration
                             ? newestFirmwareConfiguration
                             : selectOlderProjectConfiguration(projectVersion);
    if (version && *version != inUse)
        theCommManager->host().selectFirmwareVersion(*version, eConnectionHost::anyMinorVersion);
    return version.has_value();
}

std::optional<int> eVersionPrompts::selectOlderProjectConfiguration(int projectVersion)
{
    const auto choice = thePrompter->choose({
        .text = wxString::Format(
            "Project was created with older firmware configuration %i.x\nSelect firmware configuration to use:",
            projectVersion),
        .options = {{wxString::Format("Load with the latest firmware configuration %i.x", newestFirmwareConfiguration)},
                    {wxString::Format("Load with the firmware configuration %i.x, which this project was created",
                                      projectVersion),
                     isDescriptionInstalled(projectVersion)}},
        .selected = m_olderProjectChoice,
        .okLabel = "Load",
        .heading = "Offline firmware configuration selection",
    });
    if (!choice)
        return std::nullopt;
    m_olderProjectChoice = *choice;
    return *choice == 0 ? newestFirmwareConfiguration : projectVersion;
}

bool eVersionPrompts::confirmNewerProject(int projectVersion)
{
    const auto choice = thePrompter->choose({
        .text = wxString::Format("The opened project was created with firmware configuration %i.x,\nthat is newer then "
                                 "your Client software can support.\nWe are recommending to download the latest "
                                 "version of Client software:",
                                 projectVersion),
        .options = {{.label = "Browse the product web page to download the latest software",
                     .okLabel = "Launch browser"},
                    {.label = "Load this project using the current software", .okLabel = "Continue"}},
        .heading = "Project was created with newer firmware",
    });
    if (choice == 0)
        openInBrowser(getWebAddress());
    return choice == 1;
}
