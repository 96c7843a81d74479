#include "SmallDevice/Session.h"

#include "SmallDevice/FirmwareUpgrader.h"
#include "SmallDevice/Package.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Core/BackgroundExchanges.h"
#include "Core/Communication.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
constexpr int listenTimeoutMs = 110;
constexpr int statusTries = 1000;
constexpr int progressSteps = 12;
constexpr int toolPollMs = 10;
constexpr int toolReplySize = 3;
constexpr int toolReplyCapacity = 26;
constexpr int upgradeActivationMs = 500;

// What the progress says while an exchange waits for the devices.
const wxString searchingText = "Searching for devices and keypads...";
const wxString activatingText = "Activating device...";
const wxString sendingText = "Sending variables to the device...";
const wxString commentText = "Setting user comment...";
const wxString toolText = "Starting the tool...";
const wxString writingText = "Writing to the device...";
const wxString bootloaderText = "Starting the bootloader of the device...";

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

// Empty when every keypad of `before` is found again.
wxString lostKeypadsText(const std::vector<eTSKeypad>& before, const std::vector<eTSKeypad>& now)
{
    wxString names;
    int lost = 0;
    for (const eTSKeypad& keypad : before)
    {
        if (std::ranges::any_of(now, [&](const eTSKeypad& k) { return k.nodeNumber == keypad.nodeNumber; }))
            continue;
        names += wxString::Format("%s%s (node %02X)", names.empty() ? "" : ", ", keypad.describe(),
                                  keypad.nodeNumber & 0xFF);
        ++lost;
    }
    if (lost == 0)
        return {};
    const wxString who = lost == 1 ? wxString("A keypad does") : wxString::Format("%i keypads do", lost);
    return wxString::Format("%s not answer any more: %s.\nPlease check the keypads and the bit rate.", who, names);
}

int message(const wxString& text, long style)
{
    return showMessageBox(text, style | wxCENTRE);
}

wxString newerClientText(int major, int minor)
{
    return wxString::Format("Tarsel version %i.%i or higher is required.\n"
                            "Please download the newest Halvorn VELLIX Client from the Halvorn web site.",
                            major, minor);
}
} // namespace

bool eTSCommunicationAdapter::connect()
{
    return m_comm.connectOnStartup(true) || m_comm.isAdapterOpen();
}

void eTSCommunicationAdapter::setListenOnly(bool on)
{
    m_comm.setListenOnlyAllAdapters(on);
}

wxString eTSCommunicationAdapter::statusText()
{
    return m_comm.getAdapterStatusText();
}

void eTSCommunicationAdapter::flush()
{
    m_comm.flushAdapter(true);
}

void eTSCommunicationAdapter::recoverIfLost()
{
    if (m_comm.isAdapterLost())
        m_comm.promptAdapterLost();
}

wxString keypadIdsText(int node)
{
    return wxString::Format("In: %03X, %03X, %03X, %03X, %03X, %03X   Out: %03X, %03X", 0x000, 0x200 + node,
                            0x300 + node, 0x400 + node, 0x580 + node, 0x680 + node, 0x180 + node, 0x700 + node);
}

eTSDeviceSession::eTSDeviceSession(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock,
                                   eSettingsStore& store, std::function<uint64_t()> microseconds)
    : port(port), adapter(adapter), clock(clock), transport(port, clock), keypads(port, clock),
      trace(
          // Offline nothing goes to the bus, whatever adapter is open.
          store, [this](const eCanFrame& frame) { return !rate.offline && this->port.write(frame); },
          std::move(microseconds))
{
}

bool eTSDeviceSession::exchange(const wxString& text, const std::function<bool()>& step)
{
    if (m_exchanging || !thePrompter)
        return step();
    m_exchanging = true;
    const eScopeExit done{[this] { m_exchanging = false; }};
    return text.empty() ? awaitExchange(step) : awaitBehindProgress(theAppTitle, text, step);
}

bool eTSDeviceSession::exchange(const wxString& text, int maximum,
                                const std::function<bool(const std::function<void(int)>&)>& step)
{
    if (m_exchanging || !thePrompter)
        return step([](int) {});
    m_exchanging = true;
    const eScopeExit done{[this] { m_exchanging = false; }};
    return awaitBehindProgress(theAppTitle, text, maximum, false, [&](eExchangeProgress& progress) {
        return step([&](int value) { progress.report(value, {}); });
    });
}

