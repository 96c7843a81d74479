/*
 * Answers what a channel held at a given time by finding the log block that covers the tick and
 * reading the sample there. The value and record getters go through seek, which remembers the
 * index of the last block and searches the log store only when that block no longer fits. The
 * store is asked for the channel on each call, so a channel without data leads to the default
 * value or an empty result. The range getter combines logged extremes with the hotspot from the
 * channel definition.
 */
#include "Model/Channels/ChannelRef.h"

#include "Common/Numbers.h"
#include "Model/Channels/LogMap.h"
#include "Model/Log/LogStore.h"
#include "Model/Log/LogValueText.h"

#include <cmath>

eChannelRef::eChannelRef(uint16_t channelId, int32_t defaultValue)
    : m_channelId{channelId}, m_defaultValue{defaultValue}
{
}

eChannelRef::eChannelRef(const wxString& channelName, int32_t defaultValue)
    : eChannelRef{theLogMap->findChannel(channelName), defaultValue}
{
}

void eChannelRef::setChannel(const wxString& channelName, int32_t defaultValue)
{
    *this = eChannelRef{channelName, defaultValue};
}

const eChannelDef& eChannelRef::getChannelDef() const
{
    return theLogMap->getChannelDef(m_channelId);
}

const eLogBuffer* eChannelRef::seek(int tick) const
{
    const eLogChannel* series = theLogStore->channel(m_channelId);
    if (!series)
        return nullptr;

    const auto& blocks = series->buffers();
    // The remembered index may be stale after the store was trimmed or reloaded, so its bounds and
    // times are tested again. The last block has no successor and covers every later tick.
    const bool stillCurrent = m_blockIndex < blocks.size() && blocks[m_blockIndex].startTick() <= tick &&
                              (m_blockIndex + 1 == blocks.size() || tick < blocks[m_blockIndex + 1].startTick());
    if (!stillCurrent)
        m_blockIndex = series->findBufferIndex(tick);

    const eLogBuffer& block = blocks[m_blockIndex];
    // A tick before the first block has no sample to hold, so the caller falls back to its
    // default.
    return block.startTick() <= tick ? &block : nullptr;
}

int64_t eChannelRef::getValueAt(int tick) const
{
    const eLogBuffer* block = seek(tick);
    return block ? block->getSample(block->indexAt(tick)) : m_defaultValue;
}

eLogRecord eChannelRef::getSampleRecordAtStep(int step) const
{
    const int tick = step * ticksPerFrame;
    const eLogBuffer* block = seek(tick);
    if (const eLogRecord* record = block ? block->getRecordAt(block->indexAt(tick)) : nullptr)
        return *record;

    eLogRecord filler;
    // Only the low byte of the default is used, repeated through the record: 258 fills it with 2.
    filler.fill(static_cast<uint8_t>(m_defaultValue));
    return filler;
}

int eChannelRef::getEndStep() const
{
    const eLogChannel* series = theLogStore->channel(m_channelId);
    return series ? series->buffers().back().endTick() / ticksPerFrame : 0;
}

eSampleRange eChannelRef::getValueRange() const
{
    const eChannelDef& channel = getChannelDef();
    const eLogChannel* series = theLogStore->channel(m_channelId);
    // Where a channel has a marker for missing values, the marker must not count as an extreme.
    eSampleRange range = !series                         ? eSampleRange{}
                         : hasNoValueMarker(m_channelId) ? series->getValuedMinMax(noValueSample)
                                                         : series->getMinMax();

    if (channel.hotspotMax > channel.hotspotMin)
    {
        const auto toRaw = [&](float value) {
            return static_cast<float>(channel.divider * (value - channel.getOffset()) / channel.getMultiplier());
        };
        const float first = toRaw(channel.hotspotMin);
        const float second = toRaw(channel.hotspotMax);
        // Rounding outwards keeps the hotspot inside the range: with divider 10, multiplier 1 and
        // offset 0, 0.25 to 1.23 becomes 2 to 13.
        range.add(saturate<int64_t>(std::floor(std::min(first, second))));
        range.add(saturate<int64_t>(std::ceil(std::max(first, second))));
    }
    else if (range.isEmpty())
    {
        constexpr double smallestSpan = 1000; // A thousandth of the unit.
        range = {0, saturate<int32_t>(std::ceil(channel.divider / smallestSpan))};
    }

    // Capping the minimum one below UINT32_MAX leaves room for a maximum of at least min + 1
    // within 32 unsigned bits.
    range.min = std::min<int64_t>(range.min, UINT32_MAX - 1);
    range.max = std::max(range.max, range.min + 1);
    return range;
}
