// The Devices menu, and the device commands that no menu offers.

#include "Application/FrameCommands.h"
#include "Application/QarnoFrame.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"
#include "Model/DeviceLink.h"
#include "Model/Image/Defaults.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Tables/TableBlocks.h"
#include "Model/Undo/UndoHistory.h"
#include "Protocol/PacketBuilder.h"
#include "UI/Dialogs/SelectDeviceDialog.h"
#include "UI/Keypads/PinoutCommand.h"
#include "UI/Panes/Commands.h"

#include <wx/datetime.h>
#include <wx/stopwatch.h>

namespace
{
constexpr int switchTimeoutMs = 100;
constexpr size_t maxDeviceNameBytes = 32;
constexpr long warning = wxOK | wxICON_WARNING;

// Returns the state as it is after the message, not as it was before: a link that comes up while
// the box is open counts as connected, and the command goes on.
bool checkConnected()
{
    if (!theCommManager->isConnected())
        showMessageBox("Not connected", warning);
    return theCommManager->isConnected();
}

// Tests the connection first, so a device that stays offline gets the "Not connected" message and
// not the one about the bootloader. The text comes from the caller because it names the refused
// command.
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
    // An optional, since index 0 is a valid choice: a test of the number itself would take the
    // first device for a cancelled dialog.
    if (const std::optional<size_t> index = showDeviceSelector(theMainFrame.get()))
        setDevice(*index);
}

void OnSetDeviceName()
{
    if (!checkFirmwareRuns("Setting device name is not supported in the Bootloader Mode."))
        return;
    // The limit is in bytes, not characters: a name whose characters take two bytes each reaches
    // it after 16 of them.
    const std::optional<wxString> name = thePrompter->askText({.message = "Set device name",
                                                               .caption = {},
                                                               .value = theCommManager->getDeviceName(),
                                                               .maxBytes = maxDeviceNameBytes,
                                                               .tooLongMessage = "Device name too long."});
    // Only a missing answer ends the command here; an empty text would still be a name and go on
    // to the device.
    if (!name)
        return;
    if (!theCommManager->writeDeviceName(*name))
        showErrorBox("Failed to send the name to the device.");
    // Reached after a failed write too, as the error box does not leave the function.
    theCommManager->updateDeviceButtons();
}

void OnRebootDevice()
{
    if (checkFirmwareRuns("Reboot is not supported in the Bootloader Mode.") &&
        showMessageBox("Reboot device?", wxOK | wxCANCEL | wxICON_QUESTION) == wxOK)
        theCommManager->rebootDevice();
}

// Needs no connection, unlike its neighbours, as it serves to get one back. The poll comes last,
// so that it starts from the reopened adapter and from a state of "not connected".
void OnReconnect()
{
    theCommManager->openAdapter();
    theCommManager->setConnected(false);
    theCommManager->pollConnectionNow();
}

void OnSetRealTimeClock()
{
    // Asks for the connection alone, so the clock, unlike the name and the reboot, can be set in
    // bootloader mode too.
    if (!checkConnected())
        return;

    // Read once, so that the device and the message get the same moment. GetTm and Format both use
    // the local time zone by default: the device receives local time, not UTC.
    const wxDateTime now = wxDateTime::UNow();
    if (!theCommManager->setDeviceClock(now.GetTm()))
        showErrorBox("Failed to set the clock of the device.");
    else
        showMessageBox("The device's clock is set to " + now.Format("%Y-%m-%d %H:%M:%S") + ".",
                       wxOK | wxICON_INFORMATION);
}

void readDataFromQARNO()
{
    // Returns without a message, where the commands above warn.
    if (!theCommManager->isConnected())
        return;

    const wxStopWatch watch;
    if (theCommManager->readConfiguration())
    {
        // The working image must be replaced before the tables are unpacked, or the check would
        // run before the new data is in place. When it fails, the defaults are loaded instead.
        theMemoryMap->copyDeviceImageToWorking();
        if (!checkUnpackTables())
            loadDefaults();
        theCommManager->addRequestBufferToLogPackets();
    }
    debugTrace("readDataFromQARNO took %li ms\n", watch.Time());
    // Runs whether or not the read succeeded, and after the trace, so the traced time leaves the
    // rebuilding out.
    theMainFrame->rebuildViews();
}
}

void sendAllDataOrWarn()
{
    // The connection is tested first: offline nothing is sent and nothing is shown, whereas
    // restartProject tells the user.
    if (theCommManager->isConnected() && !theMainFrame->sendAllData())
        showErrorBox("Failed to send the project to the device.\nThe device does not hold the values that you see.");
}

