#include "Core/CommThread.h"

#include "Common/ScopeExit.h"
#include "Common/Trace.h"
#include "Core/Transport.h"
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
        if (shouldPoll())
        {
            pollOnce();
            std::this_thread::sleep_for(pollInterval);
            continue;
        }
        // Nothing to poll: no wake until there is.
        std::unique_lock lock{m_wakeLock};
        m_wake.wait(lock, [this] { return m_stopping || shouldPoll(); });
    }
}

bool eCommThread::shouldPoll() const
{
    return m_deviceLogging && m_pollingAllowed && !m_receiveError;
}

void eCommThread::pollOnce()
{
    lockAdapter();
    const eScopeExit unlock{[this] { unlockAdapter(); }};
    for (int frames = 0; frames < maxFramesPerCycle && shouldPoll(); ++frames)
    {
        const auto result = theTransport->pollLogFrame();
        m_missedPolls = result == eTransport::ePollResult::NoAnswer ? m_missedPolls + 1 : 0;
        if (m_missedPolls >= missedPollsBeforeError)
            setReceiveError();
        if (result != eTransport::ePollResult::Frame)
            break;
    }
}

void eCommThread::lockAdapter()
{
    m_adapterLock.lock();
    if (m_lockDepth++ == 0)
        m_lockOwner = std::this_thread::get_id();
}

bool eCommThread::tryLockAdapter()
{
    if (!m_adapterLock.try_lock())
        return false;
    if (m_lockDepth++ == 0)
        m_lockOwner = std::this_thread::get_id();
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
    // Off before the lock is awaited: the thread, which takes the lock again a few milliseconds after each poll, begins
    // no further poll of a unit that may be silent, and only the one under way is waited for.
    if (!logging)
        m_deviceLogging = false;
    // With the lock, so that no poll is under way once it is off.
    {
        const std::lock_guard lock{m_adapterLock};
        m_deviceLogging = logging;
    }
    wakeThread();
}

void eCommThread::setPollingAllowed(bool allowed)
{
    m_pollingAllowed = allowed;
    wakeThread();
}

void eCommThread::clearReceiveError()
{
    {
        const std::lock_guard lock{m_adapterLock};
        m_missedPolls = 0;
        m_receiveError = false;
    }
    wakeThread();
}

void eCommThread::wakeThread()
{
    // Through the lock, so that the thread cannot miss the change between its test and its wait.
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
