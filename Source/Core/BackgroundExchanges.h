// Keeps the threads of exchanges whose window has gone: a pane that is closed while its read waits for a unit that
// no longer answers hands the thread over and goes at once. The threads end before the transport does.
#pragma once

#include "Common/Single.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class eBackgroundExchanges
{
public:
    eBackgroundExchanges() = default;
    // Waits for the threads that have not ended.
    ~eBackgroundExchanges();
    eBackgroundExchanges(const eBackgroundExchanges&) = delete;
    eBackgroundExchanges& operator=(const eBackgroundExchanges&) = delete;

    // Takes a thread that sets `ended` as its last step, and joins those handed over before it that have ended.
    void adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);
    size_t count() const;

private:
    struct eAdopted
    {
        std::thread thread;
        std::shared_ptr<const std::atomic<bool>> ended;
    };

    mutable std::mutex m_lock;
    std::vector<eAdopted> m_threads;
};

inline eSingle<eBackgroundExchanges> theBackgroundExchanges;

// Hands `thread` to `theBackgroundExchanges`, or, where there is none, waits for it.
void detachExchange(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended);
