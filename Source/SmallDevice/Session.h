// What the small-device window does, without the window: it finds the bus's bit rate and the devices and keypads on
// it, activates one, sends its edited variables, runs its tools, upgrades it, changes the bus's bit rate, and on each
// 50 ms tick sends the due transmit frames and reads, counts, traces and decodes what arrived. The session holds the
// state that its parts share and wires the parts, one a topic; the window shows the session's lists and asks the user
// through the parts; messages go through the prompter.
#pragma once

#include "SmallDevice/BusRate.h"
#include "SmallDevice/BusTrace.h"
#include "SmallDevice/DeviceActivation.h"
#include "SmallDevice/DeviceTools.h"
#include "SmallDevice/DeviceUpgrade.h"
#include "SmallDevice/DeviceVariables.h"
#include "SmallDevice/ProjectFiles.h"
#include "SmallDevice/SessionState.h"

#include <functional>

class eSettingsStore;
class eCommunication;

class eTSCommunicationAdapter final : public eITSAdapter
{
public:
    explicit eTSCommunicationAdapter(eCommunication& comm) : m_comm(comm) {}
    bool connect() override;
    void setListenOnly(bool on) override;
    wxString statusText() override;
    void flush() override;
    void recoverIfLost() override;

private:
    eCommunication& m_comm;
};

class eTSDeviceSession : public eTSSessionState
{
public:
    static constexpr int tickMs = 50;

    eTSDeviceSession(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock, eSettingsStore& store,
                     std::function<uint64_t()> microseconds);

    struct eTickResult
    {
        bool transmitChanged = false;
        bool receivedChanged = false;
        bool channelsChanged = false;
        wxString status; // Empty when it stayed.
    };
    // One timer tick. It leaves the bus alone while an exchange runs.
    eTickResult tick();

    // The bus's bit rate and its change, with the offline flag.
    eTSBusRate rate{port, clock, keypads, devices,
                    [this](const wxString& text, const std::function<bool()>& step) { return exchange(text, step); }};
    eTSBusTrace trace; // The frame lists, the trace and the transmit list.
    eTSDeviceVariables variables{*this};
    // The rows and the active one. It installs firmware through the upgrade, which is built after it.
    eTSDeviceActivation activation{*this, rate, variables, upgrade};
    eTSDeviceUpgrade upgrade{*this, activation};
    eTSDeviceTools tools{*this, activation};
    eTSProjectFiles files{*this, variables, trace};
    bool tickBusy = false;

private:
    wxString m_status;
};
