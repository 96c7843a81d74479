#include "Core/Diagnostics/Obd2Reader.h"

#include "Core/CommThread.h"
#include "Model/DeviceLink.h"
#include "Platform/Process.h"

eObd2Reader::~eObd2Reader()
{
    if (m_thread.joinable())
        m_thread.join();
}

eObd2Memory::eResult eObd2Reader::start(const eObd2Memory& memory)
{
    // Nor while this thread is inside another exchange: a buffer download behind a progress dialog pumps the timers
    // that call this, and the read would run between its steps.
    if (m_thread.joinable() || theCommThread->holdsAdapterLock())
        return eObd2Memory::eResult::busy;
    if (!deviceLink().isConnected())
        return eObd2Memory::eResult::notConnected;
    m_ended = false;
    m_clears = memory.clears();
    m_thread = std::thread{[this] {
        setThreadName("obd2 read");
        m_area = {};
        m_read = eObd2Memory::readArea(m_area);
        m_ended = true;
    }};
    return eObd2Memory::eResult::done;
}

std::optional<eObd2Memory::eResult> eObd2Reader::collect(eObd2Memory& memory)
{
    if (!m_thread.joinable() || !m_ended)
        return std::nullopt;
    m_thread.join();
    if (!m_read)
        return eObd2Memory::eResult::failed;
    if (memory.clears() == m_clears)
        memory.takeOver(m_area);
    return eObd2Memory::eResult::done;
}

std::optional<eObd2Memory::eResult> eObd2Reader::finish(eObd2Memory& memory)
{
    if (!m_thread.joinable())
        return std::nullopt;
    while (!m_ended)
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    return collect(memory);
}
