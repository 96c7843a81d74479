/*
 * Carries blobs from the log store to a tuner's logic through a queue, and watches the link on
 * each timer tick. onLogBlob fills the queue, and drain empties it from a posted call or from
 * tick, unless deliveryHeld says that a drain or an exchange is running. The constructor and
 * destructor mirror each other: what was paused, registered or requested is resumed, removed or
 * released.
 */
#include "UI/Tuners/TunerSession.h"

#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "UI/Panes/ChildrenManager.h"
#include "UI/Tuners/TunerRunRollback.h"

#include <wx/event.h>

eTunerSession::eTunerSession(eITunerSessionClient& client, eCommunication& comm, eLogStore& store)
    : m_client{client}, m_comm{comm}, m_store{store}, m_idle{std::make_unique<wxEvtHandler>()}
{
    m_comm.state().pauseAutoConnect();
    listen(true);
    if (theChildrenManager)
    {
        theChildrenManager->addTimerUpdatable(this);
        m_timerRegistered = true;
    }
}

eTunerSession::~eTunerSession()
{
    // Ticks and blobs are shut off before the releases below, so nothing reaches the client while
    // they wait for the unit.
    if (m_timerRegistered && theChildrenManager)
        theChildrenManager->removeTimerUpdatable(this);
    listen(false);
    // Offline, or unacknowledged, they are sent when a unit is connected again.
    if (m_stream && !m_comm.commands().releaseBlobStream())
        debugTrace("The unit did not acknowledge the end of the blob stream.\n");
    if (m_dbwOverride && !m_comm.commands().releaseDbwOverrides())
        debugTrace("The unit did not acknowledge clearing the throttle override.\n");
    // When reconnecting is allowed, the pause has been lifted already.
    if (!m_reconnectAllowed)
        m_comm.state().resumeAutoConnect();
}

bool eTunerSession::startStream(uint8_t kind, uint32_t parameter)
{
    // Noted before the request, so the destructor also releases a stream whose start was not
    // acknowledged.
    m_stream = std::pair{kind, parameter};
    return m_comm.requestBlobStream(kind, parameter);
}

void eTunerSession::listen(bool on)
{
    if (!on)
        m_queue.clear();
    if (on == m_listening)
        return;
    m_listening = on;
    // A listener that someone else has set since is left in place.
    if (on)
        m_store.setBlobListener(this);
    else if (m_store.blobListener() == this)
        m_store.setBlobListener(nullptr);
}

bool eTunerSession::takeBack(std::unique_ptr<eTunerRunRollback>& run)
{
    // Moved out first, so the caller's pointer is already null if it is looked at during the undo.
    const std::unique_ptr<eTunerRunRollback> taken = std::move(run);
    if (!taken)
        return true;
    listen(false);
    const bool restored = taken->takeBack();
    listen(true);
    return restored;
}

void eTunerSession::allowReconnect(bool on)
{
    if (on == m_reconnectAllowed)
        return;
    m_reconnectAllowed = on;
    if (on)
        m_comm.state().resumeAutoConnect();
    else
        m_comm.state().pauseAutoConnect();
}

void eTunerSession::onLogBlob(uint8_t blobId, eByteSpan data)
{
    if (!m_listening)
        return;
    m_queue.push_back({blobId, eBytes(data.begin(), data.end())});
    // The delivery runs inside the communication timer's tick: hand the blobs on once it has returned.
    if (!m_drainPosted)
    {
        m_drainPosted = true;
        // Posted once for a burst of blobs. m_idle belongs to the session, and a wxEvtHandler
        // drops its pending events when destroyed, so the call cannot outlive `this`.
        m_idle->CallAfter([this] {
            m_drainPosted = false;
            drain();
        });
    }
}

bool eTunerSession::deliveryHeld() const
{
    return m_draining || (theCommThread && theCommThread->isExchangeUnderWay());
}

void eTunerSession::drain()
{
    if (deliveryHeld())
        return;
    const bool wasDraining = std::exchange(m_draining, true);
    while (m_listening && !m_queue.empty())
    {
        // Taken out of the queue before the call, because the handler may call listen(false),
        // which clears the queue; the loop then ends.
        const eQueuedBlob blob = std::move(m_queue.front());
        m_queue.pop_front();
        m_client.onTunerBlob(blob.kind, blob.data);
    }
    m_draining = wasDraining;
}

void eTunerSession::tick()
{
    if (deliveryHeld())
        return;
    drain();
    const bool connected = m_comm.isConnected();
    // The flag is not touched while reconnecting is allowed, so a loss that lasts is told once the
    // permission ends.
    if (connected)
        m_linkLostTold = false;
    else if (!m_reconnectAllowed && !std::exchange(m_linkLostTold, true))
        return m_client.onLinkLost();
    m_client.onTunerTick(connected);
}
