#include "Core/PacketQueue.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/Transport.h"
#include "Platform/Process.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>

#include <algorithm>
#include <iterator>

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
        const ePacketBuilder::eItemSet items = builder.heldItems();
        const bool sent = theTransport->sendPacket(builder);
        if (sent)
            countAcknowledged(items);
        return sent;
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
    std::vector<ePacketBuilder> dropped;
    {
        const std::lock_guard lock{m_lock};
        ++m_session;
        for (eEntry& entry : m_entries)
            dropped.push_back(std::move(entry.packet));
        m_entries.clear();
        m_failed = false;
    }
    if (!dropped.empty())
        drop(std::move(dropped));
    m_changed.notify_all();
}

int ePacketQueue::pendingCount() const
{
    const std::lock_guard lock{m_lock};
    return static_cast<int>(m_entries.size()) + (m_sending ? 1 : 0);
}

// What the unit holds until it is made permanent.
void ePacketQueue::countAcknowledged(const ePacketBuilder::eItemSet& items)
{
    if (theCommManager)
        theCommManager->commands().countSent(items);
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
        ePacketBuilder sent;
        const eOutcome outcome = sendOne(entry, sent);
        if (outcome == eOutcome::Sent)
            countAcknowledged(sent.heldItems());
        else if (outcome == eOutcome::Failed)
            fail(entry, std::move(sent));
        else if (outcome == eOutcome::Dropped)
            drop({std::move(entry.packet)});
        {
            // After what failed is recorded: one that waits for the queue finds it there.
            const std::lock_guard lock{m_lock};
            m_sending = false;
        }
        m_changed.notify_all();
    }
}

ePacketQueue::eOutcome ePacketQueue::sendOne(eEntry& entry, ePacketBuilder& sent)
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
    {
        sent = entry.packet;
        outcome = theTransport->sendPacketNoLock(entry.packet) ? eOutcome::Sent : eOutcome::Failed;
    }
    theCommThread->unlockAdapter();
    return outcome;
}

// Nothing queued after a packet that failed is sent: the unit would hold some of the changes and not others.
void ePacketQueue::fail(eEntry& entry, ePacketBuilder sent)
{
    {
        const std::lock_guard lock{m_lock};
        m_unwritten.push_back(std::move(sent));
        int unsent = 0;
        // Once the connection has ended, those behind it were counted as dropped, and the next connection starts
        // afresh; the user hears of this one all the same.
        if (entry.session == m_session)
        {
            m_failed = true;
            unsent = static_cast<int>(m_entries.size());
            for (eEntry& behind : m_entries)
                m_unwritten.push_back(std::move(behind.packet));
            m_entries.clear();
        }
        m_failures.push_back({std::move(entry.onFailure), unsent});
    }
    scheduleDelivery();
}

void ePacketQueue::drop(std::vector<ePacketBuilder> packets)
{
    const int count = static_cast<int>(packets.size());
    {
        const std::lock_guard lock{m_lock};
        m_dropped += count;
        std::ranges::move(packets, std::back_inserter(m_unwritten));
    }
    debugTrace("The connection ended with %i packets unsent; the working image keeps their values.\n", count);
    scheduleDelivery();
}

void ePacketQueue::scheduleDelivery()
{
    // The console application's own pointer: the link uses none of the toolkit's windows.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->CallAfter([] {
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
        if (m_closing)
            return;
        failures = std::exchange(m_failures, {});
        dropped = std::exchange(m_dropped, 0);
        m_unwritten.clear();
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

void ePacketQueue::beginClosing()
{
    const std::lock_guard lock{m_lock};
    m_closing = true;
}

std::vector<ePacketBuilder> ePacketQueue::takeUnwritten()
{
    const std::lock_guard lock{m_lock};
    m_failures.clear();
    m_dropped = 0;
    return std::exchange(m_unwritten, {});
}
