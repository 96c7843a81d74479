#pragma once

#include "CAN/UsbInterface.h"
#include "Core/WatchedAdapter.h"

#include <memory>
#include <optional>

class eDeviceList;
class eLinkState;
class eUsbNotifications;

// The adapter that the link speaks through: finding and opening one, losing it to a cable, to sleep or to another
// instance, and raw frames. `eTransport` speaks to the units through these frames, and so would a second transport,
// such as the small devices'. Built on the link's state and its device list, which empties when the adapter closes; for
// the GUI thread only.
class eAdapterLink : public eIWatchedAdapter
{
public:
    eAdapterLink(eLinkState& state, eDeviceList& devices);
    ~eAdapterLink();

    // Goes online and probes the adapters again, asking the user when none opens. The second choice is "Quit program"
    // with `quitOption`, otherwise "Work offline". True when an adapter is open.
    bool openAdapter(bool quitOption = false);
    // Like `openAdapter` on its first call, unless offline. Later calls only tell whether an adapter is open.
    bool connectOnStartup(bool quitOption);
    // Probes once before `connectOnStartup`, asking nobody, so that the search for units can start early. True when an
    // adapter opened; otherwise `connectOnStartup` asks the user about this probe's result as about its own.
    bool probeOnStartup();
    // Closes whatever is open and opens the first adapter that works, asking nobody.
    eOpenResult probe();
    // Whether the adapters were looked for since the program started.
    bool wasProbed() const { return m_adapterProbed; }
    void closeAdapters();
    // "Work offline": closes the adapters and looks for none until `openAdapter`.
    void goOffline();
    bool isAdapterOpen() const;
    bool isAdapterLost() const { return m_adapterLost; }
    void promptAdapterLost();
    bool isExchangeUnderWay() const override;
    void releaseAdapterForOtherInstance() override;
    // Listens for the adapter being plugged in and out, for sleep, and for other instances.
    eUsbNotifications& registerUsbDeviceNotification();
    void stopUsbDeviceNotification();
    // Ends the unit's connection on the program's way out: it stops logging and locks itself again.
    void sendUnfinalize();
    void suspendAdapter() override;
    void resumeAdapter() override;

    // Raw frames. Each call takes the adapter lock; hold it as well to keep a request and its reply together.
    bool sendDataID_N(const eCanFrame& frame, bool quiet = true);
    bool writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId);
    eReadResult readFrames(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs);
    void setAcceptanceRange(uint32_t lo, uint32_t hi);
    void setBitRateAllAdapters(unsigned bitRateIndex);
    void setListenOnlyAllAdapters(bool on);
    void flushAdapter(bool once);
    void waitForReadQueueEmpty();
    // Asked at every tick. While another thread holds the adapter (a read that waits for a unit which stopped
    // answering), the text read last is given rather than waiting.
    wxString getAdapterStatusText();
    // Null for none. Only the Brannoc adapter calls a listener.
    void setCanbusListener(eICanbusListener* listener);

private:
    bool askAfterFailedProbe(eOpenResult result, bool quitOption);

    eLinkState& m_state;
    eDeviceList& m_devices;
    std::unique_ptr<eUsbNotifications> m_notifications;
    bool m_adapterLost = false;
    bool m_adapterProbed = false;
    std::optional<eOpenResult> m_startupProbe; // A probe of `probeOnStartup` that found nothing to open, not yet told.
    wxString m_statusText;                     // As last read.
};
