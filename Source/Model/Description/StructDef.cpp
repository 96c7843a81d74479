/*
 * Works out where the fields of a structure lie, links fields that name each other, and binds the
 * channels that its tables refer to. A definition may extend a base, found by index in the memory
 * map: its layout continues the base's and field lookups fall back on it. The base, and any
 * structure used as a field, must therefore be laid out first. The order of fields and channels
 * matters, since offsets and slots are counted up along it.
 */
#include "Model/Description/StructDef.h"

#include "Common/Trace.h"
#include "Model/Channels/LogMap.h"
#include "Model/Image/MemoryMap.h"

#include <algorithm>

namespace
{
int roundUp(int value, int multiple)
{
    // Whole division drops the remainder: 10 to a multiple of 4 gives 13 / 4 = 3, so 12, while 12
    // stays 12.
    return (value + multiple - 1) / multiple * multiple;
}

// Null, without a warning, when the field has no such link.
eMapItem* findLinked(const eStructDef& def, const eMapItem& field, const char* link, const wxString& targetId)
{
    if (targetId.empty())
        return nullptr;
    eMapItem* target = def.findField(targetId);
    if (!target)
        debugWarning("%s: %s=%s not found", field.id, link, targetId);
    return target;
}
}

eStructDef::eStructDef() = default;
eStructDef::~eStructDef() = default;

void eStructDef::addChannel(eChannelDef&& channel)
{
    // Counted before the move, which may leave the channel empty.
    channelTotals.addChannel(channel);
    channels.push_back(std::move(channel));
}

void eStructDef::computeLayout()
{
    // The cached list holds offsets that are about to change.
    m_channelFields.reset();
    const eStructDef* base = getBase();
    layoutOrder.clear();
    // The base's variable-length fields keep their numbers and the own ones go on from there:
    // after two of the base, the first own field has index 2.
    vLengthFields = base ? base->vLengthFields : std::vector<eMapItem*>{};
    align4 = base && base->align4;
    for (eMapItem& field : fields)
    {
        // One field of the words group, here or in a base, is enough to align the whole structure
        // to 4.
        align4 = align4 || field.getLayoutGroup() == layoutGroup::words;
        if (field.getLayoutGroup() == layoutGroup::variableLength)
        {
            field.vLengthIndex = static_cast<int>(vLengthFields.size());
            vLengthFields.push_back(&field);
        }
    }

    const int alignment = align4 ? 4 : 2;
    // Starts from the base's fixed part, without its length bytes: 10 bytes aligned to 4 put the
    // first own field at 12.
    int offset = base ? roundUp(base->fixedSize, alignment) : 0;
    const auto place = [&](int group) {
        for (eMapItem& field : fields)
        {
            if (field.getLayoutGroup() != group)
                continue;
            field.offset = offset;
            offset += field.getStorageSize();
            layoutOrder.push_back(&field);
        }
    };
    // Fields are placed group by group, and in declared order within a group, so layoutOrder can
    // differ from the order of `fields`.
    for (int group = 0; group < layoutGroup::variableLength; ++group)
        place(group);
    fixedSize = offset;

    // One length byte for each variable-length field, padded in front so that they end on an even offset.
    const int lengthBytes = static_cast<int>(vLengthFields.size());
    // Without a base, 12 fixed bytes and three length bytes would end at 15, so the length bytes
    // start at 13 and end at 16. The size below comes to 16 as well.
    if (lengthBytes > 0)
        offset += (offset + lengthBytes) % 2;
    place(layoutGroup::variableLength);
    size = roundUp(fixedSize + lengthBytes, alignment);

    for (eMapItem& field : fields)
        resolveLinks(field);
}

// Collects the channel fields of this structure, of those nested in it and of its base, once, and
// keeps the list until computeLayout drops it. Inner and base layouts must be final before the
// first call, as their offsets are copied into it.
const std::vector<eChannelField>& eStructDef::channelFields() const
{
    if (m_channelFields)
        return *m_channelFields;
    std::vector<eChannelField> found;
    for (const eMapItem& field : fields)
    {
        if (const eStructDef* inner = field.isStruct() ? field.getStruct() : nullptr)
        {
            // structOffset is where the structure holding the field begins, not the field itself.
            // An inner structure at 8, with another at 4 inside it, gives 12.
            for (const eChannelField& each : inner->channelFields())
                found.push_back({field.offset + each.structOffset, each.item});
        }
        else if (field.storage == eStorageType::channel)
            found.push_back({0, &field});
    }
    if (const eStructDef* base = getBase())
        found.insert(found.end(), base->channelFields().begin(), base->channelFields().end());
    return m_channelFields.emplace(std::move(found));
}

