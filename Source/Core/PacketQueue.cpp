#include "Core/PacketQueue.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/Transport.h"
#include "Platform/Process.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

namespace
{
bool isEventLoopTurning()
{
    return wxThread::IsMain() && wxEventLoopBase::GetActive() != nullptr;
}
}

ePacketQueue::ePacketQueue() : m_thread{[this](const std::stop_token& stop) { run(stop); }} {}

ePacketQueue::~ePacketQueue()
{
    m_thread.request_stop();
    m_changed.notify_all();
}

bool ePacketQueue::send(ePacketBuilder& builder, eOnFailure onFailure)
{
    if (builder.empty())
        return true;
    // One that holds the adapter lock is in the middle of an exchange, which must not wait for the queue.
    if (!isEventLoopTurning() || theCommThread->holdsAdapterLock())
    {
        if (!theCommThread->holdsAdapterLock())
            waitUntilIdle();
        if (hasFailed())
        {
            builder.clear();
            return false;
        }
        return theTransport->sendPacket(builder);
    }
    {
        const std::lock_guard lock{m_lock};
        if (m_failed)
        {
            builder.clear();
            return false;
        }
        m_entries.push_back({std::exchange(builder, {}), std::move(onFailure), m_session});
    }
    m_changed.notify_all();
    return true;
}

void ePacketQueue::waitUntilIdle()
{
    if (isSenderThread())
        return;
    std::unique_lock lock{m_lock};
    m_changed.wait(lock, [this] { return m_entries.empty() && !m_sending; });
}

bool ePacketQueue::hasFailed() const
{
    const std::lock_guard lock{m_lock};
    return m_failed;
}

bool ePacketQueue::isIdle() const
{
    const std::lock_guard lock{m_lock};
    return m_entries.empty() && !m_sending;
}

void ePacketQueue::endSession()
{
    size_t dropped = 0;
    {
        const std::lock_guard lock{m_lock};
        ++m_session;
        dropped = m_entries.size();
        m_entries.clear();
        m_failed = false;
    }
    if (dropped > 0)
        debugTrace("The connection ended with %i packets unsent; the working image keeps their values.\n",
                   static_cast<int>(dropped));
    m_changed.notify_all();
}

void ePacketQueue::run(const std::stop_token& stop)
{
    setThreadName("packets");
    for (;;)
    {
        eEntry entry;
        {
            std::unique_lock lock{m_lock};
            if (!m_changed.wait(lock, stop, [this] { return !m_entries.empty(); }))
                return;
            entry = std::move(m_entries.front());
            m_entries.pop_front();
            m_sending = true;
        }
        const bool sent = sendOne(entry);
        {
            const std::lock_guard lock{m_lock};
            m_sending = false;
        }
        if (!sent)
            fail(entry);
        m_changed.notify_all();
    }
}

bool ePacketQueue::sendOne(eEntry& entry)
{
    theCommThread->lockAdapter();
    bool current = false;
    {
        const std::lock_guard lock{m_lock};
        current = entry.session == m_session;
    }
    // A packet of a connection that has ended would reach whichever unit listens now.
    const bool sent = !current || theTransport->sendPacketNoLock(entry.packet);
    theCommThread->unlockAdapter();
    return sent;
}

// Nothing queued after a packet that failed is sent: the unit would hold some of the changes and not others.
void ePacketQueue::fail(eEntry& entry)
{
    {
        const std::lock_guard lock{m_lock};
        if (entry.session != m_session)
            return;
        m_failed = true;
        m_failures.push_back({std::move(entry.onFailure), static_cast<int>(m_entries.size())});
        m_entries.clear();
    }
    if (wxTheApp)
        wxTheApp->CallAfter([] {
            if (thePacketQueue)
                thePacketQueue->deliverFailures();
        });
}

void ePacketQueue::deliverFailures()
{
    std::vector<eFailure> failures;
    {
        const std::lock_guard lock{m_lock};
        failures = std::exchange(m_failures, {});
    }
    for (const eFailure& failure : failures)
    {
        if (failure.onFailure)
            failure.onFailure(failure.unsent);
        else if (failure.unsent > 0)
            showErrorBox("The device did not confirm a change." + describeUnsent(failure.unsent));
    }
}
