#include "SmallDevice/DeviceActivation.h"

#include "SmallDevice/BusRate.h"
#include "SmallDevice/DeviceUpgrade.h"
#include "SmallDevice/DeviceVariables.h"
#include "SmallDevice/Package.h"

#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Trace.h"

#include <algorithm>

using namespace SmallDevice;

namespace
{
constexpr int listenTimeoutMs = 110;
// How often the adapter's status is read, a millisecond apart, until the bus is healthy.
constexpr int statusTries = 1000;
constexpr int progressSteps = 12;
constexpr int rateCount = 4; // Of `bitRateNames`.

// What the progress says while an exchange waits for the devices.
const wxString searchingText = "Searching for devices and keypads...";
const wxString activatingText = "Activating device...";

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

bool hasTools(const eTSDevice& device)
{
    return device.isLive() && device.descriptor() && !device.descriptor()->isBootloader() &&
           device.descriptor()->toolRecordCount() > 0;
}
} // namespace

eTSDeviceActivation::eTSDeviceActivation(eTSSessionState& state, eTSBusRate& rate, eTSDeviceVariables& variables,
                                         eTSDeviceUpgrade& upgrade)
    : m_state(state), m_rate(rate), m_variables(variables), m_upgrade(upgrade)
{
}

void eTSDeviceActivation::waitForHealthyBus()
{
    wxString last;
    for (int i = 0; i < statusTries; ++i)
    {
        const wxString text = m_state.adapter.statusText();
        if (text != last)
            debugTrace("getCANbusStatusText: %s\n", text);
        if (text == "OK")
            return;
        last = text;
        m_state.clock.sleepMs(1);
    }
}

bool eTSDeviceActivation::build(bool autodetect, bool offline, int rateIndex)
{
    m_rate.offline = offline;
    clearDevices();
    const uint64_t start = m_state.clock.nowMs();
    bool result = true;
    if (!m_rate.offline && !autodetect)
    {
        m_state.port.setBitRate(rateIndex);
        m_rate.index = rateIndex;
        if (!m_state.adapter.connect())
            return false;
        waitForHealthyBus();
        enumAllDevicesAndKeypads();
        result = !m_state.devices.empty();
    }
    else if (!m_rate.offline)
    {
        const std::optional<bool> found = detectBitRate();
        if (!found)
            return false;
        result = *found;
    }
    if (!m_rate.offline)
        m_state.setAcceptance(0, eTSSessionState::allIds);
    debugTrace("TarselWindow.build took %.3f s\n", (m_state.clock.nowMs() - start) / 1000.0);
    return result;
}

std::optional<bool> eTSDeviceActivation::detectBitRate()
{
    const wxString dashes(wxUniChar('-'), 58);
    m_state.adapter.setListenOnly(true);
    std::unique_ptr<eIProgress> progress =
        thePrompter ? thePrompter->startProgress({}, "Autodetecting CAN bit rate...", progressSteps, false) : nullptr;
    // A bus that carries traffic tells its rate to a listener.
    for (int r = 0; r < rateCount; ++r)
    {
        debugTrace("%s\nTesting %s\n", dashes, bitRateNames[r]);
        m_state.port.setBitRate(r);
        m_rate.index = r;
        if (!m_state.adapter.connect())
            return std::nullopt;
        waitForHealthyBus();
        m_state.setAcceptance(0, eTSSessionState::allIds);
        uint16_t errors = 0;
        const std::optional<eCanFrame> frame = m_state.port.read(listenTimeoutMs, errors);
        if (progress)
            progress->update(r + 1);
        if (!frame)
            continue;
        debugTrace("received silent frame: (ID: 0x%03X)\n", frame->plainId());
        m_state.adapter.setListenOnly(false);
        m_state.setAcceptance(replyHeaderId, replyDataId);
        m_state.port.setBitRate(r);
        waitForHealthyBus();
        enumAllDevicesAndKeypads();
        return true;
    }
    // A silent one is asked at each rate.
    m_state.adapter.setListenOnly(false);
    m_state.setAcceptance(replyHeaderId, replyDataId);
    bool found = false;
    for (int r = 0; r < rateCount && !found; ++r)
    {
        debugTrace("%s\nTesting %s\n", dashes, bitRateNames[r]);
        m_state.port.setBitRate(r);
        m_rate.index = r;
        waitForHealthyBus();
        found = enumAllDevicesAndKeypads();
        if (progress)
            progress->update(2 * r + 5);
    }
    return found;
}