eTSDevice* eTSDeviceSession::currentDevice()
{
    return selectedDevice >= 0 && static_cast<size_t>(selectedDevice) < devices.size()
               ? devices[static_cast<size_t>(selectedDevice)].get()
               : nullptr;
}

eTSKeypad* eTSDeviceSession::currentKeypad()
{
    if (selectedDevice < 0 || static_cast<size_t>(selectedDevice) < devices.size())
        return nullptr;
    const size_t index = static_cast<size_t>(selectedDevice) - devices.size();
    return index < keypads.keypadCount() ? &keypads.keypads()[index] : nullptr;
}

void eTSDeviceSession::waitForHealthyBus()
{
    wxString last;
    for (int i = 0; i < statusTries; ++i)
    {
        const wxString text = adapter.statusText();
        if (text != last)
            debugTrace("getCANbusStatusText: %s\n", text);
        if (text == "OK")
            return;
        last = text;
        clock.sleepMs(1);
    }
}

bool eTSDeviceSession::build(bool autodetect, bool offlineChoice, int rateIndex)
{
    rate.offline = offlineChoice;
    clearDevices();
    const uint64_t start = clock.nowMs();
    bool result = false;
    const wxString dashes(wxUniChar('-'), 58);
    if (rate.offline)
        result = true;
    else if (!autodetect)
    {
        port.setBitRate(rateIndex);
        rate.index = rateIndex;
        if (!adapter.connect())
            return false;
        waitForHealthyBus();
        enumAllDevicesAndKeypads();
        result = !devices.empty();
    }
    else
    {
        adapter.setListenOnly(true);
        std::unique_ptr<eIProgress> progress =
            thePrompter ? thePrompter->startProgress({}, "Autodetecting CAN bit rate...", progressSteps, false)
                        : nullptr;
        bool heard = false;
        for (int r = 0; r < 4 && !heard; ++r)
        {
            debugTrace("%s\nTesting %s\n", dashes, bitRateNames[r]);
            port.setBitRate(r);
            rate.index = r;
            if (!adapter.connect())
                return false;
            waitForHealthyBus();
            setAcceptance(0, allIds);
            uint16_t errors = 0;
            const std::optional<eCanFrame> frame = port.read(listenTimeoutMs, errors);
            if (progress)
                progress->update(r + 1);
            if (!frame)
                continue;
            debugTrace("received silent frame: (ID: 0x%03X)\n", frame->plainId());
            adapter.setListenOnly(false);
            setAcceptance(replyHeaderId, replyDataId);
            port.setBitRate(r);
            waitForHealthyBus();
            enumAllDevicesAndKeypads();
            heard = result = true;
        }
        if (!heard)
        {
            adapter.setListenOnly(false);
            setAcceptance(replyHeaderId, replyDataId);
            for (int r = 0; r < 4 && !result; ++r)
            {
                debugTrace("%s\nTesting %s\n", dashes, bitRateNames[r]);
                port.setBitRate(r);
                rate.index = r;
                waitForHealthyBus();
                result = enumAllDevicesAndKeypads();
                if (progress)
                    progress->update(2 * r + 5);
            }
        }
    }
    if (!rate.offline)
        setAcceptance(0, allIds);
    debugTrace("TarselWindow.build took %.3f s\n", (clock.nowMs() - start) / 1000.0);
    return result;
}

void eTSDeviceSession::clearDevices()
{
    // Nothing may go on pointing at the models that go now.
    variableRows.clear();
    channels.clear();
    streamState.clearSections();
    streamState.resetStreamState();
    devices.clear();
    selectedDevice = -1;
}

bool eTSDeviceSession::enumAllDevicesAndKeypads()
{
    clearDevices();
    bool found = false;
    exchange(searchingText, [&] {
        found = findDevicesAndKeypads();
        return true;
    });
    if (rowCount() > 0)
    {
        wxString error;
        activateDevice(0, false, false, error);
    }
    return found;
}

