/*
 * Looks a channel up by name in the log map and, failing that, by the table's second name for it.
 */
#include "UI/Graphs/Analysis/EngineChannels.h"

#include "Model/Channels/LogMap.h"

uint16_t findEngineChannel(const wxString& name)
{
    const uint16_t id = theLogMap->findChannel(name);
    const auto known = std::ranges::find_if(engineChannels, [&](const auto& channel) { return name == channel.name; });
    return id == noChannel && known != engineChannels.end() ? theLogMap->findChannel(known->currentName) : id;
}
