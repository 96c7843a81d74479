// What the parts of a small-device session share: the bus and its transport, the listed devices and keypads with the
// active row, the active device's stream, channels and variable rows, the messages held for the next tick, and the
// runner of the exchanges that ask the devices behind a progress.
#pragma once

#include "SmallDevice/ChannelList.h"
#include "SmallDevice/Device.h"
#include "SmallDevice/Keypads.h"
#include "SmallDevice/StreamState.h"
#include "SmallDevice/Transport.h"
#include "SmallDevice/VariableRows.h"

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// What the session needs of the adapter beyond frames.
class eITSAdapter
{
public:
    virtual ~eITSAdapter() = default;
    // Opens an adapter at the current bit rate, or keeps the open one; false when none is open.
    virtual bool connect() = 0;
    virtual void setListenOnly(bool on) = 0;
    virtual wxString statusText() = 0;
    virtual void flush() = 0;
    // Offers to reconnect a lost adapter.
    virtual void recoverIfLost() = 0;
};

// The text of a keypad row's "Info" column: the ids it receives and sends.
wxString keypadIdsText(int node);

// The client version that the device's description asks for, major in the high byte; 0 when it does not say.
int requiredClientVersion(const eTSDevice& device);
// What the user is told when a device needs a newer client than this one.
wxString newerClientText(int required);

// Shown as a message box, centred on the window.
int smallDeviceMessage(const wxString& text, long style);

class eTSSessionState
{
public:
    static constexpr uint32_t allIds = 0xFFFFFFFF;
    static constexpr int clientVersion = 0x0200;

    eTSSessionState(eISmallDevicePort& port, eITSAdapter& adapter, eISmallDeviceClock& clock);
    eTSSessionState(const eTSSessionState&) = delete;
    eTSSessionState& operator=(const eTSSessionState&) = delete;

    size_t rowCount() const { return devices.size() + keypads.keypadCount(); }
    eTSDevice* currentDevice();
    const eTSDevice* currentDevice() const;
    eTSKeypad* currentKeypad();
    void setAcceptance(uint32_t lowest, uint32_t highest) { port.setAcceptanceRange(lowest, highest); }
    // Forgets the active device's stream, channels and rows, so that nothing goes on pointing at a model that goes.
    void clearActiveDevice();

    // Runs `step`, which asks the devices, on a thread of its own behind a modal progress that says `text`, so that a
    // device that has fallen silent freezes no window while the transport waits for it. `step` shows nothing: what
    // it has to tell is told once it has returned. `text` empty: a progress that the caller shows keeps the input
    // out already. Inside another exchange, or without a prompter, it runs `step` itself.
    bool exchange(const wxString& text, const std::function<bool()>& step);
    // The same behind a progress of `maximum` steps that `step` reports to from its thread.
    bool exchange(const wxString& text, int maximum, const std::function<bool(const std::function<void(int)>&)>& step);
    bool exchanging() const { return m_exchanging; }

    eISmallDevicePort& port;
    eITSAdapter& adapter;
    eISmallDeviceClock& clock;
    eTSTransport transport;
    std::vector<std::unique_ptr<eTSDevice>> devices;
    eTSKeypadList keypads;
    int selectedDevice = -1;
    eTSStreamState streamState;
    eTSChannelList channels;
    eTSVariableRows variableRows;
    // A device was addressed, and is released at the end.
    bool unfinalizePending = false;
    // Told at the next tick, once the window shows what changed.
    wxString pendingMessage;
    eTSFileServer server = deviceFileServer(); // Where the devices' firmware and manuals are.

private:
    std::atomic<bool> m_exchanging = false;
};
