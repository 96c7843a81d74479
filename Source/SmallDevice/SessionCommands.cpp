// The commands of the small-device window that decide something: activating a row, mounting a project, the project
// files of the active device, its defaults, its comment, its manual, its firmware upgrade, the export of its stream,
// what the window offers for it, the trace file and the bus's bit rate. They ask the user
// through the prompter, so that the window only rebuilds what changed.
#include "SmallDevice/Session.h"

#include "SmallDevice/Package.h"
#include "SmallDevice/StreamExport.h"
#include "SmallDevice/StreamHtml.h"

#include "Common/Files.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Common/Trace.h"
#include "Platform/Clock.h"
#include "Platform/Desktop.h"
#include "Platform/Folders.h"

using namespace SmallDevice;

namespace
{
constexpr int noBootloaderVersion = 0xFF; // What a device without a bootloader reports.
const wxString connectingText = "Connecting to the device...";

// Where a device kind's project files are kept, made when missing.
wxString kindProjectFolder(const eTSDevice& device)
{
    const wxString folder = joinPath(smallDeviceProjectFolder(), device.kindFileName());
    createFolders(folder);
    return folder;
}

// Firmware versions are in tenths; a project of another major version may not fit the device.
bool acceptsProjectVersion(int fileVersion, int deviceVersion)
{
    const int file = fileVersion / 10, device = deviceVersion / 10;
    if (file == device)
        return true;
    const wxString versions = wxString::Format("%i.%i => %i.%i", file, fileVersion % 10, device, deviceVersion % 10);
    const wxString text =
        device < file ? wxString::Format("Loading project from NEWER major version of firmware (%s).", versions)
                      : wxString::Format("Loading project from OLDER major version of firmware (%s).", versions);
    return thePrompter->showMessage({text, wxOK | wxCANCEL | wxICON_INFORMATION, {}, {"Load anyway"}}) == wxOK;
}
} // namespace

wxString smallDeviceProjectFolder()
{
    return joinPath(getDocumentsFolder(), "VELLIX");
}

bool eTSDeviceSession::loadProject()
{
    eTSDevice* device = currentDevice();
    if (!device || !device->isReady())
        return false;
    const wxString folder = kindProjectFolder(*device);
    const wxString extension = packageExtension(*device);
    const std::optional<wxString> path = thePrompter->askFileToOpen(
        {"Load project file", wxString::Format("Project file (*.%s)|*.%s", extension, extension), folder});
    if (!path)
        return false;
    eTSDevice loaded;
    wxString error;
    if (!readPackage(loaded, *path, error))
    {
        showMessageBox(wxString::Format("Failed to load file %s.\n(%s)", *path, error), wxOK | wxICON_WARNING);
        return false;
    }
    if (!acceptsProjectVersion(loaded.firmwareVersion(), device->firmwareVersion()))
        return false;
    device->copyVariablesFrom(loaded);
    buildVariableRows(*device);
    sendVariables(*device);
    return true;
}

void eTSDeviceSession::saveProject()
{
    const eTSDevice* device = currentDevice();
    if (!device || !device->isReady())
        return;
    const wxString folder = kindProjectFolder(*device);
    const wxString extension = packageExtension(*device);
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {"Save project file", wxString::Format("Firmware file (*.%s)|*.%s", extension, extension), folder});
    if (!path)
        return;
    wxString error;
    if (!writePackage(*device, *path, error))
        showMessageBox(error, wxOK | wxICON_ERROR);
}

bool eTSDeviceSession::restoreDefaults()
{
    if (showMessageBox("You are about restoring all parameters to default values. Are you sure?",
                       wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION) != wxYES)
        return false;
    if (eTSDevice* device = currentDevice(); device && device->isReady())
    {
        device->resetToDefaults();
        buildVariableRows(*device);
        sendVariables(*device);
        return true;
    }
    if (eTSKeypad* keypad = currentKeypad())
    {
        constexpr int defaultNode = 21;
        keypad->setNodeNumber(port, defaultNode);
        variableRows.showKeypad(streamState, keypad->nodeNumber);
        keypad->spareText = keypadIdsText(keypad->nodeNumber);
        return true;
    }
    return false;
}

