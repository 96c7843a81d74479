/*
 * Moves elements between the project XML and the image held by theUberBuffer, following an
 * adapter's bindings from the element array at level 0 down through its nested arrays. Writing
 * walks each array with a cursor that runs on from parent to parent. Reading appends the items
 * depth first, so the nested items of one parent lie together and in the order that writing
 * expects. Functions below readXml just return a problem text and leave partial data behind;
 * readXml alone undoes it.
 */
#include "Model/Elements/ElementXml.h"

#include "Common/Numbers.h"
#include "Common/Text.h"
#include "Common/Xml.h"
#include "Model/Channels/UnitRegistry.h"
#include "Model/Description/StructDef.h"
#include "Model/Elements/Adapter.h"
#include "Model/Project/ProjectConversion.h"
#include "Model/Project/ProjectXml.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int maxNestedItems = 255;
constexpr size_t shownNameLength = 60;

wxString itemName(const wxXmlNode* item)
{
    return readUVariableValue(item, "name", "unnamed");
}

eUnifiedChannel readChannelXml(const wxXmlNode* item, eProjectConversion& conversion)
{
    eUnifiedChannel channel;
    channel.multiplier = parseFloat(readUVariableValue(item, "factor"), 1);
    channel.offset = parseFloat(readUVariableValue(item, "offset"), 0);
    channel.isSigned = parseBool(readUVariableValue(item, "isSigned"), false);
    // Clamped before the cast, since narrowing first would turn 300 into 44 instead of the
    // maximum.
    channel.decimalPlaces = static_cast<uint8_t>(
        std::clamp(parseInt(readUVariableValue(item, "decimalPlaces"), 0), 0, eUnifiedChannel::maxDecimalPlaces));
    channel.unitId = conversion.parseUnitRef(readUVariableValue(item, "unitx"));
    return channel;
}
}

wxString floatToXmlText(float value)
{
    // Starts from the usual short text and, while that does not parse back to the same float,
    // tries 9 decimals, then 10 and so on. Infinities and NaN skip the loop; NaN never equals
    // itself and would keep it running forever.
    wxString text = doubleToString(value);
    for (int decimals = 9; std::isfinite(value) && parseFloat(text, NAN) != value; ++decimals)
        text = wxString::FromCDouble(value, decimals);
    return text;
}

void writeItemNameXml(wxXmlNode* item, const eUberArray& array, int index, bool isChannel)
{
    // Name entries of all arrays share one numbering, in which this array begins at
    // firstLayoutIndex.
    const eUberNameEntry entry = theUberBuffer->readItemNameEntry(array.firstLayoutIndex + index);
    addUVariable(item, "name", "name", entry.name);
    if (!isChannel)
        return;
    addUVariable(item, "factor", "float", floatToXmlText(entry.channel.multiplier));
    addUVariable(item, "offset", "float", floatToXmlText(entry.channel.offset));
    addUVariable(item, "isSigned", "bool", intToString(entry.channel.isSigned));
    addUVariable(item, "decimalPlaces", "u8", intToString(entry.channel.decimalPlaces));
    addUVariable(item, "unitx", "unitx", theUnitRegistry->getUnitPathText(entry.channel.unitId));
}

wxString readItemNameXml(const wxXmlNode* item, const eUberArray& array, uint8_t channelClass,
                         eProjectConversion& conversion)
{
    const wxString name = itemName(item);
    const bool isChannel = isUnifiedClass(channelClass);
    // The limit is on the UTF-8 bytes, not the characters, so a name with accented letters reaches
    // it sooner.
    if (utf8Length(name) > maxEncodedNameBytes)
        return "A name is longer than 255 bytes.";
    if (isChannel && theUberBuffer->isPoolFull(channelClass))
        return theUberBuffer->tooManyChannelsText(channelClass);
    // The channel goes in only after its name has. If the second step fails the name stays
    // inserted, and the rollback in readXml removes it.
    if (!theUberBuffer->insertItemName(channelClass, 0, name, array) ||
        (isChannel && !theUberBuffer->insertUnifiedChannel(channelClass, readChannelXml(item, conversion), array)))
        return uberBufferFullText;
    return {};
}

void readItemFieldsXml(const wxXmlNode* item, const eStructDef& type, int32_t address, eProjectConversion& conversion)
{
    type.initInstance({address});
    type.readValuesXml(*item, {address}, conversion);
}