namespace
{
// The unit runs the project that it has just been sent; offline there is nothing to restart.
void restartProject()
{
    if (!checkConnected())
        return;
    // Calls sendAllData itself, not sendAllDataOrWarn, because it needs the result to choose
    // between the error and the confirmation.
    if (!theMainFrame->sendAllData())
        showErrorBox("Failed to send the project to the device.\nThe device does not hold the values that you see.");
    else
        showMessageBox(wxString::Format("The project is restarted in the %s: the device holds the values that you see.",
                                        theProductName),
                       wxOK | wxICON_INFORMATION);
}

// Behind a progress, with the select on a thread of its own: a unit that does not answer freezes no window.
bool selectSwitchedDevice(size_t index)
{
    // The step that selects the device is handed to the inner lambda, which runs it through
    // awaitExchange. Its result comes back through switchToDevice and behindProgress to setDevice.
    return behindProgress("Connecting...", "Selecting the device...", [index] {
        return theCommManager->switchToDevice(
            index, switchTimeoutMs, [](const std::function<bool()>& select) { return awaitExchange(select); });
    });
}
}

void setDevice(size_t index)
{
    eCommunication& comm = *theCommManager;
    const size_t deviceCount = comm.getDevices().size();
    // The commands are numbered without regard to the table's size, so this test is needed: with
    // two units, index 2 ends here and changes nothing.
    if (index >= deviceCount)
        return;

    // Lives to the end of the function, so it spans the storing, the restoring and the select.
    const eAutoConnectPause pause{theCommManager->state()};
    // The old unit's state is stored before restoreDeviceState brings in the new one. A current
    // index outside the table falls back to 0, which is valid here because the test above proves
    // that the table is not empty.
    comm.storeDeviceState(comm.getCurrentDeviceIndex() < deviceCount ? comm.getCurrentDeviceIndex() : 0);
    comm.restoreDeviceState(index);
    // The steps hold the other unit's values.
    theUndoHistory->clear();

    // A failed select does not go back to the former unit: the new unit's state stays restored,
    // and is marked as not connected.
    if (selectSwitchedDevice(index))
        comm.connectDevice(true);
    else
        comm.setConnected(false);
    comm.updateDeviceButtons();
}

void addDeviceCommands(eCommandTable& commands)
{
    commands.add({.id = command::deviceSelector,
                  .label = "Device Selector...",
                  .action = eKey{86},
                  .keyId = "eKEY_GLOBAL_DEVICE_SELECTOR",
                  .title = "Devices->Device selector"},
                 OnDeviceSelector);
    // Id, key action, digit and label all derive from the index: index 2 gives setDevice1 + 2,
    // eKey{89}, Ctrl+Shift+3 and "Set device #3". Action 92 belongs to the next command, so there
    // is room for five units. The lambda copies the index, as the loop variable is gone when the
    // command runs.
    for (int index = 0; index < command::setDeviceCount; ++index)
        commands.add({.id = command::setDevice1 + index,
                      .label = wxString::Format("Set device #%i", index + 1),
                      .action = eKey{87 + index},
                      .keyId = wxString::Format("eKEY_GLOBAL_SET_DEVICE_%i", index + 1),
                      .defaultKey = {.key = '1' + index, .ctrl = true, .shift = true},
                      .title = wxString::Format("Devices->Set device #%i", index + 1)},
                     [index] { setDevice(index); });
    commands.add({.id = command::setDeviceName,
                  .label = "Set device name...",
                  .action = eKey{92},
                  .keyId = "eKEY_GLOBAL_SET_DEVICE_NAME",
                  .title = "Devices->Set device name"},
                 OnSetDeviceName);
    commands.add({.id = command::rebootDevice,
                  .label = "Reboot device",
                  .action = eKey{93},
                  .keyId = "eKEY_GLOBAL_REBOOT_DEVICE",
                  .defaultKey = {.key = 'R', .ctrl = true, .shift = true},
                  .title = "Devices->Reboot device"},
                 OnRebootDevice);
    commands.add({.id = command::reconnect,
                  .label = "Reconnect",
                  .action = eKey{94},
                  .keyId = "eKEY_GLOBAL_RECONNECT",
                  .defaultKey = {.key = 'B', .ctrl = true, .shift = true},
                  .title = "Devices->Reconnect"},
                 OnReconnect);
    commands.add({.id = command::setRealTimeClock,
                  .label = "Set Real Time Clock",
                  .action = eKey{95},
                  .keyId = "eKEY_GLOBAL_SET_RTC",
                  .title = "Devices->Set Real Time Clock"},
                 OnSetRealTimeClock);
    commands.add({.id = command::restartProject,
                  .label = wxString::Format("Restart project in the %s", theProductName),
                  .action = eKey{96},
                  .keyId = "eKEY_GLOBAL_RESTART_PROJECT",
                  .defaultKey = {.key = WXK_F5},
                  .title = "Devices->Restart project"},
                 restartProject);
    commands.add(command::readDataFromDevice, readDataFromQARNO);
    commands.add(command::writeTestPageUrl, [] { theCommManager->writeDeviceUrl(getWebAddress() + "/devicetest"); });
    commands.add(command::writeEmptyUrl, [] { theCommManager->writeDeviceUrl({}); });
    // A string of length 1 that holds a NUL character, unlike the string of length 0 in the
    // command above.
    commands.add(command::writeZeroUrl, [] { theCommManager->writeDeviceUrl(wxString{'\0', 1}); });
    commands.add(command::pinoutPage, [] { writePinoutPage(); });
}
