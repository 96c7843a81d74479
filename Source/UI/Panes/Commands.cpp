#include "UI/Panes/Commands.h"

void eCommandTable::add(int commandId, eHandler handler)
{
    m_handlers[commandId] = std::move(handler);
}

bool eCommandTable::knows(int commandId) const
{
    return m_handlers.contains(commandId);
}

std::vector<int> eCommandTable::ids() const
{
    std::vector<int> known;
    for (const auto& [id, handler] : m_handlers)
        known.push_back(id);
    return known;
}

bool eCommandTable::run(int commandId) const
{
    const auto found = m_handlers.find(commandId);
    if (found == m_handlers.end())
        return false;
    found->second();
    return true;
}
