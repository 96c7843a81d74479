#pragma once

#include "Core/LinkStatus.h"

#include <map>
#include <memory>
#include <optional>

class eAlarms;
class eCommunication;

// Whether the link is connected, online and free to connect by itself, and what the status bar and the alarm labels
// say of it. A part of `eCommunication`, for the GUI thread only.
class eLinkState
{
public:
    explicit eLinkState(eCommunication& comm);
    ~eLinkState();

    bool isConnected() const { return m_connected; }
    // Also writes the connection field, whether or not the state changes.
    void setConnected(bool connected);
    // The flag alone, with no status, signal or log session: lets an upload reach a unit before it is announced.
    void setConnectedFlag(bool connected) { m_connected = connected; }

    // Off after "Work offline": the client then looks for no adapter and no unit.
    bool isOnline() const;
    void goOffline();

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
    void showChannel(eStatusField field, uint16_t channel, eStatusLevel level = eStatusLevel::Plain);
    std::optional<int32_t> liveRawValue(uint16_t channel) const;

    eCommunication& m_comm;
    std::unique_ptr<eAlarms> m_alarms;
    std::map<eStatusField, eStatusText> m_status;
    eAlarmDisplay m_shownAlarms;
    bool m_connected = false;
    bool m_autoConnect = true;
    int m_autoConnectPauses = 0;
    bool m_upgrading = false;
};
