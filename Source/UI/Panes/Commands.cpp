#include "UI/Panes/Commands.h"

void eCommandTable::add(int commandId, eHandler handler)
{
    m_handlers[commandId] = std::move(handler);
}

bool eCommandTable::knows(int commandId) const
{
    return m_handlers.contains(commandId);
}

bool eCommandTable::run(int commandId) const
{
    const auto found = m_handlers.find(commandId);
    if (found == m_handlers.end())
        return false;
    found->second();
    return true;
}