void eAdapter::writeXml(wxXmlNode* parent) const
{
    // One cursor per level, all starting at 0. If element 0 has two nested items and element 1 has
    // three, the first takes items 0 and 1 of the nested array and the second takes 2 to 4.
    std::vector<int> cursors(m_bindings.size());
    writeLevelXml(0, count(), parent, cursors);
}

void eAdapter::writeLevelXml(size_t level, int count, wxXmlNode* parent, std::vector<int>& cursors) const
{
    const eAdapterArrayBinding& binding = m_bindings[level];
    const eUberArray& array = *binding.array;
    wxXmlNode* node = addUArrayVariable(parent, binding.arrayName, array.structName);
    // Keeps a nested count that is larger than what is left of the array from reading past its
    // end.
    const int end = std::min(cursors[level] + count, array.itemCount);
    // The index must be a reference: the advance has to remain in `cursors` for the next parent's
    // call.
    for (int& index = cursors[level]; index < end; ++index)
    {
        wxXmlNode* item = addArrayItem(node);
        if (array.hasNames)
            writeItemNameXml(item, array, index, binding.channelItems);
        array.elementStruct->writeValuesXml(*item, {theUberBuffer->itemAddress(array, index)});
        if (level + 1 < m_bindings.size())
            writeLevelXml(level + 1, binding.nestedCount(index), item, cursors);
    }
}

void eAdapter::readXml(const wxXmlNode* parent, eProjectConversion& conversion)
{
    // Elements already present count towards the maximum, skipped ones do not.
    int elements = count();
    for (const wxXmlNode* item :
         xmlChildren(findXmlChildById(parent, "uarrayVariable", m_bindings.front().arrayName), "item"))
    {
        // Both marks are taken before anything of the element is read, so that the image and the
        // conversion's pending entries go back to the same point. Otherwise entries could remain
        // for an element that is no longer there.
        const eUberBuffer::eCheckpoint image = theUberBuffer->checkpoint();
        const eProjectConversion::ePendingMark pending = conversion.markPending();
        const wxString problem = elements < m_maximumCount ? readElementXml(item, conversion) : tooManyElementsText();
        if (problem.empty())
        {
            ++elements;
            continue;
        }
        // An element is taken whole or not at all.
        theUberBuffer->rollBack(image);
        conversion.dropPendingSince(pending);
        conversion.addError(
            wxString::Format("%s Element '%s' skipped.", problem, itemName(item).Left(shownNameLength)));
    }
}

wxString eAdapter::readElementXml(const wxXmlNode* item, eProjectConversion& conversion)
{
    return readItemXml(0, item, conversion);
}

wxString eAdapter::readItemXml(size_t level, const wxXmlNode* item, eProjectConversion& conversion)
{
    const eAdapterArrayBinding& binding = m_bindings[level];
    const eUberArray& array = *binding.array;
    if (!array.elementStruct)
        return wxString::Format("This firmware has no struct '%s'.", array.structName);
    // Each item takes space in two regions, settings and runtime state. When the second append
    // fails, the first is left for readXml to roll back.
    const auto offset = theUberBuffer->appendRegionSpace(array.settingsRegion, array.elementSize);
    if (!offset || !theUberBuffer->appendRegionSpace(array.runtimeRegion, array.stateSize))
        return uberBufferFullText;

    const int32_t address = uberAddress(array.settingsRegion, static_cast<int>(*offset));
    // The fields are written before the name is read, because channelClass is given the item's
    // address and the item should be filled in by then.
    readItemFieldsXml(item, *array.elementStruct, address, conversion);
    wxString problem;
    if (array.hasNames)
        problem = readItemNameXml(item, array, binding.channelItems ? channelClass(level, address) : nameKind::plain,
                                  conversion);
    if (level + 1 == m_bindings.size())
        return problem;

    const wxString& nestedId = m_bindings[level + 1].arrayName;
    const std::vector<wxXmlNode*> nested = xmlChildren(findXmlChildById(item, "uarrayVariable", nestedId), "item");
    if (nested.size() > maxNestedItems)
        return wxString::Format("Too many items in '%s'. Max: %i.", nestedId, maxNestedItems);
    // Stops at the first problem, and does not start at all if the item's own name already failed.
    for (auto each = nested.begin(); each != nested.end() && problem.empty(); ++each)
        problem = readItemXml(level + 1, *each, conversion);
    // The count comes from the items found in the XML, and is set after the item's fields so that
    // they cannot overwrite it.
    binding.setNestedCount(address, static_cast<int>(nested.size()));
    return problem;
}
