// The communication object's life, its connection state and what it shows of both.
#include "Core/Communication.h"

#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/Text.h"
#include "Core/Alarms.h"
#include "Core/CommThread.h"
#include "Core/CommTimer.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Core/Scope/ScopeData.h"
#include "Core/Transport.h"
#include "Core/UsbNotifications.h"
#include "Model/Channels/LogMap.h"
#include "Model/ModelEvents.h"

namespace
{
constexpr const char* noValue = "-";
constexpr int highBufferUsagePercent = 80;

wxString valueText(const eChannelDef& channel, int32_t raw)
{
    const eParamList* names = channel.getLogParamList();
    if (!names)
        return trimmed(channel.formatRaw(raw) + " " + channel.getUnitName());
    if (!names->bitfield)
        return names->getValueName(raw, channel.formatRaw(raw));

    std::vector<wxString> setBits;
    for (const eParamListEntry& bit : names->entries)
        if (raw >> (bit.value & 31) & 1)
            setBits.push_back(bit.name);
    return joinStrings(setBits, ", ");
}
}

eCommunication::eCommunication()
    : m_timer{std::make_unique<eCommTimer>(*this)}, m_alarms{std::make_unique<eAlarms>()},
      m_recorder{std::make_unique<eLogRecorder>()}, m_scope{std::make_unique<eScopeData>()}
{
    // Another description numbers the channels differently, and is not the connected unit's.
    m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] {
        if (m_connected)
            setConnected(false);
        emptyLog();
    });
    setup(m_windowlessHost);
    updateConnectionField();
}

eCommunication::~eCommunication()
{
    shutdown();
}

void eCommunication::setup(eConnectionHost& host)
{
    m_host = &host;
    if (thePrompter)
        m_prompting = thePrompter->prompting.subscribe([this](bool begins) { m_autoConnectPauses += begins ? 1 : -1; });
}

void eCommunication::establishConnection()
{
    registerUsbDeviceNotification();
    pollConnectionNow();
    updateConnectionField();
    theCommThread->start();
    m_timer->start();
}

// Says nothing to anyone: the windows are on their way out.
void eCommunication::shutdown()
{
    m_timer->stop();
    m_notifications.reset();
    theCommThread->stop();
    theCommThread->setDeviceLogging(false);
    theTransport->setSessionOpen(false);
    m_recorder->endSession();
    m_connected = false;
    m_host = &m_windowlessHost;
}

void eCommunication::tick()
{
    m_timer->tick();
}

bool eCommunication::pollConnectionNow()
{
    if (!m_connected)
    {
        m_timer->searchAtNextTick();
        tick();
    }
    return m_connected;
}

void eCommunication::setConnected(bool connected)
{
    const bool changed = connected != m_connected;
    theCommThread->setDeviceLogging(connected && !isInBootloader());
    theTransport->setSessionOpen(connected);
    if (changed && !connected)
    {
        drainLogQueue();
        m_recorder->endSession();
    }
    m_connected = connected;
    updateConnectionField();
    if (!changed)
        return;
    updateStatusAndAlarms();
    connectionChanged.emit();
}

bool eCommunication::isOnline() const
{
    return !theProductFlags->offline;
}

void eCommunication::goOffline()
{
    theProductFlags->offline = true;
    closeAdapters();
}

bool eCommunication::isAutoConnectAllowed() const
{
    return m_autoConnect && m_autoConnectPauses <= 0;
}

eStatusText eCommunication::getStatus(eStatusField field) const
{
    const auto found = m_status.find(field);
    return found != m_status.end() ? found->second : eStatusText{};
}

void eCommunication::setStatus(eStatusField field, const wxString& text, eStatusLevel level)
{
    const eStatusText status{text, level};
    // The frame writes these two fields as well, so ours may have to be put back.
    const bool shared = field == eStatusField::Connection || field == eStatusField::Firmware;
    if (std::exchange(m_status[field], status) != status || shared)
        statusChanged.emit(field, status);
}