bool eTSDeviceSession::refresh()
{
    const std::vector<eTSKeypad> before = keypads.keypads();
    const bool found = enumAllDevicesAndKeypads();
    if (const wxString lost = lostKeypadsText(before, keypads.keypads()); !lost.empty())
        pendingMessage += (pendingMessage.empty() ? "" : "\n\n") + lost;
    return found;
}

bool eTSDeviceSession::findDevicesAndKeypads()
{
    const uint64_t start = clock.nowMs();
    bool found = false;
    const wxString equals(wxUniChar('='), 52);
    debugTrace("%s\nenum:\n", equals);
    adapter.flush();
    std::vector<eTSAddress> addresses;
    const uint16_t errors = transport.enumerateDevices(addresses);
    debugTrace("%s\nconfim:\n", equals);
    if (!addresses.empty())
    {
        found = true;
        debugTrace("Detected: has TS_ENUM response: %i frame(s)\n", static_cast<int>(addresses.size()));
        unfinalizePending = true;
        for (const eTSAddress& address : addresses)
        {
            eTSRecord record{};
            wxString text;
            if (!transport.readDeviceIdentity(record, address, text))
            {
                debugTrace("failed to confirm the device\n");
                continue;
            }
            auto device = std::make_unique<eTSDevice>();
            device->setRecord(record);
            if (device->readFromDevice(transport, text, server))
                prepareDeviceVariables(streamState, *device);
            devices.push_back(std::move(device));
        }
    }
    else if (errors == 0)
    {
        found = true;
        debugTrace("Detected: has NO_ERRORs on CAN\n");
    }
    std::stable_sort(devices.begin(), devices.end(),
                     [](const auto& a, const auto& b) { return eTSDevice::compareByKindName(*a, *b); });
    streamState.clearSections();

    int required = 0;
    for (const auto& device : devices)
    {
        const eByteSpan raw = device->rawDescriptor();
        if (raw.size() > versionMinorAt)
            required = std::max(required, raw[versionMajorAt] * 256 + raw[versionMinorAt]);
    }
    if (required > clientVersion)
        pendingMessage = newerClientText(required >> 8, required & 0xFF);

    setAcceptance(replyHeaderId, replyDataId);
    if (keypads.discoverKeypads())
    {
        debugTrace("Detected: found %i keypad(s)\n", static_cast<int>(keypads.keypadCount()));
        found = true;
        keypads.sendFoundPattern();
        for (eTSKeypad& keypad : keypads.keypads())
            keypad.spareText = keypadIdsText(keypad.nodeNumber);
    }
    debugTrace("%s\nenumAllDevicesAndKeypads took %.3f s\n", equals, (clock.nowMs() - start) / 1000.0);
    return found;
}

eTSActivation eTSDeviceSession::activateDevice(int row, bool reread, bool offerFirmware, wxString& error, int timeoutMs)
{
    eTSActivation result;
    channels.clear();
    channels.newActivation();
    variableRows.clear();
    streamState.clearSections();
    selectedDevice = row;
    const eScopeExit restoreRange{[this] { setAcceptance(0, allIds); }};

    if (eTSKeypad* keypad = currentKeypad())
    {
        variableRows.showKeypad(streamState, keypad->nodeNumber);
        result.ok = result.ready = true;
        return result;
    }
    eTSDevice* device = currentDevice();
    if (!device)
        return result;
    result.smallDevice = true;
    result.ok = true;
    if (device->isLive())
    {
        bool rereadTried = false;
        result.ok = exchange(activatingText, [&] {
            setAcceptance(replyHeaderId, replyHeaderId);
            unfinalizePending = transport.setDevice(device->record(), error, timeoutMs);
            setAcceptance(replyHeaderId, replyDataId);
            if (!unfinalizePending || !reread)
                return unfinalizePending;
            rereadTried = true;
            const bool read = device->readFromDevice(transport, error, server);
            if (read)
                prepareDeviceVariables(streamState, *device);
            return read;
        });
        if (rereadTried && device->state() == eTSDevice::newerClientRequired)
            message("Newer version of Tarsel is required.", wxOK | wxICON_WARNING);
    }
    if (result.ok)
    {
        if (device->state() != eTSDevice::noFirmware)
        {
            result.ok = buildVariableRows(*device);
        }
        else if (offerFirmware && message("The device does not contain a firmware. Please install firmware.",
                                          wxOK | wxCANCEL | wxICON_WARNING) == wxOK)
        {
            wxString upgradeError;
            const wxString path = chooseFirmware ? chooseFirmware(*device) : wxString{};
            if (!upgradeDevice(*device, row, false, path, upgradeError) && !upgradeError.empty())
                message(wxString::Format("Failed to upgrade the device.\n(%s)", upgradeError), wxOK | wxICON_ERROR);
            // The upgrade activated the row again, or left it; this activation has done its part.
            device = currentDevice();
            if (!device)
                return result;
        }
        result.canUpgrade = device->canUpgrade();
        result.hasTools = device->isLive() && device->descriptor() && !device->descriptor()->isBootloader() &&
                          device->descriptor()->toolRecordCount() > 0;
        result.ready = device->isReady() && device->descriptor() && !device->descriptor()->entries().empty();
    }
    return result;
}

