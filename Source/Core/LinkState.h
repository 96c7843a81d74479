#pragma once

#include "Common/Signal.h"
#include "Core/LinkEvents.h"
#include "Core/LinkStatus.h"

#include <map>
#include <memory>
#include <optional>

class eAlarms;
struct eChannelDef;
class eParamList;

// Whether the link is connected, online and free to connect by itself, and what the status bar and the alarm labels
// say of it. The lowest part of the link, which the others change; for the GUI thread only.
class eLinkState
{
public:
    // What the state shows of the parts built on it, and what they do when the connection ends.
    class eSources
    {
    public:
        virtual bool isInBootloader() const = 0;
        virtual eDeviceRefusal refusal() const = 0;
        // Nothing without a current device.
        virtual std::optional<wxString> firmwareVersionText() const = 0;
        virtual bool isLogFileLoaded() const = 0;
        virtual size_t damagedLogFrames() const = 0;
        // Nothing while no adapter is open.
        virtual std::optional<wxString> adapterStatusText() = 0;
        // The connection is about to end: the live frames that came before it still belong to its log.
        virtual void connectionEnding() = 0;

    protected:
        ~eSources() = default;
    };

    eLinkState(eLinkEvents& events, eSources& sources);
    ~eLinkState();

    bool isConnected() const { return m_connected; }
    // Also writes the connection field, whether or not the state changes.
    void setConnected(bool connected);
    // The flag alone, with no status, signal or log session: lets an upload reach a unit before it is announced.
    void setConnectedFlag(bool connected) { m_connected = connected; }

    // Off after "Work offline" (`eAdapterLink::goOffline`): the client then looks for no adapter and no unit.
    bool isOnline() const;

    // Whether the timer may connect and ask questions by itself. `eAutoConnectPause` holds it off for a while.
    void setAutoConnect(bool on) { m_autoConnect = on; }
    bool isAutoConnectAllowed() const;
    // The pauses are counted, and may nest.
    void pauseAutoConnect() { ++m_autoConnectPauses; }
    void resumeAutoConnect() { --m_autoConnectPauses; }

    // While a firmware upgrade runs the timer leaves the unit alone, and the adapter is not handed over.
    bool isUpgrading() const { return m_upgrading; }
    void setUpgrading(bool upgrading) { m_upgrading = upgrading; }

    // A field's last text, for a status bar that was made after it was written.
    eStatusText getStatus(eStatusField field) const;
    void setStatus(eStatusField field, const wxString& text, eStatusLevel level = eStatusLevel::Plain);
    void updateConnectionField();
    void updateFirmwareFields();
    void updateEngineStatusFields();
    void updateStatusAndAlarms();
    void clearAlarmChannels();
    void addAlarmChannel(int channel);

private:
    // What a field's text was made from, and the text: a field whose value stands still is not formatted again.
    struct eFormattedValue
    {
        const eChannelDef* channel = nullptr;
        int64_t raw = 0;
        double multiplier = 0;
        double offset = 0;
        wxString unit;
        const eParamList* names = nullptr;
        wxString text;

        bool madeFrom(const eChannelDef& def, int64_t rawValue) const;
    };

    void showChannel(eStatusField field, uint16_t channel, eStatusLevel level = eStatusLevel::Plain);
    const wxString& formatted(eStatusField field, const eChannelDef& channel, int64_t raw);
    std::optional<int64_t> liveRawValue(uint16_t channel) const;

    eLinkEvents& m_events;
    eSources& m_sources;
    std::unique_ptr<eAlarms> m_alarms;
    std::map<eStatusField, eStatusText> m_status;
    std::map<eStatusField, eFormattedValue> m_formatted;
    eSubscription m_descriptionClosing;
    eAlarmDisplay m_shownAlarms;
    bool m_connected = false;
    bool m_autoConnect = true;
    int m_autoConnectPauses = 0;
    bool m_upgrading = false;
};

// Keeps the timer, which runs on under a modal dialog, from connecting or asking questions. A connected unit is still
// polled.
class eAutoConnectPause
{
public:
    explicit eAutoConnectPause(eLinkState& state) : m_state{state} { m_state.pauseAutoConnect(); }
    ~eAutoConnectPause() { m_state.resumeAutoConnect(); }
    eAutoConnectPause(const eAutoConnectPause&) = delete;
    eAutoConnectPause& operator=(const eAutoConnectPause&) = delete;

private:
    eLinkState& m_state;
};
