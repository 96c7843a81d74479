/*
 * Turns the raw sample under the log's cursor into display text. The kind of channel decides the
 * form: one bit as 0 or 1, a plain unit through the channel's own scaling, an enumeration by name,
 * a bit field in hex.
 */
#include "Model/Log/LogValueText.h"

#include "Model/Channels/LogMap.h"
#include "Model/Elements/EnumerationAdapter.h"
#include "Model/Image/UberBuffer.h"
#include "Model/Log/LogStore.h"

bool hasNoValueMarker(uint16_t channelId)
{
    return theUberBuffer && theUberBuffer->hasNoValueMarker(channelId);
}

bool isNoValueSample(uint16_t channelId, int64_t raw)
{
    // Both tests are needed: on a channel without the marker, the same raw number is an ordinary
    // reading.
    return raw == noValueSample && hasNoValueMarker(channelId);
}

std::optional<wxString> formatValueAtCursor(uint32_t reference)
{
    const std::optional<int64_t> raw = theLogStore->getRawValueAtCursor(channelRef::id(reference));
    if (!raw)
        return std::nullopt;
    // The shift binds tighter than the mask: raw 10 (binary 1010) at bit 3 gives 10 >> 3 = 1, and
    // 1 & 1 = 1.
    if (channelRef::isBit(reference))
        return wxString::Format("%i", static_cast<int>(*raw >> channelRef::bitIndex(reference) & 1));
    if (isNoValueSample(channelRef::id(reference), *raw))
        return wxString{noValueText};

    const eChannelDef& channel = theLogMap->getChannelDef(channelRef::id(reference));
    if (!channel.unitRef.isEnumeration())
        return channel.formatRaw(*raw);
    const auto value = static_cast<int32_t>(*raw);
    if (!eEnumerationAdapter::isBitfield(channel.unitRef.unit))
        return eEnumerationAdapter::valueText(value, channel.unitRef.unit) + wxString::Format(" (%i)", value);
    // The mask drops the sign extension, so a one-byte -1 shows as 0xFF, not 0xFFFFFFFF.
    return channel.getStorageSize() > 1 ? wxString::Format("0x%04X", value & 0xFFFF)
                                        : wxString::Format("0x%02X", value & 0xFF);
}
