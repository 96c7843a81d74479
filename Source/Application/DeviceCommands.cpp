// The Devices menu, and the device commands that no menu offers.

#include "Application/FrameCommands.h"
#include "Application/QarnoFrame.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/Communication.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Dialogs/SelectDeviceDialog.h"
#include "UI/Panes/Commands.h"

#include <wx/datetime.h>
#include <wx/stopwatch.h>

namespace
{
constexpr int switchTimeoutMs = 100;
constexpr size_t maxDeviceNameBytes = 32;
constexpr long warning = wxOK | wxICON_WARNING;

bool checkConnected()
{
    if (!theCommManager->isConnected())
        showMessageBox("Not connected", warning);
    return theCommManager->isConnected();
}

bool checkFirmwareRuns(const wxString& bootloaderMessage)
{
    if (!checkConnected())
        return false;
    if (theCommManager->isInBootloader())
        showMessageBox(bootloaderMessage, warning);
    return !theCommManager->isInBootloader();
}

void OnDeviceSelector()
{
    if (const std::optional<size_t> index = showDeviceSelector(theMainFrame.get()))
        setDevice(*index);
}

void OnSetDeviceName()
{
    if (!checkFirmwareRuns("Setting device name is not supported in the Bootloader Mode."))
        return;
    const std::optional<wxString> name = thePrompter->askText({.message = "Set device name",
                                                               .caption = {},
                                                               .value = theCommManager->getDeviceName(),
                                                               .maxBytes = maxDeviceNameBytes,
                                                               .tooLongMessage = "Device name too long."});
    if (!name)
        return;
    if (!theCommManager->writeDeviceName(*name))
        showErrorBox("Failed to send the name to the device.");
    theCommManager->updateDeviceButtons();
}

void OnRebootDevice()
{
    if (checkFirmwareRuns("Reboot is not supported in the Bootloader Mode.") &&
        showMessageBox("Reboot device?", wxOK | wxCANCEL | wxICON_QUESTION) == wxOK)
        theCommManager->rebootDevice();
}

void OnReconnect()
{
    theCommManager->openAdapter();
    theCommManager->setConnected(false);
    theCommManager->pollConnectionNow();
}

void OnSetRealTimeClock()
{
    if (!checkConnected())
        return;

    const wxDateTime::Tm now = wxDateTime::UNow().GetTm();
    ePacketBuilder packet;
    packet.beginItem(eItem::setClock);
    packet.appendU16(now.year);
    packet.appendU8(now.mon + 1);
    packet.appendU8(now.mday);
    packet.appendU8(now.hour);
    packet.appendU8(now.min);
    packet.appendU8(now.sec);
    packet.appendU8(now.msec / 100);
    packet.endItem();
    if (!deviceLink().sendPacket(packet))
        showErrorBox("Failed to set the clock of the device.");
}

void readDataFromQARNO()
{
    if (!theCommManager->isConnected())
        return;

    const wxStopWatch watch;
    if (theCommManager->readAllDataToTransfer())
    {
        theMemoryMap->copyDeviceImageToWorking();
        if (!checkUnpackTables())
            loadDefaults();
        theCommManager->addRequestBufferToLogPackets();
    }
    debugTrace("readDataFromQARNO took %li ms\n", watch.Time());
    theMainFrame->rebuildViews();
}
}

void sendAllDataOrWarn()
{
    if (theCommManager->isConnected() && !theMainFrame->sendAllData())
        showErrorBox("Failed to send the project to the device.\nThe device does not hold the values that you see.");
}

void setDevice(size_t index)
{
    eCommunication& comm = *theCommManager;
    const size_t deviceCount = comm.getDevices().size();
    if (index >= deviceCount)
        return;

    const eAutoConnectPause pause;
    comm.storeDeviceState(comm.getCurrentDeviceIndex() < deviceCount ? comm.getCurrentDeviceIndex() : 0);
    comm.restoreDeviceState(index);
    // The steps hold the other unit's values.
    theUndoHistory->clear();

    if (comm.switchToDevice(index, switchTimeoutMs))
        comm.connectDevice(true);
    else
        comm.setConnected(false);
    comm.updateDeviceButtons();
}

void addDeviceCommands(eCommandTable& commands)
{
    commands.add(command::deviceSelector, OnDeviceSelector);
    for (int index = 0; index < command::setDeviceCount; ++index)
        commands.add(command::setDevice1 + index, [index] { setDevice(index); });
    commands.add(command::setDeviceName, OnSetDeviceName);
    commands.add(command::rebootDevice, OnRebootDevice);
    commands.add(command::reconnect, OnReconnect);
    commands.add(command::setRealTimeClock, OnSetRealTimeClock);
    commands.add(command::restartProject, sendAllDataOrWarn);
    commands.add(command::readDataFromDevice, readDataFromQARNO);
    commands.add(command::writeTestPageUrl, [] { theCommManager->writeDeviceUrl(getWebAddress() + "/devicetest"); });
    commands.add(command::writeEmptyUrl, [] { theCommManager->writeDeviceUrl({}); });
    commands.add(command::writeZeroUrl, [] { theCommManager->writeDeviceUrl(wxString{'\0', 1}); });
}
