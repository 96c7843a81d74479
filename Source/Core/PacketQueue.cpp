#include "Core/PacketQueue.h"

#include "Common/Prompter.h"
#include "Common/Trace.h"
#include "Core/CommThread.h"
#include "Core/Communication.h"
#include "Core/Transport.h"
#include "Core/UnwrittenEdits.h"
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
    std::vector<ePacketBuilder> notSent;
    {
        const std::lock_guard lock{m_lock};
        if (!m_failed)
            m_entries.push_back({std::exchange(builder, {}), std::move(onFailure), m_session});
        else if (!m_failures.empty())
        {
            // Not sent behind one that failed: named with it, or by itself once that one has been told.
            m_unwritten.push_back(builder);
            m_failures.back().behind.push_back(std::exchange(builder, {}));
            return true;
        }
        else
            notSent.push_back(std::exchange(builder, {}));
    }
    if (!notSent.empty())
    {
        drop(std::move(notSent));
        return true;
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

void ePacketQueue::endSession(bool lost)
{
    std::vector<ePacketBuilder> dropped;
    {
        const std::lock_guard lock{m_lock};
        ++m_session;
        for (eEntry& entry : m_entries)
            dropped.push_back(std::move(entry.packet));
        m_entries.clear();
        // What failed, was dropped or is being sent is told by itself.
        m_lostUntold = lost && !m_failed && !m_gaveUp && dropped.empty() && !m_sending;
        m_failed = false;
        m_gaveUp = false;
    }
    if (!dropped.empty())
        drop(std::move(dropped));
    m_changed.notify_all();
}

void ePacketQueue::noteEditAfterLoss(const ePacketBuilder& packet)
{
    if (packet.empty())
        return;
    {
        const std::lock_guard lock{m_lock};
        if (!std::exchange(m_lostUntold, false))
            return;
    }
    drop({packet});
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
        else if (outcome == eOutcome::GivenUp)
            giveUp(entry);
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
    // Once the link has given up on the unit it sends nothing: the packet never reached the unit, whether this thread
    // or the window's hearing of the loss comes first.
    if (current && !theTransport->isUsable())
        outcome = eOutcome::GivenUp;
    else if (current)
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
        m_unwritten.push_back(sent);
        std::vector<ePacketBuilder> behind;
        // Once the connection has ended, those behind it were counted as dropped, and the next connection starts
        // afresh; the user hears of this one all the same.
        if (entry.session == m_session)
        {
            m_failed = true;
            for (eEntry& waiting : m_entries)
            {
                m_unwritten.push_back(waiting.packet);
                behind.push_back(std::move(waiting.packet));
            }
            m_entries.clear();
        }
        m_failures.push_back({std::move(entry.onFailure), std::move(sent), std::move(behind)});
    }
    scheduleDelivery();
}

void ePacketQueue::drop(std::vector<ePacketBuilder> packets)
{
    const int count = static_cast<int>(packets.size());
    {
        const std::lock_guard lock{m_lock};
        std::ranges::copy(packets, std::back_inserter(m_unwritten));
        std::ranges::move(packets, std::back_inserter(m_dropped));
    }
    debugTrace("The connection ended with %i packets unsent; the working image keeps their values.\n", count);
    scheduleDelivery();
}

// The end of the connection keeps this packet from the unit, and those queued behind it: they are told together.
void ePacketQueue::giveUp(eEntry& entry)
{
    std::vector<ePacketBuilder> packets;
    packets.push_back(std::move(entry.packet));
    {
        const std::lock_guard lock{m_lock};
        if (entry.session == m_session)
        {
            m_gaveUp = true;
            for (eEntry& waiting : m_entries)
                packets.push_back(std::move(waiting.packet));
            m_entries.clear();
        }
    }
    drop(std::move(packets));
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

wxString describeDropped(const std::vector<ePacketBuilder>& dropped)
{
    const wxString what = describeUnwrittenEdits(dropped);
    const int count = static_cast<int>(dropped.size());
    wxString text = count == 1
                        ? wxString{"The connection to the device ended before 1 change reached it"}
                        : wxString::Format("The connection to the device ended before %i changes reached it", count);
    text += what.empty() ? wxString{"."} : ":\n" + what;
    return text + (count == 1
                       ? "\nThe project keeps the change; the next connect compares the project with the device."
                       : "\nThe project keeps the changes; the next connect compares the project with the device.");
}

wxString describeUnconfirmed(const ePacketBuilder& sent, const std::vector<ePacketBuilder>& behind)
{
    const wxString what = describeUnwrittenEdits({sent});
    wxString text = what.empty() ? wxString{"The device did not confirm a change."}
                                 : "The device did not confirm a change:\n" + what;
    const wxString after = describeUnwrittenEdits(behind);
    if (after.empty())
        return text + describeUnsent(static_cast<int>(behind.size()));
    const int count = static_cast<int>(behind.size());
    text += count == 1 ? wxString{"\n1 change made after it was not sent either:\n"}
                       : wxString::Format("\n%i changes made after it were not sent either:\n", count);
    return text + after + (count == 1 ? "\nThe project keeps it." : "\nThe project keeps them.");
}

void ePacketQueue::deliverFailures()
{
    std::vector<eFailure> failures;
    std::vector<ePacketBuilder> dropped;
    {
        const std::lock_guard lock{m_lock};
        if (m_closing)
            return;
        failures = std::exchange(m_failures, {});
        dropped = std::exchange(m_dropped, {});
        m_unwritten.clear();
    }
    for (const eFailure& failure : failures)
    {
        if (failure.onFailure)
            failure.onFailure(static_cast<int>(failure.behind.size()));
        else
            showErrorBox(describeUnconfirmed(failure.sent, failure.behind));
    }
    if (!dropped.empty())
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
    m_dropped.clear();
    return std::exchange(m_unwritten, {});
}
