#pragma once

#include "Model/Channels/ChannelIds.h"
#include "Model/Log/LogBuffer.h"

#include <cstdint>

class wxString;
struct eChannelDef;

// Reads the logged values of one channel by time, quickly while time moves forward. It holds no pointer into the log
// store, so it stays usable when the store is cleared, trimmed or reloaded. A step is one log frame.
class eChannelRef
{
public:
    eChannelRef() = default;
    explicit eChannelRef(uint16_t channelId, int32_t defaultValue = 0);
    explicit eChannelRef(const wxString& channelName, int32_t defaultValue = 0);

    void setChannel(const wxString& channelName, int32_t defaultValue = 0);
    void clear() { *this = {}; }

    uint16_t channelId() const { return m_channelId; }
    const eChannelDef& getChannelDef() const;

    // The raw value. A gap holds the last sample before it; before the first sample the answer is the default value.
    int64_t getValueAt(int tick) const;
    int64_t getValueAtStep(int step) const { return getValueAt(step * ticksPerFrame); }
    eLogRecord getSampleRecordAtStep(int step) const;

    int getEndStep() const;

    // The raw range to show; never empty.
    eSampleRange getValueRange() const;

private:
    const eLogBuffer* seek(int tick) const;

    uint16_t m_channelId = noChannel;
    int32_t m_defaultValue = 0;
    mutable size_t m_blockIndex = 0; // Where the last search ended.
};
