#include "Core/CommThread.h"

#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Core/Adapters.h"
#include "Core/Transport.h"
#include "Platform/Clock.h"
#include "Platform/Process.h"

namespace
{
constexpr auto pollInterval = std::chrono::milliseconds{5};

// About a second of silence. One missed poll is only a lost frame or a busy computer.
constexpr int missedPollsBeforeError = 15;

// So that a unit with a backlog does not keep the GUI thread off the adapter.
constexpr int maxFramesPerCycle = 8;
}

eCommThread::~eCommThread()
{
    stop();
}

void eCommThread::start()
{
    if (m_thread.joinable())
        return;
    m_stopping = false;
    m_thread = std::thread{[this] { run(); }};
}

void eCommThread::stop()
{
    m_stopping = true;
    wakeThread();
    if (m_thread.joinable())
        m_thread.join();
}

void eCommThread::run()
{
    setThreadName("receive");
    while (!m_stopping)
    {
        pollOnce();
        if (shouldPoll())
            std::this_thread::sleep_for(pollInterval);
        else
        {
            std::unique_lock lock{m_wakeLock};
            m_wake.wait(lock, [this] { return m_stopping || shouldPoll(); });
        }
    }
}

bool eCommThread::shouldPoll() const
{
    return m_deviceLogging && m_pollingAllowed && !m_receiveError;
}

void eCommThread::pollOnce()
{
    // Taking the lock has read the answer to the last cycle's poll.
    lockAdapter();
    const eScopeExit unlock{[this] { unlockAdapter(); }};
    // While the unit has more frames ready they are fetched now, up to a limit; the answer to the last poll is read at
    // the next cycle.
    for (int frames = 1; std::exchange(m_unitHasMore, false) && frames < maxFramesPerCycle && shouldPoll(); ++frames)
        m_unitHasMore = countPoll(theTransport->pollLogFrame()) == eTransport::ePollResult::Frame;
    if (!shouldPoll())
        return;
    if (theTransport->sendLogPoll())
        m_pollSince = getPerfCounter();
    else
        countPoll(eTransport::ePollResult::NoAnswer);
}

bool eCommThread::finishPoll(bool wait)
{
    if (!m_pollSince)
        return true;
    // An adapter that was closed meanwhile has no answer to give.
    const bool open = theTransport && theAdapters && theAdapters->isOpen();
    const auto result = open ? theTransport->takeLogPollAnswer(*m_pollSince, wait)
                             : std::optional{eTransport::ePollResult::NothingReady};
    if (!result)
        return false;
    m_pollSince.reset();
    m_unitHasMore = countPoll(*result) == eTransport::ePollResult::Frame;
    return true;
}

eTransport::ePollResult eCommThread::countPoll(eTransport::ePollResult result)
{
    m_missedPolls = result == eTransport::ePollResult::NoAnswer ? m_missedPolls + 1 : 0;
    if (m_missedPolls >= missedPollsBeforeError)
        setReceiveError();
    return result;
}

void eCommThread::lockAdapter()
{
    m_adapterLock.lock();
    if (m_lockDepth++ == 0)
    {
        m_lockOwner = std::this_thread::get_id();
        finishPoll(true);
    }
}

bool eCommThread::tryLockAdapter()
{
    if (!m_adapterLock.try_lock())
        return false;
    if (m_lockDepth++ == 0)
    {
        m_lockOwner = std::this_thread::get_id();
        finishPoll(false);
    }
    return true;
}

void eCommThread::unlockAdapter()
{
    if (--m_lockDepth == 0)
        m_lockOwner = std::thread::id{};
    m_adapterLock.unlock();
}

void eCommThread::beginAwaiting()
{
    if (m_awaiting++ == 0)
        m_awaiter = std::this_thread::get_id();
}

void eCommThread::endAwaiting()
{
    if (--m_awaiting == 0)
        m_awaiter = std::thread::id{};
}

void eCommThread::setDeviceLogging(bool logging)
{
    // With the lock, so that no poll is under way once it is off.
    lockAdapter();
    m_deviceLogging = logging;
    unlockAdapter();
    wakeThread();
}

void eCommThread::setPollingAllowed(bool allowed)
{
    m_pollingAllowed = allowed;
    wakeThread();
}

void eCommThread::clearReceiveError()
{
    lockAdapter();
    m_missedPolls = 0;
    m_receiveError = false;
    unlockAdapter();
    wakeThread();
}

void eCommThread::wakeThread()
{
    // Through the lock, so that the thread cannot miss the change between its test and its sleep.
    {
        const std::lock_guard lock{m_wakeLock};
    }
    m_wake.notify_all();
}

void eCommThread::queuePacket(eBytes packet)
{
    const std::lock_guard lock{m_queueLock};
    m_queue.push_back(std::move(packet));
}

std::vector<eBytes> eCommThread::takePackets()
{
    const std::lock_guard lock{m_queueLock};
    return std::exchange(m_queue, {});
}

void discardPendingLogFrames()
{
    debugTrace("discardPendingLogFrames\n");
    theCommThread->takePackets();
}
