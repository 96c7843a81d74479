#include "Core/Diagnostics/Obd2Reader.h"

#include "Core/BackgroundExchanges.h"
#include "Core/CommThread.h"
#include "Model/DeviceLink.h"
#include "Platform/Process.h"

eObd2Reader::~eObd2Reader()
{
    detachExchange(std::move(m_thread), m_ended);
}

void eObd2Reader::launch(eJob job)
{
    m_job = job;
    m_ended = std::make_shared<std::atomic<bool>>(false);
    m_run = std::make_shared<eRun>();
    // The thread holds its own share of what it writes and of its flag, so the reader may go before it ends.
    m_thread = std::thread{[job, run = m_run, ended = m_ended] {
        setThreadName(job == eJob::read ? "obd2 read" : "obd2 clear");
        run->succeeded = job == eJob::read ? eObd2Memory::readArea(run->area) : eObd2Memory::clearArea();
        *ended = true;
    }};
}

eObd2Memory::eResult eObd2Reader::start(const eObd2Memory& memory)
{
    // Nor while this thread is inside another exchange: a buffer download behind a progress dialog pumps the timers
    // that call this, and the read would run between its steps.
    if (m_thread.joinable() || m_clearWaiting || theCommThread->isExchangeUnderWay())
        return eObd2Memory::eResult::busy;
    if (!deviceLink().isConnected())
        return eObd2Memory::eResult::notConnected;
    m_clears = memory.clears();
    m_readStale = false;
    launch(eJob::read);
    return eObd2Memory::eResult::done;
}

eObd2Memory::eResult eObd2Reader::startClear()
{
    if (theCommThread->isExchangeUnderWay())
        return eObd2Memory::eResult::busy;
    if (!deviceLink().isConnected())
        return eObd2Memory::eResult::notConnected;
    if (!m_thread.joinable())
        launch(eJob::clear);
    else if (m_job == eJob::read)
    {
        m_readStale = true;
        m_clearWaiting = true;
    }
    // A clear under way serves.
    return eObd2Memory::eResult::done;
}

std::optional<eObd2Reader::eOutcome> eObd2Reader::collect(eObd2Memory& memory)
{
    if (!m_thread.joinable() || !*m_ended)
        return std::nullopt;
    m_thread.join();
    const eOutcome outcome{m_job, m_run->succeeded ? eObd2Memory::eResult::done : eObd2Memory::eResult::failed};
    if (m_run->succeeded && m_job == eJob::clear)
        memory.cleared();
    else if (m_run->succeeded && !m_readStale && memory.clears() == m_clears)
        memory.takeOver(m_run->area);
    m_run.reset();
    // Offline by now, the transport refuses it at once, and the user is told that it failed.
    if (std::exchange(m_clearWaiting, false))
        launch(eJob::clear);
    return outcome;
}

std::optional<eObd2Reader::eOutcome> eObd2Reader::finish(eObd2Memory& memory)
{
    if (!m_thread.joinable())
        return std::nullopt;
    while (!*m_ended)
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    return collect(memory);
}