std::optional<eTSActivation> eTSDeviceSession::upgradeCurrentDevice()
{
    eTSDevice* device = currentDevice();
    // A device left in its bootloader by a failed upgrade can be upgraded again.
    const bool inBootloader = device && device->descriptor() && device->descriptor()->isBootloader();
    if (!device || (device->state() != eTSDevice::noFirmware && !device->isReady() && !inBootloader))
        return std::nullopt;
    debugTrace("Upgrading: %i / %i\n", 1, 1);
    const uint64_t start = getPerfCounter();
    setAcceptance(replyHeaderId, replyDataId);
    wxString error, failure;
    unfinalizePending = false;
    exchange(connectingText, [&] {
        unfinalizePending = transport.setDevice(device->record(), error);
        return unfinalizePending;
    });
    if (!unfinalizePending)
        showMessageBox(wxString::Format("Device disconnected.\n(%s)", error), wxOK | wxICON_WARNING);
    else if (!device->canUpgrade())
        showMessageBox("Firmware upgrade is NOT supported by this device.", wxOK | wxICON_ERROR);
    else if (device->bootloaderVersion() == noBootloaderVersion)
        showMessageBox("Device does not contain the bootloader.\nPlease ask technical support for help.",
                       wxOK | wxICON_ERROR);
    else
    {
        const wxString path = chooseFirmware ? chooseFirmware(*device) : wxString{};
        if (!upgradeDevice(*device, selectedDevice, device->isReady() && !inBootloader, path, error) && !error.empty())
            failure = wxString::Format("Failed to upgrade the device.\n(%s)", error);
    }
    setAcceptance(0, allIds);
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

eTSActivation eTSDeviceSession::currentActivation() const
{
    eTSActivation activation;
    if (selectedDevice < 0)
        return activation;
    const eTSDevice* device = selectedDevice < static_cast<int>(devices.size())
                                  ? devices[static_cast<size_t>(selectedDevice)].get()
                                  : nullptr;
    activation.ok = true;
    activation.smallDevice = device != nullptr;
    activation.ready = !device || (device->isReady() && !device->descriptor()->entries().empty());
    activation.canUpgrade = device && device->canUpgrade();
    activation.hasTools = device && device->isLive() && device->descriptor() && !device->descriptor()->isBootloader() &&
                          !device->descriptor()->tools().empty();
    return activation;
}

bool eTSDeviceSession::editComment()
{
    const eTSDevice* device = currentDevice();
    if (!device)
        return false;
    wxString initial = device->comment();
    std::optional<wxString> text;
    for (;;)
    {
        text = thePrompter->askText({"Enter comment: ", {}, initial});
        if (!text)
            return false;
        const size_t bytes = utf8Length(*text);
        if (bytes <= commentSize)
            break;
        showMessageBox(wxString::Format("Comment too long. It has %i characters after encoding, but %i characters is "
                                        "allowed.",
                                        static_cast<int>(bytes), static_cast<int>(commentSize)),
                       wxOK | wxICON_WARNING);
        initial = truncateToUtf8Length(*text, commentSize);
    }
    wxString error;
    if (!setComment(*text, error))
    {
        showMessageBox(wxString::Format("Failed to set user comment.\n(%s)", error), wxOK | wxICON_WARNING);
        return false;
    }
    return true;
}

void eTSDeviceSession::exportStream(eTSStreamFormat format)
{
    const eTSDevice* device = currentDevice();
    if (!device || !device->isReady())
        return;
    if (format == eTSStreamFormat::html)
    {
        eTSStreamHtmlLayout layout;
        layout.ruleResults = streamState.ruleResults;
        layout.bank = streamState.activeBank;
        for (size_t slot = 0; slot < streamState.slots.size(); ++slot)
            layout.slots[slot] = {streamState.slots[slot].baseId, streamState.slots[slot].idOffset,
                                  streamState.slots[slot].name};
        exportStreamHtmlAs(*device, layout, smallDeviceProjectFolder());
        return;
    }
    const bool canx = format == eTSStreamFormat::canx;
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {canx ? "Save .CANX file" : "Save .DBC file", canx ? "CANX file (*.canx)|*.canx" : "DBC file (*.dbc)|*.dbc",
         smallDeviceProjectFolder(), device->kindFileName()});
    if (!path)
        return;
    if (canx)
        writeCanxFile(*device, streamState, *path);
    else
        writeDbcFile(*device, streamState, *path);
}

eTSActivation eTSDeviceSession::activateRow(int row)
{
    wxString error;
    const eTSActivation activation = activateDevice(row, true, true, error);
    if (!activation.ok && !error.empty())
        showMessageBox(wxString::Format("Failed to activate device.\n(%s)", error), wxOK | wxICON_WARNING);
    return activation;
}

std::optional<eTSActivation> eTSDeviceSession::mountProject(const wxString& path)
{
    wxString error;
    if (!mountDeviceFile(path, error))
    {
        showMessageBox(wxString::Format("Failed to load file %s.\n(%s)", path, error), wxOK | wxICON_WARNING);
        return std::nullopt;
    }
    const eTSDevice* device = currentDevice();
    eTSActivation activation;
    activation.ok = activation.smallDevice = true;
    activation.ready = device && device->isReady();
    return activation;
}

void eTSDeviceSession::openManual()
{
    if (!currentDevice())
        return;
    const wxString address = manualAddress();
    if (address.empty())
        showMessageBox("This device names no web address for its manual.", wxOK | wxICON_WARNING);
    else if (!openInBrowser(address))
        showMessageBox(wxString::Format("Could not open '%s' in a browser.", address), wxOK | wxICON_ERROR);
}

void eTSDeviceSession::saveTrace()
{
    const std::optional<wxString> path = thePrompter->askFileToSave(
        {"Save trace file", "Trace files (*.trace)|*.trace", smallDeviceProjectFolder(), defaultTraceFileName()});
    if (!path)
        return;
    wxString error;
    if (!trace.recorder.writeTraceFile(*path, wxDateTime::Now().Format("%Y-%m-%d %H:%M:%S"), error))
        showMessageBox(error, wxOK | wxICON_ERROR);
}
