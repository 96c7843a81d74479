/*
 * Opens, closes and gives up the CAN adapter in use, and passes raw frames to it. openAdapter
 * repeats probe until an adapter opens or the user declines, and then goOffline closes everything.
 * closeAdapters also resets the connection, the adapter status and the device list. The frame
 * methods take the adapter lock for each call, and a thread that holds it may take it again, as
 * waitForReadQueueEmpty does around readFrames. The flag m_adapterLost outlives the close, so that
 * resumeAdapter leaves a released adapter alone.
 */
#include "Core/AdapterLink.h"

#include "CAN/BrannocConnector.h"
#include "Common/Product.h"
#include "Common/Prompter.h"
#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Core/Adapters.h"
#include "Core/CommThread.h"
#include "Core/DeviceList.h"
#include "Core/LinkState.h"
#include "Core/UsbNotifications.h"
#include "Model/DeviceLink.h"

#include <wx/log.h>
#include <wx/utils.h>

namespace
{
constexpr int secondFlushDelayMs = 100;

// A bus that never falls silent must not hold the caller for ever.
constexpr int maxPendingFrames = 16384;

bool ask(const wxString& text, const wxString& yes, const wxString& no)
{
    // Any answer but wxOK counts as the second choice.
    return thePrompter->showMessage({.text = text, .style = wxOK | wxCANCEL | wxICON_WARNING, .labels = {yes, no}}) ==
           wxOK;
}
}

eAdapterLink::eAdapterLink(eLinkState& state, eDeviceList& devices) : m_state{state}, m_devices{devices} {}

// Defined here because the header only declares eUsbNotifications, and the unique_ptr needs the
// whole type to delete it.
eAdapterLink::~eAdapterLink() = default;

eOpenResult eAdapterLink::probe()
{
    closeAdapters();
    m_adapterProbed = true;
    // Without the lock: nothing polls now, and opening may show dialogs.
    const eOpenResult result = theAdapters->probe();
    // After any other result the status keeps the "-" that closeAdapters has set.
    if (result == eOpenResult::Opened)
        m_state.setStatus(eStatusField::Adapter, theAdapters->current().getName());
    return result;
}

bool eAdapterLink::openAdapter(bool quitOption)
{
    const eAutoConnectPause pause{m_state};
    theProductFlags->offline = false;
    m_adapterLost = false;
    m_devices.setRefusal(eDeviceList::eRefusal::None);
    // Taken out so that it counts once. If probeOnStartup found Busy, the loop starts by asking
    // about Busy and probes only after the user agrees; without a stored result it probes at once.
    const std::optional<eOpenResult> probed = std::exchange(m_startupProbe, std::nullopt);
    for (eOpenResult result = probed ? *probed : probe(); result != eOpenResult::Opened; result = probe())
    {
        if (!askAfterFailedProbe(result, quitOption))
        {
            goOffline();
            return false;
        }
        registerUsbDeviceNotification().findAllWindows();
    }
    return true;
}

bool eAdapterLink::askAfterFailedProbe(eOpenResult result, bool quitOption)
{
    const wxString giveUp = quitOption ? "Quit program" : "Work offline";
    if (result == eOpenResult::Busy)
        return ask("The CAN adapter is in use by another program.\n\nDo you want to take it over?", "Take over",
                   giveUp);
    return ask("No CAN adapter was found.\n\nPlug in a Brannoc, PEAK or Kvaser adapter and retry.", "Retry", giveUp);
}

bool eAdapterLink::connectOnStartup(bool quitOption)
{
    // The exchange marks the start-up as done even when the program is offline, so a second call
    // returns here. After a successful probeOnStartup the flag is still set and the first call
    // returns here too; after a failed one it is clear, and openAdapter goes on with the stored
    // result.
    if (std::exchange(m_adapterProbed, true) || isAdapterOpen())
        return isAdapterOpen();
    if (m_state.isOnline())
        return openAdapter(quitOption);
    m_state.updateConnectionField();
    return false;
}

bool eAdapterLink::probeOnStartup()
{
    if (m_adapterProbed || !m_state.isOnline())
        return isAdapterOpen();
    const eOpenResult result = probe();
    if (result == eOpenResult::Opened)
        return true;
    // The user hears of it where the start-up would have probed.
    m_adapterProbed = false;
    m_startupProbe = result;
    return false;
}

void eAdapterLink::closeAdapters()
{
    m_state.setConnected(false);
    {
        // The lock covers the close alone; the state and the device list are updated outside it.
        const eAdapterLock lock;
        theAdapters->close();
    }
    m_state.setStatus(eStatusField::Adapter, "-");
    m_state.updateStatusAndAlarms();
    m_devices.replaceDevices({});
}

void eAdapterLink::goOffline()
{
    theProductFlags->offline = true;
    closeAdapters();
}

bool eAdapterLink::isAdapterOpen() const
{
    return theAdapters->isOpen();
}

void eAdapterLink::promptAdapterLost()
{
    m_adapterLost = false;
    if (!ask("Access to CAN adapter has been lost.\n\nDo you want to restore connection?", "Restore", "Work offline"))
        return goOffline();
    registerUsbDeviceNotification().findAllWindows();
    openAdapter();
}

