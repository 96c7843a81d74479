#include "Core/CommTimer.h"

#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/LogFiles/LogRecorder.h"
#include "Core/Transport.h"

namespace
{
constexpr int ticksBetweenSearches = 500 / eCommTimer::periodMs;
constexpr int selectTimeoutMs = 200;
}

void eCommTimer::tick()
{
    // A progress dialog, or the wait for an exchange that another thread runs, lets the timer run in the middle of it.
    if (theCommThread->isExchangeUnderWay() || m_comm.state().isUpgrading())
        return;
    if (m_comm.isConnected())
        tickConnected();
    else if (m_comm.isOnline() && m_comm.isAutoConnectAllowed() && isSearchDue())
        enumerateAndConnect();
}

bool eCommTimer::isSearchDue()
{
    if (--m_ticksUntilSearch > 0)
        return false;
    m_ticksUntilSearch = ticksBetweenSearches;
    return true;
}

void eCommTimer::tickConnected()
{
    m_comm.drainLogQueue();

    // After a refused write the unit no longer holds what the screen shows; connecting again puts that to the user.
    bool lost = theTransport->takeRefusedPacket() && !m_comm.isInBootloader();
    lost |= theCommThread->hasReceiveError();
    // A bootloader sends no log whose absence would tell.
    if (!lost && m_comm.isInBootloader() && isSearchDue())
        lost = !m_comm.selectDevice(m_comm.getCurrentDeviceIndex(), selectTimeoutMs) || !m_comm.isInBootloader();

    if (lost)
        m_comm.setConnected(false);
    else
        m_comm.state().updateStatusAndAlarms();
    m_comm.liveLog().deliverPending();
}

void eCommTimer::enumerateAndConnect()
{
    const eAutoConnectPause pause{m_comm.state()};
    if (!m_comm.adapter().wasProbed())
        m_comm.connectOnStartup(false);
    else if (m_comm.isAdapterLost() && m_comm.host().isMainWindowActive())
        m_comm.promptAdapterLost();
    else if (!m_comm.isAdapterLost() && !m_comm.isAdapterOpen())
        m_comm.adapter().probe();
    if (!m_comm.isAdapterOpen())
        return;

    // An adapter that was unplugged takes no frames. It is looked for again from the next search on.
    if (!m_comm.enumerateDevices())
        m_comm.adapter().closeAdapters();
    else if (m_comm.deviceList().refusal() == eDeviceList::eRefusal::None &&
             m_comm.selectDevice(m_comm.getCurrentDeviceIndex(), selectTimeoutMs))
        m_comm.connectDevice(true);
}
