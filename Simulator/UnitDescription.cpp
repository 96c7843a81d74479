/*
 * Copies what a unit needs to know out of the client's loaded model, so that the unit can run
 * without looking at it again. fromModel reads the global log map, uberBuffer and memory map,
 * which must be loaded before the call, and has the helpers fill in channels, element arrays and
 * variables. Channels, tables and variables are keyed by name, while the element arrays keep the
 * model's order because the element reader depends on it.
 */
#include "Simulator/UnitDescription.h"

#include "Model/Channels/LogMap.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/ParamList.h"
#include "Model/Image/UberBuffer.h"

namespace
{
void addChannels(eUnitDescription& unit)
{
    for (uint16_t id = 0; id < theLogMap->endId; id = theLogMap->nextChannelId(id))
    {
        const eChannelDef& channel = theLogMap->getChannelDef(id);
        const eStorageTypeInfo& type = storageTypeInfo(channel.storage);
        // eChannelValues holds an int32_t per channel, so types of four bytes or more get that
        // whole range.
        const bool wide = type.size >= 4;
        unit.channels[channel.fullId.utf8_string()] = {id, channel.divider / channel.getMultiplier(),
                                                       channel.getOffset(), wide ? INT32_MIN : type.min,
                                                       wide ? INT32_MAX : type.max};
        unit.channelsByReference[encodeChannelRef(id)] = id;
    }
}

// Records the item itself and then, for a structure, its fields in turn, with offsets that add up
// over the levels: a field at 4 in a structure at 100 gets 104. The names grow by a slash and an
// id at each level.
void addVariable(eUnitDescription& unit, const wxString& holderName, const eMapItem& item, size_t holderOffset)
{
    const wxString name = holderName + "/" + item.id;
    unit.variables[name.utf8_string()] = {holderOffset + item.offset, size_t(item.getStorageSize())};
    if (const eParamList* list = item.getParamList(); list && list->resourceType == eResourceType::output)
        unit.outputSelectors.push_back({holderOffset + item.offset, size_t(item.getStorageSize())});
    if (const eStructDef* structure = item.getStruct())
        for (const eMapItem& field : structure->fields)
            addVariable(unit, name, field, holderOffset + item.offset);
}

void addElementArrays(eUnitDescription& unit)
{
    for (const eUberArray& array : theUberBuffer->arrays())
        unit.elementArrays.push_back({array.name.utf8_string(), array.settingsRegion, array.runtimeRegion,
                                      array.elementSize, array.stateSize, array.isVariableSize, array.hasNames});
    // The class less one is the index, and the element reader looks up a pool by the kind of a
    // name entry in the same way.
    for (uint8_t unifiedClass = nameKind::x8; unifiedClass <= nameKind::x32; ++unifiedClass)
    {
        const eUnifiedPool& pool = theUberBuffer->pool(unifiedClass);
        unit.unifiedPools[unifiedClass - 1] = {pool.firstId, pool.maximum, pool.step};
    }

    // A structure that the model lacks counts as size 0; the three headers are then raised to the
    // record header's size, while the operations stay 0.
    const auto sizeOf = [](const char* structure) {
        const eStructDef* definition = theMemoryMap->findStruct(structure);
        return definition ? size_t(definition->size) : 0;
    };
    // A block's header is at least the length, state size, type and group that every block starts with.
    unit.program = {
        std::max(sizeOf("eTable"), uber::recordHeaderSize), std::max(sizeOf("eNumber"), uber::recordHeaderSize),
        std::max(sizeOf("eLogical"), uber::recordHeaderSize), sizeOf("eNumberOperation"), sizeOf("eLogicalOperation")};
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
    unit.firstWideChannelId = theLogMap->firstU8x16Id;
    addElementArrays(unit);
    for (size_t index = 0; index < theMemoryMap->tables.size(); ++index)
    {
        const eMapTable& table = theMemoryMap->tables[index];
        unit.tables[table.id.utf8_string()] = {index, table.divider / table.multiplier};
    }
    // endVariable is exclusive. The variables at this level have no holder to add an offset for,
    // hence the 0.
    for (const eMapScope& scope : theMemoryMap->scopes)
        for (int index = scope.firstVariable; index < scope.endVariable; ++index)
            addVariable(unit, scope.name, theMemoryMap->variables[index], 0);
    return unit;
}
