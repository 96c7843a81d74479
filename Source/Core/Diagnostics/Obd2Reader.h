// Reads the unit's OBD2 error records on a thread of its own, so that the GUI thread never waits for the adapter, nor
// for a unit that has stopped answering while the transport tries again. The GUI thread starts a read and collects
// its outcome later; the records take over what was read only when the whole area arrived.
#pragma once

#include "Core/Diagnostics/Obd2Memory.h"

#include <atomic>
#include <optional>
#include <thread>

class eObd2Reader
{
public:
    eObd2Reader() = default;
    // Waits for a read under way: it uses the transport.
    ~eObd2Reader();
    eObd2Reader(const eObd2Reader&) = delete;
    eObd2Reader& operator=(const eObd2Reader&) = delete;

    // On the GUI thread. Starts a read for `memory` unless one is under way or this thread holds the adapter (`busy`),
    // or no unit is connected.
    eObd2Memory::eResult start(const eObd2Memory& memory);
    // A read is under way; one that has ended waits to be collected.
    bool isReading() const { return m_thread.joinable() && !m_ended; }
    // On the GUI thread: the outcome of a read that has ended since the last call, its bytes taken into `memory`.
    // A read that began before `memory` was cleared is dropped, so that the cleared records show.
    std::optional<eObd2Memory::eResult> collect(eObd2Memory& memory);
    // Blocks until the read under way has ended, then collects it.
    std::optional<eObd2Memory::eResult> finish(eObd2Memory& memory);

private:
    std::thread m_thread;
    std::atomic<bool> m_ended = false;
    eObd2Area m_area{};    // Written by the thread until m_ended.
    bool m_read = false;   // Likewise.
    unsigned m_clears = 0; // The memory's clears when the read began.
};
