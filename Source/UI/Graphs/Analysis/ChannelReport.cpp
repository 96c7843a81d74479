/*
 * Gathers the minimum, maximum and average of the engine channels as a log grows. Each update
 * takes only the steps that are new and adds them to running totals; when the log starts over, the
 * entries are cleared and bound to their channels again.
 */
#include "UI/Graphs/Analysis/ChannelReport.h"

#include "Model/Channels/ChannelDef.h"
#include "Model/Elements/ChannelRefText.h"
#include "UI/Graphs/Analysis/EngineChannels.h"

namespace
{
constexpr int32_t crankingSpeed = 500; // Raw. Above it the engine runs.

// What a channel reads as before its first sample.
constexpr int32_t notLogged = INT32_MIN;

// Returns the value even when it is not counted. A missing engine speed is INT32_MIN, which is
// below crankingSpeed, so update skips the other channels for that step too.
int64_t addStep(eChannelReportEntry& entry, int step)
{
    const int64_t value = entry.channel.getValueAtStep(step);
    if (value != notLogged)
    {
        entry.range.add(value);
        entry.sum += value;
        ++entry.count;
    }
    return value;
}
} // namespace

std::array<wxString, 3> eChannelReportEntry::texts() const
{
    if (count == 0)
        return {"-", "-", "-"};
    const eChannelDef& def = channel.getChannelDef();
    // Whole-number division drops the fraction: a sum of 1001 over 2 samples gives 500 raw. The
    // check above rules out division by zero.
    return {def.formatRaw(range.min), def.formatRaw(range.max), def.formatRaw(sum / count)};
}

wxString eChannelReportEntry::label() const
{
    const uint16_t id = findEngineChannel(name);
    return id == noChannel ? name : channelRefToLabel(id);
}

eChannelReport::eChannelReport()
{
    for (const eEngineChannel& channel : engineChannels)
        m_entries.push_back({channel.name});
}

void eChannelReport::update()
{
    const eLogProgress::eSteps steps = m_progress.takeNewSteps();
    if (steps.fromStart)
    {
        for (eChannelReportEntry& entry : m_entries)
            entry = {entry.name, eChannelRef{findEngineChannel(entry.name), notLogged}};
    }

    for (int step = steps.first; step < steps.end; ++step)
    {
        // The speed itself is counted at every step that has one, before the comparison. A raw 500
        // leaves the other channels out; 501 lets them in.
        if (addStep(m_entries.front(), step) <= crankingSpeed)
            continue;
        for (eChannelReportEntry& entry : std::span{m_entries}.subspan(1))
            addStep(entry, step);
    }
}
