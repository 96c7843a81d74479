#include "SmallDevice/DeviceUpgrade.h"

#include "SmallDevice/FirmwareUpgrader.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Platform/Clock.h"

using namespace SmallDevice;

namespace
{
constexpr int upgradeActivationMs = 500;
constexpr int noBootloaderVersion = 0xFF; // What a device without a bootloader reports.
const wxString bootloaderText = "Starting the bootloader of the device...";
const wxString connectingText = "Connecting to the device...";

// The bootloader took every page, but only the device's own version tells that the new firmware runs.
// `fileVersion` in tenths; 0 when the file does not say.
bool runsNewFirmware(const eTSDevice& device, uint16_t fileVersion, wxString& error)
{
    if (device.state() == eTSDevice::noFirmware || (device.descriptor() && device.descriptor()->isBootloader()))
    {
        error = "The new firmware did not start: the device is still in its bootloader.";
        return false;
    }
    if (fileVersion != 0 && device.firmwareVersion() != fileVersion)
    {
        error = wxString::Format("The device runs %s, not the new firmware FW %i.%i.", device.versionText(),
                                 fileVersion / 10, fileVersion % 10);
        return false;
    }
    return true;
}

wxString failureText(const wxString& error)
{
    return wxString::Format("Failed to upgrade the device.\n(%s)", error);
}
} // namespace

std::optional<eTSActivation> eTSDeviceUpgrade::upgradeCurrentDevice()
{
    eTSDevice* device = m_state.currentDevice();
    // A device left in its bootloader by a failed upgrade can be upgraded again.
    const bool inBootloader = device && device->descriptor() && device->descriptor()->isBootloader();
    if (!device || (device->state() != eTSDevice::noFirmware && !device->isReady() && !inBootloader))
        return std::nullopt;
    debugTrace("Upgrading: %i / %i\n", 1, 1);
    const uint64_t start = getPerfCounter();
    m_state.setAcceptance(replyHeaderId, replyDataId);
    wxString error, failure;
    m_state.unfinalizePending = false;
    m_state.exchange(connectingText, [&] {
        m_state.unfinalizePending = m_state.transport.setDevice(device->record(), error);
        return m_state.unfinalizePending;
    });
    if (!m_state.unfinalizePending)
        showMessageBox(wxString::Format("Device disconnected.\n(%s)", error), wxOK | wxICON_WARNING);
    else if (!device->canUpgrade())
        showMessageBox("Firmware upgrade is NOT supported by this device.", wxOK | wxICON_ERROR);
    else if (device->bootloaderVersion() == noBootloaderVersion)
        showMessageBox("Device does not contain the bootloader.\nPlease ask technical support for help.",
                       wxOK | wxICON_ERROR);
    else
    {
        const wxString path = chooseFirmware ? chooseFirmware(*device) : wxString{};
        const bool hasFirmware = device->isReady() && !inBootloader;
        if (!upgradeDevice(*device, m_state.selectedDevice, hasFirmware, path, error) && !error.empty())
            failure = failureText(error);
    }
    m_state.setAcceptance(0, eTSSessionState::allIds);
    debugTrace("upgrade took: %.2f s\n", getElapsedSeconds(start));
    eTSActivation activation;
    activation.ok = device->isReady() || (device->descriptor() && device->descriptor()->isBootloader());
    activation.smallDevice = true;
    activation.ready = device->isReady();
    activation.canUpgrade = device->canUpgrade();
    activation.hasTools = device->isReady() && !device->descriptor()->tools().empty();
    activation.failure = failure;
    return activation;
}

void eTSDeviceUpgrade::installFirmware(eTSDevice& device, int row)
{
    wxString error;
    const wxString path = chooseFirmware ? chooseFirmware(device) : wxString{};
    if (!upgradeDevice(device, row, false, path, error) && !error.empty())
        smallDeviceMessage(failureText(error), wxOK | wxICON_ERROR);
}

