/*
 * Connects callbacks without owning them: the lists hold weak pointers, and the subscription
 * handed back is what keeps a callback alive. Dropping it is all that unsubscribing takes.
 */
#include "UI/Panes/SettingHelp.h"

#include <algorithm>

namespace
{
template <class Handler>
eSubscription keep(std::vector<std::weak_ptr<Handler>>& handlers, Handler handler)
{
    // Expired entries are removed only here, when another one is added; the readers skip them.
    std::erase_if(handlers, [](const auto& entry) { return entry.expired(); });
    auto subscription = std::make_shared<Handler>(std::move(handler));
    handlers.push_back(subscription);
    return subscription;
}
}

eSubscription eSettingHelp::offer(eSelectedHelp selectedHelp)
{
    return keep(m_grids, std::move(selectedHelp));
}

eSubscription eSettingHelp::follow(eFollower follower)
{
    return keep(m_followers, std::move(follower));
}

void eSettingHelp::selected(const std::function<wxString()>& text) const
{
    std::optional<wxString> page;
    // A copy: a follower may subscribe or unsubscribe meanwhile.
    for (const auto& entry : std::vector{m_followers})
    {
        // The lock keeps the callback alive during its call, even if the follower drops its
        // subscription in it.
        if (const auto follower = entry.lock())
        {
            if (!page)
                page = text();
            (*follower)(*page);
        }
    }
}

bool eSettingHelp::hasGrid() const
{
    return std::ranges::any_of(m_grids, [](const auto& entry) { return !entry.expired(); });
}

std::optional<wxString> eSettingHelp::selectedHelp() const
{
    for (const auto& entry : m_grids)
    {
        // The first live grid decides, even when it has nothing selected; later grids are not
        // asked.
        if (const auto grid = entry.lock())
            return (*grid)();
    }
    return std::nullopt;
}
