#include "Model/Elements/ChannelRefText.h"

#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Image/MemoryMap.h"
#include "Model/Image/UberBuffer.h"

#include <algorithm>

namespace
{
constexpr int maxConstant = 16383;
constexpr size_t maxConstantDigits = 9;

wxString withoutSign(const wxString& text)
{
    return text.StartsWith("-") ? text.Mid(1) : text;
}

bool isConstantText(const wxString& text)
{
    const wxString digits = withoutSign(text);
    return !digits.empty() && isNumberText(digits);
}

uint32_t findBitByName(const wxString& name, const eChannelDef& definition, const wxString& channelName)
{
    const size_t dot = channelName.length();
    if (name.length() <= dot || name[dot] != '.' || !name.Left(dot).IsSameAs(channelName, false))
        return channelRef::none;
    const eParamList* list = definition.getLogParamList();
    if (!list || !list->bitfield)
        return channelRef::none;
    const wxString item = name.Mid(dot + 1);
    const auto found = std::ranges::find_if(
        list->entries, [&](const eParamListEntry& entry) { return entry.name.IsSameAs(item, false); });
    return found == list->entries.end() ? channelRef::none : channelRef::makeBit(definition.channelId, found->value);
}

wxString bitItemText(uint32_t reference, const eChannelDef& definition)
{
    const int enumeration = definition.unitRef.unit;
    const int item = definition.unitRef.isEnumeration()
                         ? eEnumerationAdapter::indexOfValue(channelRef::bitIndex(reference), enumeration)
                         : -1;
    return item < 0 ? wxString{"?"} : eEnumerationAdapter::itemText(item, enumeration);
}

// For a channel that belongs to an element outside the pools.
wxString ownerName(const eChannelDef& definition, bool showUnnamed)
{
    const wxString name = theMemoryMap->getNameText(definition.link);
    return name.empty() && showUnnamed ? wxString::Format("unnamed%i", definition.arrayIndex + 1) : name;
}

wxString withScale(const wxString& text, uint32_t reference, int multiplier)
{
    const wxString prefix = multiplier == 0 && isScaledChannel(reference) ? "raw " : "";
    return prefix + text + (multiplier >= 2 ? wxString::Format("_*%i", multiplier) : wxString{});
}
}

uint32_t parseConstantRef(const wxString& text)
{
    const wxString digits = withoutSign(text);
    if (!isConstantText(text) || digits.length() > maxConstantDigits)
        return channelRef::none;
    const int magnitude = parseNumberText(digits);
    if (magnitude > maxConstant)
        return channelRef::none;
    return channelRef::makeConstant(digits.length() < text.length() ? -magnitude : magnitude);
}

uint32_t parseChannelRef(const wxString& text, wxString* message)
{
    const auto result = [&](uint32_t reference, const char* problem) {
        if (message)
            *message = reference == channelRef::none ? wxString::Format(problem, text) : wxString{};
        return reference;
    };
    if (text.empty())
        return result(channelRef::undefined, "");
    if (isConstantText(text))
        return result(parseConstantRef(text), "Constant '%s' is outside of valid range [-16383..16383].");
    if (text.StartsWith("-"))
        return result(channelRef::none, "Value '%s' is not valid negative constant.");
    return result(findChannelIdByName(text, 0, maxChannels, true, false), "Channel '%s' not found.");
}

uint32_t findChannelIdByName(const wxString& name, uint32_t first, uint32_t end, bool matchBitNames, bool useSecondName)
{
    const std::vector<eChannelDef>& channels = theLogMap->channels;
    end = std::min<uint32_t>(end, channels.size());

    // Nearly every name is spelt as the description spells it, and those are indexed.
    const uint32_t exact = useSecondName ? channelRef::none : theLogMap->findChannel(name);
    if (exact >= first && exact < end && channels[exact].link == noLink)
        return exact;

    matchBitNames = matchBitNames && name.Contains(".");
    if (!useSecondName && !matchBitNames)
    {
        // Without bits, only a channel of the same name in another case can match: those are indexed too.
        for (const uint16_t id : theLogMap->findChannelsOfLikeName(name))
            if (id >= first && id < end && channels[id].link == noLink)
                return id;
        return theUberBuffer->findUnifiedChannel(name);
    }
    for (uint32_t id = first; id < end; ++id)
    {
        const eChannelDef& definition = channels[id];
        const wxString& channelName = useSecondName ? definition.id : definition.fullId;
        if (definition.link != noLink)
            continue;
        if (channelName.IsSameAs(name, false))
            return id;
        if (const uint32_t bit = matchBitNames ? findBitByName(name, definition, channelName) : channelRef::none;
            bit != channelRef::none)
            return bit;
    }
    return theUberBuffer->findUnifiedChannel(name);
}

wxString formatChannelRef(uint32_t reference, bool useSecondName, bool showUnnamed)
{
    if (channelRef::isConstant(reference))
        return intToString(channelRef::constantValue(reference));
    if (reference == channelRef::undefined)
        return {};

    const uint16_t id = channelRef::id(reference);
    const eChannelDef& definition = theLogMap->getChannelDef(id);
    wxString text;
    if (definition.link == noLink)
        text = theUberBuffer->getUnifiedChannelName(id).value_or(useSecondName ? definition.id : definition.fullId);
    else if (const wxString owner = ownerName(definition, showUnnamed); !owner.empty())
        text = owner + definition.suffix;
    return channelRef::isBit(reference) ? text + "." + bitItemText(reference, definition) : text;
}

wxString channelRefToName(uint32_t reference, bool showUnnamed)
{
    return formatChannelRef(reference, false, showUnnamed);
}

wxString formatChannelRefForFile(uint32_t reference, bool showUnnamed)
{
    return formatChannelRef(reference, true, showUnnamed);
}

wxString channelRefToLabel(uint32_t reference, bool showUnnamed)
{
    if (channelRef::isConstant(reference))
        return intToString(channelRef::constantValue(reference));

    const uint16_t id = channelRef::id(reference);
    const eChannelDef& definition = theLogMap->getChannelDef(id);
    const wxString text = theUberBuffer->getUnifiedChannelName(id).value_or(
        definition.link == noLink ? definition.displayText : ownerName(definition, showUnnamed) + definition.suffix);
    return channelRef::isBit(reference) ? text + " " + bitItemText(reference, definition) : text;
}

wxString operandText(uint32_t reference, const wxString& noOperandText, int scale)
{
    constexpr int multipliers[] = {0, 1, 10, 100, 1000};
    const wxString text = reference == channelRef::undefined ? noOperandText : channelRefToName(reference);
    return withScale(text, reference, multipliers[std::clamp<int>(scale, 0, std::size(multipliers) - 1)]);
}

wxString txChannelText(uint32_t reference, int multiplier)
{
    const wxString text = reference == channelRef::undefined ? wxString{"0"} : channelRefToName(reference);
    return withScale(text, reference, multiplier);
}

bool isScaledChannel(uint32_t reference)
{
    if (channelRef::isConstant(reference))
        return false;
    const eChannelDef& definition = theLogMap->getChannelDef(channelRef::id(reference));
    return static_cast<float>(definition.getDivider()) != 1 || saturate<int16_t>(definition.getMultiplier()) != 1 ||
           saturate<int16_t>(definition.getOffset()) != 0;
}
