#include "Model/Image/VariableLayout.h"

#include "Common/Bytes.h"
#include "Common/Crc16.h"
#include "Model/Description/StructDef.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
void addPlacement(eCrc16& crc, const eMapItem& item)
{
    if (item.storage == eStorageType::category)
        return;
    crc.updateByte(static_cast<uint8_t>(item.getStorageSize()));
    crc.updateU16(static_cast<uint16_t>(item.offset));
    crc.updateString(item.id);
}
} // namespace

bool scopeNeedsWordAlignment(const eMemoryMap& map, const eMapScope& scope)
{
    return std::any_of(map.variables.begin() + scope.firstVariable, map.variables.begin() + scope.endVariable,
                       [](const eMapVariable& variable) { return variable.getLayoutGroup() == layoutGroup::words; });
}

void layoutVariables(eMemoryMap& map)
{
    for (const std::unique_ptr<eStructDef>& structure : map.structures)
        structure->computeLayout();

    map.imageOrder.clear();
    map.laidOutVariableCount = 0;
    size_t offset = imageLayout::firstVariable;
    for (const eMapScope& scope : map.scopes)
    {
        std::vector<eMapVariable*> members;
        for (int i = scope.firstVariable; i < scope.endVariable; ++i)
            members.push_back(&map.variables[i]);
        std::ranges::stable_sort(members, {}, &eMapVariable::getLayoutGroup);

        const size_t alignment = scopeNeedsWordAlignment(map, scope) ? 4 : 2;
        offset = roundUp(offset, alignment);
        for (eMapVariable* variable : members)
        {
            variable->offset = static_cast<int>(offset);
            offset += variable->getStorageSize();
            map.imageOrder.push_back(variable);
            map.laidOutVariableCount += variable->storage != eStorageType::category;
        }
        offset = roundUp(offset, alignment);
    }
    map.variableEnd = static_cast<int>(offset);
}

void computeLayoutSignature(eMemoryMap& map)
{
    eCrc16 crc;
    const auto addNumber = [&](size_t number) { crc.updateU16(static_cast<uint16_t>(number)); };

    addNumber(map.structures.size());
    for (const std::unique_ptr<eStructDef>& structure : map.structures)
    {
        crc.updateString(structure->id);
        for (const eMapItem* field : structure->layoutOrder)
            addPlacement(crc, *field);
    }

    addNumber(map.variableEnd);
    addNumber(map.laidOutVariableCount);
    for (const eMapVariable* variable : map.imageOrder)
        addPlacement(crc, *variable);

    addNumber(map.uberBufferQuota);
    addNumber(map.variableQuota);
    addNumber(map.tables.size());
    for (const eMapTable& table : map.tables)
    {
        crc.updateByte(table.defaultHeight != 0);
        crc.updateString(table.id);
    }

    map.layoutSignature = crc.value();
    storeU16(map.workingImage.data() + imageLayout::projectVersion, map.configurationVersion);
    storeU16(map.workingImage.data() + imageLayout::combinedCRC16, map.getProjectXorLogCrc());
    map.referenceImage = map.workingImage;
}
