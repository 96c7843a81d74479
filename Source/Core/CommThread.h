#pragma once

#include "Common/Bytes.h"
#include "Common/Single.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

// The receive thread, which polls the connected unit for log frames, and what it shares with the GUI thread: the
// adapter lock, the queue of received frames and the error flag. All of it works whether or not the thread runs.
class eCommThread
{
public:
    ~eCommThread();

    void start();
    void stop();

    // Every exchange on the bus happens under this lock. It nests, and is taken before the queue's.
    void lockAdapter();
    void unlockAdapter();
    // False, at once, when another thread holds it.
    bool tryLockAdapter();

    // Whether the calling thread is inside an exchange.
    bool holdsAdapterLock() const { return m_lockOwner == std::this_thread::get_id(); }
    // The same, or it waits for one that another thread runs for it (`awaitExchange`): nothing that it does meanwhile
    // may start another.
    bool isExchangeUnderWay() const
    {
        return holdsAdapterLock() || (m_awaiting > 0 && m_awaiter == std::this_thread::get_id());
    }
    // On the thread that waits. They nest.
    void beginAwaiting();
    void endAwaiting();

    // The thread polls while the unit has a log to give and nobody has suspended the polling.
    void setDeviceLogging(bool logging);
    void setPollingAllowed(bool allowed);

    // The link has failed. Nothing more is sent, and the timer turns the flag into "disconnected".
    void setReceiveError() { m_receiveError = true; }
    void clearReceiveError();
    bool hasReceiveError() const { return m_receiveError; }

    // One cycle of the thread: fetches the log frames that the unit has ready.
    void pollOnce();

    void queuePacket(eBytes packet);
    std::vector<eBytes> takePackets();

private:
    bool shouldPoll() const;
    void run();
    void wakeThread();

    std::recursive_mutex m_adapterLock;
    std::atomic<std::thread::id> m_lockOwner;
    std::atomic<std::thread::id> m_awaiter;
    std::atomic<int> m_awaiting = 0; // Changed by the awaiter alone.
    int m_lockDepth = 0;             // Under the adapter lock.
    int m_missedPolls = 0;           // Under the adapter lock.

    std::mutex m_queueLock;
    std::vector<eBytes> m_queue;

    std::atomic<bool> m_deviceLogging = false;
    std::atomic<bool> m_pollingAllowed = true;
    std::atomic<bool> m_receiveError = false;

    std::atomic<bool> m_stopping = false;
    std::mutex m_wakeLock; // The thread waits on m_wake while it has nothing to poll.
    std::condition_variable m_wake;
    std::thread m_thread;
};

inline eSingle<eCommThread> theCommThread;

// Drops the log frames that were received and not yet decoded.
void discardPendingLogFrames();
