#include "Simulator/UnitDescription.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

namespace
{
void addChannels(eUnitDescription& unit)
{
    for (uint16_t id = 0; id < theLogMap->endId; id = theLogMap->nextChannelId(id))
    {
        const eChannelDef& channel = theLogMap->getChannelDef(id);
        const eStorageTypeInfo& type = storageTypeInfo(channel.storage);
        const bool wide = type.size >= 4;
        unit.channels[channel.fullId.utf8_string()] = {id, channel.divider / channel.getMultiplier(),
                                                       channel.getOffset(), wide ? INT32_MIN : type.min,
                                                       wide ? INT32_MAX : type.max};
        unit.channelsByReference[encodeChannelRef(id)] = id;
    }
}

void addVariable(eUnitDescription& unit, const wxString& holderName, const eMapItem& item, size_t holderOffset)
{
    const wxString name = holderName + "/" + item.id;
    unit.variables[name.utf8_string()] = {holderOffset + item.offset, size_t(item.getStorageSize())};
    if (const eStructDef* structure = item.getStruct())
        for (const eMapItem& field : structure->fields)
            addVariable(unit, name, field, holderOffset + item.offset);
}
}

eUnitDescription eUnitDescription::fromModel()
{
    const eConfigImage& defaults = theMemoryMap->referenceImage;
    eUnitDescription unit{
        .configurationVersion = theMemoryMap->configurationVersion,
        .combinedCrc = theMemoryMap->getProjectXorLogCrc(),
        .firstRuntimeRegion = theUberBuffer->firstRuntimeRegion(),
        .regionCount = theUberBuffer->regionCount(),
        .passwordHashState = initialHashState(),
        .defaultVariables = {defaults.data(), defaults.data() + theMemoryMap->variableQuota},
        .defaultUberBuffer = {defaults.uberBuffer().begin(), defaults.uberBuffer().end()},
    };
    addChannels(unit);
    for (size_t index = 0; index < theMemoryMap->tables.size(); ++index)
    {
        const eMapTable& table = theMemoryMap->tables[index];
        unit.tables[table.id.utf8_string()] = {index, table.divider / table.multiplier};
    }
    for (const eMapScope& scope : theMemoryMap->scopes)
        for (int index = scope.firstVariable; index < scope.endVariable; ++index)
            addVariable(unit, scope.name, theMemoryMap->variables[index], 0);
    return unit;
}
