/*
 * Turns the connection flag, the answers of the other link parts and the latest log values into
 * status texts and alarm labels, and signals what changed. `setConnected` passes the connection on
 * to the comm thread and the transport, then has the fields rewritten. A channel's field goes
 * through `showChannel`, which takes a live raw value, gets its text from a cache kept per field
 * and hands it to `setStatus`. That cache compares pointers into the loaded description, so it is
 * emptied when the description closes.
 */
#include "Core/LinkState.h"

#include "Common/Product.h"
#include "Common/Text.h"
#include "Core/Alarms.h"
#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/ModelEvents.h"

namespace
{
constexpr const char* noValue = "-";
// While a log file is shown, what the unit sends is not recorded.
constexpr const char* notRecording = "STOPPED";
constexpr int highBufferUsagePercent = 80;

// Three cases: a plain number with its unit, a named value, or a bit field shown as the names of
// its set bits. With entries for bits 0, 1 and 2, a raw value of 5 gives the names of bits 0 and
// 2, joined by a comma.
wxString valueText(const eChannelDef& channel, int64_t raw)
{
    const eParamList* names = channel.getLogParamList();
    if (!names)
        return trimmed(channel.formatRaw(raw) + " " + channel.getUnitName());
    if (!names->bitfield)
        return names->getValueName(static_cast<int32_t>(raw), channel.formatRaw(raw));

    std::vector<wxString> setBits;
    // An entry's value is a bit number here, not a mask. The `& 31` keeps the shift within 0 to
    // 31, and the shift binds tighter than the last `& 1`.
    for (const eParamListEntry& bit : names->entries)
        if (raw >> (bit.value & 31) & 1)
            setBits.push_back(bit.name);
    return joinStrings(setBits, ", ");
}
}

eLinkState::eLinkState(eLinkEvents& events, eSources& sources)
    : m_events{events}, m_sources{sources}, m_alarms{std::make_unique<eAlarms>()}
{
    // The channels that the texts were made from go with the description.
    if (theModelEvents)
        m_descriptionClosing = theModelEvents->descriptionClosing.subscribe([this] { m_formatted.clear(); });
}

eLinkState::~eLinkState() = default;

void eLinkState::setConnected(bool connected)
{
    // Taken before the flag is overwritten below, since both later checks need to know whether
    // this call changes anything.
    const bool changed = connected != m_connected;
    theCommThread->setDeviceLogging(connected && !m_sources.isInBootloader());
    theTransport->setSessionOpen(connected);
    // Must run while `m_connected` is still true, so that whatever handles the last live frames
    // finds the link connected.
    if (changed && !connected)
        m_sources.connectionEnding();
    m_connected = connected;
    // Comes before the early return because the text depends on more than the flag: the
    // bootloader, a refusal or an upgrade may have changed while the flag did not.
    updateConnectionField();
    if (!changed)
        return;
    // The fields are brought up to date before the signal, so a subscriber that asks for a status
    // reads the new one.
    updateStatusAndAlarms();
    m_events.connectionChanged.emit();
}

bool eLinkState::isOnline() const
{
    return !theProductFlags->offline;
}

bool eLinkState::isAutoConnectAllowed() const
{
    // Two separate conditions: the switch must be on and no pause may be left. After two nested
    // pauses, one resume leaves the count at 1 and still holds the timer off.
    return m_autoConnect && m_autoConnectPauses <= 0;
}

eStatusText eLinkState::getStatus(eStatusField field) const
{
    const auto found = m_status.find(field);
    // A field that was never written gives an empty text at the plain level.
    return found != m_status.end() ? found->second : eStatusText{};
}

void eLinkState::setStatus(eStatusField field, const wxString& text, eStatusLevel level)
{
    const eStatusText status{text, level};
    // The frame writes these two fields as well, so ours may have to be put back.
    const bool shared = field == eStatusField::Connection || field == eStatusField::Firmware;
    // Stores the new status and compares it with the old one in one step. A first write finds a
    // default entry, so an empty plain text is not signalled, unless the field is shared.
    if (std::exchange(m_status[field], status) != status || shared)
        m_events.statusChanged.emit(field, status);
}

void eLinkState::updateConnectionField()
{
    using eRefusal = eDeviceRefusal;
    const auto show = [this](const char* text, eStatusLevel level) {
        setStatus(eStatusField::Connection, text, level);
    };
    // The first case that fits wins: a connected unit hides a running upgrade, an upgrade hides
    // offline mode, and a refusal shows only when the link is online. A refusal other than
    // `Locked` reads as a mismatch.
    const eRefusal refusal = m_sources.refusal();
    if (m_connected)
        m_sources.isInBootloader() ? show("BOOTLOADER", eStatusLevel::Warning) : show("CONNECTED", eStatusLevel::Good);
    else if (m_upgrading)
        show("UPGRADING", eStatusLevel::Warning);
    else if (!isOnline())
        show("OFFLINE", eStatusLevel::Plain);
    else if (refusal != eRefusal::None)
        show(refusal == eRefusal::Locked ? "LOCKED" : "MISMATCH", eStatusLevel::Warning);
    else
        show("NO DEVICE", eStatusLevel::Bad);
}

