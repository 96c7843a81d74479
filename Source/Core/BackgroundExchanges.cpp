#include "Core/BackgroundExchanges.h"

#include <algorithm>

eBackgroundExchanges::~eBackgroundExchanges()
{
    for (eAdopted& adopted : m_threads)
        adopted.thread.join();
}

void eBackgroundExchanges::adopt(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended)
{
    std::vector<eAdopted> finished;
    {
        const std::lock_guard lock{m_lock};
        const auto done = std::stable_partition(m_threads.begin(), m_threads.end(),
                                                [](const eAdopted& adopted) { return !*adopted.ended; });
        std::move(done, m_threads.end(), std::back_inserter(finished));
        m_threads.erase(done, m_threads.end());
        m_threads.push_back({std::move(thread), std::move(ended)});
    }
    // Each has set its flag as its last step: joining returns at once.
    for (eAdopted& adopted : finished)
        adopted.thread.join();
}

size_t eBackgroundExchanges::count() const
{
    const std::lock_guard lock{m_lock};
    return m_threads.size();
}

void detachExchange(std::thread thread, std::shared_ptr<const std::atomic<bool>> ended)
{
    if (!thread.joinable())
        return;
    if (theBackgroundExchanges)
        theBackgroundExchanges->adopt(std::move(thread), std::move(ended));
    else
        thread.join();
}
