// Reads the <channel> elements of the firmware description.

#include "Common/Numbers.h"
#include "Common/Trace.h"
#include "Common/Xml.h"
#include "Model/Channels/LogMap.h"
#include "Model/Elements/AdapterRegistry.h"

#include <wx/xml/xml.h>

#include <cfloat>
#include <cmath>

namespace
{
// Exceeding this limit only brings a warning; checkChannelDivider still returns the value.
constexpr float maxDivider = 50000;

void readTexts(eChannelDef& channel, const wxXmlNode& element)
{
    // The id is set first because it is the fallback for the name on the next line, and later
    // warnings quote it.
    channel.id = channel.fullId = channel.channelName = getXmlAttr(&element, "id");
    channel.name = channel.displayName = channel.displayText = getXmlAttr(&element, "name", channel.id);
    channel.linkText = getXmlAttr(&element, "link");
    channel.suffix = getXmlAttr(&element, "suffix");
    channel.countLimitId = getXmlAttr(&element, "countLimitId");
    channel.unit = getXmlAttr(&element, "unit");
    // The description writes a plain C. It is replaced before parseChannel looks the unit up, so
    // the unit registry is asked for the form with the degree sign.
    if (channel.unit == L"C")
        channel.unit = L"°C";
}

// The shown value is raw * multiplier / divider + offset, so neither factor may end up as 0.
void readScale(eChannelDef& channel, const wxXmlNode& element)
{
    channel.valueOffset = static_cast<int16_t>(parseInt(getXmlAttr(&element, "offset"), 0));
    channel.divider = checkChannelDivider(channel.id, getXmlAttr(&element, "divider"));
    channel.multiplier = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "multiplier"), 1));
    // Testing after the cast to 16 bits also catches a value such as 65536, which wraps to 0. A
    // multiplier of 0 would later be divided by when limits are turned back into raw values.
    if (channel.multiplier == 0)
    {
        debugWarning("The multiplier must not be 0 (id='%ls')", channel.id);
        channel.multiplier = 1;
    }
}

// Needs the storage type, divider and multiplier to be set already, because the default gauge
// range is derived from them.
void readRanges(eChannelDef& channel, const wxXmlNode& element, const eParamList* list)
{
    const eStorageTypeInfo& type = storageTypeInfo(channel.storage);
    // A list with entries narrows the raw range to the values it names; otherwise the whole range
    // of the storage type counts.
    const auto [rawMin, rawMax] =
        list && !list->entries.empty() ? list->getValueRange() : std::pair{type.min, type.max};
    // As a double it keeps the products below out of integer arithmetic. A raw maximum of 200 with
    // multiplier 5 and divider 10 gives a default gauge maximum of 100.
    const double scale = channel.multiplier;

    // The targets of the throttle differ between firmware builds, so their range always comes from the list.
    if (list && list->name == "eDbwTargetSource")
        channel.setRanges(rawMin, rawMax);
    else
        channel.setRanges(parseDouble(getXmlAttr(&element, "gaugeMin"), rawMin * scale / channel.divider),
                          parseDouble(getXmlAttr(&element, "gaugeMax"), rawMax * scale / channel.divider));
    channel.minLimit = parseFloat(getXmlAttr(&element, "minLimit"), channel.minLimit);
    channel.maxLimit = parseFloat(getXmlAttr(&element, "maxLimit"), channel.maxLimit);

    const wxString hotspotMin = getXmlAttr(&element, "hotspotMin");
    const wxString hotspotMax = getXmlAttr(&element, "hotspotMax");
    // One attribute is enough, and the other then defaults to 0 or 1. With neither, the minimum
    // lies above the maximum, which eChannelRef::getValueRange takes as no hotspot.
    const bool hasHotspot = !hotspotMin.empty() || !hotspotMax.empty();
    channel.hotspotMin = hasHotspot ? parseFloat(hotspotMin, 0) : FLT_MAX;
    channel.hotspotMax = hasHotspot ? parseFloat(hotspotMax, 1) : -FLT_MAX;
}