bool eTSDeviceSession::mountDeviceFile(const wxString& path, wxString& error)
{
    auto device = std::make_unique<eTSDevice>();
    if (!readPackage(*device, path, error, server))
        return false;
    const int row = static_cast<int>(devices.size());
    devices.push_back(std::move(device));
    prepareDeviceVariables(streamState, *devices.back());
    wxString activationError;
    activateDevice(row, false, false, activationError);
    return true;
}

bool eTSDeviceSession::buildVariableRows(eTSDevice& device)
{
    std::vector<wxString> notices;
    const bool ok = variableRows.build(streamState, channels, device, notices);
    for (const wxString& notice : notices)
    {
        if (notice == eTSChannelList::arraysNotSupported)
            message(notice, wxOK);
        else
            debugWarning(notice);
    }
    return ok;
}

void eTSDeviceSession::sendVariables(eTSDevice& device)
{
    variableRows.update(streamState, channels, device, false);
    updateStreamSummary(streamState, device);
    if (device.isLive())
    {
        wxString error;
        const bool written = exchange(sendingText, [&] {
            setAcceptance(replyHeaderId, replyHeaderId);
            debugTrace("setDevice\n");
            unfinalizePending = transport.setDevice(device.record(), error, eTSTransport::selectTimeoutMs);
            if (!unfinalizePending)
                return false;
            debugTrace("sendVariables\n");
            return device.writeVariables(transport, error);
        });
        if (written)
            debugTrace("OK\n");
        else if (unfinalizePending)
            pendingMessage = wxString::Format("Failed to set variables in the device.\n(%s)", error);
        else
            pendingMessage = "Device disconnected.";
        if (!written)
            pendingMessage += restoreHeldVariables(device);
        setAcceptance(0, allIds);
    }
    channels.refreshValues(streamState);
}

wxString eTSDeviceSession::restoreHeldVariables(eTSDevice& device)
{
    // The rows show what was not written; after the restore they show what the device holds. A later write of the
    // whole block must not carry the refused values into the device.
    std::vector<wxString> wanted;
    for (const eTSVariableRow& row : variableRows.rows())
        wanted.push_back(rowValueText(row));
    if (unfinalizePending)
        setAcceptance(replyHeaderId, replyDataId);
    if (!device.restoreHeldVariables(unfinalizePending ? &transport : nullptr))
        return {};
    variableRows.reload(streamState, channels, device);
    updateStreamSummary(streamState, device);
    wxString lines;
    constexpr int listedValues = 8;
    int notWritten = 0;
    for (size_t i = 0; i < wanted.size() && i < variableRows.rows().size(); ++i)
    {
        const eTSVariableRow& row = variableRows.rows()[i];
        const wxString held = rowValueText(row);
        if (held == wanted[i])
            continue;
        if (++notWritten <= listedValues)
            lines += wxString::Format("\n%s: %s was not written; the device keeps %s.", row.label, wanted[i], held);
    }
    if (notWritten > listedValues)
        lines += wxString::Format("\nAnd %i more values were not written.", notWritten - listedValues);
    return lines;
}

