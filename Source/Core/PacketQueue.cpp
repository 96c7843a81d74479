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
        drop(static_cast<int>(dropped));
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
        const eOutcome outcome = sendOne(entry);
        {
            const std::lock_guard lock{m_lock};
            m_sending = false;
        }
        if (outcome == eOutcome::Failed)
            fail(entry);
        else if (outcome == eOutcome::Dropped)
            drop(1);
        m_changed.notify_all();
    }
}

ePacketQueue::eOutcome ePacketQueue::sendOne(eEntry& entry)
{
    theCommThread->lockAdapter();
    bool current = false;
    {
        const std::lock_guard lock{m_lock};
        current = entry.session == m_session;
    }
    // A packet of a connection that has ended would reach whichever unit listens now.
    eOutcome outcome = eOutcome::Dropped;
    if (current)
        outcome = theTransport->sendPacketNoLock(entry.packet) ? eOutcome::Sent : eOutcome::Failed;
    theCommThread->unlockAdapter();
    return outcome;
}

// Nothing queued after a packet that failed is sent: the unit would hold some of the changes and not others.
void ePacketQueue::fail(eEntry& entry)
{
    {
        const std::lock_guard lock{m_lock};
        int unsent = 0;
        // Once the connection has ended, those behind it were counted as dropped, and the next connection starts
        // afresh; the user hears of this one all the same.
        if (entry.session == m_session)
        {
            m_failed = true;
            unsent = static_cast<int>(m_entries.size());
            m_entries.clear();
        }
        m_failures.push_back({std::move(entry.onFailure), unsent});
    }
    scheduleDelivery();
}

void ePacketQueue::drop(int count)
{
    {
        const std::lock_guard lock{m_lock};
        m_dropped += count;
    }
    debugTrace("The connection ended with %i packets unsent; the working image keeps their values.\n", count);
    scheduleDelivery();
}

void ePacketQueue::scheduleDelivery()
{
    if (wxTheApp)
        wxTheApp->CallAfter([] {
            if (thePacketQueue)
                thePacketQueue->deliverFailures();
        });
}

wxString describeDropped(int dropped)
{
    if (dropped == 1)
        return "The connection to the device ended before 1 change reached it.\nThe project keeps the change; the next "
               "connect compares the project with the device.";
    return wxString::Format("The connection to the device ended before %i changes reached it.\nThe project keeps the "
                            "changes; the next connect compares the project with the device.",
                            dropped);
}

void ePacketQueue::deliverFailures()
{
    std::vector<eFailure> failures;
    int dropped = 0;
    {
        const std::lock_guard lock{m_lock};
        failures = std::exchange(m_failures, {});
        dropped = std::exchange(m_dropped, 0);
    }
    for (const eFailure& failure : failures)
    {
        if (failure.onFailure)
            failure.onFailure(failure.unsent);
        else
            showErrorBox("The device did not confirm a change." + describeUnsent(failure.unsent));
    }
    if (dropped > 0)
        showErrorBox(describeDropped(dropped));
}
