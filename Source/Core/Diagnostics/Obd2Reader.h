// Reads and clears the unit's OBD2 error records on a thread of its own, so that the GUI thread never waits for the
// adapter, nor for a unit that has stopped answering while the transport tries again. The GUI thread starts an
// exchange and collects its outcome later; the records take over what was read only when the whole area arrived.
#pragma once

#include "Core/Diagnostics/Obd2Memory.h"

#include <atomic>
#include <memory>
#include <optional>
#include <thread>

class eObd2Reader
{
public:
    enum class eJob
    {
        read,
        clear
    };

    struct eOutcome
    {
        eJob job;
        eObd2Memory::eResult result;
        bool operator==(const eOutcome&) const = default;
    };

    eObd2Reader() = default;
    // Does not wait for an exchange under way: its thread goes on to `theBackgroundExchanges`.
    ~eObd2Reader();
    eObd2Reader(const eObd2Reader&) = delete;
    eObd2Reader& operator=(const eObd2Reader&) = delete;

    // On the GUI thread. Starts a read for `memory` unless an exchange is under way or waiting, or this thread is
    // inside an exchange (`busy`), or no unit is connected.
    eObd2Memory::eResult start(const eObd2Memory& memory);
    // On the GUI thread. Starts clearing the unit's records; with an exchange under way, once it has ended. A read
    // under way then shows nothing: what it brings may be gone. `busy` while this thread is inside an exchange.
    eObd2Memory::eResult startClear();
    // An exchange is under way or waiting; one that has ended waits to be collected.
    bool isBusy() const { return (m_thread.joinable() && !*m_ended) || m_clearWaiting; }
    bool isReading() const { return m_thread.joinable() && !*m_ended && m_job == eJob::read; }

    // On the GUI thread: the outcome of an exchange that has ended since the last call, taken into `memory`, and the
    // start of a clear that waited for it. A read that began before `memory` was cleared is dropped, so that the
    // cleared records show.
    std::optional<eOutcome> collect(eObd2Memory& memory);
    // Blocks until the exchange under way has ended, then collects it.
    std::optional<eOutcome> finish(eObd2Memory& memory);

private:
    // What the thread writes; it outlives the reader when the reader goes first.
    struct eRun
    {
        eObd2Area area{};
        bool succeeded = false;
    };

    void launch(eJob job);

    std::thread m_thread;
    std::shared_ptr<std::atomic<bool>> m_ended = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<eRun> m_run;
    eJob m_job = eJob::read;
    bool m_clearWaiting = false;
    bool m_readStale = false; // A clear was asked for after the read under way began.
    unsigned m_clears = 0;    // The memory's clears when the read began.
};