void eTSDeviceSession::onPropertyChanged(size_t index)
{
    if (eTSKeypad* keypad = currentKeypad())
    {
        if (!variableRows.rows().empty())
            keypad->setNodeNumber(port, variableRows.rows()[0].raw & 0xFF);
        keypad->spareText = keypadIdsText(keypad->nodeNumber);
        return;
    }
    eTSDevice* device = currentDevice();
    if (!device || index >= variableRows.rows().size())
        return;
    variableRows.applyEdit(index, streamState, channels, *device);
    sendVariables(*device);
}

void eTSDeviceSession::unfinalize()
{
    if (!unfinalizePending)
        return;
    debugTrace("sending unfinalize\n");
    if (!port.write(eCanFrame::withData(requestHeaderId, releaseFrame)))
        debugTrace("failed to send unfinalize\n");
    unfinalizePending = false;
}

bool eTSDeviceSession::setComment(const wxString& comment, wxString& error)
{
    eTSDevice* device = currentDevice();
    if (!device)
        return false;
    if (!device->isLive())
    {
        device->setComment(comment);
        return true;
    }
    const eScopeExit restoreRange{[this] { setAcceptance(0, allIds); }};
    return exchange(commentText, [&] { return writeComment(*device, comment, error); });
}

bool eTSDeviceSession::writeComment(eTSDevice& device, const wxString& comment, wxString& error)
{
    setAcceptance(replyHeaderId, replyHeaderId);
    // The identity block is written whole, so what the device holds now is read first.
    std::array<uint8_t, identitySize> identity{};
    setAcceptance(replyHeaderId, replyDataId);
    const int got = transport.getBuffer(identityBuffer, identity, eTSTransport::getTimeoutMs, error);
    if (got < static_cast<int>(identitySize))
    {
        if (got >= 0)
            error = "The device sent an incomplete identity block.";
        return false;
    }
    const wxString previous = device.comment();
    const eTSRecord before = device.record();
    std::copy(identity.begin(), identity.end(), device.record().begin() + commentAt);
    device.setComment(comment);
    const eByteSpan block{device.record().data() + commentAt, identitySize};
    setAcceptance(replyHeaderId, replyHeaderId);
    if (!transport.sendSetBuffer(writeIdentityBuffer, block, error))
    {
        device.record() = before;
        device.setComment(previous);
        return false;
    }
    return true;
}

wxString eTSDeviceSession::manualAddress()
{
    const eTSDevice* device = currentDevice();
    if (!device)
        return {};
    const wxString address = device->webFolder() + device->kindName() + "Manual.pdf";
    const wxString lower = address.Lower();
    return lower.StartsWith("http://") || lower.StartsWith("https://") ? address : wxString{};
}

bool eTSDeviceSession::writeByteBuffer(uint8_t buffer, uint8_t value, wxString& error)
{
    setAcceptance(replyHeaderId, replyDataId);
    const uint8_t body[] = {value};
    const bool written = exchange(writingText, [&] { return transport.sendSetBuffer(buffer, body, error); });
    setAcceptance(0, allIds);
    return written;
}

std::vector<eTSToolRecord> eTSDeviceSession::toolList() const
{
    std::vector<eTSToolRecord> tools;
    const eTSDevice* device = selectedDevice >= 0 && static_cast<size_t>(selectedDevice) < devices.size()
                                  ? devices[static_cast<size_t>(selectedDevice)].get()
                                  : nullptr;
    if (!device || !device->descriptor() || device->descriptor()->isBootloader())
        return tools;
    const eTSDescriptor& descriptor = *device->descriptor();
    const eByteSpan host = descriptor.host();
    const size_t section = descriptor.sectionOffsets()[4];
    for (const eTSTool& tool : descriptor.tools())
    {
        // The device numbers its tools by the empty records before them.
        int number = 0;
        for (size_t i = 0; i < tool.index; ++i)
            number += host[section + i * toolSize] == 0 ? 1 : 0;
        tools.push_back(
            {tool.name, tool.steps, tool.statusTexts, static_cast<uint8_t>(number), streamState.ruleHolds(tool.rule)});
    }
    return tools;
}

wxString eTSDeviceSession::toolResultText(const eTSToolRecord& tool, uint8_t code)
{
    if (code == 0)
        return "OK";
    if (code == 255)
        return "<NOT IMPLEMENTED>";
    if (code <= tool.codeTexts.size())
        return tool.codeTexts[code - 1u];
    return wxString::Format("Error code 0x%02X", code);
}

