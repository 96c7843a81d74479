// How a lower layer tells higher ones that something happened. For one thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

// Keeps a handler subscribed until it is destroyed or reset. It may outlive the signal.
using eSubscription = std::shared_ptr<void>;

template <class... Arguments>
class eSignal
{
public:
    using Handler = std::function<void(Arguments...)>;

    [[nodiscard]] eSubscription subscribe(Handler handler)
    {
        std::erase_if(m_handlers, [](const auto& entry) { return entry.expired(); });
        auto subscription = std::make_shared<Handler>(std::move(handler));
        m_handlers.push_back(subscription);
        return subscription;
    }

    // Calls the handlers in the order of subscription. They may subscribe, unsubscribe and emit meanwhile.
    void emit(Arguments... arguments) const
    {
        for (const auto& entry : std::vector{m_handlers})
        {
            if (const auto handler = entry.lock())
                (*handler)(arguments...);
        }
    }

private:
    std::vector<std::weak_ptr<Handler>> m_handlers;
};