void eStructDef::resolveLinks(eMapItem& field) const
{
    eMapItem* decimals = findLinked(*this, field, "decimalPlacesVariableName", field.decimalPlacesVariableName);
    field.decimalPlacesField = decimals;
    if (decimals)
        decimals->isDecimalPlacesSource = true;

    // A unit written as "=name" is read from the field of that name. The links back are set only
    // when a channel field uses it.
    if (wxString unitId; field.unit.StartsWith(L"=", &unitId))
    {
        eMapItem* unit = findField(unitId);
        field.unitOverrideField = unit;
        if (!unit)
            debugWarning("%s: unitOverride='%ls' not found", field.id, unitId);
        else if (field.storage == eStorageType::channel)
        {
            unit->isUnitOverrideSource = true;
            unit->unitOverrideUser = &field;
        }
    }

    eMapItem* maxdpChannel = findLinked(*this, field, "maxdpChannelField", field.maxdpChannelFieldName);
    field.maxdpChannelField = maxdpChannel;
    // The target remembers one user; if several fields name it, the last one stays.
    if (maxdpChannel)
        maxdpChannel->maxdpUser = &field;

    field.minVariableField = findLinked(*this, field, "minVariableName", field.minVariableName);
    field.maxVariableField = findLinked(*this, field, "maxVariableName", field.maxVariableName);
    field.domainVariableField = findLinked(*this, field, "domainVariableName", field.domainVariableName);
}

void eStructDef::resolveChannels()
{
    for (eMapItem& field : fields)
        field.resolveChannelDefault();
    for (eMapTable& table : tables)
    {
        // A table that came with a field is bound by that field's structure, among that structure's channels.
        if (table.depth > 0)
            continue;
        resolveAxisChannel(table.xAxisRef);
        // A table of height 0 has no second axis to bind.
        if (table.defaultHeight != 0)
            resolveAxisChannel(table.yAxisRef);
    }
}

void eStructDef::resolveAxisChannel(eAxisChannelRef& axis) const
{
    // Adds up the space of the channels passed so far, which gives the slot of the match within
    // its class. Reordering the channels therefore moves the slots.
    eChannelSpace before;
    for (const eChannelDef& channel : channels)
    {
        if (channel.id == axis.channelName || channel.fullId == axis.channelName)
        {
            axis.isLocal = true;
            axis.channelClass = channel.getSpaceClass();
            axis.slotOffset = before.get(channel);
            return;
        }
        before.addChannel(channel);
    }

    // Not one of the structure's own channels, so the name is looked up among the log channels.
    bindAxisToLogChannel(axis);
}

void bindAxisToLogChannel(eAxisChannelRef& axis)
{
    axis.isLocal = false;
    axis.channelId = theLogMap->findChannel(axis.channelName);
    if (axis.channelId == channelRef::none)
    {
        debugWarning("Channel '%ls' not found.", axis.channelName);
        // An unknown name ends as `deleted` instead of `none`, so the axis still carries a channel
        // id.
        axis.channelId = channelRef::deleted;
    }
}

eStructDef* eStructDef::getBase() const
{
    return baseIndex < 0 ? nullptr : theMemoryMap->structures[baseIndex].get();
}

// Own fields come before the base's, so a field here hides one of the same id there. The owner
// returned is the definition that really holds the field, and the index counts in that one's
// `fields`.
eFieldRef eStructDef::findFieldRef(const wxString& fieldId) const
{
    const auto field = std::ranges::find(fields, fieldId, &eMapItem::id);
    if (field != fields.end())
        return {const_cast<eStructDef*>(this), static_cast<int>(field - fields.begin())};
    const eStructDef* base = getBase();
    return base ? base->findFieldRef(fieldId) : eFieldRef{};
}

eMapItem* eStructDef::findField(const wxString& fieldId) const
{
    const eFieldRef found = findFieldRef(fieldId);
    return found.owner ? &found.owner->fields[found.index] : nullptr;
}

eMapItem* eStructDef::findFieldSince(const wxString& fieldId, int version, int32_t defaultValue) const
{
    // A configuration older than the field gets a placeholder with the default: asked for version
    // 30, one of version 28 never searches. From that version on, a missing field gives null.
    if (theMemoryMap->configurationVersion < version)
        return &theMemoryMap->addPlaceholderItem(fieldId, defaultValue);
    return findField(fieldId);
}

const eMapItem* eStructDef::findStructFieldAt(int spaceClass, uint16_t slotOffset) const
{
    const auto field = std::ranges::find_if(fields, [&](const eMapItem& candidate) {
        // Structures with no channel of this class are passed over, as their offset in it marks no
        // channel of theirs. Fields of the base are not searched.
        return candidate.isStruct() && candidate.getStruct()->channelTotals[spaceClass] != 0 &&
               candidate.channelOffsets[spaceClass] == slotOffset;
    });
    return field == fields.end() ? nullptr : &*field;
}

int eStructDef::findTableIndex(const wxString& tableId) const
{
    const auto table = std::ranges::find(tables, tableId, &eMapTable::id);
    // -1 when this definition has no such table; the base's tables are not searched.
    return table == tables.end() ? -1 : static_cast<int>(table - tables.begin());
}