bool eTSDeviceSession::sendToolCommand(uint8_t buffer, uint8_t number, std::array<uint8_t, 3>& reply,
                                       bool behindToolProgress)
{
    setAcceptance(replyHeaderId, replyDataId);
    reply.fill(0);
    wxString error;
    std::array<uint8_t, toolReplyCapacity> received{};
    const uint8_t body[] = {number};
    int got = -1;
    exchange(behindToolProgress ? wxString{} : toolText, [&] {
        got = transport.requestBuffer(buffer, body, received, eTSTransport::getTimeoutMs, error);
        return got >= 0;
    });
    if (got == toolReplySize)
        std::copy_n(received.begin(), toolReplySize, reply.begin());
    else if (got >= 0)
        error = wxString::Format("sendToolCommand: got %i bytes, but expected %i bytes.", got, toolReplySize);
    setAcceptance(0, allIds);
    if (!error.empty())
    {
        message(wxString::Format("Failed to sendToolCommand.\n(%s)", error), wxOK | wxICON_WARNING);
        return false;
    }
    return got == toolReplySize;
}

void eTSDeviceSession::startTool(const eTSToolRecord& tool)
{
    eTSDevice* device = currentDevice();
    if (!device || !device->isLive())
        return;
    const eScopeExit restoreRange{[this] { setAcceptance(0, allIds); }};
    wxString error;
    exchange(toolText, [&] {
        setAcceptance(replyHeaderId, replyHeaderId);
        unfinalizePending = transport.setDevice(device->record(), error, eTSTransport::selectTimeoutMs);
        return unfinalizePending;
    });
    if (!unfinalizePending)
    {
        message("Device disconnected", wxOK);
        return;
    }
    std::array<uint8_t, 3> reply{};
    constexpr uint8_t failedBit = 0x80;
    constexpr uint8_t succeededBit = 0x01;
    if (sendToolCommand(startToolBuffer, tool.number, reply))
    {
        bool aborted = false;
        if (!(reply[0] & failedBit) && reply[2] < tool.maximum && thePrompter)
        {
            std::unique_ptr<eIProgress> progress =
                thePrompter->startProgress({}, tool.name + "\n\n ", tool.maximum, true);
            for (;;)
            {
                clock.sleepMs(toolPollMs);
                if (!sendToolCommand(pollToolBuffer, tool.number, reply, true) || (reply[0] & failedBit))
                    break;
                const int shown = std::min<int>(reply[2], tool.maximum);
                const wxString text = reply[1] != 0 ? toolResultText(tool, reply[1])
                                                    : wxString::Format("%i%%", shown * 100 / tool.maximum);
                if (!progress->update(shown, tool.name + "\n\n" + text))
                {
                    aborted = true;
                    break;
                }
                if (shown >= tool.maximum)
                    break;
            }
        }
        if (reply[0] & failedBit)
            message(tool.name + " FAILED\n\n" + toolResultText(tool, reply[1]), wxOK | wxICON_ERROR);
        else if (aborted && !writeByteBuffer(cancelToolBuffer, tool.number, error))
            message(wxString::Format("The tool could not be cancelled and may still run.\n(%s)", error),
                    wxOK | wxICON_WARNING);
        else if (reply[0] & succeededBit)
            message(tool.name + " FINISHED SUCCESSFULLY\n\n" + toolResultText(tool, reply[1]),
                    wxOK | wxICON_INFORMATION);
    }
    // The view shows what the tool changed in the device.
    wxString activationError;
    activateDevice(selectedDevice, true, true, activationError);
}

