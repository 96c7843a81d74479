// The firmware upgrade of a small device: "&Upgrade" checks that the current device can take new firmware, has the user
// choose it, switches the device to its bootloader, programs the pages and reads the device again to see that the new
// firmware runs. After a failed step it asks the device where it is, so that its row tells what it holds.
#pragma once

#include "SmallDevice/DeviceActivation.h"

#include <functional>
#include <optional>

class eFirmwareUpgraderTarsel;

class eTSDeviceUpgrade
{
public:
    // `activator` makes the upgraded row current again once the device runs other code.
    eTSDeviceUpgrade(eTSSessionState& state, eITSDeviceActivator& activator) : m_state(state), m_activator(activator) {}

    // "&Upgrade": checks that the current device can take new firmware, has the user choose it and puts it in,
    // telling the user what failed. Returns what the window then offers for the device; none when the device is
    // in no state to be upgraded, and nothing was tried.
    std::optional<eTSActivation> upgradeCurrentDevice();
    // For a device without firmware, which the user agreed to give some: has the user choose it and puts it in, telling
    // the user what failed.
    void installFirmware(eTSDevice& device, int row);
    // Puts new firmware from `path` into the current device. `path` empty: the user cancelled, no error.
    bool upgradeDevice(eTSDevice& device, int row, bool hasFirmware, const wxString& path, wxString& error);

    // Chooses the firmware file: the upgrade wizard in the program.
    std::function<wxString(const eTSDevice&)> chooseFirmware;

private:
    // Switches the device to its bootloader, when it runs firmware, and reads the bootloader's descriptor.
    bool enterBootloader(eFirmwareUpgraderTarsel& upgrader, eTSDevice& device, bool hasFirmware, wxString& error);
    // The bootloader's part of `upgradeDevice`: programs the firmware and reads the device again.
    bool programAndRestart(eFirmwareUpgraderTarsel& upgrader, eTSDevice& device, int row, wxString& error);
    // After a failed step of an upgrade, which may still have been done (a lost acknowledgement of the switch leaves
    // the device in its bootloader, one of the finishing request leaves it running the new firmware), asks the
    // device where it is, as Refresh does, so that its row and the message tell what it holds. True when it runs the
    // new firmware of `fileVersion` (tenths, 0 when the file does not say; none when no page was programmed): the
    // upgrade then succeeded, and `error` is cleared.
    bool locateAfterFailedStep(eTSDevice& device, int row, std::optional<uint16_t> fileVersion, wxString& error);
    // Programs the firmware's pages into the bootloader behind the progress of the programming.
    bool programFirmware(eFirmwareUpgraderTarsel& upgrader, size_t pageSize, wxString& error);

    eTSSessionState& m_state;
    eITSDeviceActivator& m_activator;
};