void eLinkState::updateFirmwareFields()
{
    const auto version = m_sources.firmwareVersionText();
    // Without a current device both fields keep their last text.
    if (!version)
        return;
    setStatus(eStatusField::Firmware, *version);
    setStatus(eStatusField::DeviceType, theProductName);
}

// A loaded file's values say nothing about the unit.
std::optional<int64_t> eLinkState::liveRawValue(uint16_t channel) const
{
    return m_connected && !m_sources.isLogFileLoaded() ? theLogStore->getLatestRawValue(channel) : std::nullopt;
}

void eLinkState::showChannel(eStatusField field, uint16_t channel, eStatusLevel level)
{
    const auto raw = liveRawValue(channel);
    // With no live value the field shows the dash at the plain level, whatever level the caller
    // asked for.
    if (!raw)
        return setStatus(field, noValue);
    setStatus(field, formatted(field, theLogMap->getChannelDef(channel), *raw), level);
}

// All that a value's text depends on but for what the description fixes.
bool eLinkState::eFormattedValue::madeFrom(const eChannelDef& def, int64_t rawValue) const
{
    // The channel is compared by address, but its scaling, names and unit may change in place, so
    // these are compared by value or pointer too.
    return channel == &def && raw == rawValue && multiplier == def.getMultiplier() && offset == def.getOffset() &&
           names == def.getLogParamList() && unit == def.getUnitName();
}

const wxString& eLinkState::formatted(eStatusField field, const eChannelDef& channel, int64_t raw)
{
    // A new entry has a null channel and so never matches. The returned reference points into the
    // map and holds until this field is formatted again or the cache is cleared.
    eFormattedValue& made = m_formatted[field];
    if (!made.madeFrom(channel, raw))
        made = {&channel,
                raw,
                channel.getMultiplier(),
                channel.getOffset(),
                channel.getUnitName(),
                channel.getLogParamList(),
                valueText(channel, raw)};
    return made.text;
}

void eLinkState::updateEngineStatusFields()
{
    showChannel(eStatusField::TriggerSync, theLogMap->syncStateId);
    showChannel(eStatusField::EngineState, theLogMap->engineStateId);
}

void eLinkState::updateStatusAndAlarms()
{
    updateEngineStatusFields();
    showChannel(eStatusField::UsbLogger, theLogMap->flashDriveStateId);
    showChannel(eStatusField::BoardTemperature, theLogMap->boardTemperatureId);
    showChannel(eStatusField::Stack, theLogMap->maxStackSize8Id);

    const uint16_t usage = theLogMap->flashDriveBufferUsageMaxId;
    // The raw value is compared, so 79 is plain and 80 already a warning. An empty optional is
    // less than any number, so a missing value raises no warning.
    showChannel(eStatusField::UsbBufferUsage, usage,
                liveRawValue(usage) >= highBufferUsagePercent ? eStatusLevel::Warning : eStatusLevel::Plain);
    // An empty optional does not equal 0, so a missing value takes the other branch and ends as a
    // plain dash, not as "OK".
    if (liveRawValue(theLogMap->can2ErrorsId) == 0)
        setStatus(eStatusField::Can2, "OK");
    else
        showChannel(eStatusField::Can2, theLogMap->can2ErrorsId, eStatusLevel::Warning);

    const wxString bus = m_sources.adapterStatusText().value_or(noValue);
    setStatus(eStatusField::Can1, bus, bus == "OK" || bus == noValue ? eStatusLevel::Plain : eStatusLevel::Warning);

    const bool recording = m_connected && !m_sources.isInBootloader() && !m_sources.isLogFileLoaded();
    const size_t damaged = m_connected ? m_sources.damagedLogFrames() : 0;
    // A loaded file takes precedence over the damage count, and the count over the empty text,
    // whose level alone tells whether recording is on.
    if (m_connected && m_sources.isLogFileLoaded())
        setStatus(eStatusField::SavingLog, notRecording, eStatusLevel::Warning);
    else if (damaged > 0)
        setStatus(eStatusField::SavingLog, wxString::Format("%zu damaged", damaged), eStatusLevel::Warning);
    else
        setStatus(eStatusField::SavingLog, {}, recording ? eStatusLevel::Good : eStatusLevel::Plain);
    // Alarms are judged on live data only. Once recording stops they are reset, and the empty
    // display below takes the labels off the tool bar.
    if (!recording)
        m_alarms->reset();
    const eAlarmDisplay alarms = recording ? m_alarms->update() : eAlarmDisplay{};
    // The comparison covers the colours as well as the labels, so a display that differs only in
    // `whiteOnRed` is signalled too.
    if (std::exchange(m_shownAlarms, alarms) != alarms)
        m_events.alarmsChanged.emit(alarms);
}

void eLinkState::clearAlarmChannels()
{
    m_alarms->alarmChannels.clear();
}

void eLinkState::addAlarmChannel(int channel)
{
    // Does not look for duplicates: a caller that rebuilds the list clears it first, then adds
    // each channel once.
    m_alarms->alarmChannels.push_back(channel);
}