void eTSDeviceActivation::clearDevices()
{
    // Nothing may go on pointing at the models that go now.
    m_state.clearActiveDevice();
    m_state.devices.clear();
    m_state.selectedDevice = -1;
}

bool eTSDeviceActivation::enumAllDevicesAndKeypads()
{
    clearDevices();
    bool found = false;
    m_state.exchange(searchingText, [&] {
        found = findDevicesAndKeypads();
        return true;
    });
    if (m_state.rowCount() > 0)
    {
        wxString error;
        activateDevice(0, false, false, error);
    }
    return found;
}

bool eTSDeviceActivation::refresh()
{
    const std::vector<eTSKeypad> before = m_state.keypads.keypads();
    const bool found = enumAllDevicesAndKeypads();
    if (const wxString lost = lostKeypadsText(before, m_state.keypads.keypads()); !lost.empty())
        m_state.pendingMessage += (m_state.pendingMessage.empty() ? "" : "\n\n") + lost;
    return found;
}

bool eTSDeviceActivation::findDevicesAndKeypads()
{
    const uint64_t start = m_state.clock.nowMs();
    bool found = false;
    const wxString equals(wxUniChar('='), 52);
    debugTrace("%s\nenum:\n", equals);
    m_state.adapter.flush();
    std::vector<eTSAddress> addresses;
    const uint16_t errors = m_state.transport.enumerateDevices(addresses);
    debugTrace("%s\nconfim:\n", equals);
    if (!addresses.empty())
    {
        found = true;
        debugTrace("Detected: has TS_ENUM response: %i frame(s)\n", static_cast<int>(addresses.size()));
        m_state.unfinalizePending = true;
        readDevices(addresses);
    }
    else if (errors == 0)
    {
        found = true;
        debugTrace("Detected: has NO_ERRORs on CAN\n");
    }
    std::stable_sort(m_state.devices.begin(), m_state.devices.end(),
                     [](const auto& a, const auto& b) { return eTSDevice::compareByKindName(*a, *b); });
    m_state.streamState.clearSections();
    checkClientVersion();

    m_state.setAcceptance(replyHeaderId, replyDataId);
    if (m_state.keypads.discoverKeypads())
    {
        debugTrace("Detected: found %i keypad(s)\n", static_cast<int>(m_state.keypads.keypadCount()));
        found = true;
        m_state.keypads.sendFoundPattern();
        for (eTSKeypad& keypad : m_state.keypads.keypads())
            keypad.spareText = keypadIdsText(keypad.nodeNumber);
    }
    debugTrace("%s\nenumAllDevicesAndKeypads took %.3f s\n", equals, (m_state.clock.nowMs() - start) / 1000.0);
    return found;
}

void eTSDeviceActivation::readDevices(const std::vector<eTSAddress>& addresses)
{
    for (const eTSAddress& address : addresses)
    {
        eTSRecord record{};
        wxString text;
        if (!m_state.transport.readDeviceIdentity(record, address, text))
        {
            debugTrace("failed to confirm the device\n");
            continue;
        }
        auto device = std::make_unique<eTSDevice>();
        device->setRecord(record);
        if (device->readFromDevice(m_state.transport, text, m_state.server))
            prepareDeviceVariables(m_state.streamState, *device);
        m_state.devices.push_back(std::move(device));
    }
}

void eTSDeviceActivation::checkClientVersion()
{
    int required = 0;
    for (const auto& device : m_state.devices)
        required = std::max(required, requiredClientVersion(*device));
    if (required > eTSSessionState::clientVersion)
        m_state.pendingMessage = newerClientText(required);
}

