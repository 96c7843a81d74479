/*
 * Finds the channels of a scope by walking its log group through the channel classes, since a
 * group has a separate run of ids in each class.
 */
#include "Model/Project/ProjectFormat.h"

#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"

std::vector<uint16_t> channelsOfScope(const eMapScope& scope)
{
    std::vector<uint16_t> ids;
    // A negative index means that the scope has no log group; it must not reach the array below.
    if (scope.logGroup < 0)
        return ids;

    const eLogGroupDef& group = theLogMap->logGroups[scope.logGroup];
    const eChannelSpace firstIds = theLogMap->toChannelIds(group.start);
    for (size_t spaceClass = 0; spaceClass < channelClass::count; ++spaceClass)
    {
        // The end is exclusive: a first id of 40 with a total of 3 gives 40, 41 and 42.
        for (uint16_t id = firstIds[spaceClass]; id < firstIds[spaceClass] + group.totals[spaceClass]; ++id)
        {
            const eChannelDef& channel = theLogMap->getChannelDef(id);
            if (!channel.isPlaceholder() && channel.isAvailable())
                ids.push_back(id);
        }
    }
    return ids;
}