bool eTSDeviceUpgrade::upgradeDevice(eTSDevice& device, int row, bool hasFirmware, const wxString& path,
                                     wxString& error)
{
    if (path.empty() || !device.descriptor())
        return false;
    eFirmwareUpgraderTarsel upgrader{m_state.clock};
    const eFirmwareTarget target = smallDeviceTarget(device, *device.descriptor());
    if (!upgrader.loadFirmwareFile(path, target))
        return false;
    if (!enterBootloader(upgrader, device, hasFirmware, error))
    {
        // No page was programmed: whatever the device runs, it is not the new firmware.
        locateAfterFailedStep(device, row, std::nullopt, error);
        return false;
    }
    if (const int required = requiredClientVersion(device); required > eTSSessionState::clientVersion)
    {
        smallDeviceMessage(newerClientText(required), wxOK | wxICON_INFORMATION);
        return false;
    }
    return device.checkDescriptor(error) && programAndRestart(upgrader, device, row, error);
}

bool eTSDeviceUpgrade::enterBootloader(eFirmwareUpgraderTarsel& upgrader, eTSDevice& device, bool hasFirmware,
                                       wxString& error)
{
    // The switch and the bootloader's descriptor behind one progress.
    const auto intoBootloader = [&] {
        if (hasFirmware && !m_state.exchange({}, [&] {
                return upgrader.sendVerificationBlock(device.descriptor()->verificationSize(), m_state.transport,
                                                      error) &&
                       m_state.transport.gotoBootloader(device.record(), error);
            }))
            return false;
        // From here the model holds the bootloader's descriptor: nothing may go on editing the old one.
        m_state.clearActiveDevice();
        m_state.setAcceptance(replyHeaderId, replyDataId);
        if (m_state.exchange({}, [&] { return device.fetchDescriptorAndVariables(m_state.transport, error); }))
            return true;
        error = "Failed to get descriptor.";
        debugTrace("%s\n", error);
        return false;
    };
    return thePrompter ? behindProgress(theAppTitle, bootloaderText, intoBootloader) : intoBootloader();
}

bool eTSDeviceUpgrade::programAndRestart(eFirmwareUpgraderTarsel& upgrader, eTSDevice& device, int row, wxString& error)
{
    if (!device.descriptor()->isBootloader())
    {
        error = "Not connected to the Bootloader.";
        device.setStatusText("Not connected to the Bootloader");
        return false;
    }
    if (!programFirmware(upgrader, device.descriptor()->pageSize(), error))
    {
        const bool done = locateAfterFailedStep(device, row, upgrader.header().firmwareVersion, error);
        if (!done)
            device.setStatusText("Upgrade failed");
        return done;
    }
    if (!m_activator.readAgain(row, false, upgradeActivationMs, error).ok)
    {
        device.setStatusText("Device disconnected");
        return false;
    }
    if (!runsNewFirmware(device, upgrader.header().firmwareVersion, error))
    {
        device.setStatusText("Upgrade failed");
        return false;
    }
    return true;
}

bool eTSDeviceUpgrade::locateAfterFailedStep(eTSDevice& device, int row, std::optional<uint16_t> fileVersion,
                                             wxString& error)
{
    // A bootloader that has just started may let its first selections pass, as after the switch.
    wxString located;
    bool answered = false;
    for (int attempt = 1; attempt <= eTSTransport::bootloaderTries && !answered; ++attempt)
        answered = m_activator.readAgain(row, false, upgradeActivationMs, located).ok;
    if (!answered)
    {
        debugTrace("after the failed step the device does not answer: %s\n", located);
        return false;
    }
    wxString notNew;
    if (fileVersion && runsNewFirmware(device, *fileVersion, notNew))
    {
        debugTrace("the failed step was done: the device runs the new firmware (%s)\n", error);
        error.clear();
        return true;
    }
    return false;
}

bool eTSDeviceUpgrade::programFirmware(eFirmwareUpgraderTarsel& upgrader, size_t pageSize, wxString& error)
{
    if (!upgrader.preparePages(pageSize, error))
        return false;
    return m_state.exchange(eFirmwareUpgraderTarsel::programmingText, upgrader.programmingSteps(),
                            [&](const std::function<void(int)>& report) {
                                return upgrader.programPages(m_state.transport, error, report);
                            });
}