bool eTSDeviceSession::upgradeDevice(eTSDevice& device, int row, bool hasFirmware, const wxString& path,
                                     wxString& error)
{
    if (path.empty() || !device.descriptor())
        return false;
    eFirmwareUpgraderTarsel upgrader{clock};
    const eFirmwareTarget target = smallDeviceTarget(device, *device.descriptor());
    if (!upgrader.loadFirmwareFile(path, target))
        return false;
    // The switch and the bootloader's descriptor behind one progress.
    const auto intoBootloader = [&] {
        if (hasFirmware && !exchange({}, [&] {
                return upgrader.sendVerificationBlock(device.descriptor()->verificationSize(), transport, error) &&
                       transport.gotoBootloader(device.record(), error);
            }))
            return false;
        // From here the model holds the bootloader's descriptor: nothing may go on editing the old one.
        variableRows.clear();
        channels.clear();
        streamState.clearSections();
        streamState.resetStreamState();
        setAcceptance(replyHeaderId, replyDataId);
        if (exchange({}, [&] { return device.fetchDescriptorAndVariables(transport, error); }))
            return true;
        error = "Failed to get descriptor.";
        debugTrace("%s\n", error);
        return false;
    };
    if (!(thePrompter ? behindProgress(theAppTitle, bootloaderText, intoBootloader) : intoBootloader()))
    {
        // No page was programmed: whatever the device runs, it is not the new firmware.
        locateAfterFailedStep(device, row, std::nullopt, error);
        return false;
    }
    bool result = false;
    const eByteSpan raw = device.rawDescriptor();
    const int required = raw.size() > versionMinorAt ? raw[versionMajorAt] * 256 + raw[versionMinorAt] : 0;
    if (required > clientVersion)
        message(newerClientText(required >> 8, required & 0xFF), wxOK | wxICON_INFORMATION);
    else if (device.checkDescriptor(error))
    {
        if (!device.descriptor()->isBootloader())
        {
            error = "Not connected to the Bootloader.";
            device.setStatusText("Not connected to the Bootloader");
        }
        else if (!programFirmware(upgrader, device.descriptor()->pageSize(), error))
        {
            result = locateAfterFailedStep(device, row, upgrader.header().firmwareVersion, error);
            if (!result)
                device.setStatusText("Upgrade failed");
        }
        else
        {
            const eTSActivation activation = activateDevice(row, true, false, error, upgradeActivationMs);
            result = activation.ok;
            if (!result)
                device.setStatusText("Device disconnected");
            else if (!runsNewFirmware(device, upgrader.header().firmwareVersion, error))
            {
                result = false;
                device.setStatusText("Upgrade failed");
            }
        }
    }
    return result;
}

bool eTSDeviceSession::locateAfterFailedStep(eTSDevice& device, int row, std::optional<uint16_t> fileVersion,
                                             wxString& error)
{
    // A bootloader that has just started may let its first selections pass, as after the switch.
    wxString located;
    bool answered = false;
    for (int attempt = 1; attempt <= eTSTransport::bootloaderTries && !answered; ++attempt)
        answered = activateDevice(row, true, false, located, upgradeActivationMs).ok;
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

bool eTSDeviceSession::programFirmware(eFirmwareUpgraderTarsel& upgrader, size_t pageSize, wxString& error)
{
    if (!upgrader.preparePages(pageSize, error))
        return false;
    return exchange(
        eFirmwareUpgraderTarsel::programmingText, upgrader.programmingSteps(),
        [&](const std::function<void(int)>& report) { return upgrader.programPages(transport, error, report); });
}

eTSDeviceSession::eTickResult eTSDeviceSession::tick()
{
    eTickResult result;
    // The exchange's thread has the bus; what is due goes at the next tick after it.
    if (rate.offline || m_exchanging)
        return result;
    result.transmitChanged = trace.transmitList.tick();
    if (tickBusy)
        return result;
    tickBusy = true;
    const eScopeExit done{[this] { tickBusy = false; }};

    if (!pendingMessage.empty())
        message(std::exchange(pendingMessage, {}), wxOK | wxICON_WARNING);
    adapter.recoverIfLost();

    const bool hasDevice = currentDevice() != nullptr;
    result.receivedChanged = trace.frames.age();
    uint16_t errors = 0;
    while (const std::optional<eCanFrame> frame = port.read(0, errors))
    {
        trace.recordReceived(*frame);
        result.receivedChanged = true;
        if (hasDevice)
            channels.decodeStreamFrame(streamState, *frame);
    }
    result.channelsChanged = channels.takeChanged();
    if (channels.takeArrayNotice())
        message(eTSChannelList::arraysNotSupported, wxOK);

    const wxString status = "Status: " + adapter.statusText();
    if (status != m_status)
        result.status = m_status = status;
    return result;
}
