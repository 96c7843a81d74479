// The model's writes, sent in the order that they were made, one exchange at a time, on a thread of their own: an edit
// takes effect on the screen at once, and a unit that takes its time or has stopped answering holds up no key that the
// user presses meanwhile. What the unit did not acknowledge comes back to the GUI thread as an event.
#pragma once

#include "Common/Single.h"
#include "Model/DeviceLink.h"
#include "Protocol/PacketBuilder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ePacketQueue
{
public:
    using eOnFailure = eSendFailure;

    ePacketQueue();
    ~ePacketQueue();
    ePacketQueue(const ePacketQueue&) = delete;
    ePacketQueue& operator=(const ePacketQueue&) = delete;

    // On the GUI thread, while a unit is connected: takes the builder's items, and is true. Where no event loop turns
    // the packet is sent at once, and the result is whether the unit acknowledged it; `onFailure` is then not called.
    // Once a packet of this connection has failed nothing is sent: the packet is named to the user with the one that
    // failed, or by itself once that one has been told.
    bool send(ePacketBuilder& builder, eOnFailure onFailure);

    // Until every packet queued so far has been acknowledged or given up. Not on the thread that sends.
    void waitUntilIdle();
    bool isIdle() const;
    // Until the connection ends.
    bool hasFailed() const;
    bool isSenderThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

    // The connection has ended: what is still queued is not sent, and the next connection starts afresh. The values
    // stay in the working image, as edits made offline do, and the user is told. `lost`: the unit fell silent, rather
    // than the user or a command ending the connection. A new connection ends the session too, never lost.
    void endSession(bool lost = false);

    // On the GUI thread, for an edit made while no unit is connected: where the connection was lost and nothing told
    // the user of an edit that it kept from the unit, the user is told of this one, which reached only the project.
    // The edits after it are made knowingly offline.
    void noteEditAfterLoss(const ePacketBuilder& packet);

    // On the GUI thread: tells the callers of the packets that failed, or the user where a caller gave no way, and
    // the user of the packets that the end of the connection kept from the unit. An event does it by itself.
    void deliverFailures();

    // The program closes: from now on deliverFailures tells no one, and takeUnwritten has it all.
    void beginClosing();
    // Those queued and not yet given up, the one being sent among them.
    int pendingCount() const;
    // When the program closes, in place of deliverFailures: the packets that failed, were not sent behind one that
    // failed, or were kept from the unit by the end of their connection, since the user was last told. Their callers
    // are not told: their windows are on their way out.
    std::vector<ePacketBuilder> takeUnwritten();

private:
    struct eEntry
    {
        ePacketBuilder packet;
        eOnFailure onFailure;
        uint64_t session = 0;
    };

    struct eFailure
    {
        eOnFailure onFailure;
        ePacketBuilder sent;                // What the unit did not confirm.
        std::vector<ePacketBuilder> behind; // Not sent after it.
    };

    enum class eOutcome
    {
        Sent,
        Failed,
        Dropped, // Its connection had ended.
        GivenUp, // The link had given up on the unit before its turn.
    };

    void run(const std::stop_token& stop);
    // `sent` is given what was sent, which sending takes from the entry.
    eOutcome sendOne(eEntry& entry, ePacketBuilder& sent);
    static void countAcknowledged(const ePacketBuilder::eItemSet& items);
    void fail(eEntry& entry, ePacketBuilder sent);
    void drop(std::vector<ePacketBuilder> packets);
    void giveUp(eEntry& entry);
    void scheduleDelivery();

    mutable std::mutex m_lock;
    std::condition_variable_any m_changed;
    std::deque<eEntry> m_entries;
    std::vector<eFailure> m_failures;
    std::vector<ePacketBuilder> m_dropped; // Not yet told: packets that the end of their connection kept from the unit.
    std::vector<ePacketBuilder> m_unwritten; // Not yet told: what the unit did not receive, in the order made.
    bool m_sending = false;
    bool m_failed = false; // A packet of this session failed.
    // The link gave up on the unit in this session, and the user hears of the packets that it kept from the unit.
    bool m_gaveUp = false;
    bool m_closing = false;
    // The connection was lost, and the user has heard of no edit that the loss kept from the unit.
    bool m_lostUntold = false;
    uint64_t m_session = 0;
    std::jthread m_thread;
};

// What the user is told of changes that the end of the connection kept from the unit, named.
wxString describeDropped(const std::vector<ePacketBuilder>& dropped);
// What the user is told of a packet that the unit did not confirm, where its sender gave no way of its own.
wxString describeUnconfirmed(const ePacketBuilder& sent, const std::vector<ePacketBuilder>& behind);

inline eSingle<ePacketQueue> thePacketQueue;
