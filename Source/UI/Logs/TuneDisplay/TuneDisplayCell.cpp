/*
 * Turns the channel that a grid cell is bound to into what the cell shows: a caption, a formatted
 * value and an alarm flag. The reading of a cell and the plain value by channel name draw their
 * sample from one helper, so both follow the live end or the paused cursor together. Splitting a
 * caption in two is independent of the rest.
 */
#include "UI/Logs/TuneDisplay/TuneDisplayCell.h"

#include "Common/Numbers.h"
#include "Model/Channels/ChannelRef.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"
#include "UI/Logs/LogGroupRows.h"

namespace
{
// The newest sample, or while the graph log is paused the one at its cursor, as every other pane shows.
int64_t shownSample(const eChannelRef& channel)
{
    if (theLogStore->cursorTick() == eLogStore::liveEndCursor)
        return channel.getValueAt(theLogStore->endTick());
    return theLogStore->getRawValueAtCursor(channel.channelId())
        .value_or(channel.getValueAt(theLogStore->cursorTick()));
}

// A channel of the user's has its decimal places in a multiplier below 1, of single precision.
float cellDivider(const eChannelDef& channel)
{
    // A divider of 1 with a multiplier of 0.01 gives 100. Narrowing to float absorbs the error of
    // a multiplier such as 0.1f, where 9.99999985 becomes 10, so that the comparisons with 1 and
    // 10 meet round numbers.
    return static_cast<float>(channel.divider / std::min(channel.getMultiplier(), 1.0));
}

wxString formatCellValue(float divider, double value)
{
    if (divider == 1)
        return intToString(saturate<int>(value));
    return formatDecimals(value, divider > 10 ? 2 : 1);
}
}

eTuneDisplayReading eTuneDisplayCell::read() const
{
    if (!selection.isBound())
        return {.label = selection.storedName()};

    const uint32_t reference = selection.id();
    const eChannelRef logged{channelRef::id(reference)};
    const eChannelDef& channel = logged.getChannelDef();
    eTuneDisplayReading reading{.channel = &channel, .label = labelInsideGroup(channel)};

    int64_t raw = shownSample(logged);
    if (const std::vector<eLabelledValue> bits = listChannelBits(channel); !bits.empty())
    {
        if (!channelRef::isBit(reference))
            return {.channel = &channel, .label = "Bitfield channel not valid"};
        const int index = channelRef::bitIndex(reference);
        // From here on raw is the bit alone: a sample of 6 with index 1 gives 6 >> 1 = 3, and 3 &
        // 1 = 1.
        raw = raw >> index & 1;
        if (const auto bit = std::ranges::find(bits, index, &eLabelledValue::value); bit != bits.end())
            reading.label += " " + bit->label;
    }

    // A sample that stands for no value leaves the cell without one.
    if (logged.getEndStep() != 0 && !isNoValueSample(channelRef::id(reference), raw))
    {
        const double value = channel.rawToValue(raw);
        const float divider = cellDivider(channel);
        // The divider is compared too, as another channel may have the same value but need other
        // decimal places.
        if (!m_valueText || m_valueText->value != value || m_valueText->divider != divider)
            m_valueText = eValueText{value, divider, formatCellValue(divider, value)};
        reading.value = m_valueText->text;
        reading.inAlarm = channel.isAlarmExceeded(value);
    }
    return reading;
}

double shownValueOf(const wxString& channelName)
{
    const eChannelRef logged{channelName};
    return logged.getEndStep() == 0 ? 0 : logged.getChannelDef().rawToValue(shownSample(logged));
}

std::pair<wxString, wxString> splitLabel(const wxString& text, size_t limit)
{
    if (text.length() <= limit)
        return {text, {}};
    // With a limit of 22 the search starts at index 11, which keeps the first line from being too
    // short. The blank found may lie beyond the limit, and then neither part is cut.
    const size_t blank = text.find(' ', limit / 2);
    if (blank == wxString::npos)
        return {text.Left(limit) + "...", {}};
    return {text.Left(blank), text.Mid(blank + 1)};
}