void eCommunication::updateConnectionField()
{
    const auto show = [this](const char* text, eStatusLevel level) {
        setStatus(eStatusField::Connection, text, level);
    };
    if (m_connected)
        isInBootloader() ? show("BOOTLOADER", eStatusLevel::Warning) : show("CONNECTED", eStatusLevel::Good);
    else if (m_upgrading)
        show("UPGRADING", eStatusLevel::Warning);
    else if (!isOnline())
        show("OFFLINE", eStatusLevel::Plain);
    else if (m_refusal != eRefusal::None)
        show(m_refusal == eRefusal::Locked ? "LOCKED" : "MISMATCH", eStatusLevel::Warning);
    else
        show("NO DEVICE", eStatusLevel::Bad);
}

void eCommunication::updateFirmwareFields()
{
    if (!getCurrentDevice())
        return;
    setStatus(eStatusField::Firmware, getFirmwareVersionText());
    setStatus(eStatusField::DeviceType, theProductName);
}

// A loaded file's values say nothing about the unit.
std::optional<int32_t> eCommunication::liveRawValue(uint16_t channel) const
{
    return m_connected && !isLogFileLoaded() ? theLogStore->getLatestRawValue(channel) : std::nullopt;
}

void eCommunication::showChannel(eStatusField field, uint16_t channel, eStatusLevel level)
{
    const auto raw = liveRawValue(channel);
    if (!raw)
        return setStatus(field, noValue);
    setStatus(field, valueText(theLogMap->getChannelDef(channel), *raw), level);
}

void eCommunication::updateEngineStatusFields()
{
    showChannel(eStatusField::TriggerSync, theLogMap->syncStateId);
    showChannel(eStatusField::EngineState, theLogMap->engineStateId);
}

void eCommunication::updateStatusAndAlarms()
{
    updateEngineStatusFields();
    showChannel(eStatusField::UsbLogger, theLogMap->flashDriveStateId);
    showChannel(eStatusField::BoardTemperature, theLogMap->boardTemperatureId);
    showChannel(eStatusField::Stack, theLogMap->maxStackSize8Id);

    const uint16_t usage = theLogMap->flashDriveBufferUsageMaxId;
    showChannel(eStatusField::UsbBufferUsage, usage,
                liveRawValue(usage) >= highBufferUsagePercent ? eStatusLevel::Warning : eStatusLevel::Plain);
    if (liveRawValue(theLogMap->can2ErrorsId) == 0)
        setStatus(eStatusField::Can2, "OK");
    else
        showChannel(eStatusField::Can2, theLogMap->can2ErrorsId, eStatusLevel::Warning);

    const wxString bus = isAdapterOpen() ? getAdapterStatusText() : wxString{noValue};
    setStatus(eStatusField::Can1, bus, bus == "OK" || bus == noValue ? eStatusLevel::Plain : eStatusLevel::Warning);

    const bool recording = m_connected && !isInBootloader() && !isLogFileLoaded();
    const size_t damaged = m_connected ? getDamagedLogFrames() : 0;
    if (damaged > 0)
        setStatus(eStatusField::SavingLog, wxString::Format("%zu damaged", damaged), eStatusLevel::Warning);
    else
        setStatus(eStatusField::SavingLog, {}, recording ? eStatusLevel::Good : eStatusLevel::Plain);
    if (!recording)
        m_alarms->reset();
    const eAlarmDisplay alarms = recording ? m_alarms->update() : eAlarmDisplay{};
    if (std::exchange(m_shownAlarms, alarms) != alarms)
        alarmsChanged.emit(alarms);
}

void eCommunication::clearAlarmChannels()
{
    m_alarms->alarmChannels.clear();
}

void eCommunication::addAlarmChannel(int channel)
{
    m_alarms->alarmChannels.push_back(channel);
}