bool eAdapterLink::isExchangeUnderWay() const
{
    return theCommThread->isExchangeUnderWay();
}

void eAdapterLink::releaseAdapterForOtherInstance()
{
    // A unit must not be left with half a firmware. The other instance finds the adapter still in use.
    if (!isAdapterOpen() || m_state.isUpgrading())
        return;
    // Only openAdapter and promptAdapterLost clear this again.
    m_adapterLost = true;
    closeAdapters();
}

eUsbNotifications& eAdapterLink::registerUsbDeviceNotification()
{
    // Made on first use and kept until stopUsbDeviceNotification; a call after that makes a new
    // one.
    if (!m_notifications)
        m_notifications = std::make_unique<eUsbNotifications>(*this);
    return *m_notifications;
}

void eAdapterLink::stopUsbDeviceNotification()
{
    m_notifications.reset();
}

void eAdapterLink::sendUnfinalize()
{
    theCommThread->setDeviceLogging(false);
    // Quiet by default: a failed send shows no message, and the connection is marked as ended all
    // the same.
    if (isAdapterOpen())
        sendDataID_N(eCanFrame::withData(canId::request, unfinalizeFrame));
    if (m_state.isConnected())
        m_state.setConnected(false);
}

void eAdapterLink::suspendAdapter()
{
    if (!theAdapters->isBrannocCurrent())
        return;
    m_state.setConnected(false);
    theAdapters->brannoc().closeUnlessUpdating();
}

void eAdapterLink::resumeAdapter()
{
    const eAutoConnectPause pause{m_state};
    // An adapter released to another instance stays closed here, as does any while the program is
    // offline.
    if (theAdapters->isBrannocCurrent() && m_state.isOnline() && !m_adapterLost)
        theAdapters->brannoc().reopenUnlessUpdating();
    if (isAdapterOpen())
        m_state.setStatus(eStatusField::Adapter, theAdapters->current().getName());
}

bool eAdapterLink::sendDataID_N(const eCanFrame& frame, bool quiet)
{
    const eAdapterLock lock;
    const bool sent = theAdapters->current().writeDataN(frame);
    if (!sent && !quiet)
        wxLogStatus("Send command failed !");
    return sent;
}

bool eAdapterLink::writeBuffer(uint32_t id, eByteSpan bytes, bool restOnNextId)
{
    const eAdapterLock lock;
    return theAdapters->current().writeBuffer(id, bytes, restOnNextId);
}

eReadResult eAdapterLink::readFrames(std::span<eCanFrame> frames, bool anyDlc, int timeoutMs)
{
    const eAdapterLock lock;
    return theAdapters->current().read(frames, anyDlc, timeoutMs);
}

void eAdapterLink::setAcceptanceRange(uint32_t lo, uint32_t hi)
{
    const eAdapterLock lock;
    theAdapters->current().setAcceptanceRange(lo, hi);
}

void eAdapterLink::setBitRateAllAdapters(unsigned bitRateIndex)
{
    const eAdapterLock lock;
    for (UsbInterface* adapter : theAdapters->hardware())
        adapter->setSpeed(bitRateIndex);
}

void eAdapterLink::setListenOnlyAllAdapters(bool on)
{
    const eAdapterLock lock;
    for (UsbInterface* adapter : theAdapters->hardware())
        adapter->setListenOnly(on);
}

void eAdapterLink::flushAdapter(bool once)
{
    const eAdapterLock lock;
    theAdapters->current().flush();
    if (once)
        return;
    // The lock stays held over the pause, so no other thread can send through this class between
    // the two flushes.
    wxMilliSleep(secondFlushDelayMs);
    theAdapters->current().flush();
}

void eAdapterLink::waitForReadQueueEmpty()
{
    const eAdapterLock lock;
    int count = 0;
    // A timeout of 0 takes only what is already there. With 3 frames queued, three reads succeed,
    // the fourth ends the loop and the count is 3. At maxPendingFrames the loop stops before
    // reading again, so frames may be left.
    for (eCanFrame frame; count < maxPendingFrames && readFrames({&frame, 1}, true, 0); ++count)
    {
        // The rest of a buffer reply may be the configuration, and so hold the password.
        const wxString bytes = frame.id == canId::replyRest ? wxString{"..."} : formatFrameBytes(frame.data);
        debugTrace("%03X:  DLC=%i %s\n", frame.id, frame.dlc, bytes);
    }
    debugTrace("waitForReadQueueEmpty: %i frame(s)\n", count);
}

wxString eAdapterLink::getAdapterStatusText()
{
    // Never waits for the lock. Until a first read has succeeded in taking it, the text given is
    // empty.
    if (!theCommThread->tryLockAdapter())
        return m_statusText;
    const eScopeExit unlock{[] { theCommThread->unlockAdapter(); }};
    m_statusText = theAdapters->current().getStatusText();
    return m_statusText;
}

void eAdapterLink::setCanbusListener(eICanbusListener* listener)
{
    // Set on the Brannoc connector even while another adapter is current.
    const eAdapterLock lock;
    theAdapters->brannoc().setCanbusListener(listener);
}