void readDisplay(eChannelDef& channel, const wxXmlNode& element)
{
    channel.color = parseLogChannelColour(channel.id, getXmlAttr(&element, "color"));
    channel.gauge = parseBool(getXmlAttr(&element, "gauge"), false);
    channel.tick = parseFloat(getXmlAttr(&element, "tick"), 1);
    channel.gaugeDiv = parseInt(getXmlAttr(&element, "gaugeDiv"), 1);
    channel.precision = static_cast<uint8_t>(parseInt(getXmlAttr(&element, "precision"), 0));
    channel.interpolate = parseBool(getXmlAttr(&element, "interpolate"), true);
    channel.filterSamples = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "filterSamples"), 0));
    channel.radix = static_cast<uint8_t>(parseInt(getXmlAttr(&element, "radix"), 10));
    channel.hidden = parseBool(getXmlAttr(&element, "hidden"), false);
}
} // namespace

// The order matters: texts first, as the unit lookup and the warnings use them, then the storage
// type, then the scale, and the ranges after both.
void eLogMap::parseChannel(eChannelDef& channel, const wxXmlNode& element) const
{
    readTexts(channel, element);

    const wxString typeName = getXmlAttr(&element, "type", "unknown type");
    const int listIndex = findParamListIndex(typeName);
    const eParamList* list = listIndex < 0 ? nullptr : &paramLists[listIndex];
    if (list)
    {
        channel.parseStorageType(list->getStorageName());
        channel.setParamList(listIndex, typeName);
        // Lists are numbered after the user enumerations in the same quantity: with 3 of those,
        // list 2 becomes unit 5.
        channel.unitRef = {enumerationQuantity,
                           static_cast<uint8_t>(theAdapterRegistry->userEnumerationCount() + listIndex)};
    }
    else
    {
        channel.parseStorageType(typeName);
        channel.unitRef = theUnitRegistry->findUnitByXmlNameOrWarn(channel.unit);
    }

    readScale(channel, element);
    readRanges(channel, element, list);
    readDisplay(channel, element);
    channel.freq = parseLogFrequencyText(getXmlAttr(&element, "freq", "5"));
    channel.minFreq = parseLogFrequencyText(getXmlAttr(&element, "minFreq"));
    // 0 means a single channel. An array stays one definition here and is expanded when eLogMap
    // builds the channel table.
    channel.count = static_cast<uint16_t>(parseInt(getXmlAttr(&element, "count"), 0));
}

// The colour number is the position of the letter, in either case: "b" gives 2. Anything but one
// known letter gives green, and a warning unless the text is empty.
uint8_t parseLogChannelColour(const wxString& channelId, const wxString& colourText)
{
    constexpr std::wstring_view letters = L"YGBOVCRP";
    constexpr uint8_t green = 1;
    if (colourText.empty())
        return green;

    const size_t colour = letters.find(static_cast<wchar_t>(wxToupper(colourText[0])));
    if (colourText.length() == 1 && colour != letters.npos)
        return static_cast<uint8_t>(colour);

    debugWarning("Unrecognized color '%ls' on log channel '%ls'.", colourText, channelId);
    return green;
}

float checkChannelDivider(const wxString& channelId, const wxString& dividerText)
{
    const float divider = parseFloat(dividerText, 1);
    // Written as a negation so that a NaN is refused along with 0 and negative values.
    if (!(divider > 0))
    {
        debugWarning("The divider must be greater than 0 (id='%ls')", channelId);
        return 1;
    }
    // This check and the next only warn: 2.5 is returned unchanged.
    if (divider != std::trunc(divider))
        debugWarning("The divider must be integer (id='%ls')", channelId);
    if (divider > maxDivider)
        debugWarning("The divider must be less or equal 50000 (id='%ls')", channelId);
    return divider;
}