eTSActivation eTSDeviceActivation::activateDevice(int row, bool reread, bool offerFirmware, wxString& error,
                                                  int timeoutMs)
{
    eTSActivation result;
    m_state.channels.clear();
    m_state.channels.newActivation();
    m_state.variableRows.clear();
    m_state.streamState.clearSections();
    m_state.selectedDevice = row;
    const eScopeExit restoreRange{[this] { m_state.setAcceptance(0, eTSSessionState::allIds); }};

    if (eTSKeypad* keypad = m_state.currentKeypad())
    {
        m_state.variableRows.showKeypad(m_state.streamState, keypad->nodeNumber);
        result.ok = result.ready = true;
        return result;
    }
    eTSDevice* device = m_state.currentDevice();
    if (!device)
        return result;
    result.smallDevice = true;
    result.ok = !device->isLive() || selectDevice(*device, reread, timeoutMs, error);
    if (!result.ok)
        return result;
    if (device->state() != eTSDevice::noFirmware)
        result.ok = m_variables.buildVariableRows(*device);
    else if (offerFirmware && smallDeviceMessage("The device does not contain a firmware. Please install firmware.",
                                                 wxOK | wxCANCEL | wxICON_WARNING) == wxOK)
    {
        m_upgrade.installFirmware(*device, row);
        // The upgrade activated the row again, or left it; this activation has done its part.
        device = m_state.currentDevice();
        if (!device)
            return result;
    }
    result.canUpgrade = device->canUpgrade();
    result.hasTools = hasTools(*device);
    result.ready = device->isReady() && device->descriptor() && !device->descriptor()->entries().empty();
    return result;
}

bool eTSDeviceActivation::selectDevice(eTSDevice& device, bool reread, int timeoutMs, wxString& error)
{
    bool rereadTried = false;
    const bool ok = m_state.exchange(activatingText, [&] {
        m_state.setAcceptance(replyHeaderId, replyHeaderId);
        m_state.unfinalizePending = m_state.transport.setDevice(device.record(), error, timeoutMs);
        m_state.setAcceptance(replyHeaderId, replyDataId);
        if (!m_state.unfinalizePending || !reread)
            return m_state.unfinalizePending;
        rereadTried = true;
        const bool read = device.readFromDevice(m_state.transport, error, m_state.server);
        if (read)
            prepareDeviceVariables(m_state.streamState, device);
        return read;
    });
    if (rereadTried && device.state() == eTSDevice::newerClientRequired)
        smallDeviceMessage("Newer version of Tarsel is required.", wxOK | wxICON_WARNING);
    return ok;
}

eTSActivation eTSDeviceActivation::readAgain(int row, bool offerFirmware, int timeoutMs, wxString& error)
{
    return activateDevice(row, true, offerFirmware, error, timeoutMs);
}

eTSActivation eTSDeviceActivation::activateRow(int row)
{
    wxString error;
    const eTSActivation activation = activateDevice(row, true, true, error);
    if (!activation.ok && !error.empty())
        showMessageBox(wxString::Format("Failed to activate device.\n(%s)", error), wxOK | wxICON_WARNING);
    return activation;
}

eTSActivation eTSDeviceActivation::currentActivation() const
{
    eTSActivation activation;
    if (m_state.selectedDevice < 0)
        return activation;
    const eTSDevice* device = m_state.currentDevice();
    activation.ok = true;
    activation.smallDevice = device != nullptr;
    activation.ready = !device || (device->isReady() && !device->descriptor()->entries().empty());
    activation.canUpgrade = device && device->canUpgrade();
    activation.hasTools = device && device->isLive() && device->descriptor() && !device->descriptor()->isBootloader() &&
                          !device->descriptor()->tools().empty();
    return activation;
}

bool eTSDeviceActivation::mountDeviceFile(const wxString& path, wxString& error)
{
    auto device = std::make_unique<eTSDevice>();
    if (!readPackage(*device, path, error, m_state.server))
        return false;
    const int row = static_cast<int>(m_state.devices.size());
    m_state.devices.push_back(std::move(device));
    prepareDeviceVariables(m_state.streamState, *m_state.devices.back());
    wxString activationError;
    activateDevice(row, false, false, activationError);
    return true;
}

std::optional<eTSActivation> eTSDeviceActivation::mountProject(const wxString& path)
{
    wxString error;
    if (!mountDeviceFile(path, error))
    {
        showMessageBox(wxString::Format("Failed to load file %s.\n(%s)", path, error), wxOK | wxICON_WARNING);
        return std::nullopt;
    }
    const eTSDevice* device = m_state.currentDevice();
    eTSActivation activation;
    activation.ok = activation.smallDevice = true;
    activation.ready = device && device->isReady();
    return activation;
}

void eTSDeviceActivation::unfinalize()
{
    if (!m_state.unfinalizePending)
        return;
    debugTrace("sending unfinalize\n");
    if (!m_state.port.write(eCanFrame::withData(requestHeaderId, releaseFrame)))
        debugTrace("failed to send unfinalize\n");
    m_state.unfinalizePending = false;
}
